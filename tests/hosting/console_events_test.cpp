// The console's one door: presses that come while a line waits on a busy client run after the
// sequence has been said, Exit acts at once and cuts the sequence short without touching
// anything more, and the leader board's right click deletes or ignores a player.
#include <gtest/gtest.h>

#include "support/console_rig.h"

namespace kq {
namespace {

// Each test gets its own ConsoleRig. RefuseAfter clicks from inside the rig's line hook, so the
// click lands while the console is retrying a refused line.
class ConsoleEventsTest : public ::testing::Test {
protected:
    // Makes the world refuse every line from the moment `line` has been said, runs `press`
    // 50 ms into the refusals, and accepts lines again 100 ms later.
    void RefuseAfter(const QString& line, std::function<void()> press) {
        // The hook sees every line the host says. done makes it act only on the first match, and
        // the match includes the "Quiz Master: " prefix.
        rig.OnLine(
            [this, line, press = std::move(press), done = false](const QString& said) mutable {
                if (done || said != QStringLiteral("Quiz Master: ") + line) {
                    return;
                }
                done = true;
                // From here every line is refused, so the press set for +50 ms comes while the
                // console is still resending.
                rig.world->alwaysBusy = true;
                rig.waiter.At(rig.waiter.now + 50, press);
                // Busy is lifted 100 ms after the press; the refused line then goes through, and
                // the waiting press runs after the sequence.
                rig.waiter.At(rig.waiter.now + 150, [this] { rig.world->alwaysBusy = false; });
            });
    }

    test::ConsoleRig rig;
};

TEST_F(ConsoleEventsTest, SetPressedDuringARefusedGreetingRunsOnceStartUpHasFinished) {
    // A one-round phrase quiz named say.KTZ is written into the work folder.
    rig.WritePhraseQuiz(QStringLiteral("say.KTZ"));
    bool pressed = false;
    // Set_Scoring is clicked while the second greeting is refused, which is inside Form_Load,
    // before start-up has finished.
    RefuseAfter(HostConsole::SecondGreeting(), [this, &pressed] {
        rig.Click(test::Ctl(*rig.console, QStringLiteral("Set_Scoring")));
        pressed = true;
    });
    HostConsole& c = rig.Open(QStringLiteral("say.KTZ"));
    ASSERT_TRUE(rig.opened);
    // pressed proves the click came during the load; the checks below show that it ran in full
    // afterwards.
    ASSERT_TRUE(pressed);
    // The scheme was set on the whole console: the phrase choosers were there to be read.
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Scoring4")).caption,
              QStringLiteral("Players who match the phrase after the first scramble will score "
                             "quintuple the basic points. Players who match the phrase after the "
                             "second scramble will score treble the basic points."));
    // Set hides the scramble choosers and enables Get_Question, so both show that the waiting
    // press ran.
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("R1_bonus")).visible);
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Get_Question")).enabled);
    // The quiz name and round count still follow the host line directly, so the delayed press said
    // nothing in the middle of the greeting.
    const QStringList said = rig.HostLines();
    const qsizetype host = said.indexOf(QStringLiteral("Your host today is Quiz Master"));
    ASSERT_GE(host, 0);
    EXPECT_EQ(said.mid(host + 1, 2),
              (QStringList{"This quiz is 'Sayings' ", "There are 1 rounds."}));
}

