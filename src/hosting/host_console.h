// The host console's model: the window that runs one quiz in the world. It keeps every control's
// state under the control's own name and runs the console's procedures; the Qt view only mirrors
// it. Its member functions are defined across one source file per area of play.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/control.h"
#include "core/control_set.h"
#include "core/message_boxes.h"
#include "core/services.h"
#include "hosting/leader_board.h"
#include "hosting/recovery_rules.h"
#include "hosting/score_rules.h"
#include "hosting/shared_state.h"
#include "link/speech.h"
#include "link/world_link.h"
#include "quizdata/folders.h"
#include "quizdata/quiz_file.h"
#include "quizdata/settings.h"

namespace kq {

// The outside things the console works through.
struct ConsoleServices {
    MessageBoxes& boxes;
    Waiter& waiter;
    Clock& clock;
    Random& random;
};

// Thrown out of a running sequence (a countdown, a close-out, the start-up) once the host has
// pressed Exit: nothing of a closed console may be said, shown or written after that.
struct ConsoleClosed {};

class HostConsole : public WindowModel {
public:
    HostConsole(SharedState& shared, Folders folders, WorldLink& link, ConsoleServices services,
                ScreenSize screen);
    ~HostConsole() override;

    // --- Header ---
    Control Quiz_Title, Quiz_Type, Label_Rounds, Num_Rounds, Label_TBs, Num_TBs, Label_Question,
        Q_NUM, TB;
    // --- Question panel and the macro editor lying over it ---
    Control Q_Text;
    std::array<Control, 10> A_Text;  // 1 to 9 the answers, 0 the comment
    std::array<Control, 11> mcro;    // 0 the instruction line, 1 to 10 the editor boxes
    // --- Play buttons and second row ---
    Control Get_Question, Show_Question, Get_Answers, Byeee;
    Control Countdown, cdown, Spot_Prize, StayOnTop;
    // --- Scoring panel ---
    Control ScoringPanel;
    std::array<Control, 7> Label4;
    Control first_last, ppq, first, speed_bonus, R1_Label, R1_bonus, R2_label, R2_bonus;
    Control Scoring1, Scoring2, Scoring3, Scoring4;
    Control Set_Scoring, Show_Scoring, Reset_Scoring;
    // --- Macro bar and hints ---
    std::array<Control, 11> macro;  // 0 "Macro", 1 to 10 say a macro
    Control Status;
    // --- Score column ---
    Control RScore, Delete_Round_Score, TScore, Total_Score, Label5;
    Control Spots, Winners;              // hidden until the first spot prize is drawn
    std::array<Control, 4> Round_Score;  // 0 the round list; 1 to 3 the phrase stage lists
    // --- Direct-answer review, out of sight until a review ---
    Control DA_Answers, Show_Ans, Done_Checking;

    // The menu bar.
    Control About;

    // Working lists the host never sees.
    QStringList FirstAnswer, LastAnswer, Temp, temp1, Banned;
    QStringList PrevWinners;  // the spot-prize winners of the current cycle

    // The state of this console's game.
    QuestionTable Questions;              // the loaded quiz
    QuizType quizType = QuizType::None;   // parsed once from the quiz file's type line
    std::array<QString, 31> NumberWords;  // 0 to 30; only some slots have words
    std::int16_t QuestionNumber = 0;      // the question last loaded
    QString PromptMarker;                 // the prompt after which answers count
    std::int16_t PhraseStage = 0;         // "Find The Phrase" sub-round, 1 to 3
    QString RestoreFlag;                  // "YES" when a recovery was accepted at start-up
    std::int16_t RestoredQuestionNumber = 0;

    // Every control, back to front, as registered where it is built.
    const QList<Control*>& Controls() const { return controls_.all(); }

    // --- The one door (WindowModel) ---
    // While a handler runs, another event gets in only during the countdown's one-second
    // waits, as the count is meant to let it; an event that comes while a line waits on a busy
    // client runs after the current sequence has been said. Exit always acts at once. Events
    // of disabled or hidden controls are ignored, as the window ignores them.
    void Handle(Control& control, const ControlEvent& event) override;
    const ControlSet& controlSet() const override { return controls_; }
    QString Title() const override;
    int Width() const override { return windowWidth; }
    int Height() const override { return kCanvasHeight; }
    bool Visible() const override { return visible; }
    std::optional<WindowPosition> Position() const override { return position; }
    void Moved(WindowPosition place) override;
    // Presses of the host's that are waiting for the running sequence to end.
    int PendingEvents() const { return static_cast<int>(pending_.size()); }
    // True while one of the console's handlers (or its start-up) is running.
    bool Running() const { return running_ > 0; }

    // --- The window ---
    static constexpr int kDesignWidth = 5670;
    static constexpr int kDesignHeight = 6570;
    // What the controls stand on: the design height and the scoring panel's extra line.
    static constexpr int kCanvasHeight = kDesignHeight + 300;
    int windowWidth = kDesignWidth;
    std::optional<WindowPosition> position;
    bool visible = false;
    bool onTop = false;
    bool closed = false;  // set by shutdown; loops that wait check it and stop

    // --- Start-up and shutdown ---
    // Runs the start-up. False when the console could not open (the host has been told why
    // and the quiz manager is shown again); nothing was said in the world then.
    bool Form_Load();
    bool placed = false;  // the window has been put at its saved place (or left to the system)
    void Byeee_Click();
    void Form_Unload();
    void StayOnTop_Click();
    void About_Click();

