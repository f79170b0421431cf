// The recovery log: what a scored round leaves in "quiz.log", and a game resumed after the
// program died, on real files with the clock set by the test.
#include <gtest/gtest.h>

#include <QDir>

#include "hosting/recovery_rules.h"
#include "support/console_rig.h"

namespace kq {
namespace {

// The recovery log's file name in the rig's work folder.
const QString kLog = QStringLiteral("quiz.log");

// Builds the rig clock's times; the logs these tests expect are dated 13/12/2026 19:29, the
// clock's own starting time.
QDateTime At(int day, int hour, int minute) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute));
}

// The log is the date as dd/MM/yyyy, the time as HH:mm, the quiz path, the question number, then
// one line per total exactly as the board shows it.
TEST(RecoveryLogLines, DateTimeQuizQuestionAndTotals) {
    EXPECT_EQ(RecoveryLogLines(At(3, 7, 5), QStringLiteral("Sample1.KTZ"), QStringLiteral("7"),
                               {QStringLiteral("00012 Old Tom")}),
              (QStringList{"03/12/2026", "07:05", "Sample1.KTZ", "7", "00012 Old Tom"}));
}

struct LogCase {
    const char* name;
    QStringList lines;
    bool valid;
};

// Gives gtest the case name in place of a byte dump when a parameter is printed.
void PrintTo(const LogCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseRecoveryLogTest : public ::testing::TestWithParam<LogCase> {};

// A log is accepted only if ParseRecoveryLog returns a value; each named case below says which.
TEST_P(ParseRecoveryLogTest, TrustsOnlyALogThatCanRestoreAGame) {
    EXPECT_EQ(ParseRecoveryLog(GetParam().lines).has_value(), GetParam().valid);
}

// The smallest valid log: date, time, quiz, question number, and no totals.
const QStringList kHead{"13/12/2026", "19:29", "Sample2.KTZ", "7"};

// Blank lines among the totals and spaces around the head lines are tolerated. A question number
// must be a bare non-negative integer that fits in 16 bits; a total needs exactly five digits, one
// space (not a tab), a name, and at most 16 bits of score.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseRecoveryLogTest,
    ::testing::Values(
        LogCase{"no_totals", kHead, true},
        LogCase{"totals_and_blank_lines",
                kHead + QStringList{"00012 Old Tom", "", "  ", "00000 Merry Wanderer "}, true},
        LogCase{"blanks_around_the_head", {" 13/12/2026 ", " 19:29", "Sample2.KTZ", " 7 "}, true},
        LogCase{"too_short", {"13/12/2026", "19:29", "Sample2.KTZ"}, false},
        LogCase{"question_not_a_number", {"13/12/2026", "19:29", "Sample2.KTZ", "seven"}, false},
        LogCase{"question_empty", {"13/12/2026", "19:29", "Sample2.KTZ", ""}, false},
        LogCase{"question_negative", {"13/12/2026", "19:29", "Sample2.KTZ", "-1"}, false},
        LogCase{"question_with_tail", {"13/12/2026", "19:29", "Sample2.KTZ", "7x"}, false},
        LogCase{"question_beyond_16_bits", {"13/12/2026", "19:29", "Sample2.KTZ", "40000"}, false},
        LogCase{"time_not_a_time", {"13/12/2026", "7pm", "Sample2.KTZ", "7"}, false},
        LogCase{"total_without_digits", kHead + QStringList{"Old Tom 12"}, false},
        LogCase{"total_too_few_digits", kHead + QStringList{"0012 Old Tom"}, false},
        LogCase{"total_without_name", kHead + QStringList{"00012  "}, false},
        LogCase{"total_beyond_16_bits", kHead + QStringList{"99999 Old Tom"}, false},
        LogCase{"total_tab_for_blank", kHead + QStringList{"00012\tOld Tom"}, false}),
    [](const auto& test) { return std::string(test.param.name); });

// The age is in minutes from the log's time to now. 19:29 to 20:29 gives 60, and 20:30 (61) is
// refused. A clock put back gives a negative age that is still accepted. A later date is refused
// even if few minutes passed, and the quiz path must match exactly, case included.
TEST(RecoveryLogAge, SameDayWithinTheHourForExactlyThisQuiz) {
    RecoveryLog log;
    log.date = QStringLiteral("13/12/2026");
    log.time = QStringLiteral("19:29");
    log.quizPath = QStringLiteral("Sample2.KTZ");
    const QString quiz = QStringLiteral("Sample2.KTZ");
    EXPECT_EQ(RecoveryLogAge(log, quiz, At(13, 19, 29)), 0);
    EXPECT_EQ(RecoveryLogAge(log, quiz, At(13, 20, 29)), 60);
    EXPECT_EQ(RecoveryLogAge(log, quiz, At(13, 20, 30)), std::nullopt);
    EXPECT_EQ(RecoveryLogAge(log, quiz, At(13, 19, 0)), -29);  // the clock was put back
    EXPECT_EQ(RecoveryLogAge(log, quiz, At(14, 0, 10)), std::nullopt);
    EXPECT_EQ(RecoveryLogAge(log, QStringLiteral("sample2.KTZ"), At(13, 19, 30)), std::nullopt);
    EXPECT_EQ(RecoveryLogAge(log, QStringLiteral("Other.KTZ"), At(13, 19, 30)), std::nullopt);
}