// The count lets the host act between its seconds: a macro pressed in the middle of the count is
// said there, the count goes on where it was, and a button the count has disabled takes nothing.
TEST_F(ConsoleEventsTest, APressDuringTheCountsSecondsRunsBetweenThem) {
    HostConsole& c = rig.Open();
    rig.Click(test::Ctl(c, QStringLiteral("Set_Scoring")));
    rig.Click(test::Ctl(c, QStringLiteral("Get_Question")));
    rig.Click(test::Ctl(c, QStringLiteral("Show_Question")));
    test::Type(c, QStringLiteral("cdown"), QStringLiteral("5"));
    // MacroText[1] is the text macro(1) says; it must not be empty, or its line could not be found
    // among the count.
    const QString macro = rig.shared.MacroText[1];
    ASSERT_FALSE(macro.isEmpty());
    // These presses come partway into the five-second count. The expected lines put the macro
    // between "3" and "2", and the two disabled buttons add nothing.
    rig.waiter.At(rig.waiter.now + 2500, [this] {
        rig.Press(QStringLiteral("macro(1)"));
        rig.Press(QStringLiteral("Get_Question"));  // disabled until the round has closed
        rig.Press(QStringLiteral("Countdown"));     // disabled while it counts
    });
    const qsizetype before = rig.HostLines().size();
    rig.Press(QStringLiteral("Countdown"));
    const QStringList said = rig.HostLines().mid(before);
    // Only the first seven lines are pinned; the scores said after them are not checked.
    ASSERT_GE(said.size(), 7);
    EXPECT_EQ(said.mid(0, 7),
              (QStringList{"Closing in five seconds", "4", "3", macro, "2", "1", "Closed!!!"}));
    // One "Closed!!!" shows that the second Countdown press did not close the round again.
    EXPECT_EQ(said.count(QStringLiteral("Closed!!!")), 1);
    // Q_NUM still reads 1, so the Get_Question press did not fetch question 2.
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Q_NUM")).caption, QStringLiteral("1"));
    // No press is left queued once the count is over.
    EXPECT_EQ(c.PendingEvents(), 0);
}

// A player deleted while the host reviews a "Direct Answer" round leaves the review too: what the
// chat was just told holds when the round is scored.
TEST_F(ConsoleEventsTest, APlayerDeletedDuringTheReviewIsNotScored) {
    // A two-round Direct Answer quiz with no tie breakers, built from header lines and two
    // question entries.
    QStringList lines =
        QuizHeaderLines(QStringLiteral("13 Dec 2026"), QStringLiteral("Capitals"), kDirectAnswer,
                        QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("caps.KTZ"));
    lines += DirectQuestionLines(1, QStringLiteral("Capital of France?"), QStringLiteral("Paris"),
                                 QString());
    lines += DirectQuestionLines(2, QStringLiteral("Capital of Italy?"), QStringLiteral("Rome"),
                                 QString());
    // CrLf joins the lines with CR LF, the line ending the quiz files use.
    rig.work.Write(QStringLiteral("caps.KTZ"), test::CrLf(lines));
    HostConsole& c = rig.Open(QStringLiteral("caps.KTZ"));
    ASSERT_TRUE(rig.opened);
    test::Type(c, QStringLiteral("cdown"), QStringLiteral("1"));
    rig.Press(QStringLiteral("Set_Scoring"));
    // playRound asks the next question, posts ESPs taken as name/answer pairs, then counts down.
    // Pairs are read two at a time, so an odd last entry is never posted.
    const auto playRound = [&](const QStringList& espFromTo) {
        rig.Press(QStringLiteral("Get_Question"));
        rig.Press(QStringLiteral("Show_Question"));
        for (qsizetype i = 0; i + 1 < espFromTo.size(); i += 2) {
            rig.world->PostEsp(espFromTo[i], espFromTo[i + 1]);
        }
        rig.Press(QStringLiteral("Countdown"));
    };
    // Ann answers round 1 correctly, and Done_Checking ends the review with her total at 1.
    playRound({"Ann", "$paris"});
    rig.Press(QStringLiteral("Done_Checking"));
    ASSERT_EQ(test::Ctl(c, QStringLiteral("Total_Score")).items, QStringList{"00001 Ann"});

    // Both players answer Rome in round 2, which leaves two entries to review.
    playRound({"Ann", "$rome", "Bob", "$rome"});
    ASSERT_EQ(test::Ctl(c, QStringLiteral("DA_Answers")).items.size(), 2);
    test::Select(c, QStringLiteral("Total_Score"), 0);
    // The delete box is answered yes and the ignore box no, so Ann is deleted but not banned.
    rig.boxes.answers = {true, false};
    test::Send(c, QStringLiteral("Total_Score"),
               {EventKind::MouseDown, MouseButton::Right, kNoModifier});
    // Ann's entry leaves the review list. Bob's remains as "Accept: ", his name, a no-break space
    // and the answer in capitals.
    EXPECT_EQ(test::Ctl(c, QStringLiteral("DA_Answers")).items,
              QStringList{QStringLiteral("Accept: Bob") + QChar(0x00A0) + QStringLiteral("ROME")});
    rig.Press(QStringLiteral("Done_Checking"));
    // Only Bob is scored in round 2, and Ann's round-1 total is gone from the board too.
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Round_Score(0)")).items, QStringList{"Bob 1"});
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Total_Score")).items, QStringList{"00001 Bob"});
}

