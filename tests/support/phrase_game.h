// A whole "Find The Phrase" game of three phrases, scripted once and played over any world: the
// players' answers, every line the players must hear, and the boards after each phrase. The
// scheme is 2 points per phrase, multiples 5 and 3, no speed bonus, so a phrase found at the
// first scramble scores 10, at the second 6 and at the third 2.
#pragma once

#include <gtest/gtest.h>
#include <QFile>

#include "hosting/host_console.h"
#include "support/console_door.h"
#include "support/game_table.h"
#include "support/test_support.h"

namespace kq::test {

// The players, by their part in the game.
enum PhrasePlayer {
    kQuick,  // finds the first phrase at once
    kSlow,   // wrong at the first scramble, right at the second: too late
    kAl,     // judged apart from Alan at every stage
    kAlan,
    kJade,   // finds the first phrase only at the third scramble
    kMerry,  // joins in at the very end with a wrong answer
};

using PhraseTable = GameTable;

inline QStringList PhraseGameQuiz() {
    QStringList lines =
        QuizHeaderLines(QStringLiteral("13 Dec 2026"), QStringLiteral("Sayings"), kFindThePhrase,
                        QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("sayings.KTZ"));
    lines +=
        PhraseQuestionLines(1, QStringLiteral("A STITCH IN TIME"),
                            {QStringLiteral("? ?T???? ?? ?I??"), QStringLiteral("A ?TI?C? ?N TI?E"),
                             QStringLiteral("A STI?CH IN TI?E")},
                            QStringLiteral("saves nine"));
    lines += PhraseQuestionLines(2, QStringLiteral("OPEN SESAME"),
                                 {QStringLiteral("?P?? ?E????"), QStringLiteral("OP?N S?SA?E"),
                                  QStringLiteral("OPEN SES?ME")},
                                 QString());
    lines += PhraseQuestionLines(
        3, QStringLiteral("TIME FLIES"),
        {QStringLiteral("?I?? ?L???"), QStringLiteral("TI?E F?IES"), QStringLiteral("TIME FLI?S")},
        QString());
    return lines;
}

// Drives one table's console through the game. Each step relies on the scores and button states
// that the step before it left behind.
class PhraseGame {
public:
    explicit PhraseGame(PhraseTable& table) : t_(table), c_(table.Console()) {}

    // The order matters. The scheme sets the 2 basic points that every later score is built on,
    // and the last step expects the totals left after the third phrase.
    void Play() {
        SetScheme();
        FirstPhrase();
        SecondPhrase();
        ThirdPhrase();
        IgnoreTheLastPhrase();
    }

private:
    QString N(PhrasePlayer player) const { return t_.Name(player); }
    void Press(Control& control) { c_.Handle(control, Clicked()); }
    // EXPECT_EQ does not stop the test, so a mismatch is reported with `when` and the game still
    // plays on to its end.
    void Expect(const QStringList& expected, const char* when) {
        EXPECT_EQ(t_.Heard(expected), expected) << when;
    }

    // The first asking of a scramble, with the em dash for every hidden letter.
    QStringList Asked(int phrase, const char* clue, const QString& scramble, int dashes) const {
        // `dashes` is the length of the rule line around the scramble, given by each caller: 28
        // for the 16 characters of the first phrase.
        const QString line(dashes, u'-');
        return {QStringLiteral("Sayings Question Number %1 of 3").arg(phrase),
                QStringLiteral("This is clue number %1 of three.").arg(QLatin1String(clue)),
                QStringLiteral("Your answers must match the hidden phrase exactly to be correct, "
                               "however, Capitalisation, UPPERCASE, lowercase will not affect the "
                               "result."),
                QStringLiteral("ESP your answer to ") + Host() +
                    QStringLiteral(" only after the prompt."),
                line,
                scramble,
                line,
                QStringLiteral("ESP your answer to ") + Host() + QStringLiteral(" NOW!")};
    }
    QString Host() const { return c_.shared().HostName; }

