// "Import Quiz..." and "Export Quiz..." on the quiz manager, pressed through its one door: the
// import dialog's preview and boxes, the wizard's rules on them, the new quiz selected, and a
// quiz exported and imported again giving the same file.
#include <gtest/gtest.h>

#include "authoring/quiz_export.h"
#include "authoring/quiz_manager.h"
#include "authoring/sample_quiz.h"
#include "support/fakes.h"
#include "support/manager_door.h"
#include "support/test_support.h"

namespace kq {
namespace {

using test::Ctl;

class QuizTransferTest : public ::testing::Test {
protected:
    QuizTransferTest()
        : manager(Folders{work.path(), config.path()}, boxes, clock, random,
                  ScreenSize{15360, 11520}) {
        // Form_Load prepares the form and fills the quiz list as a host window would on opening;
        // the cancel test relies on the list then holding only Sample2.
        manager.Form_Load();
        manager.UseFileDialogs(dialogs);
    }

    // Two overloads route a click either to the manager or to an open import dialog, because each
    // handles events for its own controls.
    void Click(Control& control) { manager.Handle(control, Clicked()); }
    void Click(ImportDialog& dialog, Control& control) { dialog.Handle(control, Clicked()); }
    // The caption is set before the Change event is sent, so the handler reads the new text from
    // the box, as it would from a host window.
    void Type(ImportDialog& dialog, Control& box, const QString& text) {
        box.caption = text;
        dialog.Handle(box, ControlEvent{EventKind::Change});
    }

    // Imports `path` with the boxes set as given; the dialog, or nullptr if none opened.
    ImportDialog* Import(const QString& path) {
        // The fake open dialog hands back the queued path; an empty QString makes the pick come
        // back empty, as when the host cancels.
        dialogs.toOpen << path;
        Click(Ctl(manager, "Import1"));
        // importDialog() is read after the click, so when no new dialog opens the caller gets
        // whatever dialog the manager already held, as the cancel test shows.
        return manager.importDialog();
    }