TEST_F(ConsoleEventsTest, CloseInPressedWhileTheQuestionIsRepeatedCountsAfterIt) {
    HostConsole& c = rig.Open();
    rig.Click(test::Ctl(c, QStringLiteral("Set_Scoring")));
    rig.Click(test::Ctl(c, QStringLiteral("Get_Question")));
    rig.Click(test::Ctl(c, QStringLiteral("Show_Question")));
    test::Type(c, QStringLiteral("cdown"), QStringLiteral("1"));
    // Countdown is clicked while the repeated question is refused. It has to wait until the whole
    // repeat, down to its prompt, has been said.
    RefuseAfter(QStringLiteral("How many millimeters in three feet three inches?"),
                [this] { rig.Click(test::Ctl(*rig.console, QStringLiteral("Countdown"))); });
    rig.Click(test::Ctl(c, QStringLiteral("Show_Question")));  // "Ask Again"
    const QStringList said = rig.HostLines();
    // lastIndexOf finds the prompt of the repeat rather than the one from the first asking.
    const qsizetype again = said.lastIndexOf(QStringLiteral("ESP your answer to Quiz Master"));
    ASSERT_GE(again, 0);
    // The five lines before the prompt are the question and its four choices; the count follows
    // right after the prompt.
    EXPECT_EQ(said.mid(again - 5, 8),
              (QStringList{"How many millimeters in three feet three inches?", "1 -  33",
                           "2 -  100", "3 -  666", "4 -  1000", "ESP your answer to Quiz Master",
                           "Closing in one second", "Closed!!!"}));
}

TEST_F(ConsoleEventsTest, ExitWhileClosedIsRefusedTouchesNothingMore) {
    HostConsole& c = rig.Open();
    rig.Click(test::Ctl(c, QStringLiteral("Set_Scoring")));
    rig.Click(test::Ctl(c, QStringLiteral("Get_Question")));
    rig.Click(test::Ctl(c, QStringLiteral("Show_Question")));
    rig.world->PostEsp(QStringLiteral("Blue Fox"), QStringLiteral("4"));
    test::Type(c, QStringLiteral("cdown"), QStringLiteral("1"));
    // Finishing the spool and removing temp.tmp first means a temp.tmp found later can only come
    // from after Exit.
    c.speech().FinishSpool();
    QFile::remove(rig.work.File(QStringLiteral("temp.tmp")));
    rig.OnLine([this](const QString&) {});
    // One second into the count the client starts refusing, so "Closed!!!" cannot be said, and
    // Exit is clicked half a second later.
    rig.waiter.At(rig.waiter.now + 1000, [this] {
        rig.world->alwaysBusy = true;  // "Closed!!!" is refused until the host gives up
        rig.waiter.At(rig.waiter.now + 500,
                      [this] { rig.Click(test::Ctl(*rig.console, QStringLiteral("Byeee"))); });
    });
    // Countdown returns only after Exit has cut the sequence short.
    rig.Click(test::Ctl(c, QStringLiteral("Countdown")));
    EXPECT_TRUE(c.Closed());
    EXPECT_FALSE(rig.world->Linked());
    c.speech().FinishSpool();
    EXPECT_FALSE(rig.work.Exists(QStringLiteral("temp.tmp")));  // no capture after Exit
    // Both boards stay empty: Blue Fox's answer is never scored because the close never finished.
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Round_Score(0)")).items.isEmpty());
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Total_Score")).items.isEmpty());
    EXPECT_EQ(c.PendingEvents(), 0);
}

