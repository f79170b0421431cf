// The new-quiz wizard driven as a host drives it: every click, pick, tick and keystroke goes
// through the manager's one door, and the written files are compared byte for byte.
#include <gtest/gtest.h>

#include "authoring/phrase_scrambler.h"
#include "authoring/quiz_manager.h"
#include "core/app_info.h"
#include "support/fakes.h"
#include "support/manager_door.h"
#include "support/test_support.h"

namespace kq {
namespace {

using test::Ctl;

constexpr ScreenSize kScreen{15360, 11520};

// EXPECT rather than ASSERT: a missing fixture is reported, and the empty array returned makes the
// byte comparison fail too.
QByteArray Fixture(const QString& name) {
    QFile file(QStringLiteral(KQ_FIXTURES_DIR "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Draws that land on the given 1-based positions of a phrase `length` characters long.
std::vector<double> Draws(std::initializer_list<int> positions, int length) {
    std::vector<double> draws;
    for (int position : positions) {
        // Each draw is the middle of its position's slice of [0, 1): position 2 of 27 gives 1.5/27
        // ≈ 0.056, which lies inside (1/27, 2/27), away from the edges a rounding error could
        // cross.
        draws.push_back((position - 0.5) / length);
    }
    return draws;
}

// Every test starts from a freshly loaded manager; m is a unique_ptr so a test can replace it with
// one built over another folder.
class WizardTest : public ::testing::Test {
protected:
    WizardTest() { Start(); }

    QuizManager& Start() {
        m = std::make_unique<QuizManager>(Folders{work.path(), config.path()}, boxes, clock, random,
                                          kScreen);
        // As with a host window, the form is loaded before any input arrives.
        m->Form_Load();
        return *m;
    }

    // What the window does with the host's input: the new text or tick is in the control when
    // its event arrives.
    void Type(Control& box, const QString& text) {
        box.caption = text;
        m->Handle(box, {EventKind::Change});
    }
    void Pick(Control& combo, const QString& item) {
        // A pick sends Change and then Click; a caption set with no event, as in the choice
        // checks, only takes effect when Next reads it.
        combo.caption = item;
        m->Handle(combo, {EventKind::Change});
        m->Handle(combo, Clicked());
    }
    void Click(Control& control) { m->Handle(control, Clicked()); }
    void Tick(int row) {
        // Ticking toggles, so ticking a row twice clears it; the helpers rely on every tick being
        // cleared after each Next.
        Ctl(*m, "Correct", row).checked = !Ctl(*m, "Correct", row).checked;
        Click(Ctl(*m, "Correct", row));
    }

    void FillHeader(const QString& title, const QString& type, const QString& rounds,
                    const QString& tieBreakers, const QString& file) {
        Type(Ctl(*m, "Quiz_Title"), title);
        Pick(Ctl(*m, "Quiz_Type"), type);
        Pick(Ctl(*m, "Num_Rounds"), rounds);
        Pick(Ctl(*m, "Num_TBs"), tieBreakers);
        Type(Ctl(*m, "Filename1"), file);
    }

    void ChoiceQuestion(const QString& question, const QStringList& choices, int correct,
                        const QString& comment) {
        // The choice count is only picked when it differs from 4, the count a new question starts
        // with.
        if (choices.size() != 4) {
            Pick(Ctl(*m, "MC_Alts"), QString::number(choices.size()));
        }
        Type(Ctl(*m, "Q_Text"), question);
        for (qsizetype j = 0; j < choices.size(); ++j) {
            // Choice rows are numbered from 1; row 0 of Dummy is the comment box.
            Type(Ctl(*m, "Dummy", static_cast<int>(j + 1)), choices[j]);
        }
        Tick(correct);
        Type(Ctl(*m, "Dummy", 0), comment);
        Click(Ctl(*m, "Next2"));
    }

    QStringList Messages() const {
        QStringList texts;
        for (const test::ShownBox& box : boxes.shown) {
            texts << box.text;
        }
        return texts;
    }

    // The file loads back through the quiz reader; its header is returned.
    QuizHeader LoadBack(const QString& file, QuestionTable& table) {
        QuizHeader header;
        const QuizLoadResult loaded = ReadQuizFile(work.File(file), table, header);
        // A failed load reports the reader's own message for the file.
        EXPECT_TRUE(loaded.ok()) << loaded.Message(file).toStdString();
        return header;
    }

    test::ScratchFolder work;
    test::ScratchFolder config;
    test::RecordingMessageBoxes boxes;
    test::FixedClock clock;
    test::ScriptedRandom random;
    // Declared last, so it is destroyed before the folders it writes into.
    std::unique_ptr<QuizManager> m;
};

TEST_F(WizardTest, AChoiceQuizIsWrittenAsTypedAndLoadsBack) {
    // Two rounds and one tie breaker make three questions in all.
    FillHeader(QStringLiteral("Stars and Seas"), kMultipleChoice, QStringLiteral("2"),
               QStringLiteral("1"), QStringLiteral("stars"));
    // An accepted header shows no box, widens the window for question entry and hides the header
    // boxes.
    Click(Ctl(*m, "Next1"));
    ASSERT_TRUE(boxes.shown.isEmpty()) << Messages().join(u'|').toStdString();
    EXPECT_EQ(m->Width(), QuizManager::kQuestionEntryWidth);
    EXPECT_EQ(Ctl(*m, "Label1").caption, QStringLiteral("Quiz Title: Stars and Seas"));
    EXPECT_EQ(Ctl(*m, "Label5").caption, QStringLiteral("Save As Filename: stars.KTZ"));
    EXPECT_FALSE(Ctl(*m, "Quiz_Title").visible);
    EXPECT_FALSE(Ctl(*m, "Next1").enabled);
    EXPECT_EQ(Ctl(*m, "Q_Label").caption, QStringLiteral("Question Number 1"));
    EXPECT_TRUE(Ctl(*m, "MC_Alts").visible);
    EXPECT_EQ(Ctl(*m, "MC_Alts").caption, QStringLiteral("4"));
    EXPECT_TRUE(Ctl(*m, "Correct", 4).visible);
    EXPECT_FALSE(Ctl(*m, "Correct", 5).visible);
    EXPECT_EQ(Ctl(*m, "Next2").caption, kNextCaption);
    // The six header lines are collected before any question is entered.
    EXPECT_EQ(Ctl(*m, "Quiz_Data").items.size(), 6);
    EXPECT_EQ(m->TotalQuestions(), 3);
    // The wizard asks for the question box to take focus.
    EXPECT_EQ(m->TakeFocusRequest(), &Ctl(*m, "Q_Text"));

    ChoiceQuestion(QStringLiteral("Which planet is known as the Red Planet?"),
                   {QStringLiteral("Venus"), QStringLiteral("Mars"), QStringLiteral("Jupiter"),
                    QStringLiteral("Saturn")},
                   2, QStringLiteral("Iron oxide gives it its colour."));
    EXPECT_EQ(m->QuestionNumber(), 2);
    EXPECT_EQ(Ctl(*m, "Q_Label").caption, QStringLiteral("Question Number 2"));
    EXPECT_TRUE(Ctl(*m, "Q_Text").caption.isEmpty());
    EXPECT_TRUE(Ctl(*m, "Dummy", 2).caption.isEmpty());
    EXPECT_FALSE(Ctl(*m, "Correct", 2).checked);

    // Nine choices make ChoiceQuestion pick 9 in MC_Alts; the empty comment is still written.
    ChoiceQuestion(
        QStringLiteral("Which of these is a moon of Jupiter?"),
        {QStringLiteral("Titan"), QStringLiteral("Triton"), QStringLiteral("Phobos"),
         QStringLiteral("Io"), QStringLiteral("Deimos"), QStringLiteral("Charon"),
         QStringLiteral("Oberon"), QStringLiteral("Miranda"), QStringLiteral("Enceladus")},
        4, QString());
    EXPECT_EQ(Ctl(*m, "Next2").caption, kFinishCaption);  // the last question is being entered

    // A tick on a row hidden by lowering the count neither counts nor is written.
    Pick(Ctl(*m, "MC_Alts"), QStringLiteral("4"));
    Tick(3);
    ChoiceQuestion(QStringLiteral("Tie breaker: the Pacific is the largest ocean"),
                   {QStringLiteral("True"), QStringLiteral("False")}, 1,
                   QStringLiteral(" Bigger than all land combined. "));
    EXPECT_EQ(Messages(), QStringList{kRecordedMessage});
    EXPECT_EQ(boxes.shown[0].title, ApplicationTitle());

    // Both the file and the collected lines joined with CR LF match the same fixture.
    EXPECT_EQ(work.Read(QStringLiteral("stars.KTZ")), Fixture(QStringLiteral("wizard_choice.KTZ")));
    EXPECT_EQ(test::CrLf(Ctl(*m, "Quiz_Data").items), Fixture(QStringLiteral("wizard_choice.KTZ")));
    EXPECT_EQ(Ctl(*m, "Quiz_List").SelectedText(), QStringLiteral("stars"));
    // After the last question the window is back to its design width and no question is being
    // entered.
    EXPECT_EQ(m->Width(), QuizManager::kDesignWidth);
    EXPECT_EQ(m->QuestionNumber(), 0);

    QuestionTable table;
    const QuizHeader header = LoadBack(QStringLiteral("stars.KTZ"), table);
    EXPECT_EQ(header.title, QStringLiteral("Stars and Seas"));
    EXPECT_EQ(header.rounds, QStringLiteral("2"));
    EXPECT_EQ(header.tieBreakers, QStringLiteral("1"));
    EXPECT_EQ(table.ChoiceCount[1], 4);
    EXPECT_EQ(table.CorrectChoice[1], 2);
    // The loaded texts keep the space after the line's colon, so "Answer 2: Mars" loads as "
    // Mars".
    EXPECT_EQ(table.AnswerText[1][2], QStringLiteral(" Mars"));
    EXPECT_EQ(table.ChoiceCount[2], 9);
    EXPECT_EQ(table.CorrectChoice[2], 4);
    EXPECT_EQ(table.AnswerText[2][9], QStringLiteral(" Enceladus"));
    // An empty comment loads as the whole "Comment: " line.
    EXPECT_EQ(table.AnswerText[2][kCommentSlot], QStringLiteral("Comment: "));
    EXPECT_EQ(table.QuestionText[3],
              QStringLiteral(" Tie breaker: the Pacific is the largest ocean"));
    EXPECT_EQ(table.ChoiceCount[3], 2);
    EXPECT_EQ(table.CorrectChoice[3], 1);
}

TEST_F(WizardTest, ADirectAnswerQuizIsWrittenAsTypedAndLoadsBack) {
    // The title and file name are padded with spaces; they are written and read back as "Capitals"
    // and capitals.KTZ.
    FillHeader(QStringLiteral("  Capitals  "), kDirectAnswer, QStringLiteral("1"),
               QStringLiteral("1"), QStringLiteral("  capitals  "));
    Click(Ctl(*m, "Next1"));
    ASSERT_TRUE(boxes.shown.isEmpty()) << Messages().join(u'|').toStdString();
    // A direct answer question shows one answer box, no choice labels and no choice count, and the
    // answer box loses its tooltip while entered.
    EXPECT_TRUE(Ctl(*m, "AnsLabel").visible);
    EXPECT_TRUE(Ctl(*m, "Dummy", 1).visible);
    EXPECT_FALSE(Ctl(*m, "Dummy", 2).visible);
    EXPECT_FALSE(Ctl(*m, "A_Label", 1).visible);
    EXPECT_FALSE(Ctl(*m, "MC_Alts").visible);
    EXPECT_TRUE(Ctl(*m, "Dummy", 1).tooltip.isEmpty());

    Type(Ctl(*m, "Q_Text"), QStringLiteral("What is the capital of France?"));
    Type(Ctl(*m, "Dummy", 0), QStringLiteral("Home of the Café de Flore."));
    Click(Ctl(*m, "Next2"));  // no answer yet
    EXPECT_EQ(Messages(), QStringList{kTextQuestionMessage});
    // The refused question stays number 1.
    EXPECT_EQ(m->QuestionNumber(), 1);
    Type(Ctl(*m, "Dummy", 1), QStringLiteral("Paris"));
    Click(Ctl(*m, "Next2"));
    // An accepted question empties the comment box for the next one.
    EXPECT_EQ(Ctl(*m, "Dummy", 0).caption, QString());

    Type(Ctl(*m, "Q_Text"), QStringLiteral("What is the capital of Peru?"));
    Type(Ctl(*m, "Dummy", 1), QStringLiteral(" Lima "));
    // Pasted across two lines: a quiz line cannot hold a break.
    Type(Ctl(*m, "Dummy", 0), QStringLiteral("Capital since 1535,\r\nfounded by Pizarro."));
    Click(Ctl(*m, "Next2"));
    EXPECT_EQ(Messages().last(), kRecordedMessage);

    EXPECT_EQ(work.Read(QStringLiteral("capitals.KTZ")),
              Fixture(QStringLiteral("wizard_direct.KTZ")));
    QuestionTable table;
    const QuizHeader header = LoadBack(QStringLiteral("capitals.KTZ"), table);
    EXPECT_EQ(header.title, QStringLiteral("Capitals"));
    EXPECT_EQ(header.type, kDirectAnswer);
    EXPECT_EQ(table.AnswerText[1][1], QStringLiteral(" Paris"));
    EXPECT_EQ(table.AnswerText[1][kCommentSlot],
              QStringLiteral("Comment: Home of the Café de Flore."));
    // The answer keeps its own spaces: " Lima " loads as "  Lima ", with the colon's space in
    // front.
    EXPECT_EQ(table.AnswerText[2][1], QStringLiteral("  Lima "));

    // The form is empty for the next quiz, and the answer box has its tooltip back.
    EXPECT_FALSE(Ctl(*m, "AnsLabel").visible);
    EXPECT_FALSE(Ctl(*m, "Dummy", 0).visible);
    EXPECT_TRUE(Ctl(*m, "Dummy", 1).caption.isEmpty());
    EXPECT_FALSE(Ctl(*m, "Dummy", 1).tooltip.isEmpty());
    EXPECT_TRUE(Ctl(*m, "Quiz_Title").visible);
    EXPECT_TRUE(Ctl(*m, "Quiz_Title").caption.isEmpty());
    EXPECT_EQ(Ctl(*m, "Label1").caption, QStringLiteral("Quiz Title"));
    EXPECT_TRUE(Ctl(*m, "Next1").enabled);
}

TEST_F(WizardTest, APhraseQuizIsScrambledUntilTheHostIsContentWrittenAndLoadsBack) {
    FillHeader(QStringLiteral("Proverbs"), kFindThePhrase, QStringLiteral("1"), QStringLiteral("1"),
               QStringLiteral("proverbs"));
    Click(Ctl(*m, "Next1"));
    ASSERT_TRUE(boxes.shown.isEmpty()) << Messages().join(u'|').toStdString();
    // Phrases are labelled "Phrase Number", with two leading spaces.
    EXPECT_EQ(Ctl(*m, "Q_Label").caption, QStringLiteral("  Phrase Number 1"));
    // Next stays hidden until the phrase is scrambled, and Scramble is disabled while there is no
    // phrase.
    EXPECT_FALSE(Ctl(*m, "Next2").visible);
    EXPECT_TRUE(Ctl(*m, "Scramble").visible);
    EXPECT_FALSE(Ctl(*m, "Scramble").enabled);
    EXPECT_TRUE(Ctl(*m, "Dummy", 3).visible);
    EXPECT_FALSE(Ctl(*m, "Dummy", 4).visible);

    // Five letters cannot be scrambled; six can, at 60 %.
    Type(Ctl(*m, "Q_Text"), QStringLiteral("five5"));
    // Typed text is upper-cased, and five characters hide Scramble.
    EXPECT_EQ(Ctl(*m, "Q_Text").caption, QStringLiteral("FIVE5"));
    EXPECT_FALSE(Ctl(*m, "Scramble").visible);
    Type(Ctl(*m, "Q_Text"), QStringLiteral("  orange"));
    // Leading spaces are dropped, six letters enable Scramble, and the share offered for this
    // phrase is 60.
    EXPECT_EQ(Ctl(*m, "Q_Text").caption, QStringLiteral("ORANGE"));
    EXPECT_TRUE(Ctl(*m, "Scramble").enabled);
    EXPECT_EQ(Ctl(*m, "Unscramble").caption, QStringLiteral("60"));

    Type(Ctl(*m, "Q_Text"), QStringLiteral("a stitch in time saves nine  "));
    EXPECT_EQ(Ctl(*m, "Q_Text").caption, QStringLiteral("A STITCH IN TIME SAVES NINE  "));
    // Trailing spaces are kept while typing; the first row shows every letter as '?' and keeps the
    // spaces.
    EXPECT_EQ(Ctl(*m, "Dummy", 1).caption, QStringLiteral("? ?????? ?? ???? ????? ????  "));
    // The share offered depends on the phrase: 50 here, 57 for "high 5 again".
    EXPECT_EQ(Ctl(*m, "Unscramble").caption, QStringLiteral("50"));
    EXPECT_FALSE(Ctl(*m, "Unscramble").visible);
    // The reseed count taken here shows that the unscripted Scramble click reseeds the generator.
    const int reseeds = random.reseeds;

    Click(Ctl(*m, "Scramble"));  // drawn from the generator
    EXPECT_GT(random.reseeds, reseeds);
    // Scrambling drops the trailing spaces, leaving 27 characters.
    EXPECT_EQ(Ctl(*m, "Q_Text").caption, QStringLiteral("A STITCH IN TIME SAVES NINE"));
    EXPECT_TRUE(Ctl(*m, "Unscramble").visible);
    EXPECT_TRUE(Ctl(*m, "uns_label").visible);
    EXPECT_TRUE(Ctl(*m, "Next2").visible);
    EXPECT_TRUE(Ctl(*m, "Next2").enabled);
    const QString first = Ctl(*m, "Dummy", 3).caption;
    EXPECT_EQ(first.size(), 27);
    // The 5 '*' are the five spaces between the six words; letters not drawn stay '?'.
    EXPECT_EQ(first.count(u'*'), 5);

    // The scripted draws fix the positions drawn, so the scrambled row is known exactly.
    random.script = Draws({2, 22, 1, 2, 9, 3, 5, 3, 7, 10, 13, 15, 18, 20, 24, 27}, 27);
    Click(Ctl(*m, "Scramble"));  // once more: new positions, the same share
    EXPECT_NE(Ctl(*m, "Dummy", 3).caption, first);
    EXPECT_EQ(Ctl(*m, "Dummy", 3).caption, QStringLiteral("?*S?I?C?*I?*T?M?*S?V??*N??E"));
    Type(Ctl(*m, "Dummy", 0), QStringLiteral("An old proverb."));
    Click(Ctl(*m, "Next2"));
    EXPECT_TRUE(boxes.shown.isEmpty()) << Messages().join(u'|').toStdString();
    EXPECT_EQ(Ctl(*m, "Q_Label").caption, QStringLiteral("  Phrase Number 2"));
    // The second phrase is the last, so Next reads Finish but stays disabled until it is
    // scrambled.
    EXPECT_EQ(Ctl(*m, "Next2").caption, kFinishCaption);
    EXPECT_TRUE(Ctl(*m, "Next2").visible);
    EXPECT_FALSE(Ctl(*m, "Next2").enabled);  // not before this phrase is scrambled
    EXPECT_FALSE(Ctl(*m, "Scramble").visible);
    EXPECT_FALSE(Ctl(*m, "Unscramble").visible);

    Type(Ctl(*m, "Q_Text"), QStringLiteral("high 5 again"));
    EXPECT_EQ(Ctl(*m, "Unscramble").caption, QStringLiteral("57"));
    Click(Ctl(*m, "Scramble"));
    Pick(Ctl(*m, "Unscramble"), QStringLiteral("95"));
    random.script = Draws({6, 12, 2, 3, 4, 8, 10}, 12);
    Click(Ctl(*m, "Scramble"));
    // The 95 picked is shown as 80 after scrambling.
    EXPECT_EQ(Ctl(*m, "Unscramble").caption, QStringLiteral("80"));
    EXPECT_EQ(Ctl(*m, "Dummy", 1).caption, QStringLiteral("????*5*????N"));
    // An edit after scrambling takes the phrase back to unscrambled.
    Type(Ctl(*m, "Q_Text"), QStringLiteral("HIGH 5 AGAIN!"));
    EXPECT_FALSE(Ctl(*m, "Next2").enabled);
    EXPECT_EQ(Ctl(*m, "Dummy", 3).caption, QStringLiteral("???? 5 ????"
                                                          "?!"));
    // The phrase is restored and scrambled again with the same script before finishing.
    Type(Ctl(*m, "Q_Text"), QStringLiteral("HIGH 5 AGAIN"));
    Pick(Ctl(*m, "Unscramble"), QStringLiteral("95"));
    random.script = Draws({6, 12, 2, 3, 4, 8, 10}, 12);
    Click(Ctl(*m, "Scramble"));
    Click(Ctl(*m, "Next2"));
    EXPECT_EQ(Messages(), QStringList{kRecordedMessage});

    EXPECT_EQ(work.Read(QStringLiteral("proverbs.KTZ")),
              Fixture(QStringLiteral("wizard_phrase.KTZ")));
    QuestionTable table;
    const QuizHeader header = LoadBack(QStringLiteral("proverbs.KTZ"), table);
    EXPECT_EQ(header.type, kFindThePhrase);
    // The stored phrase has no trailing spaces; the leading space comes after the line's colon.
    EXPECT_EQ(table.QuestionText[1], QStringLiteral(" A STITCH IN TIME SAVES NINE"));
    EXPECT_EQ(table.AnswerText[1][1], QStringLiteral(" ?*S?I???*??*????*?????*????"));
    EXPECT_EQ(table.AnswerText[2][3], QStringLiteral(" ?IGH*5*A?A?N"));
    EXPECT_EQ(table.AnswerText[2][kCommentSlot], QStringLiteral("Comment: "));
    EXPECT_FALSE(Ctl(*m, "Scramble").visible);
    EXPECT_FALSE(Ctl(*m, "Dummy", 1).visible);
}

TEST_F(WizardTest, AHeaderThatCannotMakeAReadableQuizIsRefusedAndStaysForCorrection) {
    // The lowercase name makes "TAKEN" clash with an existing file in another case.
    work.Write(QStringLiteral("taken.ktz"), "x");
    struct Case {
        QString title, type, rounds, tieBreakers, file;
        // Cases that do not name a message expect the general header message.
        QString message = kHeaderMessage;
    };
    const QString mc = kMultipleChoice;
    const QString one = QStringLiteral("1");
    const QString q = QStringLiteral("q");
    const Case cases[] = {
        {QStringLiteral("T"), mc, one, one, QString()},
        {QStringLiteral("T"), mc, one, one, QStringLiteral("   ")},
        {QStringLiteral("T"), mc, one, one, QStringLiteral("Sample2")},
        {QStringLiteral("T"), mc, one, one, QStringLiteral("TAKEN")},
        {QStringLiteral("T"), mc, one, one, QStringLiteral("../outside")},
        {QStringLiteral("T"), mc, one, one, QStringLiteral("a/b")},
        {QStringLiteral("  "), mc, one, one, q},
        {QStringLiteral("T"), QStringLiteral("multiple choice"), one, one, q},
        // A count left empty is a field not completed.
        {QStringLiteral("T"), mc, QStringLiteral(" "), one, q},
        {QStringLiteral("T"), mc, one, QString(), q},
        // A count that is there but cannot be used says what a count may be.
        {QStringLiteral("T"), mc, QStringLiteral("ten"), QStringLiteral("5"), q,
         kRoundsCountMessage},
        {QStringLiteral("T"), mc, QStringLiteral("100"), QStringLiteral("0"), q,
         kRoundsCountMessage},
        {QStringLiteral("T"), mc, QStringLiteral("-1"), QStringLiteral("5"), q,
         kRoundsCountMessage},
        {QStringLiteral("T"), mc, QStringLiteral("2.5"), QStringLiteral("5"), q,
         kRoundsCountMessage},
        {QStringLiteral("T"), mc, QStringLiteral("10"), QStringLiteral("100"), q,
         kTieBreakersCountMessage},
        {QStringLiteral("T"), mc, QStringLiteral("10"), QStringLiteral("5 more"), q,
         kTieBreakersCountMessage},
        {QStringLiteral("T"), mc, QStringLiteral("0"), QStringLiteral("0"), q,
         kQuestionTotalMessage},
        {QStringLiteral("T"), mc, QStringLiteral("60"), QStringLiteral("41"), q,
         kQuestionTotalMessage},
        {QStringLiteral("T"), mc, QStringLiteral("99"), QStringLiteral("99"), q,
         kQuestionTotalMessage},
    };
    for (const Case& c : cases) {
        // The boxes are cleared before each case, so exactly one message is expected for each.
        boxes.shown.clear();
        FillHeader(c.title, c.type, c.rounds, c.tieBreakers, c.file);
        Click(Ctl(*m, "Next1"));
        const std::string what =
            (c.title + u'|' + c.type + u'|' + c.rounds + u'|' + c.tieBreakers + u'|' + c.file)
                .toStdString();
        EXPECT_EQ(Messages(), QStringList{c.message}) << what;
        // A refused header leaves no draft, so no question entry begins.
        EXPECT_FALSE(m->draft().has_value()) << what;
        EXPECT_TRUE(Ctl(*m, "Next1").enabled) << what;
        EXPECT_TRUE(Ctl(*m, "Filename1").visible) << what;
        EXPECT_FALSE(Ctl(*m, "Q_Text").visible) << what;
        EXPECT_EQ(Ctl(*m, "Filename1").caption, c.file) << what;  // left as typed, for correction
    }
    // The wrong counts' messages say what is allowed.
    EXPECT_EQ(kRoundsCountMessage,
              QStringLiteral("The number of rounds must be a whole number from 0 to 99. Please "
                             "try again"));
    EXPECT_EQ(kTieBreakersCountMessage,
              QStringLiteral("The number of tie breakers must be a whole number from 0 to 99. "
                             "Please try again"));
    EXPECT_EQ(kQuestionTotalMessage,
              QStringLiteral("A quiz has from 1 to 100 questions in all, rounds and tie breakers "
                             "together. Please try again"));
    // The name climbing out of the folder created nothing there.
    EXPECT_FALSE(QFile::exists(work.path() + QStringLiteral("/../outside.KTZ")));
    // Only Sample2.KTZ and taken.ktz are in the folder: no refused header wrote a file.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files).size(), 2);

    // Corrected, the same header is accepted.
    FillHeader(QStringLiteral("T"), kMultipleChoice, QStringLiteral("60"), QStringLiteral("40"),
               QStringLiteral("q"));
    boxes.shown.clear();
    Click(Ctl(*m, "Next1"));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(m->TotalQuestions(), 100);
}

TEST_F(WizardTest, AChoiceQuestionNeedsItsTextEveryShownChoiceAndExactlyOneTick) {
    FillHeader(QStringLiteral("Checks"), kMultipleChoice, QStringLiteral("2"), QStringLiteral("0"),
               QStringLiteral("checks"));
    Click(Ctl(*m, "Next1"));
    // Three choices show the third row with its label and hide the fourth.
    Pick(Ctl(*m, "MC_Alts"), QStringLiteral("3"));
    EXPECT_TRUE(Ctl(*m, "Label7").visible);
    EXPECT_TRUE(Ctl(*m, "Dummy", 3).visible);
    EXPECT_FALSE(Ctl(*m, "Dummy", 4).visible);
    Type(Ctl(*m, "Q_Text"), QStringLiteral("Pick one"));
    Type(Ctl(*m, "Dummy", 1), QStringLiteral("a"));
    Type(Ctl(*m, "Dummy", 2), QStringLiteral("b"));
    Type(Ctl(*m, "Dummy", 3), QStringLiteral("  "));

    struct Attempt {
        std::vector<int> ticks;
        QString third;
        QString count;
    };
    // Each attempt changes one thing from an acceptable question, so each is refused for that
    // reason alone.
    const Attempt refused[] = {
        {{1}, QStringLiteral("  "), QStringLiteral("3")},    // a shown choice left blank
        {{}, QStringLiteral("c"), QStringLiteral("3")},      // no tick
        {{1, 3}, QStringLiteral("c"), QStringLiteral("3")},  // two ticks
        {{1}, QStringLiteral("c"), QStringLiteral("0")},     // no choice at all
        {{1}, QStringLiteral("c"), QStringLiteral("12")},    // more choices than rows
    };
    for (const Attempt& attempt : refused) {
        boxes.shown.clear();
        // Set without an event, the count is only read when Next is clicked.
        Ctl(*m, "MC_Alts").caption = attempt.count;  // typed, not picked: takes effect at Next
        Type(Ctl(*m, "Dummy", 3), attempt.third);
        for (int row : attempt.ticks) {
            Tick(row);
        }
        Click(Ctl(*m, "Next2"));
        EXPECT_EQ(boxes.shown.size(), 1) << attempt.count.toStdString();
        EXPECT_EQ(m->QuestionNumber(), 1);
        for (int i = 1; i <= 9; ++i) {
            EXPECT_FALSE(Ctl(*m, "Correct", i).checked) << i;  // every tick cleared after Next
        }
        // Three is restored with a Click and no Change before the next attempt.
        Ctl(*m, "MC_Alts").caption = QStringLiteral("3");
        m->Handle(Ctl(*m, "MC_Alts"), Clicked());
    }
    // The boxes are cleared each attempt, so this is the message for the last one, twelve choices.
    EXPECT_EQ(boxes.shown[0].text,
              QStringLiteral("A question offers from 1 to 9 choices. Choose the number of "
                             "choices from the list and try again."));
    EXPECT_EQ(Ctl(*m, "Quiz_Data").items.size(), 6);  // nothing collected from a refused question

    // A blank choice on a hidden row does not matter; one choice is enough.
    boxes.shown.clear();
    // With one choice shown, the blank third row is hidden and no longer checked; row 1 must be
    // ticked again because Next cleared it.
    Pick(Ctl(*m, "MC_Alts"), QStringLiteral("1"));
    Tick(1);
    Click(Ctl(*m, "Next2"));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(m->QuestionNumber(), 2);
    // One choice gives five lines: question, choice count, correct choice, the answer and the
    // comment.
    EXPECT_EQ(Ctl(*m, "Quiz_Data").items.mid(6),
              (QStringList{QStringLiteral("Question Number 1: Pick one"),
                           QStringLiteral("Choices: 1"), QStringLiteral("Correct is: 1"),
                           QStringLiteral("Answer 1: a"), QStringLiteral("Comment: ")}));
}

TEST_F(WizardTest, AQuizThatCannotBeWrittenStaysEnteredForAnotherTry) {
    // The manager is rebuilt over a subfolder so that folder can be removed during the test.
    const QString folder = work.File(QStringLiteral("quizzes"));
    QDir().mkpath(folder);
    m = std::make_unique<QuizManager>(Folders{folder, config.path()}, boxes, clock, random,
                                      kScreen);
    m->Form_Load();
    FillHeader(QStringLiteral("One"), kMultipleChoice, QStringLiteral("1"), QStringLiteral("0"),
               QStringLiteral("one"));
    Click(Ctl(*m, "Next1"));
    // One round and no tie breakers make the first question the last.
    EXPECT_EQ(Ctl(*m, "Next2").caption, kFinishCaption);  // the only question is the last

    // The folder goes away while the host types (an unplugged drive, say).
    ASSERT_TRUE(QDir(folder).removeRecursively());
    Type(Ctl(*m, "Q_Text"), QStringLiteral("Still here?"));
    Type(Ctl(*m, "Dummy", 1), QStringLiteral("Yes"));
    Type(Ctl(*m, "Dummy", 2), QStringLiteral("No"));
    Type(Ctl(*m, "Dummy", 3), QStringLiteral("Maybe"));
    Type(Ctl(*m, "Dummy", 4), QStringLiteral("Later"));
    Tick(1);
    Click(Ctl(*m, "Next2"));
    // The failed write shows exactly one box, under the application title.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(
        QStringLiteral("The quiz could not be written to the file \"one.KTZ\" in the folder")))
        << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("Nothing you entered is lost")));
    EXPECT_EQ(boxes.shown[0].title, ApplicationTitle());

