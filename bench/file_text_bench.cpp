// What a capture costs in file text: the chat spool holds the whole transcript (up to 32,767
// lines) and is rewritten at every capture: encoded (accented here, so by table and with the
// read-back check), written piece by piece and renamed into place, not waited for on the disk.
// The encoding is measured apart from the write.
#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include "core/file_text.h"

namespace {

// A transcript of `lines` chat lines, accented and curly-quoted as players type.
QString Transcript(int lines) {
    QStringList transcript;
    for (int i = 0; i < lines; ++i) {
        transcript
            << QStringLiteral("ESP from Player Número %1: $l’été à Paris %2").arg(i).arg(i % 9);
    }
    return transcript.join(QStringLiteral("\r\n"));
}

void BM_EncodeAndDecodeTranscript(benchmark::State& state) {
    const QString text = Transcript(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QByteArray bytes = kq::EncodeFileText(text);
        benchmark::DoNotOptimize(kq::DecodeFileText(bytes));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_EncodeAndDecodeTranscript)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_WriteSpool(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("temp.tmp"));
    const QString text = Transcript(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(kq::WriteTextFile(path, text, u"\r\n", kq::Durability::Scratch));
    }
}
BENCHMARK(BM_WriteSpool)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
