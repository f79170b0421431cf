// The question form of each kind of quiz, and the form of no quiz at all: the one place where
// the quiz type decides what the wizard's form shows and reads.
#include "authoring/question_forms.h"

#include <algorithm>

#include "authoring/phrase_scrambler.h"
#include "core/text_rules.h"

namespace kq {

namespace {

// The answer boxes the count box asks for; the choice form also shows their labels and ticks.
void ShowAnswerBoxes(QuestionFormControls& f, bool withTicks) {
    // Only the rows from 1 to the count are made visible, and none are hidden here. The clamp
    // keeps a typed count inside the ten-element arrays: "12" shows nine rows and "0" shows none.
    const int rows = std::clamp(CountIn(f.MC_Alts), 0, 9);
    for (int i = 1; i <= rows; ++i) {
        f.Dummy[i].visible = true;
        if (withTicks) {
            f.A_Label[i].visible = true;
            f.Correct[i].visible = true;
        }
    }
}

class ChoiceForm final : public QuestionForm {
public:
    void Offered(QuestionFormControls&) const override {}

    // The count box starts at "4", so the first question shows four rows, each with its label and
    // tick box.
    void Open(QuestionFormControls& f) const override {
        f.Label6.visible = true;
        f.MC_Alts.visible = true;
        f.MC_Alts.caption = QStringLiteral("4");
        ShowAnswerBoxes(f, true);
    }

    // The rows are laid out again to match the count before any check, so rows above the count are
    // hidden but keep their texts. Example: with a count of 3, rows 1 to 3 must be non-blank and
    // exactly one of them ticked; a tick on row 2 gives three answers and correct = 2. A ticked
    // row 5 is ignored because the loop stops at the count.
    FormReading Read(QuestionFormControls& f) const override {
        const int count = CountIn(f.MC_Alts);
        ShowChoiceRows(f, count);
        if (TrimSpaces(f.Q_Text.caption).isEmpty() || count < 1) {
            return {std::nullopt, kChoiceQuestionMessage};
        }
        if (count > 9) {
            return {std::nullopt,
                    QStringLiteral("A question offers from 1 to 9 choices. Choose the number of "
                                   "choices from the list and try again.")};
        }
        // Dummy[0] is the comment box. The question and comment are kept as typed; trimming only
        // decides whether a field counts as blank.
        DraftQuestion question{f.Q_Text.caption, {}, 0, f.Dummy[0].caption};
        int ticks = 0;
        for (int j = 1; j <= count; ++j) {
            if (TrimSpaces(f.Dummy[j].caption).isEmpty()) {
                return {std::nullopt, kChoiceQuestionMessage};
            }
            question.answers << f.Dummy[j].caption;
            if (f.Correct[j].checked) {
                ++ticks;
                question.correct = j;
            }
        }
        // With no tick or with two, the question is dropped. A `correct` already set by the loop
        // goes nowhere.
        if (ticks != 1) {
            return {std::nullopt, kChoiceQuestionMessage};
        }
        return {std::move(question), QString()};
    }

    // All ten boxes are emptied, the comment box included. The ticks and the count box keep their
    // state for the next question.
    void Clear(QuestionFormControls& f, Random&) const override {
        for (Control& box : f.Dummy) {
            box.caption.clear();
        }
    }
};

class DirectForm final : public QuestionForm {
public:
    // The count is set to "1" so that Open shows only answer box 1, without a label or tick.
    void Offered(QuestionFormControls& f) const override {
        f.AnsLabel.visible = true;
        f.Dummy[1].tooltip.clear();
        f.MC_Alts.caption = QStringLiteral("1");
    }

    void Open(QuestionFormControls& f) const override { ShowAnswerBoxes(f, false); }

    // A question needs non-blank question text and answer box 1. It carries that single answer
    // with `correct` left at 0.
    FormReading Read(QuestionFormControls& f) const override {
        if (TrimSpaces(f.Q_Text.caption).isEmpty() || TrimSpaces(f.Dummy[1].caption).isEmpty()) {
            return {std::nullopt, kTextQuestionMessage};
        }
        return {DraftQuestion{f.Q_Text.caption, {f.Dummy[1].caption}, 0, f.Dummy[0].caption},
                QString()};
    }

    void Clear(QuestionFormControls& f, Random&) const override {
        f.Dummy[1].caption.clear();
        f.Dummy[0].caption.clear();
    }
};

// A phrase is typed in capitals, then scrambled into three ever fuller clues; every edit takes
// it back to unscrambled.
class PhraseForm final : public QuestionForm {
public:
    // Phrase quizzes label the question "Phrase Number" with two leading blanks; the other kinds
    // use the base class's "Question Number".
    QString NumberLabel(int number) const override {
        return QStringLiteral("  Phrase Number %1").arg(number);
    }

    // The count "3" makes Open show the three clue boxes.
    void Offered(QuestionFormControls& f) const override {
        f.MC_Alts.caption = QStringLiteral("3");
    }

    // "Next" stays hidden until "Scramble" has been pressed once.
    void Open(QuestionFormControls& f) const override {
        ShowAnswerBoxes(f, false);
        f.Next2.visible = false;
        f.Scramble.visible = true;
    }