    // --- Macros ---
    void macro_Click(int index);

    // --- Scoring scheme ---
    void ppq_Change();
    void speed_bonus_Click();
    void Set_Scoring_Click();
    void Show_Scoring_Click();
    void Reset_Scoring_Click();

    // --- Questions ---
    void Get_Question_Click();
    void Show_Question_Click();
    void LoadChoiceQuestion();
    void LoadDirectQuestion();
    void LoadPhraseQuestion();
    void AskChoiceQuestion();
    void AskDirectQuestion();
    void AskPhraseQuestion();
    void SayCurrentScramble();

    // --- Answers ---
    void Get_Answers_Click();
    void CollectChoiceAnswers();
    void CollectDirectAnswers();
    void CollectPhraseAnswers();

    // --- Countdown and round close ---
    void Countdown_Click();

    // --- Direct-answer review ---
    void ReviewDirectAnswers();
    void DA_Answers_DblClick();
    void DA_Answers_MouseDown();
    void DA_Answers_MouseUp();
    void Done_Checking_Click();

    // --- Round scoring ---
    void ScoreChoiceRound();
    void ScoreDirectRound();

    // --- Scoreboards ---
    // Puts these total entries on the leader board, in board order. The board's records are
    // where the totals live; `Total_Score.items` shows them and is rewritten from them after
    // every change, so the board is set here, never through the list.
    void SetTotals(const QStringList& totals);
    void RScore_Click();
    void TScore_Click();
    void Delete_Round_Score_Click();
    void Total_Score_DblClick();

    // --- Player moderation ---
    void Total_Score_MouseDown(const ControlEvent& event);

    // --- Spot prizes ---
    void Spot_Prize_Click();
    void Spots_Click();

    // Speaks one line into the world (nothing once the console has closed).
    void Say(const QString& line);

    // The first greeting line; its text less the last nine characters is looked for in the
    // transcript to learn the host's name.
    static QString Banner();
    static QString SecondGreeting();

    // Hooks the application wires: show or hide the quiz manager, and mirror the model after
    // it changed outside an event of the window (the link's hints).
    std::function<void(bool)> showManager;
    std::function<void()> stateChanged;

    Speech& speech() { return *speech_; }

    // Waits until the files the console writes in the background (the chat spool, the
    // recovery log) hold what was last handed over, and reports a failed write at once.
    void FinishWrites();
    SharedState& shared() { return shared_; }

private:
    struct PendingEvent {
        Control* control;
        ControlEvent event;
    };

    void BindEvents();
    // Runs `steps` as one sequence of the console: a sequence that Exit cut short ends quietly,
    // and presses that had to wait run once the outermost sequence is over.
    void RunSequence(const std::function<void()>& steps);
    void RunPending();
    // Throws ConsoleClosed once the host has left.
    void EnsureOpen() const;
    bool LoadSteps();
    void BuildLayout();
    void BuildScoringPanel();
    void FillChooserLists();
    void FillNumberWords();
    void ReadSettings();
    void WriteSettings();
    void RunRecoveryCheck();
    std::optional<RecoveryLog> CheckRecoveryLog();
    void RestoreGame(const RecoveryLog& log);
    void WriteRecoveryLog();
    void RecoveryLogFailed(const QString& reason);
    QString DrawSpotPrize();
    void JudgePhraseRound();
    void ScorePhraseRound();
    void MoveStageList(int stage, bool intoView);
    void WaitOneSecond();  // throws ConsoleClosed when the host left during the wait
    int BeginLoading();
    void FinishLoading(int questionNumber);
    void ShowAnswerLabel(int index, const QString& text);
    bool IsTieBreaker() const;
    QString HeaderLine() const;
    QString PromptLine(bool now) const;
    bool BeginAsking();
    void FinishAsking(bool repeat);
    void CollectAnswers(const QString& typeName);
    void ShowChoosers(bool show);
    ScoringScheme CurrentScheme() const;
    void SaySolution(const QString& answer);
    // The steps of round scoring that every quiz type shares, in the order they run: the answer
    // list into Temp (A), the points with the speed bonus (B), the round list (C), the merge
    // into the leader board (D) and the close-out (E).
    void ChooseAnswerList();
    void GivePoints(std::vector<RoundScore>& round, const std::vector<bool>& correct);
    void ListRound(const std::vector<RoundScore>& round);
    void MergeIntoTotals(const std::vector<RoundScore>& round);
    // Shows the board's entries in `Total_Score`, the same entry selected as before if it is
    // still there.
    void ShowBoard();
    void CloseOutRound();
    void AbandonLoad();
    void ShowManager(bool show);
    void ShowHint(const QString& hint);
    void Tell(const QString& message);

    SharedState& shared_;
    Folders folders_;
    WorldLink& link_;
    ConsoleServices services_;
    ScreenSize screen_;
    std::unique_ptr<Speech> speech_;
    // Written at the close of every round without holding the close up (synced all the same).
    BackgroundFileWriter recoveryLog_;
    LeaderBoard board_;
    bool linkOpen_ = false;
    ControlSet controls_;
    int running_ = 0;         // handlers running, nested ones included
    int waitingAtDepth_ = 0;  // the depth whose countdown is in a one-second wait, 0 for none
    std::vector<PendingEvent> pending_;
    QString chosenCount_;  // the count the host last chose or restored: what is saved
    bool counting_ = false;
};

}  // namespace kq
