/*
 * Builds the scoring panel where the host sets the points per question, the speed bonus, which
 * answer counts and, for staged quizzes, the scramble multiples, then turns those choices into
 * spoken sentences. The panel has two states: choosers shown while editing, and the four Scoring
 * sentences shown after "Set". Set_Scoring_Click writes the sentences, hides the choosers, enables
 * Show and Reset and lets the next question be fetched; Reset_Scoring_Click returns to editing and
 * blocks it again. CurrentScheme reads the captions at scoring time and takes whether the bonus is
 * on from the Scoring2 sentence, so Set must have run for the bonus to count.
 */
#include "hosting/scoring_scheme.h"

#include "core/text_rules.h"
#include "hosting/console_look.h"
#include "hosting/questions.h"

namespace kq {

namespace {

// "double", "treble", "quadruple", "quintuple", or the number and " times".
QString MultipleWord(const QString& text) {
    // Only the exact values 2 to 5 get a word; anything else, such as 7, gives the number followed
    // by " times".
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

QString N(int n) {
    return PlainDecimal(static_cast<long long>(n));
}

QString PointsPerQuestionCaption(const QString& text) {
    // Singular only when the value is exactly 1; any other value, including 0, gets the plural.
    return NumericValue(text) == 1 ? QStringLiteral("point per question")
                                   : QStringLiteral("points per question");
}

const QString kDecidedTip = QStringLiteral("This is what you decided");

}  // namespace

// The panel's controls in the order they lie on one another.
void ScoringSchemeArea::Build() {
    // The panel is put first and the rest afterwards, so every label and chooser lies over it.
    c_.controls.Put(ScoringPanel, Make(ControlKind::Panel, QStringLiteral("ScoringPanel"))
                                      .At(0, 4860, 4695, kScoringPanelHeight)
                                      .Back(kLightCyan));
    BuildAnswerChoice();
    BuildButtons();
    BuildPoints();
    BuildMultiples();
}

void ScoringSchemeArea::BuildAnswerChoice() {
    ControlSet& controls = c_.controls;
    using K = ControlKind;
    const QString firstLastTip =
        QStringLiteral("Decide whether you will accept a player's first or last answer");
    // First line: the title and which answer counts.
    controls.Put(Label4[0],
                 Make(K::Label, QStringLiteral("Label4(0)"), QStringLiteral("Scoring"))
                     .At(60, 4920, 660, 225)
                     .Bold()
                     .Tip(QStringLiteral("This is where you set up your quiz scoring system")));
    controls.Put(Label4[6], Make(K::Label, QStringLiteral("Label4(6)"), QStringLiteral("Accept"))
                                .At(780, 4935, 495, 225)
                                .Tip(firstLastTip));
    controls.Put(first_last, Make(K::ComboBox, QStringLiteral("first_last"), QStringLiteral("last"))
                                 .At(1290, 4890, 735, 285)
                                 .Tip(firstLastTip)
                                 .Access(QStringLiteral("Which answer counts")));
    controls.Put(Label4[5], Make(K::Label, QStringLiteral("Label4(5)"), QStringLiteral("answer"))
                                .At(2070, 4935, 555, 225)
                                .Tip(firstLastTip));
    // Scoring3 spans the first line from "Accept" to the right edge, over first_last and ppq. It
    // stays hidden until Set swaps the choosers for the sentences.
    controls.Put(Scoring3, Make(K::Label, QStringLiteral("Scoring3"))
                               .At(780, 4935, 3900, 225)
                               .Hidden()
                               .Tip(kDecidedTip));
}

void ScoringSchemeArea::BuildButtons() {
    ControlSet& controls = c_.controls;
    using K = ControlKind;
    controls
        .Put(Set_Scoring,
             Make(K::Button, QStringLiteral("Set_Scoring"), QStringLiteral("Set"))
                 .At(2880, 5520, 570, 285)
                 .Tip(QStringLiteral(
                     "Set the scoring system in stone. This should be your very first step.")))
        .OnClick([this] { Set_Scoring_Click(); });
    controls
        .Put(Show_Scoring, Make(K::Button, QStringLiteral("Show_Scoring"), QStringLiteral("Show"))
                               .At(3480, 5520, 570, 285)
                               .Disabled()
                               .Tip(QStringLiteral("Display the scoring system on WA")))
        .OnClick([this] { Show_Scoring_Click(); });
    controls
        .Put(Reset_Scoring,
             Make(K::Button, QStringLiteral("Reset_Scoring"), QStringLiteral("Reset"))
                 .At(4080, 5520, 570, 285)
                 .Disabled()
                 .Tip(QStringLiteral(
                     "Ooops .... if you made a mistaek in the seeting up the scoring "
                     "system, you can correct it by clicking here")))
        .OnClick([this] { Reset_Scoring_Click(); });
}

void ScoringSchemeArea::BuildPoints() {
    ControlSet& controls = c_.controls;
    using K = ControlKind;
    const QString bonusCountTip = QStringLiteral(
        "If you plan to award extra points to the fastest players to get their answer in, then "
        "set the number who will get the bonus points. For instance, selecting 5 will award the "
        "points to the first 5 correct answers. If you set this value to 0 then all players who "
        "answer correctly will get the same number of points.");
    const QString bonusPointsTip = QStringLiteral(
        "Select the total (not extra) points that will be awarded to the fastest correct "
        "answers. Setting this value to the same as the normal points per question means that "
        "all correct answers will be awarded the same number of points");
    // The points chooser stands on the first line, after "answer": "points per question" and
    // the speed bonus's "point(s) per question" cannot both be read on one line of the panel.
    controls
        .Put(ppq, Make(K::ComboBox, QStringLiteral("ppq"), QStringLiteral("1"))
                      .At(2685, 4890, 495, 285)
                      .Access(QStringLiteral("Points per question")))
        // A typed value and a picked one both change the "point(s) per question" label.
        .OnClick([this] { ppq_Change(); })
        .On(EventKind::Change, [this](const ControlEvent&) { ppq_Change(); });
    // ppq_Change rewrites this caption whenever the points per question change, so it reads
    // "points" for any value other than 1.
    controls.Put(
        Label4[1],
        Make(K::Label, QStringLiteral("Label4(1)"), QStringLiteral("point per question"))
            .At(3210, 4935, 1470, 225)
            .Tip(QStringLiteral("Select the number of points awarded for each correct answer.")));
    // Second line: the speed bonus.
    controls.Put(Label4[2], Make(K::Label, QStringLiteral("Label4(2)"), QStringLiteral("First"))
                                .At(60, 5250, 345, 225));
    // Its list starts at 0, and a value below 1 turns the speed bonus off when the scheme is set.
    controls.Put(first, Make(K::ComboBox, QStringLiteral("first"), QStringLiteral("1"))
                            .At(405, 5205, 495, 285)
                            .Tip(bonusCountTip)
                            .Access(QStringLiteral("Fastest correct answers rewarded")));
    controls.Put(Label4[3],
                 Make(K::Label, QStringLiteral("Label4(3)"), QStringLiteral("correct get"))
                     .At(930, 5250, 720, 225)
                     .Tip(bonusCountTip));
    // Only a click is bound here, unlike ppq, which also reacts to Change.
    controls
        .Put(speed_bonus, Make(K::ComboBox, QStringLiteral("speed_bonus"), QStringLiteral("1"))
                              .At(1650, 5205, 495, 285)
                              .Tip(bonusPointsTip)
                              .Access(QStringLiteral("Points for the fastest answers")))
        .OnClick([this] { speed_bonus_Click(); });
    controls.Put(Label4[4], Make(K::Label, QStringLiteral("Label4(4)"), QStringLiteral("points"))
                                .At(2175, 5250, 1485, 225)
                                .Tip(bonusPointsTip));
    // Scoring1 and Scoring2 lie over the speed-bonus line of choosers and take its place after
    // Set.
    controls.Put(Scoring1, Make(K::Label, QStringLiteral("Scoring1"))
                               .At(60, 5190, 2070, 330)
                               .Wrap()
                               .Size(7)
                               .Hidden()
                               .Tip(kDecidedTip));
    controls.Put(Scoring2, Make(K::Label, QStringLiteral("Scoring2"))
                               .At(2160, 5190, 2520, 330)
                               .Wrap()
                               .Size(7)
                               .Hidden()
                               .Tip(kDecidedTip));
}

void ScoringSchemeArea::BuildMultiples() {
    ControlSet& controls = c_.controls;
    using K = ControlKind;
    const QString scrambleTip = QStringLiteral(
        "For 'Find The Phrase\" set your score multiple for winners on scrambles 1 and 2. Basic "
        "score will be multiplied by this number depending on the sub-round.");
    // Third line: the "Find The Phrase" multiples and the three buttons.
    controls.Put(R1_Label,
                 Make(K::Label, QStringLiteral("R1_Label"), QStringLiteral("Scramble 1 x"))
                     .At(60, 5550, 885, 225)
                     .Hidden()
                     .Tip(scrambleTip));
    controls.Put(R1_bonus, Make(K::ComboBox, QStringLiteral("R1_bonus"), QStringLiteral("5"))
                               .At(945, 5520, 495, 285)
                               .Hidden()
                               .Tip(scrambleTip)
                               .Access(QStringLiteral("Scramble 1 multiple")));
    controls.Put(R2_label,
                 Make(K::Label, QStringLiteral("R2_label"), QStringLiteral("Scramble 2 x"))
                     .At(1470, 5550, 885, 225)
                     .Hidden()
                     .Tip(scrambleTip));
    controls.Put(R2_bonus, Make(K::ComboBox, QStringLiteral("R2_bonus"), QStringLiteral("3"))
                               .At(2355, 5520, 495, 285)
                               .Hidden()
                               .Tip(scrambleTip)
                               .Access(QStringLiteral("Scramble 2 multiple")));
    // Scoring4 covers the multiples line from the left edge to 2850, short of the buttons at 2880,
    // so the buttons stay in view after Set.
    controls.Put(Scoring4, Make(K::Label, QStringLiteral("Scoring4"))
                               .At(60, 5505, 2790, kScoringPanelHeight - 645)
                               .Wrap()
                               .Size(6)
                               .Hidden()
                               .Tip(kDecidedTip));
}

void ScoringSchemeArea::FillChoosers() {
    first_last.items = {QStringLiteral("last"), QStringLiteral("first")};
    auto numbers = [](int from, int to) {
        QStringList items;
        for (int n = from; n <= to; ++n) {
            items << N(n);
        }
        return items;
    };
    // The ranges are 0 to 20 bonus places, 1 to 10 points per question, a speed bonus of 1 to 20,
    // a first-scramble multiple of 3 to 10 and a second of 2 to 5.
    first.items = numbers(0, 20);
    ppq.items = numbers(1, 10);
    speed_bonus.items = numbers(1, 20);
    R1_bonus.items = numbers(3, 10);
    R2_bonus.items = numbers(2, 5);
}

void ScoringSchemeArea::ShowStageMultiples() {
    // Only shows the multiples; ShowChoosers later shows or hides them again by the quiz kind.
    for (Control* control : {&R1_Label, &R2_label, &R1_bonus, &R2_bonus}) {
        control->visible = true;
    }
}

void ScoringSchemeArea::ApplySettings(const ConsoleSettings& settings) {
    ppq.caption = settings.ppq;
    // Runs right after the caption changes, so the "point(s) per question" label matches the
    // loaded value rather than the default.
    ppq_Change();
    speed_bonus.caption = settings.speedBonus;
    first.caption = settings.first;
    first_last.caption = settings.firstLast;
    R1_bonus.caption = settings.r1Bonus;
    R2_bonus.caption = settings.r2Bonus;
}

void ScoringSchemeArea::SaveSettings(ConsoleSettings& settings) const {
    settings.ppq = ppq.caption;
    settings.speedBonus = speed_bonus.caption;
    settings.first = first.caption;
    settings.firstLast = first_last.caption;
    settings.r1Bonus = R1_bonus.caption;
    settings.r2Bonus = R2_bonus.caption;
}

// The multiples are read as numbers and returned unrounded, unlike the points in CurrentScheme.
double ScoringSchemeArea::FirstMultiple() const {
    return NumericValue(R1_bonus.caption);
}

double ScoringSchemeArea::SecondMultiple() const {
    return NumericValue(R2_bonus.caption);
}

void ScoringSchemeArea::ppq_Change() {
    Label4[1].caption = PointsPerQuestionCaption(ppq.caption);
}

void ScoringSchemeArea::speed_bonus_Click() {
    Label4[4].caption = PointsPerQuestionCaption(speed_bonus.caption);
    // Keeps the speed bonus from falling below the points per question: with ppq 3 and a bonus of
    // 2, the bonus becomes 3.
    if (NumericValue(ppq.caption) > NumericValue(speed_bonus.caption)) {
        speed_bonus.caption = ppq.caption;
    }
}

void ScoringSchemeArea::Set_Scoring_Click() {
    c_.voice.Hint(QStringLiteral(
        "Show scoring system any time by clicking 'Show'. Line up a question by clicking 'Get "
        "Question'."));
    Scoring1.caption = QStringLiteral("Each correct answer scores ") + TrimSpaces(ppq.caption) +
                       QStringLiteral(" point") +
                       (NumericValue(ppq.caption) != 1 ? QStringLiteral("s") : QString());
    Scoring2.caption = QStringLiteral("The first ") + TrimSpaces(first.caption) +
                       QStringLiteral(" correct answers will score ") +
                       TrimSpaces(speed_bonus.caption) + QStringLiteral(" points");
    // The sentence is dropped when no bonus places are set or the bonus is not above the points
    // per question, e.g. ppq 2, first 3, bonus 2. CurrentScheme reads an empty Scoring2 as the
    // bonus being off.
    if (NumericValue(first.caption) < 1 ||
        NumericValue(ppq.caption) >= NumericValue(speed_bonus.caption)) {
        Scoring2.caption.clear();
    }
    // Any value other than "first" reads as the last answer counting.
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
    // Must run before ShowChoosers(false) below, which hides R1_bonus; until then, its visibility
    // still says whether the multiples are on show.
    if (!R1_bonus.visible) {
        Scoring4.caption.clear();
    }

    Set_Scoring.enabled = false;
    ShowChoosers(false);
    Show_Scoring.enabled = true;
    question_.AllowNextQuestion(true);
    Reset_Scoring.enabled = true;
    // Announces the scheme at once, just as the Show button would.
    Show_Scoring_Click();
}

void ScoringSchemeArea::Show_Scoring_Click() {
    // Spoken order: title, round count, points sentence, bonus sentence if any, multiples sentence
    // if any, and which answer counts last.
    c_.voice.Say(QStringLiteral("This quiz is '") + c_.game.Header.title + QStringLiteral("' "));
    c_.voice.Say(QStringLiteral("There are ") + c_.game.Header.rounds + QStringLiteral(" rounds."));
    c_.voice.Say(Scoring1.caption);
    if (!Scoring2.caption.isEmpty()) {
        c_.voice.Say(Scoring2.caption);
    }
    if (!Scoring4.caption.isEmpty()) {
        c_.voice.Say(Scoring4.caption);
    }
    c_.voice.Say(Scoring3.caption);
}

// Reset_Scoring stays enabled and the sentence captions are kept; the next Set rewrites them all.
void ScoringSchemeArea::Reset_Scoring_Click() {
    Set_Scoring.enabled = true;
    ShowChoosers(true);
    Show_Scoring.enabled = false;
    question_.AllowNextQuestion(false);
}

void ScoringSchemeArea::ShowChoosers(bool show) {
    for (Control* chooser : {&ppq, &first, &speed_bonus, &first_last}) {
        chooser->visible = show;
    }
    // Label4[0], the "Scoring" title, is left out so it shows in both states.
    for (int i = 1; i <= 6; ++i) {
        Label4[i].visible = show;
    }
    // The multiples choosers appear only for a quiz kind with stages.
    const bool phrase = c_.game.kind->Stages() > 0;
    for (Control* control : {&R1_bonus, &R2_bonus, &R1_Label, &R2_label}) {
        control->visible = show && phrase;
    }
    // The sentences always take the opposite state to the choosers, so only one set is on show.
    for (Control* sentence : {&Scoring1, &Scoring2, &Scoring3, &Scoring4}) {
        sentence->visible = !show;
    }
}

ScoringScheme ScoringSchemeArea::CurrentScheme() const {
    ScoringScheme scheme;
    // Points are rounded half to even to whole numbers. The bonus places stay a double and are
    // compared as they are with the count of correct answers, so a typed 2.5 gives the bonus to
    // the first 2.
    scheme.pointsPerQuestion = RoundHalfEven(NumericValue(ppq.caption));
    scheme.bonusPlaces = NumericValue(first.caption);
    scheme.speedBonus = RoundHalfEven(NumericValue(speed_bonus.caption));
    // Taken from the sentence rather than the choosers, so it follows the last Set, not the
    // choosers as they stand now.
    scheme.speedBonusOn = !Scoring2.caption.isEmpty();
    return scheme;
}

}  // namespace kq
