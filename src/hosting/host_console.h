// The host console's model: the window that runs one quiz in the world. It is made of its areas
// of play, each owning its controls and the state only it changes, over one small game state
// they share. From outside there is the window's frame, the one door for events, the start-up
// and the shutdown; the Qt view only mirrors it.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "core/control_set.h"
#include "hosting/answers.h"
#include "hosting/area_context.h"
#include "hosting/countdown.h"
#include "hosting/game_state.h"
#include "hosting/macros.h"
#include "hosting/moderation.h"
#include "hosting/questions.h"
#include "hosting/recovery.h"
#include "hosting/results_record.h"
#include "hosting/review.h"
#include "hosting/round_scoring.h"
#include "hosting/scoreboards.h"
#include "hosting/scoring_scheme.h"
#include "hosting/shared_state.h"
#include "hosting/spot_prizes.h"
#include "link/speech.h"
#include "link/world_link.h"
#include "quizdata/folders.h"

namespace kq {

class HostConsole final : public ModelFrame, private ConsoleVoice {
public:
    HostConsole(SharedState& shared, Folders folders, WorldLink& link, ConsoleServices services,
                ScreenSize screen);
    ~HostConsole() override;

    // --- The one door (WindowModel) ---
    // While a handler runs, another event gets in only during the countdown's one-second
    // waits, as the count is meant to let it; an event that comes while a line waits on a busy
    // client runs after the current sequence has been said. Exit always acts at once. Events
    // of disabled or hidden controls are ignored, as the window ignores them.
    void Handle(Control& control, const ControlEvent& event) override;
    QString Title() const override;
    int Height() const override { return kCanvasHeight; }
    // Presses of the host's that are waiting for the running sequence to end.
    int PendingEvents() const { return static_cast<int>(pending_.size()); }
    // True while one of the console's handlers (or its start-up) is running.
    bool Running() const { return running_ > 0; }

    // --- The window ---
    static constexpr int kDesignWidth = 5670;
    static constexpr int kDesignHeight = 6570;
    // What the controls stand on: the design height and the scoring panel's extra line.
    static constexpr int kCanvasHeight = kDesignHeight + 300;
    bool OnTop() const { return onTop_; }
    bool Closed() const override { return closed_; }

    // --- Start-up and shutdown ---
    // Runs the start-up. False when the console could not open (the host has been told why
    // and the quiz manager is shown again); nothing was said in the world then.
    bool Form_Load();
    // Closes the console as Exit does, when the quiz manager takes the host elsewhere.
    void Form_Unload();

    // The first greeting line; its text less the last nine characters is looked for in the
    // transcript to learn the host's name.
    static QString Banner();
    static QString SecondGreeting();

    // Hooks the application wires: show or hide the quiz manager; mirror the model after it
    // changed outside an event of the window (the link's hints); and hear of the quiz once it
    // has been read (the practice world's players answer it).
    std::function<void(bool)> showManager;
    std::function<void()> stateChanged;
    std::function<void(const QuizKind& kind, const QuestionTable& quiz)> quizLoaded;

    // Where the console's games are recorded; none by default. The recorder outlives the
    // console, so that what a store could not take yet is written after the console closed.
    void RecordResults(GameRecorder* recorder) { results_.Use(recorder); }

    // The leader board, which a test or a resumed game may set.
    BoardsArea& boards() { return boards_; }
    Speech& speech() { return *speech_; }
    const SharedState& shared() const { return game_.shared; }
    // What the areas share of the game, to read.
    const GameState& game() const { return game_; }

    // Waits until the files the console writes in the background (the chat spool, the
    // recovery log) hold what was last handed over, and reports a failed write at once.
    void FinishWrites();

private:
    struct PendingEvent {
        Control* control;
        ControlEvent event;
    };

    // The console's voice, which every area speaks through.
    void Say(const QString& line) override;
    void SayAll(const QStringList& lines) override;
    void SayScores(const QString& heading, const QStringList& lines) override;
    void BetweenRounds() override;
    void WaitOneSecond() override;
    void EnsureOpen() const override;
    void Hint(const QString& hint) override { Status.caption = hint; }
    void ShowHint(const QString& hint) override;
    void Tell(const QString& message) override;

    void BuildFrame();
    void BuildHintLine();
    void BuildMenu();
    // Runs `steps` as one sequence of the console: a sequence that Exit cut short ends quietly,
    // and presses that had to wait run once the outermost sequence is over.
    void RunSequence(const std::function<void()>& steps);
    void RunPending();
    bool LoadSteps();
    void FillNumberWords();
    void ReadSettings();
    void WriteSettings();
    void AbandonLoad();
    void ShowManager(bool show);
    // The lines waiting for the link's pacing, on the hint line while there are any.
    void ShowWaiting(const QString& waiting);
    void Byeee_Click() { Form_Unload(); }
    void StayOnTop_Click() { onTop_ = StayOnTop.checked; }
    void About_Click();

    Folders folders_;
    WorldLink& link_;
    ConsoleServices services_;
    ScreenSize screen_;
    std::unique_ptr<Speech> speech_;
    GameState game_;
    ResultsRecord results_;
    AreaContext context_;
    // The frame's own controls, before the areas: the hint line outlives every area and every
    // writer that reports to it.
    Control Byeee, StayOnTop, Status;

    // The areas, each built where the window has its controls. Some call areas declared after
    // them, whose references they only keep until the console runs.
    BoardsArea boards_;
    SpotPrizeArea spots_;
    QuestionArea question_;
    CollectionArea collection_;
    ScoringSchemeArea scheme_;
    RoundScoring scoring_;
    CountdownArea countdown_;
    ReviewArea review_;
    ModerationArea moderation_;
    RecoveryArea recovery_;
    MacroArea macros_;

    QString waitingShown_;       // the hint line's count of lines waiting, while shown
    QString hintBeforeWaiting_;  // the hint it stands in for, back once none waits
    int saying_ = 0;             // lines being said now, nested ones included
    bool onTop_ = false;
    bool closed_ = false;  // set by shutdown; loops that wait check it and stop
    bool linkOpen_ = false;
    int running_ = 0;         // handlers running, nested ones included
    int waitingAtDepth_ = 0;  // the depth whose countdown is in a one-second wait, 0 for none
    std::vector<PendingEvent> pending_;
};

}  // namespace kq