    test::ScratchTrash trash;
    test::ScratchFolder work;
    test::ScratchFolder config;
    // Banks live in their own folder, apart from the work folder whose quizzes fill Quiz_List.
    test::ScratchFolder banks;
    test::RecordingMessageBoxes boxes;
    test::QueuedFileDialogs dialogs;
    test::FixedClock clock;
    test::ScriptedRandom random;
    // Declared last so the scratch folders and fakes it is built from are constructed before it
    // and destroyed after it.
    QuizManager manager;
};

TEST_F(QuizTransferTest, ImportShowsThePreviewAndWritesTheQuizSelected) {
    banks.Write(QStringLiteral("planets.gift"),
                "$CATEGORY: Planets\n\nRed one? {=Mars ~Venus}\n\nBig one? {~Mars =Jupiter}\n\n"
                "Ringed? {=Saturn ~Mars}\n\nDescribe Pluto {}\n");
    ImportDialog* dialog = Import(banks.File(QStringLiteral("planets.gift")));
    ASSERT_NE(dialog, nullptr);
    // Only one file dialog was asked for, and it carried the "Import Quiz" title.
    EXPECT_EQ(dialogs.asked, QStringList{QStringLiteral("Import Quiz")});
    EXPECT_EQ(Ctl(*dialog, "Imp_Source").caption, QStringLiteral("From: planets.gift (GIFT)"));
    EXPECT_EQ(Ctl(*dialog, "Imp_Preview").items,
              (QStringList{"Format: GIFT", "Title: Planets", "Type: Multiple Choice",
                           "Questions: 3", "Skipped: 1",
                           "Line 9, \"Describe Pluto\": an essay question (no answer to judge)"}));
    // The boxes are prefilled: the title from the category, rounds equal to the three usable
    // questions, no tie breakers, and the bank's base name as the file name.
    EXPECT_EQ(Ctl(*dialog, "Imp_Title").caption, QStringLiteral("Planets"));
    EXPECT_EQ(Ctl(*dialog, "Imp_Rounds").caption, QStringLiteral("3"));
    EXPECT_EQ(Ctl(*dialog, "Imp_TBs").caption, QStringLiteral("0"));
    EXPECT_EQ(Ctl(*dialog, "Imp_Filename").caption, QStringLiteral("planets"));

    // The wizard's rules, with the wizard's message; the dialog stays for another try.
    const QStringList refusedNames = {QStringLiteral("../planets"), QStringLiteral("Sample2"),
                                      QStringLiteral(" ")};
    // The three names cover a path outside the folder, the name of a quiz already listed, and a
    // blank name; each is refused with the wizard's header message.
    for (const QString& name : refusedNames) {
        Type(*dialog, Ctl(*dialog, "Imp_Filename"), name);
        Click(*dialog, Ctl(*dialog, "Imp_Ok"));
        ASSERT_FALSE(boxes.shown.isEmpty());
        // takeLast removes each message, so the list is empty again before the next attempt.
        EXPECT_EQ(boxes.shown.takeLast().text, kHeaderMessage) << name.toStdString();
        EXPECT_TRUE(dialog->Visible());
    }
    Type(*dialog, Ctl(*dialog, "Imp_Filename"), QStringLiteral("planets"));
    Type(*dialog, Ctl(*dialog, "Imp_Rounds"), QStringLiteral("1"));
    // With 3 usable questions, 1 round and 0 tie breakers, 3 − (1 + 0) = 2 questions are left out,
    // as the note says.
    EXPECT_EQ(Ctl(*dialog, "Imp_Note").caption,
              QStringLiteral("2 questions are left out: they are beyond the rounds and tie "
                             "breakers chosen."));
    Type(*dialog, Ctl(*dialog, "Imp_TBs"), QStringLiteral("1"));
    Click(*dialog, Ctl(*dialog, "Imp_Ok"));
    EXPECT_FALSE(dialog->Visible());
    EXPECT_EQ(boxes.shown.takeLast().text,
              QStringLiteral("The questions were imported into the quiz \"planets.KTZ\"."));
    // The new quiz is highlighted in the list once it is written.
    EXPECT_EQ(Ctl(manager, "Quiz_List").SelectedText(), QStringLiteral("planets"));
    // The first header line is skipped here; the next five show the counts typed into the dialog,
    // not the suggested ones.
    EXPECT_EQ(Ctl(manager, "Quiz_Data").items.mid(1, 5),
              (QStringList{"Quiz Title: Planets", "Quiz Type: Multiple Choice",
                           "Number of Rounds: 1", "Tie Breakers: 1", "Filename: planets.KTZ"}));
    // Six header lines, plus six lines for each of the 2 questions kept (1 round + 1 tie breaker):
    // each two-choice question gives its number, choice count, correct line, two answers and a
    // comment.
    EXPECT_EQ(Ctl(manager, "Quiz_Data").items.size(), 6 + 2 * 6);
}

TEST_F(QuizTransferTest, CancelWritesNothingAndAnUnreadableFileIsTold) {
    // One question, one choice and an ANSWER line: enough for a dialog to open.
    banks.Write(QStringLiteral("one.aiken"), "Q?\nA. a\nANSWER: A\n");
    ImportDialog* dialog = Import(banks.File(QStringLiteral("one.aiken")));
    ASSERT_NE(dialog, nullptr);
    Click(*dialog, Ctl(*dialog, "Imp_Cancel"));
    EXPECT_FALSE(dialog->Visible());
    // After Cancel no quiz is added to the list.
    EXPECT_EQ(Ctl(manager, "Quiz_List").items, QStringList{QStringLiteral("Sample2")});

    // No new dialog opens, and the pointer returned is the earlier dialog, closed but still held
    // by the manager.
    EXPECT_EQ(Import(QString()), dialog);  // the host cancelled the file dialog
    Import(banks.File(QStringLiteral("missing.gift")));
    // The cancelled pick showed no box, so the unreadable file's message is the only one.
    ASSERT_EQ(boxes.shown.size(), 1);
    const QString told = boxes.shown[0].text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("The file \"missing.gift\" could not be read: ")))
        << told.toStdString();
#if !defined(Q_OS_WIN)
    // Off Windows the system's reason is known exactly, and a single full stop is added after it.
    EXPECT_EQ(told, QStringLiteral("The file \"missing.gift\" could not be read: "
                                   "No such file or directory."));
#endif
    // Windows ends its reasons with a full stop of their own.
    EXPECT_TRUE(told.endsWith(u'.') && !told.endsWith(QStringLiteral(".."))) << told.toStdString();

    // A file with nothing to import opens the preview with its reasons, and no "Import".
    banks.Write(QStringLiteral("none.aiken"), "Q?\nA. a\n");
    dialog = Import(banks.File(QStringLiteral("none.aiken")));
    // Without an ANSWER line no question is usable, so Import stays disabled and the note says
    // why.
    EXPECT_FALSE(Ctl(*dialog, "Imp_Ok").enabled);
    EXPECT_EQ(Ctl(*dialog, "Imp_Note").caption,
              QStringLiteral("The file holds no question a quiz can ask."));
}