TEST_F(ConsoleEventsTest, PressesOfDisabledOrHiddenControlsAreIgnored) {
    HostConsole& c = rig.Open();
    const qsizetype before = rig.HostLines().size();
    rig.Click(test::Ctl(c, QStringLiteral("Get_Question")));   // disabled until the scheme is set
    rig.Click(test::Ctl(c, QStringLiteral("Done_Checking")));  // hidden outside a review
    // QuestionNumber still 0 and no new host lines show that neither click ran.
    EXPECT_EQ(c.game().QuestionNumber, 0);
    EXPECT_EQ(rig.HostLines().size(), before);
}

TEST_F(ConsoleEventsTest, AWaitingPressIsJudgedAsTheControlStandsWhenItsTurnComes) {
    HostConsole& c = rig.Open();
    rig.Click(test::Ctl(c, QStringLiteral("Set_Scoring")));
    rig.Click(test::Ctl(c, QStringLiteral("Get_Question")));
    rig.Click(test::Ctl(c, QStringLiteral("Show_Question")));
    test::Type(c, QStringLiteral("cdown"), QStringLiteral("1"));
    // "Get Answers" is pressed while "Closed!!!" waits on the client; the close disables it, so
    // the press does nothing once the round has been scored.
    RefuseAfter(QStringLiteral("Closing in one second"), [] {});
    // At +1000 ms the client starts refusing "Closed!!!", and Get_Answers is clicked 50 ms into
    // that refusal.
    rig.waiter.At(rig.waiter.now + 1000, [this] {
        rig.world->alwaysBusy = true;
        rig.waiter.At(rig.waiter.now + 50, [this] {
            rig.Click(test::Ctl(*rig.console, QStringLiteral("Get_Answers")));
        });
        rig.waiter.At(rig.waiter.now + 100, [this] { rig.world->alwaysBusy = false; });
    });
    rig.Click(test::Ctl(c, QStringLiteral("Countdown")));
    // The status is the one set after scoring, which shows that Get_Answers did nothing when its
    // turn came.
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Status")).caption,
              QStringLiteral("'Round Scores' shows score for this round 'Total Score' shows scores "
                             "to date. Click 'Get Question' to start the next round"));
    EXPECT_EQ(c.PendingEvents(), 0);
}

// One right-click case: the answers given to the two boxes, and the boards, banned list and host
// line expected afterwards.
struct Moderation {
    const char* name;
    QList<bool> answers;  // to "Player Delete!" and "Player Ignore!"
    // board is Total_Score afterwards, round is Round_Score(0), and banned is game().Banned.
    QStringList board;
    QStringList round;
    QStringList banned;
    QString said;  // empty: nothing said
};

// gtest prints each case by its name field alone.
void PrintTo(const Moderation& m, std::ostream* os) {
    *os << m.name;
}

class ModerationTest : public ::testing::TestWithParam<Moderation> {};

TEST_P(ModerationTest, RightClickOnTheLeaderBoard) {
    const Moderation& m = GetParam();
    test::ConsoleRig rig;
    HostConsole& c = rig.Open();
    // Blue Fox has two entries on the round board, so deleting him must remove both.
    c.boards().SetTotals({"00001 Old Tom", "00003 Blue Fox", "00005 Lady Jade"});
    test::Ctl(c, QStringLiteral("Round_Score(0)")).items = {"Blue Fox 2", "Old Tom 1",
                                                            "Blue Fox 0"};
    // Index 1 is Blue Fox, the player every case acts on.
    test::Ctl(c, QStringLiteral("Total_Score")).selected = 1;
    rig.boxes.answers = m.answers;
    const qsizetype before = rig.HostLines().size();
    c.Handle(test::Ctl(c, QStringLiteral("Total_Score")),
             {EventKind::MouseDown, MouseButton::Right, kNoModifier});
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Total_Score")).items, m.board);
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Round_Score(0)")).items, m.round);
    EXPECT_EQ(c.game().Banned, m.banned);
    const QStringList said = rig.HostLines().mid(before);
    // At most one host line may be said; an empty said means none.
    EXPECT_EQ(said, m.said.isEmpty() ? QStringList() : QStringList{m.said});
    ASSERT_GE(rig.boxes.shown.size(), 1);
    EXPECT_EQ(rig.boxes.shown[0].title, QStringLiteral("Player Delete!"));
    EXPECT_EQ(rig.boxes.shown[0].text, QStringLiteral("Do you really want to delete Blue Fox?"));
    // The ignore box is checked only when it was shown; the declined case supplies a single
    // answer.
    if (rig.boxes.shown.size() > 1) {
        EXPECT_EQ(rig.boxes.shown[1].title, QStringLiteral("Player Ignore!"));
        EXPECT_EQ(rig.boxes.shown[1].text,
                  QStringLiteral("Do you want to ignore future answers from Blue Fox?\r(if you "
                                 "choose Yes, player will be ignored until you shut down and "
                                 "restart the host)"));
    }
}

