// The new-quiz wizard on the left of the quiz manager: a header, then one question form after
// another laid out for the quiz type, then the quiz file written in one go. The quiz being
// entered is one QuizDraft; the form's controls hold only the question on screen.
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "authoring/phrase_scrambler.h"
#include "authoring/quiz_manager.h"
#include "core/text_rules.h"

namespace kq {

namespace {

const QString kAnswerTip = QStringLiteral("This will be one of the possible answers shown");

QString QuestionLabel(QuizType type, int number) {
    return type == QuizType::FindThePhrase ? QStringLiteral("  Phrase Number %1").arg(number)
                                           : QStringLiteral("Question Number %1").arg(number);
}

// The number in a count box, as the window reads it: the value it begins with, rounded.
int CountIn(const Control& box) {
    return RoundHalfEven(NumericValue(box.caption));
}

// What is wrong with counts of rounds and tie breakers that are not empty, or nothing when a
// quiz file can carry them.
QString WrongCountsMessage(const QString& rounds, const QString& tieBreakers) {
    if (!QuestionCount(rounds)) {
        return kRoundsCountMessage;
    }
    if (!QuestionCount(tieBreakers)) {
        return kTieBreakersCountMessage;
    }
    if (!AcceptsCounts(rounds, tieBreakers)) {
        return kQuestionTotalMessage;
    }
    return {};
}

}  // namespace

// --- The header ---

void QuizManager::Next1_Click() {
    windowWidth = kQuestionEntryWidth;
    const QString base = TrimSpaces(Filename1.caption);
    if (!IsPlainFileName(base)) {
        RefuseHeader();
        return;
    }
    Filename2.caption = kQuizExtension;
    const QString fileName = base + kQuizExtension;
    if (QuizFileExists(fileName)) {
        RefuseHeader();
        return;
    }
    const QuizType type = ParseQuizType(Quiz_Type.caption);
    if (type == QuizType::DirectAnswer) {
        AnsLabel.visible = true;
        Dummy[1].tooltip.clear();
    }
    if (type != QuizType::MultipleChoice) {
        MC_Alts.caption =
            type == QuizType::FindThePhrase ? QStringLiteral("3") : QStringLiteral("1");
    }
    // A type the wizard cannot save, or counts a quiz file cannot carry, would let the host
    // type questions that are never written or never read back. A count left empty is a field
    // not completed; one that is there but cannot be used is told apart, with what may be used.
    if (TrimSpaces(Quiz_Title.caption).isEmpty() || type == QuizType::None ||
        TrimSpaces(Num_Rounds.caption).isEmpty() || TrimSpaces(Num_TBs.caption).isEmpty()) {
        RefuseHeader();
        return;
    }
    if (const QString wrong = WrongCountsMessage(Num_Rounds.caption, Num_TBs.caption);
        !wrong.isEmpty()) {
        Tell(wrong);
        return;
    }
    AcceptHeader(DraftHeader{QuizDateLine(clock_.Now()), Quiz_Title.caption, type,
                             TrimSpaces(Num_Rounds.caption), TrimSpaces(Num_TBs.caption),
                             fileName});
}

void QuizManager::RefuseHeader() {
    Tell(kHeaderMessage);
}

bool QuizManager::QuizFileExists(const QString& fileName) const {
    return kq::QuizFileExists(folders_.workDir, fileName);
}

void QuizManager::AcceptHeader(const DraftHeader& header) {
    Next2.caption = kNextCaption;
    draft_.emplace(header);
    writeFailed_ = false;
    Quiz_Data.items = draft_->Lines();
    Quiz_Data.selected = -1;

    const QString type = QuizTypeName(header.type);
    Label1.caption = QStringLiteral("Quiz Title: ") + header.title;
    Label2.caption = QStringLiteral("Quiz Type: ") + type;
    Label3.caption = QStringLiteral("Number of Rounds: ") + header.rounds;
    Label4.caption = QStringLiteral("Tie Breakers: ") + header.tieBreakers;
    Label5.caption = QStringLiteral("Save As Filename: ") + header.fileName;
    ShowHeaderSummary(true);
    Next1.enabled = false;

    Q_Label.caption = QuestionLabel(QuizType::MultipleChoice, 1);
    Q_Label.visible = true;
    Q_Text.visible = true;
    if (header.type == QuizType::MultipleChoice) {
        Label6.visible = true;
        MC_Alts.visible = true;
        MC_Alts.caption = QStringLiteral("4");
    }
    A_Label[0].visible = true;
    Dummy[0].visible = true;
    Next2.visible = true;
    const int rows = std::clamp(CountIn(MC_Alts), 0, 9);
    for (int i = 1; i <= rows; ++i) {
        Dummy[i].visible = true;
        if (header.type == QuizType::MultipleChoice) {
            A_Label[i].visible = true;
            Correct[i].visible = true;
        }
    }
    if (header.type == QuizType::FindThePhrase) {
        Q_Label.caption = QuestionLabel(QuizType::FindThePhrase, 1);
        Next2.visible = false;
        Scramble.visible = true;
    }
    if (draft_->EnteringLastQuestion()) {
        Next2.caption = kFinishCaption;
    }
    // Viewing another quiz now would replace the lines being collected.
    SetExistingQuizzesReachable(false);
    FocusOn(Q_Text);
}

// The header's labels either name the boxes beside them or, with the boxes hidden, sum up the
// accepted header across the width of the form.
void QuizManager::ShowHeaderSummary(bool summary) {
    const std::array<Control*, 5> labels = {&Label1, &Label2, &Label3, &Label4, &Label5};
    // Label4 stands right of Label3 on the same line.
    const std::array<int, 5> summaryWidths = {4815, 4815, 2700, 2055, 4815};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (summary) {
            headerLabelWidths_[i] = labels[i]->place.width;
            labels[i]->place.width = summaryWidths[i];
        } else {
            labels[i]->place.width = headerLabelWidths_[i];
        }
    }
    for (Control* box : {&Quiz_Title, &Quiz_Type, &Num_Rounds, &Num_TBs, &Filename1, &Filename2}) {
        box->visible = !summary;
    }
}

