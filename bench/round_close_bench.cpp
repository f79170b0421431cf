// The close of a round, the moment a host waits for: from the count's last second ("Closed!!!")
// through the last capture, the collection, the scoring and the merge to the leader board, on the
// console model over the practice world, driven through the console's own door as the host
// drives it. Rooms go from 4,000 transcript lines and 500 players to a full transcript (32,767
// lines) and 5,000 players; every player answers, one in ten twice, with chat in between, and
// every player is already on the board from earlier rounds.
//
// The floor, measured in the same run on the same transcript, is what no close can avoid:
// splitting the transcript text into lines of their own and looking each one up once in a hash
// table. Each case reports the close and the floor (medians, wall and thread CPU time) and their
// ratio. The "Windows" cases attach the console window and the practice chat window (offscreen)
// and count the event loop's turn after the close, where the windows catch up.
//
//   QT_QPA_PLATFORM=offscreen build/bench/round_close_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHash>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

#include "hosting/host_console.h"
#include "link/practice_world.h"
#include "quizdata/quiz_file.h"
#include "support/console_door.h"
#include "support/fakes.h"
#include "support/test_support.h"
#include "ui/chat_window.h"
#include "ui/console_window.h"

namespace {

using namespace kq;

struct Room {
    int lines = 0;
    int players = 0;
};

QString PlayerName(int i) {
    return QStringLiteral("Player Number %1").arg(i);
}

QString ChatLine(int i) {
    // About 60 characters, as chat lines go.
    return PlayerName(i) + QStringLiteral(": that one was a tricky question, good luck to all");
}

QString QuizFileName(QuizType type) {
    return type == QuizType::DirectAnswer ? QStringLiteral("Direct.KTZ")
                                          : QStringLiteral("Choice.KTZ");
}

// A quiz of 99 rounds, so that every case has a question to ask.
void WriteQuiz(const QString& folder, QuizType type) {
    QStringList lines =
        QuizHeaderLines(QStringLiteral("13/12/2026"), QStringLiteral("Bench"), QuizTypeName(type),
                        QStringLiteral("99"), QStringLiteral("0"), QuizFileName(type));
    for (int k = 1; k <= 99; ++k) {
        lines += type == QuizType::DirectAnswer
                     ? DirectQuestionLines(k, QStringLiteral("Capital of France?"),
                                           QStringLiteral("Paris"), QStringLiteral("It is."))
                     : ChoiceQuestionLines(k, QStringLiteral("How many legs has a spider?"),
                                           {"6", "8", "10"}, 2, QStringLiteral("Eight."));
    }
    WriteQuizFile(folder + u'/' + QuizFileName(type), lines);
}

// One console at the moment its count is about to close the round.
class RoundRig {
public:
    RoundRig(QuizType type, Room room, bool windows) : type_(type) {
        PracticeOptions options;
        options.avatar = QStringLiteral("Quiz Master");
        options.players = 0;  // the room's lines are posted below
        world_ = std::make_unique<PracticeWorld>(options, waiter_, random_);
        WriteQuiz(work_.path(), type);
        shared_.QuizFilePath = QuizFileName(type);
        console_ = std::make_unique<HostConsole>(
            shared_, Folders{work_.path(), config_.path()}, *world_,
            ConsoleServices{boxes_, waiter_, clock_, random_}, ScreenSize{15360, 11520});
        if (windows) {
            consoleWindow_ = std::make_unique<ConsoleWindow>(*console_);
            chatWindow_ = std::make_unique<ChatWindow>(*world_);
        }
        if (!console_->Form_Load()) {
            qFatal("The console did not open");
        }
        if (windows) {
            consoleWindow_->show();
            chatWindow_->show();
        }

        QStringList board;
        for (int i = 0; i < room.players; ++i) {
            board << TotalEntry(i % 40, PlayerName(i));
        }
        console_->boards().SetTotals(board);

        // Older chat fills the first quarter; the prompt; then the answers among chat.
        const int before = room.lines / 4;
        for (int i = 0; i < before; ++i) {
            world_->PostPublic(PlayerName(i % room.players), ChatLine(i));
        }
        Press(test::Ctl(*console_, QStringLiteral("Set_Scoring")));
        Press(test::Ctl(*console_, QStringLiteral("Get_Question")));
        Press(test::Ctl(*console_, QStringLiteral("Show_Question")));
        const int answers = room.players + room.players / 10;
        const int after =
            std::max(answers, room.lines - static_cast<int>(world_->Transcript().size()));
        for (int i = 0, answered = 0; i < after; ++i) {
            // Answers spread evenly through the lines after the prompt.
            if (static_cast<long long>(answered) * after <= static_cast<long long>(i) * answers &&
                answered < answers) {
                const int player = answered % room.players;
                world_->PostEsp(PlayerName(player), Answer(answered));
                ++answered;
            } else if (i % 3 == 0) {
                world_->PostEsp(PlayerName(i % room.players), QStringLiteral("hello host!"));
            } else {
                world_->PostPublic(PlayerName(i % room.players), ChatLine(i));
            }
        }
        // The host has looked at the answers before the count, as hosts do: the close reads
        // the transcript as a program that has been running does, not for the first time.
        Press(test::Ctl(*console_, QStringLiteral("Get_Answers")));
        Press(test::Ctl(*console_, QStringLiteral("Get_Answers")));
        test::Type(*console_, QStringLiteral("cdown"), QStringLiteral("1"));
        for (int i = 0; i < room.players; ++i) {
            players_.insert(PlayerName(i), i);
        }
        if (windows) {
            SettleWindows();
        }
        // The spool of the setup's captures is written before anything is timed.
        console_->speech().FinishSpool();
    }

