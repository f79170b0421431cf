/*
 * Builds and drives the question panel. The header and answer labels are laid out once, Get
 * Question loads the next question into them, and Ask Question reads them back so the quiz kind
 * can compose what the voice says. LoadQuestion resets the round state in the game before it
 * advances the question number. Show_Question_Click tells a repeat from a first ask or a new stage
 * only by whether the button reads Ask Again. After speaking, FinishAsking stores the NOW! prompt
 * as the game's marker and opens collecting and the countdown.
 */
#include "hosting/questions.h"

#include "core/text_rules.h"
#include "hosting/answers.h"
#include "hosting/console_look.h"
#include "hosting/countdown.h"
#include "hosting/scoreboards.h"
#include "hosting/scoring_scheme.h"
#include "hosting/spot_prizes.h"

namespace kq {

namespace {

// These captions double as state: Show_Question_Click compares the button's caption with kAskAgain
// to decide whether it is a repeat.
const QString kAskQuestion = QStringLiteral("Ask Question");
const QString kAskAgain = QStringLiteral("Ask Again");

}  // namespace

void QuestionArea::BuildHeaderAndPanel() {
    using K = ControlKind;
    ControlSet& controls = c_.controls;
    const QString questionTip = QStringLiteral(
        "This is the current question / round number. If it shows as \"0\" then you have not "
        "started yet");
    controls.Put(
        Quiz_Title,
        Make(K::Label, QStringLiteral("Quiz_Title"))
            .At(0, 0, 3975, 195)
            .Tip(QStringLiteral("This is the title ou gave to this quiz when you created it")));
    controls.Put(
        Quiz_Type,
        Make(K::Label, QStringLiteral("Quiz_Type"))
            .At(0, 240, 3975, 195)
            .Tip(QStringLiteral("This is the type of quiz you specified when you created it")));
    // Labels that never change are handed over with Own and have no member here.
    controls.Own(Make(K::Label, QStringLiteral("Label_Rounds"), QStringLiteral("Rounds:"))
                     .At(0, 480, 600, 195));
    controls.Put(
        Num_Rounds,
        Make(K::Label, QStringLiteral("Num_Rounds"))
            .At(600, 480, 240, 195)
            .Tip(QStringLiteral("This is the total number of normal rounds in this quiz")));
    controls.Own(Make(K::Label, QStringLiteral("Label_TBs"), QStringLiteral("Tie Breakers:"))
                     .At(840, 480, 960, 195));
    controls.Put(Num_TBs,
                 Make(K::Label, QStringLiteral("Num_TBs"))
                     .At(1800, 480, 240, 195)
                     .Tip(QStringLiteral("This is the total number of tie breakers you set up "
                                         "wjen you created this quiz")));
    controls.Own(Make(K::Label, QStringLiteral("Label_Question"), QStringLiteral("Question"))
                     .At(2040, 480, 720, 195)
                     .Tip(questionTip));
    // Q_NUM starts at "0", which the tip tells the host means no question has been loaded yet.
    controls.Put(Q_NUM, Make(K::Label, QStringLiteral("Q_NUM"), QStringLiteral("0"))
                            .At(2760, 480, 240, 195)
                            .Tip(questionTip));
    controls.Put(TB, Make(K::Label, QStringLiteral("TB")).At(3000, 480, 975, 195));

    controls.Put(Q_Text, Make(K::Label, QStringLiteral("Q_Text"))
                             .At(0, 720, 3975, 735)
                             .Back(kLightYellow)
                             .Wrap()
                             .Tip(QStringLiteral("This is the current quiz question.")));
    // The nine answer rows are stacked 240 apart from 1440, so row j's top is 1440 + 240 * (j -
    // 1). For example, row 9 sits at 3360, just above the comment label.
    for (int j = 1; j <= 9; ++j) {
        controls.Put(A_Text[j],
                     Make(K::Label, QStringLiteral("A_Text(%1)").arg(j))
                         .At(0, 1440 + 240 * (j - 1), 3975, 255)
                         .Back(kLightYellow)
                         .Wrap()
                         .Tip(QStringLiteral("This is one possible answer to this question")));
    }
    controls.Put(A_Text[0],
                 Make(K::Label, QStringLiteral("A_Text(0)"))
                     .At(0, 3600, 3975, 495)
                     .Back(kLightYellow)
                     .Wrap()
                     .Tip(QStringLiteral(
                         "This is a comment or explanation relating to this question / answer")));
}

void QuestionArea::BuildButtons() {
    using K = ControlKind;
    // Both buttons start disabled. Get_Question is enabled through AllowNextQuestion, and
    // Show_Question through LoadQuestion or OfferAsking.
    c_.controls
        .Put(Get_Question,
             Make(K::Button, QStringLiteral("Get_Question"), QStringLiteral("Get Question"))
                 .At(0, 4140, 1095, 315)
                 .Disabled()
                 .Tip(QStringLiteral("Click here to load the next question")))
        .OnClick([this] { Get_Question_Click(); });
    c_.controls
        .Put(Show_Question,
             Make(K::Button, QStringLiteral("Show_Question"), kAskQuestion)
                 .At(1200, 4140, 1095, 315)
                 .Disabled()
                 .Tip(QStringLiteral("Click here to ask the question. You may repeat the "
                                     "question if necessary.")))
        .OnClick([this] { Show_Question_Click(); });
}

void QuestionArea::ShowQuiz() {
    const QuizHeader& header = c_.game.Header;
    Quiz_Title.caption = header.title;
    Quiz_Type.caption = header.type;
    Num_Rounds.caption = header.rounds;
    Num_TBs.caption = header.tieBreakers;
}

void QuestionArea::ShowQuestionNumber() {
    Q_NUM.caption = c_.game.QuestionNumberText();
}

void QuestionArea::OfferAsking(const QString& caption) {
    Show_Question.caption = caption;
    Show_Question.enabled = true;
}

void QuestionArea::Get_Question_Click() {
    c_.game.LastAnswer.clear();
    c_.game.FirstAnswer.clear();
    // The caption returns to Ask Question before LoadQuestion, which then sets the kind's own
    // first caption. The voice moves between rounds only after loading.
    Show_Question.caption = kAskQuestion;
    LoadQuestion();
    c_.voice.BetweenRounds();
}

void QuestionArea::LoadQuestion() {
    GameState& game = c_.game;
    const QuizKind& kind = *game.kind;
    c_.voice.Hint(kind.LoadHint());
    // Stage 0 means no scramble asked yet; the first click on the ask button raises it to 1.
    game.PhraseStage = 0;
    areas_.spots.AllowDraw(false);
    game.FirstAnswer.clear();
    game.LastAnswer.clear();
    game.OutOfRound.clear();
    areas_.boards.ClearRound();
    // This is "Show First" for a phrase quiz and "Ask Question" otherwise. Either way it is not
    // Ask Again, so the next click counts as a first ask.
    Show_Question.caption = kind.FirstAskCaption();
    Get_Question.enabled = false;
    // All ten labels are hidden and emptied, so choices left over from a question with more of
    // them do not show.
    for (Control& label : A_Text) {
        label.caption.clear();
        label.visible = false;
    }
    // The saturating add keeps the number within 16 bits. A number outside 1 to kMaxQuestions
    // leaves the question text empty and shows no labels.
    game.QuestionNumber = SaturatingAdd16(game.QuestionNumber, 1);
    const int k = game.QuestionNumber;
    const bool known = k >= 1 && k <= kMaxQuestions;
    // With 5 rounds, question 6 is marked as a tie breaker.
    TB.caption = IsTieBreaker() ? QStringLiteral("Tie Breaker") : QString();
    ShowQuestionNumber();
    Q_Text.caption = known ? game.Questions.QuestionText[k] : QString();
    if (known) {
        for (const auto& [slot, text] : kind.AnswerLabels(game.Questions, k)) {
            ShowAnswerLabel(slot, text);
        }
    }

    // The comment, then whether there is a question at all.
    const QString comment = known ? game.Questions.AnswerText[k][kCommentSlot] : QString();
    // A comment longer than eight characters is shown as MidFrom(comment, 9) returns it, trimmed;
    // a shorter one is shown unchanged.
    A_Text[0].caption = comment.size() > 8 ? TrimSpaces(MidFrom(comment, 9)) : comment;
    A_Text[0].visible = true;
    Show_Question.enabled = true;
    // A blank question text, including every number past the table, takes back the enabling just
    // done and tells the host the questions have run out.
    if (TrimSpaces(Q_Text.caption).isEmpty()) {
        Show_Question.enabled = false;
        c_.voice.Hint(QStringLiteral("Sorry, but you have run out of questions."));
    }
}

void QuestionArea::ShowAnswerLabel(int j, const QString& text) {
    A_Text[j].caption = text;
    A_Text[j].visible = true;
}

bool QuestionArea::IsTieBreaker() const {
    return c_.game.QuestionNumber > NumericValue(Num_Rounds.caption);
}

// Example: "<title> Question Number 3 of 5", or "<title> Question Number 6 Tie Breaker" once past
// the rounds.
QString QuestionArea::HeaderLine() const {
    const QString tail =
        IsTieBreaker() ? TB.caption : QStringLiteral("of ") + TrimSpaces(Num_Rounds.caption);
    return Quiz_Title.caption + QStringLiteral(" Question Number ") + TrimSpaces(Q_NUM.caption) +
           QStringLiteral(" ") + tail;
}

QString QuestionArea::PromptLine(bool now) const {
    return QStringLiteral("ESP your answer to ") + c_.game.shared.HostName +
           (now ? QStringLiteral(" NOW!") : QString());
}

void QuestionArea::Show_Question_Click() {
    GameState& game = c_.game;
    const QuizKind& kind = *game.kind;
    // Captions are trimmed in place before they are copied into what is said.
    Q_Text.caption = TrimSpaces(Q_Text.caption);
    for (Control& label : A_Text) {
        label.caption = TrimSpaces(label.caption);
    }
    // A question asked in stages moves to its next stage unless it is being asked again.
    if (kind.Stages() > 0) {
        // While the caption reads Ask Again the stage stays put. Only a caption set by OfferAsking
        // or LoadQuestion lets the stage advance, from 0 to 1 and onward; the max sends a negative
        // stage to 1.
        if (Show_Question.caption != kAskAgain) {
            game.PhraseStage = static_cast<std::int16_t>(std::max<int>(game.PhraseStage + 1, 1));
        }
        // Past the kind's last stage nothing is said and collecting is not reopened.
        if (game.PhraseStage > kind.Stages()) {
            return;
        }
    }
    c_.voice.Hint(
        QStringLiteral("Click 'Get Answers' to collect answers any time. 'Close in' will "
                       "countdown, then collect all the answers."));
    // This is read after the stage step, which leaves the caption alone, so it agrees with the
    // test above.
    const bool repeat = Show_Question.caption == kAskAgain;

    AskedQuestion asked;
    asked.header = HeaderLine();
    asked.prompt = PromptLine(false);
    asked.acceptedAnswer = areas_.scheme.AcceptedAnswer();
    asked.question = Q_Text.caption;
    for (int j = 0; j <= 9; ++j) {
        asked.answers[j] = A_Text[j].caption;
    }
    // A stage outside NumberWords leaves the clue word empty.
    if (game.PhraseStage >= 0 && game.PhraseStage < static_cast<int>(game.NumberWords.size())) {
        asked.clueWord = game.NumberWords[game.PhraseStage];
    }
    // Only the phrase kind's lines use the scramble. Other kinds keep stage 0, so it comes from
    // the comment label.
    asked.scramble = CurrentScramble();

    // The introduction is said once per stage. The caption then becomes Ask Again, so further
    // clicks only repeat the question lines.
    if (!repeat) {
        for (const QString& line : kind.Introduction(asked)) {
            c_.voice.Say(line);
        }
        Show_Question.caption = kAskAgain;
    }
    for (const QString& line : kind.QuestionLines(asked)) {
        c_.voice.Say(line);
    }
    FinishAsking(repeat);
}

void QuestionArea::FinishAsking(bool repeat) {
    // A first ask ends with " NOW!" and a repeat does not. The stored marker is always the NOW!
    // form.
    c_.voice.Say(PromptLine(!repeat));
    c_.game.PromptMarker = PromptLine(true);
    areas_.collection.AllowCollecting(true);
    areas_.countdown.AllowCountdown(true);
}

// The scramble of the stage in play as it is said: a hidden letter is an em dash.
QString QuestionArea::CurrentScramble() const {
    const int stage = c_.game.PhraseStage;
    if (stage < 0 || stage > 9) {
        return QString();
    }
    // For stages 1 to 3 this is answer label 1 to 3, where a phrase quiz holds its scrambles with
    // '?' for hidden letters.
    QString scramble = A_Text[stage].caption;
    scramble.replace(u'?', QChar(0x2014));  // the em dash, 151 in Windows-1252
    return scramble;
}

void QuestionArea::SayCurrentScramble() {
    const int stage = c_.game.PhraseStage;
    // Outside 0 to 9 nothing is said, matching the bounds CurrentScramble uses.
    if (stage < 0 || stage > 9) {
        return;
    }
    c_.voice.Say(CurrentScramble());
}

}  // namespace kq