// The lambda makes each case's name its test suffix. declined leaves everything as it was, deleted
// removes every Blue Fox entry, and ignored also bans him.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModerationTest,
    ::testing::Values(
        Moderation{"declined",
                   {false},
                   {"00001 Old Tom", "00003 Blue Fox", "00005 Lady Jade"},
                   {"Blue Fox 2", "Old Tom 1", "Blue Fox 0"},
                   {},
                   QString()},
        Moderation{"deleted",
                   {true, false},
                   {"00001 Old Tom", "00005 Lady Jade"},
                   {"Blue Fox 2", "Old Tom 1"},
                   {},
                   QStringLiteral("Blue Fox's scores have been deleted.")},
        Moderation{"ignored",
                   {true, true},
                   {"00001 Old Tom", "00005 Lady Jade"},
                   {"Blue Fox 2", "Old Tom 1"},
                   {"Blue Fox"},
                   QStringLiteral("Blue Fox's scores have been deleted and answers from that "
                                  "player will be ignored from now on.")}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Moderation, OnlyARightPressOnASelectedEntryActs) {
    test::ConsoleRig rig;
    HostConsole& c = rig.Open();
    c.boards().SetTotals({"00001 Old Tom"});
    // Three presses that must all be ignored: a right press with nothing selected, a left press on
    // a selection, and a shifted middle press.
    c.Handle(test::Ctl(c, QStringLiteral("Total_Score")),
             {EventKind::MouseDown, MouseButton::Right, kNoModifier});  // none selected
    test::Ctl(c, QStringLiteral("Total_Score")).selected = 0;
    c.Handle(test::Ctl(c, QStringLiteral("Total_Score")),
             {EventKind::MouseDown, MouseButton::Left, kNoModifier});
    c.Handle(test::Ctl(c, QStringLiteral("Total_Score")),
             {EventKind::MouseDown, MouseButton::Middle, kShift});
    // No box was shown and the board is untouched.
    EXPECT_TRUE(rig.boxes.shown.isEmpty());
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Total_Score")).items, QStringList{"00001 Old Tom"});
}

TEST(Moderation, AnIgnoredPlayersAnswersAreDroppedFromThenOn) {
    test::ConsoleRig rig;
    HostConsole& c = rig.Open();
    rig.Click(test::Ctl(c, QStringLiteral("Set_Scoring")));
    // Merry Wanderer is the only total; he is deleted and ignored before the round, so Banned
    // already holds him when he answers.
    c.boards().SetTotals({"00003 Merry Wanderer"});
    test::Ctl(c, QStringLiteral("Total_Score")).selected = 0;
    rig.boxes.answers = {true, true};
    c.Handle(test::Ctl(c, QStringLiteral("Total_Score")),
             {EventKind::MouseDown, MouseButton::Right, kNoModifier});
    rig.Click(test::Ctl(c, QStringLiteral("Get_Question")));
    rig.Click(test::Ctl(c, QStringLiteral("Show_Question")));
    // Both players answer 4. Only Old Tom is scored, and Merry Wanderer's deleted total does not
    // come back.
    rig.world->PostEsp(QStringLiteral("Merry Wanderer"), QStringLiteral("4"));
    rig.world->PostEsp(QStringLiteral("Old Tom"), QStringLiteral("4"));
    test::Type(c, QStringLiteral("cdown"), QStringLiteral("1"));
    rig.Click(test::Ctl(c, QStringLiteral("Countdown")));
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Round_Score(0)")).items, QStringList{"Old Tom 1"});
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Total_Score")).items, QStringList{"00001 Old Tom"});
}

}  // namespace
}  // namespace kq