void QuizManager::SetExistingQuizzesReachable(bool reachable) {
    for (Control* control : {&Quiz_List, &Select, &Delete_Quiz}) {
        control->enabled = reachable;
    }
}

// --- The question form ---

void QuizManager::MC_Alts_Click() {
    Label7.visible = true;
    ShowChoiceRows(CountIn(MC_Alts));
}

// Rows 1 to `count` are shown, the others hidden; hidden rows keep their texts and ticks.
void QuizManager::ShowChoiceRows(int count) {
    for (int i = 1; i <= 9; ++i) {
        const bool shown = i <= count;
        A_Label[i].visible = shown;
        Dummy[i].visible = shown;
        Correct[i].visible = shown;
    }
}

void QuizManager::Q_Text_Change() {
    if (draft_ && draft_->type() == QuizType::FindThePhrase) {
        PreparePhrase();
    }
}

// Every edit of a phrase takes it back to unscrambled: the scrambles are the fully hidden
// phrase and it cannot be saved until "Scramble" has been pressed again.
void QuizManager::PreparePhrase() {
    Next2.enabled = false;
    random_.Reseed();
    QString phrase = Q_Text.caption.toUpper();
    qsizetype blanks = 0;
    while (blanks < phrase.size() && phrase[blanks] == u' ') {
        ++blanks;
    }
    phrase.remove(0, blanks);
    Q_Text.caption = phrase;
    const QString hidden = HideLetters(phrase);
    for (int i = 1; i <= 3; ++i) {
        Dummy[i].caption = hidden;
    }
    const int letters = CountPhraseLetters(phrase);
    const bool scrambles = letters >= kFewestScrambleLetters;
    Scramble.visible = scrambles;
    Scramble.enabled = scrambles;
    if (!scrambles) {
        Unscramble.visible = false;
        uns_label.visible = false;
    }
    Unscramble.caption = PlainDecimal(static_cast<long long>(DefaultUnscramble(letters)));
}

