// A host console on real files in scratch folders, over the practice world, with fake time and
// chance and recorded message boxes: everything a console test needs.
#pragma once

#include <memory>

#include "authoring/sample_quiz.h"
#include "hosting/host_console.h"
#include "link/practice_world.h"
#include "support/console_door.h"
#include "support/fakes.h"
#include "support/test_support.h"

namespace kq::test {

class ConsoleRig {
public:
    explicit ConsoleRig(int players = 0, double skill = 1.0) {
        PracticeOptions options;
        options.avatar = QStringLiteral("Quiz Master");
        options.players = players;
        options.skill = skill;
        world = std::make_unique<PracticeWorld>(options, waiter, random);
        waiter.onTick.push_back([this] { world->Advance(); });
        WriteSampleQuiz(work.path());
    }

    Folders folders() const { return Folders{work.path(), config.path()}; }

    // Writes a "Find The Phrase" quiz of one phrase, "A STITCH IN TIME", into the working folder.
    void WritePhraseQuiz(const QString& fileName) const {
        QStringList lines =
            QuizHeaderLines(QStringLiteral("13 Dec 2026"), QStringLiteral("Sayings"),
                            kFindThePhrase, QStringLiteral("1"), QStringLiteral("0"), fileName);
        lines += PhraseQuestionLines(
            1, QStringLiteral("A STITCH IN TIME"),
            {QStringLiteral("? ?????? ?? ????"), QStringLiteral("A ??I?C? ?? TI?E"),
             QStringLiteral("A STI?CH IN TI?E")},
            QString());
        work.Write(fileName, CrLf(lines));
    }

    // Writes a "Direct Answer" quiz of one question into the working folder.
    void WriteDirectQuiz(const QString& fileName, const QString& question,
                         const QString& answer) const {
        QStringList lines =
            QuizHeaderLines(QStringLiteral("13 Dec 2026"), QStringLiteral("One question"),
                            kDirectAnswer, QStringLiteral("1"), QStringLiteral("0"), fileName);
        lines += DirectQuestionLines(1, question, answer, QString());
        work.Write(fileName, CrLf(lines));
    }

    // Opens a console on `quizFile`; the result of its start-up is in `opened`.
    HostConsole& Open(const QString& quizFile = kSampleQuizFile) {
        Create(quizFile);
        opened = console->Form_Load();
        return *console;
    }

    // Builds a console on `quizFile` without starting it (a window can be put over it first).
    HostConsole& Create(const QString& quizFile = kSampleQuizFile) {
        shared.QuizFilePath = quizFile;
        console = std::make_unique<HostConsole>(shared, folders(), *world,
                                                ConsoleServices{boxes, waiter, clock, random},
                                                ScreenSize{15360, 11520});
        console->showManager = [this](bool show) { managerShown = show; };
        console->stateChanged = [this] { ++stateChanges; };
        console->quizLoaded = [this](const QuizKind& kind, const QuestionTable& quiz) {
            TellPlayersTheQuiz(*world, kind, quiz);
        };
        return *console;
    }

    // Runs `heard` with every line the practice world's transcript gains.
    void OnLine(std::function<void(const QString& line)> heard) {
        LinkWatcher watcher;
        watcher.lineAdded = std::move(heard);
        world->SetWatcher(watcher);
    }

    // Presses a control as the host would: through the console's one door.
    void Click(Control& control) { console->Handle(control, Clicked()); }
    void Press(const QString& name) { test::Press(*console, name); }
    // A control of the console by its name.
    Control& Ctl(const QString& name) { return test::Ctl(*console, name); }

    // The host's lines in the transcript, without the avatar's name.
    QStringList HostLines() const {
        const QString prefix = world->Avatar() + QStringLiteral(": ");
        QStringList lines;
        for (const QString& line : world->Transcript()) {
            if (line.startsWith(prefix)) {
                lines << line.mid(prefix.size());
            }
        }
        return lines;
    }

    ScratchFolder work;
    ScratchFolder config;
    FakeWaiter waiter;
    FixedClock clock;
    ScriptedRandom random;
    RecordingMessageBoxes boxes;
    SharedState shared;
    std::unique_ptr<PracticeWorld> world;
    std::unique_ptr<HostConsole> console;
    bool opened = false;
    bool managerShown = true;
    int stateChanges = 0;  // times the console asked its window to show a change
};

}  // namespace kq::test
