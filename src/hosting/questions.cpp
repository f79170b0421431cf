// Question presentation: loading the next question for the host's eyes, and asking it in the
// world with its rules and the prompt after which answers count.
#include "core/text_rules.h"
#include "hosting/host_console.h"
#include "hosting/phrase_rules.h"

namespace kq {

namespace {

const QString kAskQuestion = QStringLiteral("Ask Question");
const QString kAskAgain = QStringLiteral("Ask Again");

}  // namespace

void HostConsole::Get_Question_Click() {
    LastAnswer.clear();
    FirstAnswer.clear();
    Show_Question.caption = kAskQuestion;
    if (quizType == QuizType::MultipleChoice) {
        LoadChoiceQuestion();
    } else if (quizType == QuizType::DirectAnswer) {
        LoadDirectQuestion();
    } else if (quizType == QuizType::FindThePhrase) {
        LoadPhraseQuestion();
    }
}

void HostConsole::LoadChoiceQuestion() {
    Status.caption = QStringLiteral("Show the question by clicking 'Ask question'");
    const int k = BeginLoading();
    if (k <= kMaxQuestions) {
        const QuestionTable& q = Questions;
        for (int j = 1; j <= std::min<int>(q.ChoiceCount[k], 9); ++j) {
            ShowAnswerLabel(j, PlainDecimal(static_cast<long long>(j)) + QStringLiteral(" - ") +
                                   q.AnswerText[k][j]);
        }
    }
    FinishLoading(k);
}

void HostConsole::LoadDirectQuestion() {
    Status.caption = QStringLiteral("Show the question by clicking 'Ask question'");
    const int k = BeginLoading();
    if (k <= kMaxQuestions) {
        ShowAnswerLabel(1, Questions.AnswerText[k][1]);
    }
    FinishLoading(k);
}

void HostConsole::LoadPhraseQuestion() {
    Status.caption = QStringLiteral("Show the first scramble by clicking 'Ask question'");
    PhraseStage = 0;
    Show_Question.caption = QStringLiteral("Show First");
    const int k = BeginLoading();
    if (k <= kMaxQuestions) {
        for (int j = 1; j <= 3; ++j) {
            ShowAnswerLabel(j, Questions.AnswerText[k][j]);
        }
    }
    FinishLoading(k);
}

// Loading steps 3 to 5, common to the three types; returns the new question number.
int HostConsole::BeginLoading() {
    Spot_Prize.enabled = false;
    FirstAnswer.clear();
    LastAnswer.clear();
    Round_Score[0].items.clear();
    Round_Score[0].selected = -1;
    if (quizType != QuizType::FindThePhrase) {
        Show_Question.caption = kAskQuestion;
    }
    Get_Question.enabled = false;
    for (Control& label : A_Text) {
        label.caption.clear();
        label.visible = false;
    }
    QuestionNumber = SaturatingAdd16(QuestionNumber, 1);
    const int k = QuestionNumber;
    TB.caption = IsTieBreaker() ? QStringLiteral("Tie Breaker") : QString();
    Q_NUM.caption = PlainDecimal(static_cast<long long>(k));
    Q_Text.caption = k >= 1 && k <= kMaxQuestions ? Questions.QuestionText[k] : QString();
    return k;
}

// Loading steps 7 and 8: the comment, then whether there is a question at all.
void HostConsole::FinishLoading(int k) {
    const QString comment =
        k >= 1 && k <= kMaxQuestions ? Questions.AnswerText[k][kCommentSlot] : QString();
    A_Text[0].caption = comment.size() > 8 ? TrimSpaces(MidFrom(comment, 9)) : comment;
    A_Text[0].visible = true;
    Show_Question.enabled = true;
    if (TrimSpaces(Q_Text.caption).isEmpty()) {
        Show_Question.enabled = false;
        Status.caption = QStringLiteral("Sorry, but you have run out of questions.");
    }
}

void HostConsole::ShowAnswerLabel(int j, const QString& text) {
    A_Text[j].caption = text;
    A_Text[j].visible = true;
}

bool HostConsole::IsTieBreaker() const {
    return QuestionNumber > NumericValue(Num_Rounds.caption);
}

QString HostConsole::HeaderLine() const {
    const QString tail =
        IsTieBreaker() ? TB.caption : QStringLiteral("of ") + TrimSpaces(Num_Rounds.caption);
    return Quiz_Title.caption + QStringLiteral(" Question Number ") + TrimSpaces(Q_NUM.caption) +
           QStringLiteral(" ") + tail;
}

QString HostConsole::PromptLine(bool now) const {
    return QStringLiteral("ESP your answer to ") + shared_.HostName +
           (now ? QStringLiteral(" NOW!") : QString());
}

void HostConsole::Show_Question_Click() {
    Q_Text.caption = TrimSpaces(Q_Text.caption);
    for (Control& label : A_Text) {
        label.caption = TrimSpaces(label.caption);
    }
    if (quizType == QuizType::MultipleChoice) {
        AskChoiceQuestion();
    } else if (quizType == QuizType::DirectAnswer) {
        AskDirectQuestion();
    } else if (quizType == QuizType::FindThePhrase) {
        AskPhraseQuestion();
    }
}

bool HostConsole::BeginAsking() {
    Status.caption = QStringLiteral(
        "Click 'Get Answers' to collect answers any time. 'Close in' will countdown, then "
        "collect all the answers.");
    return Show_Question.caption == kAskAgain;
}

void HostConsole::FinishAsking(bool repeat) {
    Say(PromptLine(!repeat));
    PromptMarker = PromptLine(true);
    Get_Answers.enabled = true;
    Countdown.enabled = true;
    cdown.enabled = true;
}

void HostConsole::AskChoiceQuestion() {
    const bool repeat = BeginAsking();
    if (!repeat) {
        Say(HeaderLine());
        Say(QStringLiteral("This quiz is multiple choice, so answers must be in the form of a "
                           "single character (1, 2, 3, etc.). Only your ") +
            first_last.caption + QStringLiteral(" answer will be recorded."));
        Say(PromptLine(false) + QStringLiteral(" only after the prompt."));
        Show_Question.caption = kAskAgain;
    }
    Say(Q_Text.caption);
    for (int j = 1; j <= 9; ++j) {
        if (!A_Text[j].caption.isEmpty()) {
            Say(A_Text[j].caption);
        }
    }
    FinishAsking(repeat);
}

void HostConsole::AskDirectQuestion() {
    const bool repeat = BeginAsking();
    if (!repeat) {
        Say(HeaderLine());
        Say(PromptLine(false) + QStringLiteral(" only after the prompt."));
        Show_Question.caption = kAskAgain;
    }
    Say(
        QStringLiteral("This quiz is direct answer. You must prefix your answer with a dollar "
                       "sign '$' otherwise it will not be collected."));
    Say(Q_Text.caption);
    FinishAsking(repeat);
}

void HostConsole::AskPhraseQuestion() {
    if (Show_Question.caption != kAskAgain) {
        PhraseStage = static_cast<std::int16_t>(std::max<int>(PhraseStage + 1, 1));
    }
    if (PhraseStage > 3) {
        return;
    }
    const bool repeat = BeginAsking();
    if (!repeat) {
        Say(HeaderLine());
        Say(QStringLiteral("This is clue number ") + NumberWords[PhraseStage] +
            QStringLiteral(" of three."));
        Say(
            QStringLiteral("Your answers must match the hidden phrase exactly to be correct, "
                           "however, Capitalisation, UPPERCASE, lowercase will not affect the "
                           "result."));
        Say(PromptLine(false) + QStringLiteral(" only after the prompt."));
        Show_Question.caption = kAskAgain;
    }
    const QString dashes = PhraseDashLine(Q_Text.caption);
    Say(dashes);
    SayCurrentScramble();
    Say(dashes);
    FinishAsking(repeat);
}

void HostConsole::SayCurrentScramble() {
    const int stage = PhraseStage;
    if (stage < 0 || stage > 9) {
        return;
    }
    QString scramble = A_Text[stage].caption;
    scramble.replace(u'?', QChar(0x2014));  // the em dash, 151 in Windows-1252
    Say(scramble);
}

}  // namespace kq