    // Types the seconds into the countdown box and starts the countdown. "1" gives "Closing in one
    // second" and then "Closed!!!"; "11" also announces ten, repeats the scramble and counts down
    // from 5.
    void CloseIn(const char* seconds) {
        test::Type(c_, QStringLiteral("cdown"), QString::fromLatin1(seconds));
        Press(test::Ctl(c_, QStringLiteral("Countdown")));
    }

    // With 2 basic points and the multiples 5 and 3, a phrase found at the first, second or third
    // scramble scores 10, 6 or 2.
    void SetScheme() {
        test::Type(c_, QStringLiteral("ppq"), QStringLiteral("2"));
        Press(test::Ctl(c_, QStringLiteral("Set_Scoring")));
        Expect({"This quiz is 'Sayings' ", "There are 3 rounds.",
                "Each correct answer scores 2 points",
                "Players who match the phrase after the first scramble will score quintuple the "
                "basic points. Players who match the phrase after the second scramble will score "
                "treble the basic points.",
                "Only your last answer will be accepted"},
               "scheme");
    }

    void FirstPhrase() {
        const QString dashes(28, u'-');  // 16 characters
        // Getting the question asks nothing yet. The button reads "Show First", and the answer box
        // holds the first scramble with a leading space.
        Press(test::Ctl(c_, QStringLiteral("Get_Question")));
        EXPECT_EQ(test::Ctl(c_, QStringLiteral("Show_Question")).caption,
                  QStringLiteral("Show First"));
        EXPECT_EQ(test::Ctl(c_, QStringLiteral("A_Text(1)")).caption,
                  QStringLiteral(" ? ?T???? ?? ?I??"));
        Press(test::Ctl(c_, QStringLiteral("Show_Question")));
        Expect(Asked(1, "One", "— —T———— —— —I——", 28), "phrase 1, scramble 1");
        // Quick is right. Slow's TINE and Alan's switch are wrong, so both are listed with 0 on
        // the stage list, and only Quick is read out, with 10.
        t_.Esp(kQuick, QStringLiteral("a stitch in time"));
        t_.Esp(kSlow, QStringLiteral("A STITCH IN TINE"));
        t_.Esp(kAlan, QStringLiteral("a switch in time"));
        CloseIn("1");
        Expect({"Closing in one second", "Closed!!!", "Scores for Round 1 Part 1",
                N(kQuick) + " scored 10"},
               "phrase 1, stage 1 judged");
        EXPECT_EQ(test::Ctl(c_, QStringLiteral("Round_Score(1)")).items,
                  (QStringList{N(kQuick) + " 10", N(kSlow) + " 0", N(kAlan) + " 0"}));
        EXPECT_TRUE(test::Ctl(c_, QStringLiteral("Round_Score(1)")).visible);
        // While a stage is open, its list stands at the same left edge as the round list.
        EXPECT_EQ(test::Ctl(c_, QStringLiteral("Round_Score(1)")).place.left,
                  test::Ctl(c_, QStringLiteral("Round_Score(0)")).place.left);
        EXPECT_TRUE(test::Ctl(c_, QStringLiteral("Round_Score(0)")).items.isEmpty());
        EXPECT_TRUE(test::Ctl(c_, QStringLiteral("Total_Score")).items.isEmpty());
        EXPECT_EQ(test::Ctl(c_, QStringLiteral("Show_Question")).caption,
                  QStringLiteral("Show Second"));
        EXPECT_TRUE(test::Ctl(c_, QStringLiteral("Show_Question")).enabled);
        EXPECT_FALSE(test::Ctl(c_, QStringLiteral("Get_Question")).enabled);
        EXPECT_FALSE(test::Ctl(c_, QStringLiteral("Spot_Prize")).enabled);

        // Between the stages the round list is empty, and so is what "Round Score" says.
        Press(test::Ctl(c_, QStringLiteral("RScore")));
        Expect({"Scores for Round 1", "No player got the correct answer"}, "round score between");

        // At the second scramble PhraseStage becomes 2. Pressing the button again repeats only the
        // rule lines, the scramble and a short prompt.
        Press(test::Ctl(c_, QStringLiteral("Show_Question")));
        Expect(Asked(1, "Two", "A —TI—C— —N TI—E", 28), "phrase 1, scramble 2");
        EXPECT_EQ(c_.game().PhraseStage, 2);
        Press(test::Ctl(c_, QStringLiteral("Show_Question")));  // "Ask Again"
        Expect({dashes, "A —TI—C— —N TI—E", dashes, "ESP your answer to " + Host()},
               "phrase 1, scramble 2 again");
        // Al answers for the first time and scores 2 × 3 = 6. Slow is right now, but Slow already
        // answered at stage 1 and is not scored again.
        t_.Esp(kAl, QStringLiteral("A Stitch In Time"));
        t_.Esp(kSlow, QStringLiteral("a stitch in time"));
        CloseIn("11");
        Expect({"Closing in eleven seconds", "Closing in ten seconds", "A —TI—C— —N TI—E", "5", "4",
                "3", "2", "1", "Closed!!!", "Scores for Round 1 Part 2", N(kAl) + " scored 6"},
               "phrase 1, stage 2 judged");
        EXPECT_EQ(test::Ctl(c_, QStringLiteral("Round_Score(2)")).items,
                  QStringList{N(kAl) + " 6"});
        EXPECT_TRUE(test::Ctl(c_, QStringLiteral("Round_Score(2)")).visible);
        EXPECT_EQ(test::Ctl(c_, QStringLiteral("Show_Question")).caption,
                  QStringLiteral("Show Third"));

        Press(test::Ctl(c_, QStringLiteral("Show_Question")));
        Expect(Asked(1, "Three", "A STI—CH IN TI—E", 28), "phrase 1, scramble 3");
        // Jade scores the basic 2 at the third scramble. Closing this stage ends the phrase,
        // reveals it and reads out the round's scorers in stage order.
        t_.Esp(kJade, QStringLiteral("a stitch in time"));
        CloseIn("1");
        Expect({"Closing in one second", "Closed!!!", "Scores for Round 1 Part 3",
                N(kJade) + " scored 2", "The hidden phrase was . . .", dashes, "A STITCH IN TIME",
                dashes, "Scores for Round 1", N(kQuick) + " scored 10", N(kAl) + " scored 6",
                N(kJade) + " scored 2"},
               "phrase 1 scored");
        // The round list joins the stage lists in stage order, wrong answers included: Quick 10,
        // Slow 0 and Alan 0 from stage 1, Al 6 from stage 2, Jade 2 from stage 3.
        EXPECT_EQ(test::Ctl(c_, QStringLiteral("Round_Score(0)")).items,
                  (QStringList{N(kQuick) + " 10", N(kSlow) + " 0", N(kAlan) + " 0", N(kAl) + " 6",
                               N(kJade) + " 2"}));
        // Totals are five-digit and zero-padded, ascending by score, with one line for each player
        // who has answered.
        EXPECT_EQ(test::Ctl(c_, QStringLiteral("Total_Score")).items,
                  (QStringList{"00000 " + N(kAlan), "00000 " + N(kSlow), "00002 " + N(kJade),
                               "00006 " + N(kAl), "00010 " + N(kQuick)}));
        // Ending the phrase hides all three stage lists and moves each one to left 6000. Only Get
        // Question and Spot Prize are enabled again.
        for (int s = 1; s <= 3; ++s) {
            EXPECT_FALSE(test::Ctl(c_, QStringLiteral("Round_Score(%1)").arg(s)).visible) << s;
            EXPECT_EQ(test::Ctl(c_, QStringLiteral("Round_Score(%1)").arg(s)).place.left, 6000)
                << s;
        }
        EXPECT_TRUE(test::Ctl(c_, QStringLiteral("Get_Question")).enabled);
        EXPECT_TRUE(test::Ctl(c_, QStringLiteral("Spot_Prize")).enabled);
        EXPECT_FALSE(test::Ctl(c_, QStringLiteral("Show_Question")).enabled);
    }

