// Question presentation: the quiz's header, the question panel, "Get Question" that loads the
// next question for the host's eyes, and "Ask Question" that asks it in the world with its rules
// and the prompt after which answers count.
#pragma once

#include <QString>
#include <array>

#include "core/control.h"
#include "hosting/area_context.h"

namespace kq {

class BoardsArea;
class CollectionArea;
class CountdownArea;
class ScoringSchemeArea;
class SpotPrizeArea;

struct QuestionAreas {
    BoardsArea& boards;
    SpotPrizeArea& spots;
    CollectionArea& collection;
    CountdownArea& countdown;
    ScoringSchemeArea& scheme;
};

class QuestionArea {
public:
    QuestionArea(AreaContext context, QuestionAreas areas) : c_(context), areas_(areas) {}
    void BuildHeaderAndPanel();
    void BuildButtons();

    // Shows the loaded quiz's header.
    void ShowQuiz();
    // Shows the question number, as after a game was resumed.
    void ShowQuestionNumber();
    void AllowNextQuestion(bool allow) { Get_Question.enabled = allow; }
    void StopAsking() { Show_Question.enabled = false; }
    // Offers the next scramble of the question under `caption`.
    void OfferAsking(const QString& caption);

    const QString& QuestionText() const { return Q_Text.caption; }
    // The answer label `j` as shown: 1 to 9 the answers, 0 the comment.
    const QString& AnswerLabel(int j) const { return A_Text[j].caption; }
    // Says the scramble in play again, as the countdown does.
    void SayCurrentScramble();

private:
    void Get_Question_Click();
    void Show_Question_Click();
    void LoadQuestion();
    void ShowAnswerLabel(int index, const QString& text);
    bool IsTieBreaker() const;
    QString HeaderLine() const;
    QString PromptLine(bool now) const;
    QString CurrentScramble() const;
    void FinishAsking(bool repeat);

    AreaContext c_;
    QuestionAreas areas_;
    Control Quiz_Title, Quiz_Type, Num_Rounds, Num_TBs, Q_NUM, TB;
    Control Q_Text;
    std::array<Control, 10> A_Text;  // 1 to 9 the answers, 0 the comment
    Control Get_Question, Show_Question;
};

}  // namespace kq