    // Everything stays: the draft, the lines, the form with its tick, and the way back out.
    ASSERT_TRUE(m->draft().has_value());
    EXPECT_EQ(m->QuestionNumber(), 1);
    // Six header lines and the 4-choice question's eight lines are still held after the failed
    // write.
    EXPECT_EQ(Ctl(*m, "Quiz_Data").items.size(), 6 + 8);
    EXPECT_EQ(Ctl(*m, "Q_Text").caption, QStringLiteral("Still here?"));
    EXPECT_EQ(Ctl(*m, "Dummy", 4).caption, QStringLiteral("Later"));
    EXPECT_TRUE(Ctl(*m, "Correct", 1).checked);
    EXPECT_TRUE(Ctl(*m, "Next2").visible);
    EXPECT_EQ(m->Width(), QuizManager::kQuestionEntryWidth);

    ASSERT_TRUE(QDir().mkpath(folder));
    // Once the folder exists again, clicking Finish writes the quiz without retyping anything.
    Click(Ctl(*m, "Next2"));
    EXPECT_EQ(boxes.shown.last().text, kRecordedMessage);
    EXPECT_FALSE(m->draft().has_value());
    QStringList written;
    ASSERT_TRUE(ReadFileLines(folder + QStringLiteral("/one.KTZ"), written).ok);
    EXPECT_EQ(written.size(), 14);
    // Index 8 follows the six header lines, the question line and the choice count.
    EXPECT_EQ(written[8], QStringLiteral("Correct is: 1"));
}

TEST_F(WizardTest, TheRightSideIsOutOfReachWhileAQuizIsEnteredAndTheNextQuizStartsAtOne) {
    FillHeader(QStringLiteral("First"), kDirectAnswer, QStringLiteral("1"), QStringLiteral("0"),
               QStringLiteral("first"));
    Click(Ctl(*m, "Next1"));
    bool opened = false;
    // The hook records whether Select would open the console.
    m->openConsole = [&] { opened = true; };
    // Selecting, Select and Delete are all ignored while a quiz is entered.
    Ctl(*m, "Quiz_List").selected = 0;
    Click(Ctl(*m, "Quiz_List"));
    Click(Ctl(*m, "Select"));
    Click(Ctl(*m, "Delete_Quiz"));
    EXPECT_FALSE(opened);
    // The delete did not remove the sample quiz.
    EXPECT_TRUE(work.Exists(QStringLiteral("Sample2.KTZ")));
    EXPECT_EQ(Ctl(*m, "Quiz_Data").items.size(), 6);  // still the lines being collected
    EXPECT_FALSE(Ctl(*m, "Quiz_List").enabled);

    Type(Ctl(*m, "Q_Text"), QStringLiteral("Q"));
    Type(Ctl(*m, "Dummy", 1), QStringLiteral("A"));
    Click(Ctl(*m, "Next2"));
    // Writing the last question gives the list and Select back, with the new quiz listed.
    EXPECT_TRUE(Ctl(*m, "Quiz_List").enabled);
    EXPECT_TRUE(Ctl(*m, "Select").enabled);
    EXPECT_EQ(Ctl(*m, "Quiz_List").items,
              (QStringList{QStringLiteral("first"), QStringLiteral("Sample2")}));

    FillHeader(QStringLiteral("Second"), kMultipleChoice, QStringLiteral("1"), QStringLiteral("0"),
               QStringLiteral("second"));
    Click(Ctl(*m, "Next1"));
    EXPECT_EQ(Ctl(*m, "Q_Label").caption, QStringLiteral("Question Number 1"));
    EXPECT_FALSE(Ctl(*m, "AnsLabel").visible);
    EXPECT_TRUE(Ctl(*m, "Q_Text").caption.isEmpty());
    // The second quiz's header lines replace the first quiz's collected lines.
    EXPECT_EQ(Ctl(*m, "Quiz_Data").items[5], QStringLiteral("Filename: second.KTZ"));
    ChoiceQuestion(
        QStringLiteral("Q2"),
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}, 3,
        QString());
    // The second quiz's first question is numbered 1 again.
    EXPECT_EQ(Ctl(*m, "Quiz_Data").items[6], QStringLiteral("Question Number 1: Q2"));
    EXPECT_TRUE(work.Exists(QStringLiteral("second.KTZ")));
}

}  // namespace
}  // namespace kq