    // Nobody finds the phrase at the first two scrambles; the first stage list of the last
    // phrase keeps nobody out.
    void SecondPhrase() {
        const QString dashes(19, u'-');  // 11 characters
        Press(test::Ctl(c_, QStringLiteral("Get_Question")));
        Press(test::Ctl(c_, QStringLiteral("Show_Question")));
        // Nobody answers at the first scramble, so the stage ends with an empty list.
        Expect(Asked(2, "One", "—P—— —E————", 19), "phrase 2, scramble 1");
        CloseIn("1");
        Expect({"Closing in one second", "Closed!!!", "Scores for Round 2 Part 1",
                "No player got the correct answer"},
               "phrase 2, stage 1 judged");
        EXPECT_TRUE(test::Ctl(c_, QStringLiteral("Round_Score(1)")).items.isEmpty());

        Press(test::Ctl(c_, QStringLiteral("Show_Question")));
        Expect(Asked(2, "Two", "OP—N S—SA—E", 19), "phrase 2, scramble 2");
        // Al's misspelt "seasame" is wrong, so Al goes on the round list with 0. Having answered
        // at stage 2, Al is not scored for the right answer at stage 3.
        t_.Esp(kAl, QStringLiteral("open seasame"));
        CloseIn("1");
        Expect({"Closing in one second", "Closed!!!", "Scores for Round 2 Part 2",
                "No player got the correct answer"},
               "phrase 2, stage 2 judged");

        Press(test::Ctl(c_, QStringLiteral("Show_Question")));
        Expect(Asked(2, "Three", "OPEN SES—ME", 19), "phrase 2, scramble 3");
        t_.Esp(kQuick, QStringLiteral("open sesame"));
        t_.Esp(kAl, QStringLiteral("open sesame"));
        // Capitals do not matter: Quick and Alan both score 2 at the third scramble, so Quick's
        // total becomes 12 and Alan's 2.
        t_.Esp(kAlan, QStringLiteral("Open Sesame"));
        CloseIn("1");
        Expect({"Closing in one second", "Closed!!!", "Scores for Round 2 Part 3",
                N(kQuick) + " scored 2", N(kAlan) + " scored 2", "The hidden phrase was . . .",
                dashes, "OPEN SESAME", dashes, "Scores for Round 2", N(kQuick) + " scored 2",
                N(kAlan) + " scored 2"},
               "phrase 2 scored");
        // The round list holds Al 0 from stage 2, then Quick and Alan from stage 3.
        EXPECT_EQ(test::Ctl(c_, QStringLiteral("Round_Score(0)")).items,
                  (QStringList{N(kAl) + " 0", N(kQuick) + " 2", N(kAlan) + " 2"}));
        EXPECT_EQ(test::Ctl(c_, QStringLiteral("Total_Score")).items,
                  (QStringList{"00000 " + N(kSlow), "00002 " + N(kAlan), "00002 " + N(kJade),
                               "00006 " + N(kAl), "00012 " + N(kQuick)}));
    }