class RecoveryTest : public ::testing::Test {
protected:
    // One round of the sample quiz's next question; `answers` are (player, choice) pairs.
    void PlayRound(const QList<std::pair<QString, QString>>& answers) {
        HostConsole& c = *rig.console;
        rig.Click(test::Ctl(c, QStringLiteral("Get_Question")));
        rig.Click(test::Ctl(c, QStringLiteral("Show_Question")));
        for (const auto& [player, choice] : answers) {
            rig.world->PostEsp(player, choice);
        }
        test::Type(c, QStringLiteral("cdown"), QStringLiteral("1"));
        rig.Click(test::Ctl(c, QStringLiteral("Countdown")));
        c.FinishWrites();  // the log is written beside the close, a moment after it
    }

    // The program dies: the console goes without its shutdown, and the chat link and all that
    // the program held in memory go with it. Only the files stay.
    void Crash() {
        // Drops the console with no exit, so nothing of a normal shutdown runs; a new practice
        // world and empty shared state stand in for a fresh program start.
        rig.console.reset();
        PracticeOptions options;
        options.avatar = QStringLiteral("Quiz Master");
        // No simulated players, so the resumed game gets only the answers the test posts.
        options.players = 0;
        rig.world = std::make_unique<PracticeWorld>(options, rig.waiter, rig.random);
        rig.shared = SharedState{};
    }

    // Writes the lines with CRLF endings, as the program's own log is compared.
    void WriteLog(const QStringList& lines) { rig.work.Write(kLog, test::CrLf(lines)); }

    test::ConsoleRig rig;
};

TEST_F(RecoveryTest, AGameThatCrashedResumesWithItsLeaderBoardAndQuestion) {
    HostConsole& c = rig.Open();
    ASSERT_TRUE(rig.opened);
    rig.Click(test::Ctl(c, QStringLiteral("Set_Scoring")));
    // Answer 4 is right for question 1 and 2 for question 2, giving each player one point; the
    // board lists equal scores by name.
    PlayRound({{"Blue Fox", "4"}, {"Old Tom", "2"}, {"Merry Wanderer of the Woods", "4"}});
    PlayRound({{"Old Tom", "2"}, {"Blue Fox", "1"}});
    const QStringList board = test::Ctl(c, QStringLiteral("Total_Score")).items;
    ASSERT_EQ(board, (QStringList{"00001 Blue Fox", "00001 Merry Wanderer of the Woods",
                                  "00001 Old Tom"}));
    // The log holds the last scored question (2) and the board after it, stamped with the rig's
    // clock.
    EXPECT_EQ(rig.work.Read(kLog),
              test::CrLf({"13/12/2026", "19:29", "Sample2.KTZ", "2", "00001 Blue Fox",
                          "00001 Merry Wanderer of the Woods", "00001 Old Tom"}));
    // The third question is on the console when the program dies.
    rig.Click(test::Ctl(c, QStringLiteral("Get_Question")));
    Crash();

    // Thirty minutes after the log's 19:29, so the offer's title gives that age; the single answer
    // `true` says yes to it.
    rig.clock.now = At(13, 19, 59);
    rig.boxes.answers = {true};
    HostConsole& resumed = rig.Open();
    ASSERT_TRUE(rig.opened);
    ASSERT_EQ(rig.boxes.shown.size(), 1);
    EXPECT_EQ(rig.boxes.shown[0].title, QStringLiteral("Recent Log Found! 30 minutes old."));
    EXPECT_EQ(rig.boxes.shown[0].text,
              QStringLiteral("I have found a log that is less than 60 minutes old.\rDo you want "
                             "to restore this game?"));
    // Board and question number come back from the log, but the scheme does not, so Get_Question
    // stays off until Set_Scoring.
    EXPECT_EQ(test::Ctl(resumed, QStringLiteral("Total_Score")).items, board);
    EXPECT_EQ(test::Ctl(resumed, QStringLiteral("Q_NUM")).caption, QStringLiteral("2"));
    EXPECT_EQ(resumed.game().QuestionNumber, 2);
    EXPECT_FALSE(test::Ctl(resumed, QStringLiteral("Get_Question"))
                     .enabled);  // the scheme has to be set again first

    // The game goes on with the third question and the log follows it.
    rig.Click(test::Ctl(resumed, QStringLiteral("Set_Scoring")));
    // Old Tom's right answer to question 3 lifts him to 2. The log is rewritten with the new time,
    // question 3 and the new board.
    PlayRound({{"Old Tom", "1"}});
    EXPECT_EQ(test::Ctl(resumed, QStringLiteral("Q_NUM")).caption, QStringLiteral("3"));
    EXPECT_EQ(test::Ctl(resumed, QStringLiteral("Total_Score")).items.last(),
              QStringLiteral("00002 Old Tom"));
    EXPECT_EQ(rig.work.Read(kLog),
              test::CrLf({"13/12/2026", "19:59", "Sample2.KTZ", "3", "00001 Blue Fox",
                          "00001 Merry Wanderer of the Woods", "00002 Old Tom"}));
}