void QuizManager::Scramble_Click() {
    random_.Reseed();
    const QString phrase = TrimSpaces(Q_Text.caption);
    Q_Text.caption = phrase;  // not an edit: the percentage the host chose stays
    if (CountPhraseLetters(phrase) >= kFewestScrambleLetters) {
        Unscramble.visible = true;
        uns_label.visible = true;
        const UnscramblePercent percent = ClampUnscramble(Unscramble.caption);
        Unscramble.caption = percent.text;
        const PhraseScramble scramble = ScramblePhrase(phrase, percent.value, random_);
        for (int i = 1; i <= 3; ++i) {
            Dummy[i].caption = scramble.scrambles[static_cast<std::size_t>(i - 1)];
        }
    } else {
        const QString hidden = HideLetters(phrase);
        for (int i = 1; i <= 3; ++i) {
            Dummy[i].caption = hidden;
        }
    }
    Next2.visible = true;
    Next2.enabled = true;
}

// --- Saving a question ---

void QuizManager::Next2_Click() {
    Scramble.visible = false;
    Unscramble.visible = false;
    uns_label.visible = false;
    writeFailed_ = false;
    switch (draft_ ? draft_->type() : QuizType::None) {
        case QuizType::MultipleChoice:
            SaveChoiceQuestion();
            break;
        case QuizType::DirectAnswer:
            SaveDirectQuestion();
            break;
        case QuizType::FindThePhrase:
            SavePhraseQuestion();
            break;
        case QuizType::None:
            break;
    }
    // A question that could not be written keeps its tick for the next try.
    if (!writeFailed_) {
        for (int i = 1; i <= 9; ++i) {
            Correct[i].checked = false;
        }
    }
}

void QuizManager::SaveChoiceQuestion() {
    const int count = CountIn(MC_Alts);
    ShowChoiceRows(count);
    if (TrimSpaces(Q_Text.caption).isEmpty() || count < 1) {
        Tell(kChoiceQuestionMessage);
        return;
    }
    if (count > 9) {
        Tell(
            QStringLiteral("A question offers from 1 to 9 choices. Choose the number of choices "
                           "from the list and try again."));
        return;
    }
    DraftQuestion question{Q_Text.caption, {}, 0, Dummy[0].caption};
    int ticks = 0;
    for (int j = 1; j <= count; ++j) {
        if (TrimSpaces(Dummy[j].caption).isEmpty()) {
            Tell(kChoiceQuestionMessage);
            return;
        }
        question.answers << Dummy[j].caption;
        if (Correct[j].checked) {
            ++ticks;
            question.correct = j;
        }
    }
    if (ticks != 1) {
        Tell(kChoiceQuestionMessage);
        return;
    }
    SaveQuestion(std::move(question));
}

void QuizManager::SaveDirectQuestion() {
    if (TrimSpaces(Q_Text.caption).isEmpty() || TrimSpaces(Dummy[1].caption).isEmpty()) {
        Tell(kTextQuestionMessage);
        return;
    }
    SaveQuestion(DraftQuestion{Q_Text.caption, {Dummy[1].caption}, 0, Dummy[0].caption});
}

void QuizManager::SavePhraseQuestion() {
    if (TrimSpaces(Q_Text.caption).isEmpty()) {
        Tell(kTextQuestionMessage);
        return;
    }
    SaveQuestion(DraftQuestion{Q_Text.caption,
                               {Dummy[1].caption, Dummy[2].caption, Dummy[3].caption},
                               0,
                               Dummy[0].caption});
}