    // The close as the host drives it: "Close in" with a count of one (the fake clock makes
    // the second pass at once), and for a direct-answer round the review accepted as it stands.
    // Not inlined, so that callgrind can count each apart (--toggle-collect).
    [[gnu::noinline]] void Close() {
        Press(test::Ctl(*console_, QStringLiteral("Countdown")));
        if (type_ == QuizType::DirectAnswer) {
            Press(test::Ctl(*console_, QStringLiteral("Done_Checking")));
        }
        if (consoleWindow_) {
            SettleWindows();
        }
        if (test::Ctl(*console_, QStringLiteral("Total_Score")).items.isEmpty() ||
            test::Ctl(*console_, QStringLiteral("Round_Score(0)")).items.isEmpty()) {
            qFatal("The round did not close: %s",
                   qPrintable(test::Ctl(*console_, QStringLiteral("Status")).caption));
        }
    }

    // What every close must do at least: the transcript split into lines, each looked up once.
    [[gnu::noinline]] long long Floor(const QString& text) const {
        QStringList lines;
        qsizetype start = 0;
        while (start < text.size()) {
            qsizetype end = text.indexOf(u'\r', start);
            if (end < 0) {
                end = text.size();
            }
            lines.append(text.mid(start, end - start));
            start = end + (end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
        }
        long long found = 0;
        for (const QString& line : lines) {
            found += players_.value(line, 0);
        }
        return found;
    }

    QString TranscriptText() const { return world_->Transcript().join(QStringLiteral("\r\n")); }

private:
    void Press(Control& control) { console_->Handle(control, Clicked()); }

    // A few turns of the event loop: what one turn queues (a scroll bar shown, a view laid
    // out) is done in the next, and the windows have caught up only when nothing is left.
    static void SettleWindows() {
        for (int turn = 0; turn < 3; ++turn) {
            QApplication::processEvents();
        }
    }

    QString Answer(int k) const {
        if (type_ == QuizType::DirectAnswer) {
            return k % 4 == 0 ? QStringLiteral("$ london") : QStringLiteral("$ paris");
        }
        return QString::number(1 + k % 3);
    }

    QuizType type_;
    test::ScratchFolder work_;
    test::ScratchFolder config_;
    test::FakeWaiter waiter_;
    test::FixedClock clock_;
    test::ScriptedRandom random_;
    test::RecordingMessageBoxes boxes_;
    SharedState shared_;
    std::unique_ptr<PracticeWorld> world_;
    std::unique_ptr<HostConsole> console_;
    std::unique_ptr<ConsoleWindow> consoleWindow_;
    std::unique_ptr<ChatWindow> chatWindow_;
    QHash<QString, int> players_;
};

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_RoundClose(benchmark::State& state, QuizType type, bool windows) {
    const Room room{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    std::vector<double> closeWall, closeCpu, floorWall, floorCpu;
    for (auto _ : state) {
        RoundRig rig(type, room, windows);
        const QString text = rig.TranscriptText();

        double wall = WallSeconds();
        double cpu = ThreadCpuSeconds();
        benchmark::DoNotOptimize(rig.Floor(text));
        floorWall.push_back(WallSeconds() - wall);
        floorCpu.push_back(ThreadCpuSeconds() - cpu);

        wall = WallSeconds();
        cpu = ThreadCpuSeconds();
        rig.Close();
        closeWall.push_back(WallSeconds() - wall);
        closeCpu.push_back(ThreadCpuSeconds() - cpu);
        state.SetIterationTime(closeWall.back());
    }
    const double floor = Median(floorWall);
    state.counters["close_ms"] = Median(closeWall) * 1e3;
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["ratio"] = floor > 0 ? Median(closeWall) / floor : 0;
    state.counters["cpu_ratio"] = Median(floorCpu) > 0 ? Median(closeCpu) / Median(floorCpu) : 0;
}

void Rooms(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"lines", "players"});
    bench->Args({4000, 500})->Args({8000, 1000})->Args({16000, 2500})->Args({32767, 5000});
    bench->Iterations(qEnvironmentVariableIntValue("KQ_BENCH_ONCE") ? 1 : 9)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_RoundClose, MultipleChoice, QuizType::MultipleChoice, false)->Apply(Rooms);
BENCHMARK_CAPTURE(BM_RoundClose, DirectAnswer, QuizType::DirectAnswer, false)->Apply(Rooms);
BENCHMARK_CAPTURE(BM_RoundClose, MultipleChoiceWindows, QuizType::MultipleChoice, true)
    ->Apply(Rooms);
BENCHMARK_CAPTURE(BM_RoundClose, DirectAnswerWindows, QuizType::DirectAnswer, true)->Apply(Rooms);

}  // namespace