// On a slow link a round's scores take minutes to say; the totals are in the log before the
// first of them goes out, so a crash while they are said loses nothing.
TEST_F(RecoveryTest, TheLogHoldsTheRoundBeforeItsScoresAreSaid) {
    HostConsole& c = rig.Open();
    ASSERT_TRUE(rig.opened);
    rig.Click(test::Ctl(c, QStringLiteral("Set_Scoring")));
    QString logWhileWaiting;
    bool scoresSaid = false;
    // When the line before "Scores for Round 1" goes out, the client turns busy for 1.5 s. The log
    // is read during that stall, and the flag confirms the scores did go out once the client freed
    // up.
    rig.OnLine([&](const QString& line) {
        if (line == QStringLiteral("Quiz Master: Three feet three inches is a meter "
                                   "(approximately)")) {
            // The client refuses the next line ("Scores for Round 1") for a while.
            rig.world->alwaysBusy = true;
            rig.waiter.At(rig.waiter.now + 1500, [&] {
                rig.console->FinishWrites();
                logWhileWaiting = rig.work.Read(kLog);
                rig.world->alwaysBusy = false;
            });
        }
        scoresSaid = scoresSaid || line == QStringLiteral("Quiz Master: Scores for Round 1");
    });
    PlayRound({{"Blue Fox", "4"}});
    ASSERT_TRUE(scoresSaid);
    // The log already holds question 1 and Blue Fox's point before any score line was said.
    EXPECT_EQ(logWhileWaiting,
              test::CrLf({"13/12/2026", "19:29", "Sample2.KTZ", "1", "00001 Blue Fox"}));
}

TEST_F(RecoveryTest, NoDeletesTheLogSoTheNextStartOffersNothing) {
    // Written at 19:10 with the clock at 19:29, so it is offered as 19 minutes old; the answer is
    // no.
    WriteLog({"13/12/2026", "19:10", "Sample2.KTZ", "4", "00003 Old Tom"});
    rig.boxes.answers = {false};
    HostConsole& c = rig.Open();
    ASSERT_EQ(rig.boxes.shown.size(), 1);
    EXPECT_EQ(rig.boxes.shown[0].title, QStringLiteral("Recent Log Found! 19 minutes old."));
    // Saying no deletes the file and starts a fresh game with an empty board and question 0.
    EXPECT_FALSE(rig.work.Exists(kLog));
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Total_Score")).items.isEmpty());
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Q_NUM")).caption, QStringLiteral("0"));

    rig.Click(test::Ctl(c, QStringLiteral("Byeee")));
    rig.Open();
    // The reopened console asks nothing, so the count of boxes shown stays at one.
    EXPECT_EQ(rig.boxes.shown.size(), 1);
}

struct Offer {
    const char* name;
    QStringList log;
    QDateTime start;
    // The expected offer title; where an offer is made, the board is checked too.
    QString title;  // empty: nothing is offered
};

void PrintTo(const Offer& o, std::ostream* os) {
    *os << o.name;
}

// Reuses RecoveryTest's rig and helpers with one Offer per instance.
class RecoveryOfferTest : public RecoveryTest, public ::testing::WithParamInterface<Offer> {};

TEST_P(RecoveryOfferTest, OfferedOnlyForTheSameQuizTheSameDayWithinTheHour) {
    const Offer& o = GetParam();
    WriteLog(o.log);
    rig.clock.now = o.start;
    rig.boxes.answers = {true};
    HostConsole& c = rig.Open();
    ASSERT_TRUE(rig.opened);
    // With no offer, the game starts empty and the log file is left byte for byte as written.
    if (o.title.isEmpty()) {
        EXPECT_TRUE(rig.boxes.shown.isEmpty());
        EXPECT_TRUE(test::Ctl(c, QStringLiteral("Total_Score")).items.isEmpty());
        EXPECT_EQ(c.game().QuestionNumber, 0);
        EXPECT_EQ(rig.work.Read(kLog), test::CrLf(o.log));  // left in place, untouched
    } else {
        ASSERT_EQ(rig.boxes.shown.size(), 1);
        EXPECT_EQ(rig.boxes.shown[0].title, o.title);
        // Only the sixty-minute case is offered; its blank line is skipped and the board comes
        // back ordered by score.
        EXPECT_EQ(test::Ctl(c, QStringLiteral("Total_Score")).items,
                  (QStringList{"00002 Blue Fox", "00005 Old Tom"}));
    }
}