// Export, then import with the same title, counts and name: the very same file. (Aiken holds
// no title, so the import suggests the file's name; the host types the title again.)
TEST_F(QuizTransferTest, ExportThenImportGivesTheSameQuizFile) {
    // The quizzes are written directly rather than through the wizard, so the originals can be
    // compared byte for byte with what comes back through export and import.
    QStringList direct = QuizHeaderLines(
        QStringLiteral("13 Dec 2026"), QStringLiteral("Capitals: {Europe}"), kDirectAnswer,
        QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Capitals.KTZ"));
    // GIFT's special characters in the question, braces in the title and Greek text test that
    // export escapes and encodes them and that import undoes both.
    direct += DirectQuestionLines(1, QStringLiteral("Capital of France? ~ = # : \\"),
                                  QStringLiteral("Paris"), QStringLiteral("Since 987."));
    direct += DirectQuestionLines(2, QStringLiteral("Capital of Ελλάδα?"), QStringLiteral("Αθήνα"),
                                  QString());
    direct += DirectQuestionLines(3, QStringLiteral("Capital of Peru?"), QStringLiteral("Lima"),
                                  QString());
    ASSERT_TRUE(WriteQuizFile(work.File(QStringLiteral("Capitals.KTZ")), direct).ok);
    QStringList choice =
        QuizHeaderLines(QStringLiteral("13 Dec 2026"), QStringLiteral("Signs"), kMultipleChoice,
                        QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("Signs.KTZ"));
    choice += ChoiceQuestionLines(1, QStringLiteral("Which sign is last?"),
                                  {"Aries", "Pisces", "Leo"}, 2, QString());
    ASSERT_TRUE(WriteQuizFile(work.File(QStringLiteral("Signs.KTZ")), choice).ok);
    QStringList stars =
        QuizHeaderLines(QStringLiteral("13 Dec 2026"), QStringLiteral("Stars"), kMultipleChoice,
                        QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Stars.KTZ"));
    // Nine choices, some holding GIFT's special characters and braces, with the ninth correct,
    // then a True/False question whose comment has a curly apostrophe and an accent.
    stars += ChoiceQuestionLines(1, QStringLiteral("What is Pollux?"),
                                 {"A star", "A {moon}", "~ = #", "x: y", "1", "2", "3", "4", "5"},
                                 9, QStringLiteral("The brightest star in Gemini."));
    stars += ChoiceQuestionLines(2, QStringLiteral("Is the Sun a star?"), {"True", "False"}, 1,
                                 QStringLiteral("Café’s sun"));
    ASSERT_TRUE(WriteQuizFile(work.File(QStringLiteral("Stars.KTZ")), stars).ok);
    // The list is rebuilt so the three files just written can be selected.
    manager.RefreshQuizList();

    // quiz is the list entry, bank the exported file, filter the save dialog's filter index (1
    // gives the .txt Aiken case), title the title import is expected to suggest.
    struct Case {
        QString quiz;
        QString bank;
        int filter;
        QString title;
    };
    const Case cases[] = {
        {QStringLiteral("Stars"), QStringLiteral("stars.gift"), 0, QStringLiteral("Stars")},
        {QStringLiteral("Capitals"), QStringLiteral("capitals.gift"), 0,
         QStringLiteral("Capitals: {Europe}")},
        {QStringLiteral("Signs"), QStringLiteral("signs.txt"), 1, QStringLiteral("signs")},
    };
    for (const Case& c : cases) {
        // The selection is set on the control directly before Export is clicked.
        Ctl(manager, "Quiz_List").selected =
            static_cast<int>(Ctl(manager, "Quiz_List").items.indexOf(c.quiz));
        dialogs.toSave << banks.File(c.bank);
        dialogs.saveFilter = c.filter;
        Click(Ctl(manager, "Export1"));
        ASSERT_TRUE(banks.Exists(c.bank)) << c.bank.toStdString();
        // The save dialog is offered the quiz name with ".gift" in every case, even when filter 1
        // is then chosen.
        EXPECT_EQ(dialogs.suggested, c.quiz + QStringLiteral(".gift"));

        // A fresh folder and a second manager for each case, so the import writes into an empty
        // folder and cannot overwrite the original it is compared with.
        test::ScratchFolder again;
        QuizManager other(Folders{again.path(), config.path()}, boxes, clock, random,
                          ScreenSize{15360, 11520});
        other.UseFileDialogs(dialogs);
        dialogs.toOpen << banks.File(c.bank);
        other.Handle(Ctl(other, "Import1"), Clicked());
        ImportDialog* dialog = other.importDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Ctl(*dialog, "Imp_Title").caption, c.title) << c.bank.toStdString();
        QuestionTable table;
        QuizHeader header;
        // The original's header supplies the title and counts to type back, so the re-import asks
        // for exactly what was exported.
        ASSERT_TRUE(ReadQuizFile(work.File(c.quiz + kQuizExtension), table, header).ok());
        // The captions are set without Change events; the Ok click reads the boxes as they stand.
        Ctl(*dialog, "Imp_Title").caption = header.title;
        Ctl(*dialog, "Imp_Rounds").caption = header.rounds;
        Ctl(*dialog, "Imp_TBs").caption = header.tieBreakers;
        Ctl(*dialog, "Imp_Filename").caption = c.quiz;
        dialog->Handle(Ctl(*dialog, "Imp_Ok"), Clicked());
        // Every byte after the date line, which says when each file was made.
        const QByteArray imported = again.Read(c.quiz + kQuizExtension);
        const QByteArray original = work.Read(c.quiz + kQuizExtension);
        // Both files are compared from their first newline on, so only the first line is left out.
        EXPECT_EQ(imported.mid(imported.indexOf('\n')), original.mid(original.indexOf('\n')))
            << c.bank.toStdString();
        // The new file's first line still carries the date the originals were written with, and
        // ends with a carriage return because lines end in CR LF.
        EXPECT_TRUE(imported.left(imported.indexOf('\n')).endsWith("Date: 13 Dec 2026\r"));
    }
    // Checked once after the loop: the Capitals bank, the one with Greek text, begins with these
    // three bytes.
    EXPECT_TRUE(banks.Read(QStringLiteral("capitals.gift")).startsWith("\xEF\xBB\xBF"));
}

TEST_F(QuizTransferTest, ExportRefusesWhatItsFormatCannotHold) {
    QStringList phrase =
        QuizHeaderLines(QStringLiteral("13 Dec 2026"), QStringLiteral("Sayings"), kFindThePhrase,
                        QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("Sayings.KTZ"));
    // A Find the Phrase quiz, a type the export refuses for both formats.
    phrase += PhraseQuestionLines(1, QStringLiteral("A STITCH"),
                                  {"? ??????", "A ?T????", "A ST??CH"}, QString());
    ASSERT_TRUE(WriteQuizFile(work.File(QStringLiteral("Sayings.KTZ")), phrase).ok);
    QStringList direct =
        QuizHeaderLines(QStringLiteral("13 Dec 2026"), QStringLiteral("D"), kDirectAnswer,
                        QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("D.KTZ"));
    direct += DirectQuestionLines(1, QStringLiteral("Q?"), QStringLiteral("A"), QString());
    ASSERT_TRUE(WriteQuizFile(work.File(QStringLiteral("D.KTZ")), direct).ok);
    manager.RefreshQuizList();

    // No quiz is highlighted yet, so the click only shows the first message.
    Click(Ctl(manager, "Export1"));  // nothing highlighted
    Ctl(manager, "Quiz_List").selected =
        static_cast<int>(Ctl(manager, "Quiz_List").items.indexOf("Sayings"));
    dialogs.toSave << banks.File(QStringLiteral("sayings.gift"));
    Click(Ctl(manager, "Export1"));
    Ctl(manager, "Quiz_List").selected =
        static_cast<int>(Ctl(manager, "Quiz_List").items.indexOf("D"));
    dialogs.toSave << banks.File(QStringLiteral("d.txt"));
    // Filter 1 picks Aiken, which cannot hold a Direct Answer quiz.
    dialogs.saveFilter = 1;
    Click(Ctl(manager, "Export1"));
    // All three refusals are gathered in order; no other box was shown.
    QStringList told;
    for (const test::ShownBox& box : boxes.shown) {
        told << box.text;
    }
    EXPECT_EQ(told,
              (QStringList{"Highlight a quiz in the list, then choose \"Export Quiz...\" again.",
                           "Only Multiple Choice and Direct Answer quizzes can be exported: GIFT "
                           "and Aiken have no hidden phrases.",
                           "An Aiken file holds multiple choice questions only: export a Direct "
                           "Answer quiz as GIFT."}));
    // Neither refused export leaves a file behind.
    EXPECT_FALSE(banks.Exists(QStringLiteral("sayings.gift")));
    EXPECT_FALSE(banks.Exists(QStringLiteral("d.txt")));
}

}  // namespace
}  // namespace kq