    void ThirdPhrase() {
        const QString dashes(18, u'-');  // 10 characters
        Press(test::Ctl(c_, QStringLiteral("Get_Question")));
        Press(test::Ctl(c_, QStringLiteral("Show_Question")));
        Expect(Asked(3, "One", "—I—— —L———", 18), "phrase 3, scramble 1");
        // Both are right at once and score 10 each, read out in the order they answered.
        t_.Esp(kJade, QStringLiteral("time flies"));
        t_.Esp(kAl, QStringLiteral("TIME FLIES"));
        CloseIn("1");
        Expect({"Closing in one second", "Closed!!!", "Scores for Round 3 Part 1",
                N(kJade) + " scored 10", N(kAl) + " scored 10"},
               "phrase 3, stage 1 judged");

        Press(test::Ctl(c_, QStringLiteral("Show_Question")));
        Expect(Asked(3, "Two", "TI—E F—IES", 18), "phrase 3, scramble 2");
        // Slow answers only now, so this first answer scores 6.
        t_.Esp(kSlow, QStringLiteral("time flies"));
        t_.Esp(kJade, QStringLiteral("time flys"));  // her stage is over: changes nothing
        CloseIn("1");
        Expect({"Closing in one second", "Closed!!!", "Scores for Round 3 Part 2",
                N(kSlow) + " scored 6"},
               "phrase 3, stage 2 judged");

        Press(test::Ctl(c_, QStringLiteral("Show_Question")));
        Expect(Asked(3, "Three", "TIME FLI—S", 18), "phrase 3, scramble 3");
        // Merry's only answer is wrong. The stage has no scorer, yet Merry joins the round list
        // and the totals with 0.
        t_.Esp(kMerry, QStringLiteral("fruit flies"));
        CloseIn("1");
        Expect({"Closing in one second", "Closed!!!", "Scores for Round 3 Part 3",
                "No player got the correct answer", "The hidden phrase was . . .", dashes,
                "TIME FLIES", dashes, "Scores for Round 3", N(kJade) + " scored 10",
                N(kAl) + " scored 10", N(kSlow) + " scored 6"},
               "phrase 3 scored");
        EXPECT_EQ(
            test::Ctl(c_, QStringLiteral("Round_Score(0)")).items,
            (QStringList{N(kJade) + " 10", N(kAl) + " 10", N(kSlow) + " 6", N(kMerry) + " 0"}));
        // Jade is on 2 + 10, Al on 6 + 10, Slow on 0 + 6 and Merry on 0.
        EXPECT_EQ(test::Ctl(c_, QStringLiteral("Total_Score")).items,
                  (QStringList{"00000 " + N(kMerry), "00002 " + N(kAlan), "00006 " + N(kSlow),
                               "00012 " + N(kQuick), "00012 " + N(kJade), "00016 " + N(kAl)}));
    }