// The steps every question that passed its checks goes through.
void QuizManager::SaveQuestion(DraftQuestion question) {
    QuizDraft quiz = *draft_;
    quiz.Add(std::move(question));
    Quiz_Data.items = quiz.Lines();
    Quiz_Data.selected = -1;
    if (!quiz.Complete()) {
        draft_ = std::move(quiz);
        GoToNextQuestion();
        return;
    }
    if (RecordQuiz(quiz)) {
        draft_.reset();
    }
}

// Writes the whole quiz and turns the form back into an empty header. A quiz that cannot be
// written stays entered, its last question on screen, so the host can try again.
bool QuizManager::RecordQuiz(const QuizDraft& quiz) {
    const QString fileName = quiz.header().fileName;
    const FileResult written = WriteQuizFile(folders_.WorkFile(fileName), quiz.Lines());
    if (!written.ok) {
        writeFailed_ = true;
        Tell(
            QStringLiteral("The quiz could not be written to the file \"%1\" in the folder \"%2\": "
                           "%3. Nothing you entered is lost: make room on the disk or make the "
                           "folder writable, then press \"Finish\" again.")
                .arg(
                    fileName,
                    QDir::toNativeSeparators(QFileInfo(folders_.WorkFile(fileName)).absolutePath()),
                    written.error));
        return false;
    }

    Label1.caption = QStringLiteral("Quiz Title");
    Label2.caption = QStringLiteral("Quiz Type");
    Label3.caption = QStringLiteral("Number of Rounds");
    Label4.caption = QStringLiteral("Tie Breakers");
    Label5.caption = QStringLiteral("Save As Filename");
    Quiz_Title.caption.clear();
    Filename1.caption.clear();
    Filename2.caption = kQuizExtension;
    ShowHeaderSummary(false);
    Next1.enabled = true;
    for (Control* control : {&Q_Label, &Q_Text, &Label6, &Next2, &MC_Alts, &Label7}) {
        control->visible = false;
    }
    ClearQuestionForm();
    SetExistingQuizzesReachable(true);

    RefreshQuizList();
    // The new quiz stands selected, its lines in view: ready to play.
    for (qsizetype i = 0; i < quizFileNames.size(); ++i) {
        if (quizFileNames[i] == fileName) {
            Quiz_List.selected = static_cast<int>(i);
        }
    }
    Tell(kRecordedMessage);
    windowWidth = kDesignWidth;
    FocusOn(Quiz_Title);
    return true;
}

// A recorded quiz leaves an empty form behind for the next one.
void QuizManager::ClearQuestionForm() {
    Q_Text.caption.clear();
    for (int i = 0; i <= 9; ++i) {
        Dummy[i].caption.clear();
        Dummy[i].visible = false;
        A_Label[i].visible = false;
        Correct[i].visible = false;
        Correct[i].checked = false;
    }
    Dummy[1].tooltip = kAnswerTip;
    AnsLabel.visible = false;
    Scramble.visible = false;
    Scramble.enabled = false;
    Unscramble.visible = false;
    uns_label.visible = false;
}

void QuizManager::GoToNextQuestion() {
    const QuizType type = draft_->type();
    Q_Label.caption = QuestionLabel(type, draft_->QuestionNumber());
    Q_Text.caption.clear();
    switch (type) {
        case QuizType::MultipleChoice:
            for (Control& box : Dummy) {
                box.caption.clear();
            }
            break;
        case QuizType::DirectAnswer:
            Dummy[1].caption.clear();
            Dummy[0].caption.clear();
            break;
        case QuizType::FindThePhrase:
            for (int i = 0; i <= 3; ++i) {
                Dummy[i].caption.clear();
            }
            PreparePhrase();
            break;
        case QuizType::None:
            break;
    }
    if (draft_->EnteringLastQuestion()) {
        Next2.caption = kFinishCaption;
    }
    FocusOn(Q_Text);
}

}  // namespace kq
