// The windows while a round closes: the chat window taking thousands of lines at once (one
// turn of the event loop after they were said) and a list box reloading thousands of entries.
// Runs offscreen unless a display platform was asked for.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QMenuBar>

#include "core/control_set.h"
#include "link/practice_world.h"
#include "ui/chat_window.h"
#include "ui/control_widgets.h"

namespace {

// The chat window over a practice world whose transcript is full, so every line said also
// pushes the oldest one out, as it does late in a long quiz.
void BM_ChatWindowTakesABurst(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    kq::EventLoopWaiter waiter;
    kq::SystemRandom random;
    kq::PracticeOptions options;
    options.players = 0;
    kq::PracticeWorld world(options, waiter, random);
    for (int i = 0; i < kq::PracticeWorld::kTranscriptLimit; ++i) {
        world.PostPublic(QStringLiteral("Early Player %1").arg(i % 97), QStringLiteral("hello"));
    }
    kq::ChatWindow window(world);
    window.show();
    QCoreApplication::processEvents();
    QStringList said;
    for (int i = 0; i < lines; ++i) {
        said << QStringLiteral("Player Number %1 scored %2 points this round").arg(i).arg(i % 11);
    }
    for (auto _ : state) {
        for (const QString& line : said) {
            world.PostPublic(QStringLiteral("Quiz Host"), line);
        }
        QCoreApplication::processEvents();
    }
    const auto* chat = window.findChild<kq::ChatView*>(QStringLiteral("chat"));
    if (chat->Lines().size() != kq::PracticeWorld::kTranscriptLimit) {
        state.SkipWithError("the chat window lost lines");
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ChatWindowTakesABurst)->Arg(5000)->Unit(benchmark::kMillisecond);

// A window with one list box, such as the leader board.
class ListModel : public kq::WindowModel {
public:
    ListModel() { set_.Add(list); }
    const kq::ControlSet& controlSet() const override { return set_; }
    void Handle(kq::Control&, const kq::ControlEvent&) override {}
    QString Title() const override { return QStringLiteral("List"); }
    int Width() const override { return 6000; }
    int Height() const override { return 6000; }
    bool Visible() const override { return true; }
    std::optional<kq::WindowPosition> Position() const override { return std::nullopt; }
    void Moved(kq::WindowPosition) override {}

    kq::Control list = kq::Make(kq::ControlKind::ListBox, QStringLiteral("Total_Score"))
                           .At(120, 120, 4500, 5000)
                           .control;

private:
    kq::ControlSet set_;
};

// Every round changes the totals, so the whole board is loaded again.
void BM_ListBoxReloads(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    QStringList boards[2];
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < entries; ++i) {
            boards[round] << QStringLiteral("%1 Player Number %2")
                                 .arg(i + round, 5, 10, QLatin1Char('0'))
                                 .arg(i);
        }
    }
    ListModel model;
    QWidget canvas;
    QMenuBar menus;
    kq::ControlWidgets widgets(model, &canvas, &menus, {});
    widgets.Build();
    canvas.resize(400, 400);
    canvas.show();
    QCoreApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        round = 1 - round;
        model.list.items = boards[round];
        model.list.selected = entries / 2;
        widgets.ApplyAll();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_ListBoxReloads)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
