// Fuzzes the CSV reader. Whatever the bytes, reading never crashes or hangs, and what it keeps is
// what a quiz file can hold: one type, texts on one line, 1 to 9 choices with one right one; what
// it leaves out has a line and a reason.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "authoring/csv_reader.h"
#include "import_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = kq::DecodeFileText(bytes);
    kq::fuzz::FixedRandom random;
    kq::fuzz::CheckImported(kq::ReadCsv(text));
    return 0;
}