    // The scrambles are the fully hidden phrase, and it cannot be saved until "Scramble" has
    // been pressed again.
    void TextChanged(QuestionFormControls& f, Random& random) const override {
        // Every edit disables "Next", uppercases the phrase and strips only its leading blanks;
        // trailing blanks stay while the host types. The uppercased text is written back into the
        // question box.
        f.Next2.enabled = false;
        random.Reseed();
        QString phrase = f.Q_Text.caption.toUpper();
        qsizetype blanks = 0;
        while (blanks < phrase.size() && phrase[blanks] == u' ') {
            ++blanks;
        }
        phrase.remove(0, blanks);
        f.Q_Text.caption = phrase;
        ShowClues(f, HideLetters(phrase));
        // Below kFewestScrambleLetters letters, "Scramble" is hidden and disabled, along with the
        // percentage box and its label. The percentage is reset to DefaultUnscramble(letters) on
        // every edit, replacing any value the host typed.
        const int letters = CountPhraseLetters(phrase);
        const bool scrambles = letters >= kFewestScrambleLetters;
        f.Scramble.visible = scrambles;
        f.Scramble.enabled = scrambles;
        if (!scrambles) {
            f.Unscramble.visible = false;
            f.uns_label.visible = false;
        }
        f.Unscramble.caption = PlainDecimal(static_cast<long long>(DefaultUnscramble(letters)));
    }

    void ScramblePressed(QuestionFormControls& f, Random& random) const override {
        random.Reseed();
        // The phrase is trimmed at both ends here, unlike during typing.
        const QString phrase = TrimSpaces(f.Q_Text.caption);
        f.Q_Text.caption = phrase;  // not an edit: the percentage the host chose stays
        if (CountPhraseLetters(phrase) >= kFewestScrambleLetters) {
            f.Unscramble.visible = true;
            f.uns_label.visible = true;
            // The typed percentage is clamped and written back as shown, then passed to
            // ScramblePhrase. Its three results fill boxes 1 to 3 in order.
            const UnscramblePercent percent = ClampUnscramble(f.Unscramble.caption);
            f.Unscramble.caption = percent.text;
            const PhraseScramble scramble = ScramblePhrase(phrase, percent.value, random);
            for (int i = 1; i <= 3; ++i) {
                f.Dummy[i].caption = scramble.scrambles[static_cast<std::size_t>(i - 1)];
            }
        } else {
            ShowClues(f, HideLetters(phrase));
        }
        // "Next" is enabled in both branches, so a phrase too short to scramble can be saved with
        // its fully hidden clues.
        f.Next2.visible = true;
        f.Next2.enabled = true;
    }

    // Only the phrase is checked. The three clue boxes are taken as they stand.
    FormReading Read(QuestionFormControls& f) const override {
        if (TrimSpaces(f.Q_Text.caption).isEmpty()) {
            return {std::nullopt, kTextQuestionMessage};
        }
        return {DraftQuestion{f.Q_Text.caption,
                              {f.Dummy[1].caption, f.Dummy[2].caption, f.Dummy[3].caption},
                              0,
                              f.Dummy[0].caption},
                QString()};
    }

    // After the comment and clue boxes are emptied, TextChanged is run on whatever the question
    // box holds. That disables "Next" again, refills the clues and resets the percentage and
    // button visibility.
    void Clear(QuestionFormControls& f, Random& random) const override {
        for (int i = 0; i <= 3; ++i) {
            f.Dummy[i].caption.clear();
        }
        TextChanged(f, random);
    }

private:
    static void ShowClues(QuestionFormControls& f, const QString& clue) {
        for (int i = 1; i <= 3; ++i) {
            f.Dummy[i].caption = clue;
        }
    }
};

// No kind chosen: a header without a type is refused, and there is no question to read.
class NoForm final : public QuestionForm {
public:
    // The empty reading has no question and an empty refusal.
    void Offered(QuestionFormControls& f) const override {
        f.MC_Alts.caption = QStringLiteral("1");
    }
    void Open(QuestionFormControls&) const override {}
    FormReading Read(QuestionFormControls&) const override { return {}; }
    void Clear(QuestionFormControls&, Random&) const override {}
};

}  // namespace

// This default label serves the choice and direct forms.
QString QuestionForm::NumberLabel(int number) const {
    return QStringLiteral("Question Number %1").arg(number);
}

// Each form is a function-local static, built on first call and alive to program end. That lets a
// caller keep a pointer to the returned form. QuizType::None and any unlisted value get the form
// that asks nothing.
const QuestionForm& QuestionFormFor(QuizType type) {
    static const ChoiceForm choice;
    static const DirectForm direct;
    static const PhraseForm phrase;
    static const NoForm none;
    switch (type) {
        case QuizType::MultipleChoice:
            return choice;
        case QuizType::DirectAnswer:
            return direct;
        case QuizType::FindThePhrase:
            return phrase;
        case QuizType::None:
            break;
    }
    return none;
}

// A caption such as "3.6" would give 4 here.
int CountIn(const Control& box) {
    return RoundHalfEven(NumericValue(box.caption));
}

// This loop always runs over all nine rows, hiding those above `count`. Only visibility changes.
void ShowChoiceRows(QuestionFormControls& f, int count) {
    for (int i = 1; i <= 9; ++i) {
        const bool shown = i <= count;
        f.A_Label[i].visible = shown;
        f.Dummy[i].visible = shown;
        f.Correct[i].visible = shown;
    }
}

}  // namespace kq
