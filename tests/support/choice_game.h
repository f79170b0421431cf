// Two rounds of the sample "Multiple Choice" quiz, scripted once and played over any world: the
// players' answers, every line the players must hear, and the boards after each round. The
// scheme gives 1 point per right answer and 2 to the first right one; the second round is
// ignored at the end, which gives its points back.
#pragma once

#include <gtest/gtest.h>

#include "support/console_door.h"
#include "support/game_table.h"

namespace kq::test {

// The players, by their part in the game.
enum ChoicePlayer {
    kFirst,     // right at once in round 1; wrong in round 2
    kWrong,     // wrong in both rounds
    kSecond,    // changes a wrong answer to the right one in round 1; first right in round 2
    kTooEarly,  // answers round 1 before the prompt: not counted
};

class ChoiceGame {
public:
    // Holds the table's console as a reference taken once here, so the table must outlive the game
    // and keep the same console throughout.
    explicit ChoiceGame(GameTable& table) : t_(table), c_(table.Console()) {}

    // The steps must run in this order: the scheme must be set before round 1 is scored with its
    // bonus, and round 2 must be the last scored round for its deletion to restore the round 1
    // totals.
    void Play() {
        SetScheme();
        FirstRound();
        SecondRound();
        IgnoreTheSecondRound();
    }

private:
    QString N(ChoicePlayer player) const { return t_.Name(player); }
    void Press(const char* control) { test::Press(c_, QString::fromLatin1(control)); }
    // Heard() returns only what the players heard since its last call, so each Expect uses up
    // those lines; `when` names the step in any failure message.
    void Expect(const QStringList& expected, const char* when) {
        EXPECT_EQ(t_.Heard(expected), expected) << when;
    }
    QString Host() const { return c_.shared().HostName; }
    // Each board entry is a five-digit zero-padded total, a blank and the name, sorted ascending,
    // so "00002 Al" follows "00001 ...".
    const QStringList& Board() { return Ctl(c_, QStringLiteral("Total_Score")).items; }

    // Builds the lines a shown question must produce: a header with the round out of 5, the rules,
    // the question, each choice, then the prompt naming the host.
    QStringList Asked(int round, const QString& question, const QStringList& choices) const {
        QStringList lines{
            QStringLiteral("Sample Questions for testing quiz program Question Number %1 of 5")
                .arg(round),
            QStringLiteral("This quiz is multiple choice, so answers must be in the form of a "
                           "single character (1, 2, 3, etc.). Only your last answer will be "
                           "recorded."),
            QStringLiteral("ESP your answer to ") + Host() +
                QStringLiteral(" only after the prompt."),
            question};
        lines += choices;
        lines << QStringLiteral("ESP your answer to ") + Host() + QStringLiteral(" NOW!");
        return lines;
    }

    // The one-second value is typed first so that the Countdown press reads it.
    void CloseInOneSecond() {
        Type(c_, QStringLiteral("cdown"), QStringLiteral("1"));
        Press("Countdown");
    }

    // With first=1 and speed_bonus=2, only the first right answer scores 2 and every later right
    // answer scores 1.
    void SetScheme() {
        Type(c_, QStringLiteral("first"), QStringLiteral("1"));
        Type(c_, QStringLiteral("speed_bonus"), QStringLiteral("2"));
        Press("Set_Scoring");
        Expect({"This quiz is 'Sample Questions for testing quiz program' ", "There are 5 rounds.",
                "Each correct answer scores 1 point",
                "The first 1 correct answers will score 2 points",
                "Only your last answer will be accepted"},
               "scheme");
    }

    // kTooEarly answers before the question is fetched and so appears in neither round score nor
    // board. kSecond answers 1, then 4 after Get_Answers; only the last answer counts, so it
    // scores 1 behind kFirst's 2.
    void FirstRound() {
        t_.Esp(kTooEarly, QStringLiteral("4"));
        Press("Get_Question");
        Press("Show_Question");
        Expect(Asked(1, QStringLiteral("How many millimeters in three feet three inches?"),
                     {"1 -  33", "2 -  100", "3 -  666", "4 -  1000"}),
               "round 1 asked");
        t_.Esp(kFirst, QStringLiteral("4"));
        t_.Esp(kWrong, QStringLiteral("2"));
        t_.Esp(kSecond, QStringLiteral("1"));
        Press("Get_Answers");
        t_.Esp(kSecond, QStringLiteral("4"));
        CloseInOneSecond();
        Expect({"Closing in one second", "Closed!!!",
                "The question was ... How many millimeters in three feet three inches?",
                "The correct answer is 4 -  1000",
                "Three feet three inches is a meter (approximately)", "Scores for Round 1",
                N(kFirst) + " scored 2", N(kSecond) + " scored 1"},
               "round 1 closed");
        // The round score lists each counted player with their points, including kWrong's 0.
        EXPECT_EQ(Ctl(c_, QStringLiteral("Round_Score(0)")).items,
                  (QStringList{N(kFirst) + " 2", N(kWrong) + " 0", N(kSecond) + " 1"}));
        EXPECT_EQ(Board(),
                  (QStringList{"00000 " + N(kWrong), "00001 " + N(kSecond), "00002 " + N(kFirst)}));
        // The totals are read out lowest first, with the leader last.
        Press("TScore");
        Expect({"Scores after Round 1", "0 points " + N(kWrong), "1 point " + N(kSecond),
                "In the lead ... on 2 points " + N(kFirst)},
               "totals after round 1");
    }

    // Only kSecond answers right here, so it is first right and scores 2, making the board kFirst
    // 2 and kSecond 3.
    void SecondRound() {
        Press("Get_Question");
        Press("Show_Question");
        Expect(Asked(2, QStringLiteral("Which planet is known as the Red Planet?"),
                     {"1 -  Venus", "2 -  Mars", "3 -  Jupiter"}),
               "round 2 asked");
        t_.Esp(kWrong, QStringLiteral("3"));
        t_.Esp(kFirst, QStringLiteral("1"));
        t_.Esp(kSecond, QStringLiteral("2"));
        CloseInOneSecond();
        Expect({"Closing in one second", "Closed!!!",
                "The question was ... Which planet is known as the Red Planet?",
                "The correct answer is 2 -  Mars",
                "The iron oxide dust on its surface gives Mars its colour.", "Scores for Round 2",
                N(kSecond) + " scored 2"},
               "round 2 closed");
        EXPECT_EQ(Board(),
                  (QStringList{"00000 " + N(kWrong), "00002 " + N(kFirst), "00003 " + N(kSecond)}));
    }

    // Deleting round 2's score takes its points off the totals (kSecond 3 to 1), so the board
    // matches round 1 again and round 2 reads as having no right answer.
    void IgnoreTheSecondRound() {
        Press("Delete_Round_Score");
        EXPECT_TRUE(Ctl(c_, QStringLiteral("Round_Score(0)")).items.isEmpty());
        EXPECT_EQ(Board(),
                  (QStringList{"00000 " + N(kWrong), "00001 " + N(kSecond), "00002 " + N(kFirst)}));
        Press("RScore");
        Expect({"Scores for Round 2", "No player got the correct answer"}, "ignored round");
    }

    GameTable& t_;
    HostConsole& c_;
};

}  // namespace kq::test
