// The scoring scheme: the choosers on the scoring panel, "Set" that fixes them and says the
// scheme, "Show" that says it again, and "Reset" that opens the choosers once more.
#pragma once

#include <QString>
#include <array>

#include "core/control.h"
#include "hosting/area_context.h"
#include "hosting/score_rules.h"
#include "quizdata/settings.h"

namespace kq {

class QuestionArea;

class ScoringSchemeArea {
public:
    ScoringSchemeArea(AreaContext context, QuestionArea& question)
        : c_(context), question_(question) {}
    void Build();
    void FillChoosers();
    // Shows the choosers of the scramble multiples, for a quiz asked in stages.
    void ShowStageMultiples();

    void ApplySettings(const ConsoleSettings& settings);
    void SaveSettings(ConsoleSettings& settings) const;

    // The scheme as the choosers read now.
    ScoringScheme CurrentScheme() const;
    // "first" or "last", as the host chose.
    const QString& AcceptedAnswer() const { return first_last.caption; }
    // What a scramble's points are multiplied by after the first and the second scramble.
    double FirstMultiple() const;
    double SecondMultiple() const;

private:
    void BuildAnswerChoice();
    void BuildButtons();
    void BuildPoints();
    void BuildMultiples();
    void ppq_Change();
    void speed_bonus_Click();
    void Set_Scoring_Click();
    void Show_Scoring_Click();
    void Reset_Scoring_Click();
    void ShowChoosers(bool show);

    AreaContext c_;
    QuestionArea& question_;
    Control ScoringPanel;
    std::array<Control, 7> Label4;
    Control first_last, ppq, first, speed_bonus, R1_Label, R1_bonus, R2_label, R2_bonus;
    Control Scoring1, Scoring2, Scoring3, Scoring4;
    Control Set_Scoring, Show_Scoring, Reset_Scoring;
};

}  // namespace kq