    // "Ignore Round" takes the whole phrase back, all three stages of it, once.
    void IgnoreTheLastPhrase() {
        // These are the totals after phrase 2, plus Merry on 0. Taking back Jade's 10, Al's 10,
        // Slow's 6 and Merry's 0 from all three stages restores them.
        const QStringList before = {"00000 " + N(kMerry), "00000 " + N(kSlow),
                                    "00002 " + N(kAlan),  "00002 " + N(kJade),
                                    "00006 " + N(kAl),    "00012 " + N(kQuick)};
        Press(test::Ctl(c_, QStringLiteral("Delete_Round_Score")));
        EXPECT_EQ(test::Ctl(c_, QStringLiteral("Total_Score")).items, before);
        EXPECT_TRUE(test::Ctl(c_, QStringLiteral("Round_Score(0)")).items.isEmpty());
        // A second press must change nothing, since the phrase is taken back only once.
        Press(test::Ctl(c_, QStringLiteral("Delete_Round_Score")));
        EXPECT_EQ(test::Ctl(c_, QStringLiteral("Total_Score")).items, before);
        // The totals read out put players on equal points on one line and name the leader last.
        Press(test::Ctl(c_, QStringLiteral("TScore")));
        Expect({"Scores after Round 3", "0 points " + N(kMerry) + ", " + N(kSlow),
                "2 points " + N(kAlan) + ", " + N(kJade), "6 points " + N(kAl),
                "In the lead ... on 12 points " + N(kQuick)},
               "totals after the phrase was ignored");
    }

    // Held by reference: the table, and with it the console, must outlive the game.
    PhraseTable& t_;
    HostConsole& c_;
};

}  // namespace kq::test
