// Fuzzes the readers of the two settings files. Whatever the bytes: a window position lies on
// the screen, a setting that must be a number is one, and what was read is saved and read back
// as exactly the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "quizdata/settings.h"

#define CHECK(condition) ((condition) ? void() : Fail(__LINE__))

namespace {

constexpr kq::ScreenSize kScreen{15360, 11520};

// Stops the run at a broken invariant, naming its line.
void Fail(int line) {
    std::fprintf(stderr, "invariant broken at line %d\n", line);
    std::abort();
}

QStringList SavedAndRead(const QStringList& lines) {
    return kq::SplitFileLines(kq::DecodeFileText(kq::EncodeFileText(kq::JoinLinesCrLf(lines))));
}

void CheckPosition(const std::optional<kq::WindowPosition>& position) {
    if (position) {
        CHECK(position->top >= 0 && position->top <= kScreen.height - 1000);
        CHECK(position->left >= 0 && position->left <= kScreen.width - 1000);
    }
}

void CheckManager(const QStringList& lines) {
    kq::ManagerSettings read;
    kq::ReadManagerSettingsLines(lines, kScreen, read);
    CheckPosition(read.position);

    kq::ManagerSettings again;
    kq::ReadManagerSettingsLines(SavedAndRead(kq::ManagerSettingsLines(read)), kScreen, again);
    CHECK(again.position == read.position.value_or(kq::WindowPosition{}));
    CHECK(again.quizType == read.quizType);
    CHECK(again.numRounds == read.numRounds);
    CHECK(again.numTBs == read.numTBs);
}

void CheckConsole(const QStringList& lines) {
    kq::ConsoleSettings read;
    kq::ReadConsoleSettingsLines(lines, kScreen, read);
    CheckPosition(read.position);
    for (const QString* number :
         {&read.cdown, &read.ppq, &read.speedBonus, &read.first, &read.r1Bonus, &read.r2Bonus}) {
        CHECK(kq::SettingsNumberValue(*number).has_value());
    }

    kq::ConsoleSettings again;
    kq::ReadConsoleSettingsLines(SavedAndRead(kq::ConsoleSettingsLines(read)), kScreen, again);
    CHECK(again.position == read.position.value_or(kq::WindowPosition{}));
    CHECK(again.macros == read.macros);
    CHECK(again.firstLast == read.firstLast);
    CHECK(again.cdown == read.cdown && again.ppq == read.ppq);
    CHECK(again.speedBonus == read.speedBonus && again.first == read.first);
    CHECK(again.r1Bonus == read.r1Bonus && again.r2Bonus == read.r2Bonus);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = kq::SplitFileLines(kq::DecodeFileText(bytes));
    CheckManager(lines);
    CheckConsole(lines);
    return 0;
}