// Sixty minutes is the last age offered. Any of a later date, a different quiz path (case
// included), a bad question number or a malformed total stops the offer.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecoveryOfferTest,
    ::testing::Values(
        Offer{"sixty_minutes",
              {"13/12/2026", "19:29", "Sample2.KTZ", "3", "00005 Old Tom", "", "00002 Blue Fox"},
              At(13, 20, 29),
              QStringLiteral("Recent Log Found! 60 minutes old.")},
        Offer{"sixty_one_minutes",
              {"13/12/2026", "19:29", "Sample2.KTZ", "3", "00005 Old Tom"},
              At(13, 20, 30),
              QString()},
        Offer{"another_day",
              {"13/12/2026", "23:50", "Sample2.KTZ", "3", "00005 Old Tom"},
              At(14, 0, 10),
              QString()},
        Offer{"another_quiz",
              {"13/12/2026", "19:29", "Other.KTZ", "3", "00005 Old Tom"},
              At(13, 19, 40),
              QString()},
        Offer{"quiz_name_in_other_case",
              {"13/12/2026", "19:29", "sample2.ktz", "3", "00005 Old Tom"},
              At(13, 19, 40),
              QString()},
        Offer{"question_not_a_number",
              {"13/12/2026", "19:29", "Sample2.KTZ", "three", "00005 Old Tom"},
              At(13, 19, 40),
              QString()},
        Offer{"malformed_total",
              {"13/12/2026", "19:29", "Sample2.KTZ", "3", "00005 Old Tom", "Blue Fox 2"},
              At(13, 19, 40),
              QString()}),
    [](const auto& test) { return std::string(test.param.name); });

// A folder named like the log blocks the write. The status starts with a hint naming the file and
// the error, while the round is still scored and the next question can be loaded.
TEST_F(RecoveryTest, ALogThatCannotBeWrittenIsHintedAndTheGameGoesOn) {
    HostConsole& c = rig.Open();
    rig.Click(test::Ctl(c, QStringLiteral("Set_Scoring")));
    ASSERT_TRUE(QDir(rig.work.path()).mkdir(kLog));  // nothing can be written in its place
    PlayRound({{"Blue Fox", "4"}});
    EXPECT_TRUE(
        test::Ctl(c, QStringLiteral("Status"))
            .caption.startsWith(QStringLiteral("The recovery log quiz.log could not be written (")))
        << test::Ctl(c, QStringLiteral("Status")).caption.toStdString();
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Total_Score")).items, QStringList{"00001 Blue Fox"});
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Get_Question")).enabled);

    // With the folder gone the next round writes the log, and the status is back to its usual
    // between-rounds text.
    ASSERT_TRUE(QDir(rig.work.path()).rmdir(kLog));
    PlayRound({{"Blue Fox", "2"}});
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Status")).caption,
              QStringLiteral("'Round Scores' shows score for this round 'Total Score' shows scores "
                             "to date. Click 'Get Question' to start the next round"));
    EXPECT_EQ(rig.work.Read(kLog),
              test::CrLf({"13/12/2026", "19:29", "Sample2.KTZ", "2", "00002 Blue Fox"}));
}

// The client stalls on the line giving the question back, and the host leaves half a second later.
// The console closes before the round is scored, and no log file is created.
TEST_F(RecoveryTest, NothingIsLoggedOnceTheHostHasLeft) {
    HostConsole& c = rig.Open();
    rig.Click(test::Ctl(c, QStringLiteral("Set_Scoring")));
    // The client refuses the round's solution until the host gives up and leaves, before the
    // round was scored.
    rig.OnLine([this](const QString& said) {
        if (said ==
            QStringLiteral("Quiz Master: The question was ... How many millimeters in three feet "
                           "three inches?")) {
            rig.world->alwaysBusy = true;
            rig.waiter.At(rig.waiter.now + 500,
                          [this] { rig.Click(test::Ctl(*rig.console, QStringLiteral("Byeee"))); });
        }
    });
    PlayRound({{"Blue Fox", "4"}});
    EXPECT_TRUE(c.Closed());
    EXPECT_FALSE(rig.work.Exists(kLog));
}

}  // namespace
}  // namespace kq
