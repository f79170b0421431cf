// The scoring scheme: the choosers, "Set", "Show" and "Reset".
#include "core/text_rules.h"
#include "hosting/host_console.h"

namespace kq {

namespace {

// "double", "treble", "quadruple", "quintuple", or the number and " times".
QString MultipleWord(const QString& text) {
    const double value = NumericValue(text);
    if (value == 2) {
        return QStringLiteral("double");
    }
    if (value == 3) {
        return QStringLiteral("treble");
    }
    if (value == 4) {
        return QStringLiteral("quadruple");
    }
    if (value == 5) {
        return QStringLiteral("quintuple");
    }
    return PlainDecimal(value) + QStringLiteral(" times");
}

QString PointsPerQuestionCaption(const QString& text) {
    return NumericValue(text) == 1 ? QStringLiteral("point per question")
                                   : QStringLiteral("points per question");
}

}  // namespace

void HostConsole::ppq_Change() {
    Label4[1].caption = PointsPerQuestionCaption(ppq.caption);
}

void HostConsole::speed_bonus_Click() {
    Label4[4].caption = PointsPerQuestionCaption(speed_bonus.caption);
    if (NumericValue(ppq.caption) > NumericValue(speed_bonus.caption)) {
        speed_bonus.caption = ppq.caption;
    }
}

void HostConsole::Set_Scoring_Click() {
    Status.caption = QStringLiteral(
        "Show scoring system any time by clicking 'Show'. Line up a question by clicking 'Get "
        "Question'.");
    Scoring1.caption = QStringLiteral("Each correct answer scores ") + TrimSpaces(ppq.caption) +
                       QStringLiteral(" point") +
                       (NumericValue(ppq.caption) != 1 ? QStringLiteral("s") : QString());
    Scoring2.caption = QStringLiteral("The first ") + TrimSpaces(first.caption) +
                       QStringLiteral(" correct answers will score ") +
                       TrimSpaces(speed_bonus.caption) + QStringLiteral(" points");
    if (NumericValue(first.caption) < 1 ||
        NumericValue(ppq.caption) >= NumericValue(speed_bonus.caption)) {
        Scoring2.caption.clear();
    }
    Scoring3.caption = first_last.caption == QStringLiteral("first")
                           ? QStringLiteral("Only your first answer will be accepted")
                           : QStringLiteral("Only your last answer will be accepted");
    Scoring4.caption =
        QStringLiteral("Players who match the phrase after the first scramble will score ") +
        MultipleWord(R1_bonus.caption) +
        QStringLiteral(
            " the basic points. Players who match the phrase after the second "
            "scramble will score ") +
        MultipleWord(R2_bonus.caption) + QStringLiteral(" the basic points.");
    if (!R1_bonus.visible) {
        Scoring4.caption.clear();
    }

    Set_Scoring.enabled = false;
    ShowChoosers(false);
    Show_Scoring.enabled = true;
    Get_Question.enabled = true;
    Reset_Scoring.enabled = true;
    Show_Scoring_Click();
}

void HostConsole::Show_Scoring_Click() {
    Say(QStringLiteral("This quiz is '") + Quiz_Title.caption + QStringLiteral("' "));
    Say(QStringLiteral("There are ") + Num_Rounds.caption + QStringLiteral(" rounds."));
    Say(Scoring1.caption);
    if (!Scoring2.caption.isEmpty()) {
        Say(Scoring2.caption);
    }
    if (!Scoring4.caption.isEmpty()) {
        Say(Scoring4.caption);
    }
    Say(Scoring3.caption);
}

void HostConsole::Reset_Scoring_Click() {
    Set_Scoring.enabled = true;
    ShowChoosers(true);
    Show_Scoring.enabled = false;
    Get_Question.enabled = false;
}

void HostConsole::ShowChoosers(bool show) {
    for (Control* chooser : {&ppq, &first, &speed_bonus, &first_last}) {
        chooser->visible = show;
    }
    for (int i = 1; i <= 6; ++i) {
        Label4[i].visible = show;
    }
    const bool phrase = quizType == QuizType::FindThePhrase;
    for (Control* control : {&R1_bonus, &R2_bonus, &R1_Label, &R2_label}) {
        control->visible = show && phrase;
    }
    for (Control* sentence : {&Scoring1, &Scoring2, &Scoring3, &Scoring4}) {
        sentence->visible = !show;
    }
}

ScoringScheme HostConsole::CurrentScheme() const {
    ScoringScheme scheme;
    scheme.pointsPerQuestion = RoundHalfEven(NumericValue(ppq.caption));
    scheme.bonusPlaces = NumericValue(first.caption);
    scheme.speedBonus = RoundHalfEven(NumericValue(speed_bonus.caption));
    scheme.speedBonusOn = !Scoring2.caption.isEmpty();
    return scheme;
}

}  // namespace kq
