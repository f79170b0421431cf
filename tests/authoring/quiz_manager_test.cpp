/*
 * Drives QuizManager through its controls as a user would. A fixture builds the manager over
 * scratch quiz and settings folders, a scratch trash, recording message boxes, a fixed clock and
 * scripted random, then calls Form_Load. Tests set control state through Ctl and send clicks
 * through Handle. Errors are read from boxes.shown, and status-bar notes are caught through the
 * showNote callback. Callbacks such as openConsole and closeConsole are replaced to record what a
 * click set off.
 */
#include "authoring/quiz_manager.h"

#include <gtest/gtest.h>

#include "core/app_info.h"
#include "support/fakes.h"
#include "support/manager_door.h"
#include "support/test_support.h"

namespace kq {
namespace {

using test::Ctl;

constexpr ScreenSize kScreen{15360, 11520};

class QuizManagerTest : public ::testing::Test {
protected:
    // Each call builds a new manager over the same folders and replaces the earlier one, so a
    // second call stands for the next start of the program. Settings go to a "settings" subfolder
    // of config.
    QuizManager& Start() {
        manager = std::make_unique<QuizManager>(
            Folders{work.path(), config.path() + QStringLiteral("/settings")}, boxes, clock, random,
            kScreen);
        manager->Form_Load();
        return *manager;
    }

    // Selects the quiz list's entry; false when the list has no such entry.
    [[nodiscard]] bool SelectEntry(const QString& entry) {
        // indexOf gives -1 for a missing entry, which leaves the list with nothing selected.
        Ctl(*manager, "Quiz_List").selected =
            static_cast<int>(Ctl(*manager, "Quiz_List").items.indexOf(entry));
        return Ctl(*manager, "Quiz_List").selected >= 0;
    }

    test::ScratchTrash trash;
    test::ScratchFolder work;
    test::ScratchFolder config;
    test::RecordingMessageBoxes boxes;
    test::FixedClock clock;
    test::ScriptedRandom random;
    // Declared last, so it is destroyed before the scratch folders and trash it works in.
    std::unique_ptr<QuizManager> manager;
};

// Only files ending in ".KTZ", in any case, are listed. "notes.txt", a file named just "KTZ" and a
// folder named "folder.KTZ" are left out. Entries show without their ending and sort ignoring
// case, which puts "Sample2" between "apple" and "zebra". Sample2 appears because start-up writes
// it.
TEST_F(QuizManagerTest, StartUpListsQuizFilesSortedWithTheSampleAlwaysThere) {
    work.Write(QStringLiteral("zebra.KTZ"), "x");
    work.Write(QStringLiteral("apple.ktz"), "x");
    work.Write(QStringLiteral("notes.txt"), "x");
    work.Write(QStringLiteral("KTZ"), "x");
    QDir(work.path()).mkdir(QStringLiteral("folder.KTZ"));
    QuizManager& m = Start();

    EXPECT_EQ(
        Ctl(m, "Quiz_List").items,
        (QStringList{QStringLiteral("apple"), QStringLiteral("Sample2"), QStringLiteral("zebra")}));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(Ctl(m, "MC_Alts").items.size(), 9);
    EXPECT_EQ(Ctl(m, "A_Label", 9).caption, QStringLiteral("9"));
    EXPECT_EQ(Ctl(m, "Num_Rounds").items.first(), QStringLiteral("1"));
    EXPECT_EQ(Ctl(m, "Num_TBs").items.last(), QStringLiteral("100"));
    EXPECT_EQ(Ctl(m, "Unscramble").items.first(), QStringLiteral("40"));
    EXPECT_EQ(Ctl(m, "Unscramble").items.last(), QStringLiteral("80"));
    EXPECT_FALSE(Ctl(m, "Scramble").visible);
    EXPECT_EQ(Ctl(m, "Quiz_Type").caption, QStringLiteral("Multiple Choice"));
}

// Sample2 shows all 89 of its lines exactly as stored, ending with an empty comment line.
TEST_F(QuizManagerTest, ViewingShowsTheFileLinesUnchanged) {
    QuizManager& m = Start();
    ASSERT_TRUE(SelectEntry(QStringLiteral("Sample2")));
    m.Handle(Ctl(m, "Quiz_List"), Clicked());
    ASSERT_EQ(Ctl(m, "Quiz_Data").items.size(), 89);
    EXPECT_EQ(Ctl(m, "Quiz_Data").items.first(), QStringLiteral("Date: 02 Jan 2000"));
    EXPECT_EQ(Ctl(m, "Quiz_Data").items.last(), QStringLiteral("Comment: "));
}

// A quiz whose bytes could be read two ways (an earlier version wrote Windows-1252 "CAFÉ’S",
// whose bytes are also UTF-8) is shown as Windows-1252, and the status bar says so; a quiz in
// UTF-8 beyond doubt, or in Windows-1252 that is not UTF-8, is shown without a word.
TEST_F(QuizManagerTest, ViewingAQuizReadOneOfTwoWaysSaysHowItWasRead) {
    // One file per case: bytes valid both as UTF-8 and as Windows-1252, plain UTF-8 text, and a
    // lone Windows-1252 byte that is not valid UTF-8.
    work.Write(QStringLiteral("caps.KTZ"), "Title: CAF\xC9\x92S\r\n");
    work.Write(QStringLiteral("polish.KTZ"), QStringLiteral("Title: Gdańsk\r\n").toUtf8());
    work.Write(QStringLiteral("latin.KTZ"), "Title: Caf\xE9\r\n");
    QuizManager& m = Start();
    QStringList notes;
    m.showNote = [&](const QString& note) { notes << note; };
    const struct {
        QString entry;
        QString shown;
    } cases[] = {{QStringLiteral("polish"), QStringLiteral("Title: Gdańsk")},
                 {QStringLiteral("latin"), QStringLiteral("Title: Café")},
                 {QStringLiteral("caps"), QStringLiteral("Title: CAFÉ’S")}};
    for (const auto& c : cases) {
        ASSERT_TRUE(SelectEntry(c.entry));
        m.Handle(Ctl(m, "Quiz_List"), Clicked());
        EXPECT_EQ(Ctl(m, "Quiz_Data").items, QStringList{c.shown});
    }
    // Only the file that could be read both ways raises a note. It names the file and says how to
    // make its reading certain.
    EXPECT_EQ(notes, QStringList{QStringLiteral(
                         "caps.KTZ: The text was read as Windows-1252, though its bytes are valid "
                         "UTF-8 too: should its accents look wrong, it was written in UTF-8: save "
                         "it as UTF-8 with a byte-order mark and read it again.")});
}

// The list shows "mine" while the file on disk is "mine.ktz". Viewing, Select (through
// QuizFilePath) and Delete must all reach that real name. Deleting the viewed quiz also clears
// Quiz_Data.
TEST_F(QuizManagerTest, AQuizWithALowerCaseExtensionIsViewedPlayedAndDeletedUnderItsRealName) {
    work.Write(QStringLiteral("mine.ktz"), "Date: today\r\n");
    QuizManager& m = Start();
    QString opened;
    m.openConsole = [&] { opened = m.QuizFilePath(); };

    ASSERT_TRUE(SelectEntry(QStringLiteral("mine")));
    m.Handle(Ctl(m, "Quiz_List"), Clicked());
    EXPECT_EQ(Ctl(m, "Quiz_Data").items, QStringList{QStringLiteral("Date: today")});
    m.Handle(Ctl(m, "Select"), Clicked());
    EXPECT_EQ(opened, QStringLiteral("mine.ktz"));
    m.Handle(Ctl(m, "Delete_Quiz"), Clicked());
    EXPECT_FALSE(work.Exists(QStringLiteral("mine.ktz")));
    EXPECT_EQ(Ctl(m, "Quiz_List").items, QStringList{QStringLiteral("Sample2")});
    EXPECT_TRUE(Ctl(m, "Quiz_Data").items.isEmpty());
}

TEST_F(QuizManagerTest, DeleteQuizMovesTheFileToTheTrashFromWhereItCanComeBack) {
    work.Write(QStringLiteral("mine.KTZ"), "Date: today\r\n");
    QuizManager& m = Start();
    QStringList notes;
    m.showNote = [&](const QString& note) { notes << note; };
    ASSERT_TRUE(SelectEntry(QStringLiteral("mine")));
    m.Handle(Ctl(m, "Delete_Quiz"), Clicked());

    EXPECT_FALSE(work.Exists(QStringLiteral("mine.KTZ")));
    EXPECT_EQ(Ctl(m, "Quiz_List").items, QStringList{QStringLiteral("Sample2")});
#if defined(Q_OS_WIN)
    // Windows keeps it in its Recycle Bin, which only its shell reads; where there is none (as
    // under wine), it goes to the quiz folder's own folder of deleted files.
    ASSERT_EQ(notes.size(), 1);
    if (notes[0] != QStringLiteral("\"mine.KTZ\" was moved to the trash.")) {
        EXPECT_EQ(notes[0], QStringLiteral("\"mine.KTZ\" was moved to the folder \"deleted\" of "
                                           "the quiz folder."));
        EXPECT_EQ(work.Read(QStringLiteral("deleted/mine.KTZ")), QByteArray("Date: today\r\n"));
    }
#else
    // The scratch trash gets the file and an info file whose "Path=" line holds the quiz's full
    // path, encoded as the file system names it.
    QFile trashed(trash.File(QStringLiteral("mine.KTZ")));
    ASSERT_TRUE(trashed.open(QIODevice::ReadOnly));
    EXPECT_EQ(trashed.readAll(), QByteArray("Date: today\r\n"));
    QFile info(trash.Info(QStringLiteral("mine.KTZ")));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    EXPECT_TRUE(info.readAll().contains("Path=" + QFile::encodeName(work.File("mine.KTZ"))));
    EXPECT_EQ(notes, QStringList{QStringLiteral("\"mine.KTZ\" was moved to the trash.")});
#endif
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// Here the scratch trash is made unavailable. The same name is deleted twice: the first copy keeps
// its name in "deleted", and the second gets " (2)" before its ending.
TEST_F(QuizManagerTest, WithoutATrashDeleteQuizMovesTheFileIntoTheDeletedFolder) {
    test::ScratchTrash noTrash(false);
    QuizManager& m = Start();
    QStringList notes;
    m.showNote = [&](const QString& note) { notes << note; };
    for (const QByteArray& text : {QByteArray("first\r\n"), QByteArray("second\r\n")}) {
        work.Write(QStringLiteral("mine.KTZ"), text);
        // The file is written after start-up, so the list must be refreshed before "mine" can be
        // selected.
        m.RefreshQuizList();
        Ctl(m, "Quiz_List").selected =
            static_cast<int>(Ctl(m, "Quiz_List").items.indexOf(QStringLiteral("mine")));
        m.Handle(Ctl(m, "Delete_Quiz"), Clicked());
    }
    EXPECT_FALSE(work.Exists(QStringLiteral("mine.KTZ")));
    EXPECT_EQ(work.Read(QStringLiteral("deleted/mine.KTZ")), QByteArray("first\r\n"));
    EXPECT_EQ(work.Read(QStringLiteral("deleted/mine (2).KTZ")), QByteArray("second\r\n"));
    EXPECT_EQ(Ctl(m, "Quiz_List").items, QStringList{QStringLiteral("Sample2")});
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(
        notes[0],
        QStringLiteral("\"mine.KTZ\" was moved to the folder \"deleted\" of the quiz folder."));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// Select with nothing selected opens nothing and leaves QuizFilePath empty. Delete after the
// selection is cleared to -1 removes no file, yet it empties the lines left from the earlier view.
TEST_F(QuizManagerTest, SelectAndDeleteWithNothingSelected) {
    QuizManager& m = Start();
    bool opened = false;
    m.openConsole = [&] { opened = true; };
    m.Handle(Ctl(m, "Select"), Clicked());
    EXPECT_FALSE(opened);
    EXPECT_TRUE(m.QuizFilePath().isEmpty());

    ASSERT_TRUE(SelectEntry(QStringLiteral("Sample2")));
    m.Handle(Ctl(m, "Quiz_List"), Clicked());
    Ctl(m, "Quiz_List").selected = -1;
    m.Handle(Ctl(m, "Delete_Quiz"), Clicked());
    EXPECT_TRUE(work.Exists(QStringLiteral("Sample2.KTZ")));
    EXPECT_TRUE(Ctl(m, "Quiz_Data").items.isEmpty());
    EXPECT_EQ(Ctl(m, "Quiz_List").items, QStringList{QStringLiteral("Sample2")});
}

// The sample can be deleted like any quiz and the list goes empty, but the next Start writes
// Sample2.KTZ back.
TEST_F(QuizManagerTest, DeletingTheSampleLastsUntilTheNextStart) {
    QuizManager& m = Start();
    EXPECT_EQ(m.WorkFolderLine(),
              QStringLiteral("Quiz folder: ") + QDir::toNativeSeparators(work.path()));
    ASSERT_TRUE(SelectEntry(QStringLiteral("Sample2")));
    m.Handle(Ctl(m, "Delete_Quiz"), Clicked());
    EXPECT_FALSE(work.Exists(QStringLiteral("Sample2.KTZ")));
    EXPECT_TRUE(Ctl(m, "Quiz_List").items.isEmpty());
    Start();
    EXPECT_TRUE(work.Exists(QStringLiteral("Sample2.KTZ")));
}

// A "Direct Answer" quiz of three questions, and the host's decisions from its past games: two
// answers accepted by hand for question 1, only a rejection for question 2, and an acceptance
// for a question 3 whose solution has been changed since.
constexpr char kStarsQuiz[] =
    "Date: 01 Jan 2026\r\nQuiz Title: Stars\r\nQuiz Type: Direct Answer\r\n"
    "Number of Rounds: 2\r\nTie Breakers: 1\r\nFilename: stars.KTZ\r\n"
    "Question Number 1: Brightest star of Gemini?\r\nAnswer 1: Pollux\r\nComment: \r\n"
    "Question Number 2: Brightest star of Lyra?\r\nAnswer 1: Vega\r\nComment: Alpha Lyrae\r\n"
    "Question Number 3: Brightest star of Orion?\r\nAnswer 1: Rigel\r\nComment: \r\n";
// A title line, then for each question its text and solution, followed by its Accept and Reject
// lines in the order the host decided them.
constexpr char kStarsAnswers[] =
    "Answers decided by the host for stars.KTZ\r\n"
    "Question 1: Brightest star of Gemini?\r\nSolution: Pollux\r\n"
    "Accept: POLUX\r\nReject: CASTOR\r\nAccept: THE POLLUX\r\n"
    "Question 2: Brightest star of Lyra?\r\nSolution: Vega\r\nReject: VEGAS\r\n"
    "Question 3: Brightest star of Orion?\r\nSolution: Betelgeuse\r\nAccept: BETELGEUZE\r\n";

// Index 8 is question 1's comment line, so "Also accepted" lands right after its answer and lists
// the accepts in file order. Question 2 has no accept. Question 3's stored solution differs from
// its answer in the quiz, so its accept is not shown.
TEST_F(QuizManagerTest, ViewingADirectQuizShowsTheAnswersTheHostAcceptedBelowTheirAnswer) {
    work.Write(QStringLiteral("stars.KTZ"), kStarsQuiz);
    work.Write(QStringLiteral("stars.KTZ.answers.txt"), kStarsAnswers);
    QuizManager& m = Start();
    ASSERT_TRUE(SelectEntry(QStringLiteral("stars")));
    m.Handle(Ctl(m, "Quiz_List"), Clicked());

    // Splitting on the final "\r\n" leaves an empty last entry, which is removed next.
    QStringList expected = QString::fromLatin1(kStarsQuiz).split(QStringLiteral("\r\n"));
    expected.removeLast();
    expected.insert(8, QStringLiteral("Also accepted: POLUX, THE POLLUX"));
    EXPECT_EQ(Ctl(m, "Quiz_Data").items, expected);

    // Without its file of decisions the quiz shows its lines as stored.
    QFile::remove(work.File(QStringLiteral("stars.KTZ.answers.txt")));
    m.Handle(Ctl(m, "Quiz_List"), Clicked());
    expected.removeAt(8);
    EXPECT_EQ(Ctl(m, "Quiz_Data").items, expected);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// Runs once with a trash and once without. Each pass writes the quiz and its decisions file again
// and starts a fresh manager. The decisions file must end up wherever the quiz went.
TEST_F(QuizManagerTest, DeleteQuizTakesTheRememberedAnswersAlongTheSameWay) {
    for (const bool withTrash : {true, false}) {
        SCOPED_TRACE(withTrash ? "trash" : "no trash");
        test::ScratchTrash scratchTrash(withTrash);
        work.Write(QStringLiteral("stars.KTZ"), kStarsQuiz);
        work.Write(QStringLiteral("stars.KTZ.answers.txt"), kStarsAnswers);
        QuizManager& m = Start();
        QStringList notes;
        m.showNote = [&](const QString& note) { notes << note; };
        ASSERT_TRUE(SelectEntry(QStringLiteral("stars")));
        m.Handle(Ctl(m, "Delete_Quiz"), Clicked());

        EXPECT_FALSE(work.Exists(QStringLiteral("stars.KTZ")));
        EXPECT_FALSE(work.Exists(QStringLiteral("stars.KTZ.answers.txt")));
        EXPECT_TRUE(boxes.shown.isEmpty());
        const bool toTrash =
            notes == QStringList{QStringLiteral("\"stars.KTZ\" was moved to the trash.")};
#if defined(Q_OS_WIN)
        if (toTrash) {
            continue;  // Windows's Recycle Bin is read by its shell alone
        }
#else
        EXPECT_EQ(toTrash, withTrash);
#endif
        const QString kept = toTrash ? scratchTrash.File(QStringLiteral("stars.KTZ.answers.txt"))
                                     : work.File(QStringLiteral("deleted/stars.KTZ.answers.txt"));
        QFile answers(kept);
        ASSERT_TRUE(answers.open(QIODevice::ReadOnly));
        EXPECT_EQ(answers.readAll(), QByteArray(kStarsAnswers));
    }
}

// The file is listed and then removed, so both the view and the delete fail. Each failure shows
// its own box under the application title, and the refreshed list drops the missing quiz.
TEST_F(QuizManagerTest, FilesThatVanishOrCannotBeWrittenAreReportedAndTheManagerGoesOn) {
    work.Write(QStringLiteral("gone.KTZ"), "x");
    QuizManager& m = Start();
    QFile::remove(work.File(QStringLiteral("gone.KTZ")));  // removed behind the manager's back

    ASSERT_TRUE(SelectEntry(QStringLiteral("gone")));
    m.Handle(Ctl(m, "Quiz_List"), Clicked());
    m.Handle(Ctl(m, "Delete_Quiz"), Clicked());
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(
        QStringLiteral("The quiz \"gone.KTZ\" could not be opened for viewing: ")));
    EXPECT_TRUE(boxes.shown[1].text.startsWith(
        QStringLiteral("The quiz \"gone.KTZ\" could not be deleted: ")));
    EXPECT_EQ(boxes.shown[1].title, ApplicationTitle());
    EXPECT_EQ(Ctl(m, "Quiz_List").items, QStringList{QStringLiteral("Sample2")});
}

// A plain file is given as the quiz folder. Writing the sample there fails with one box, and the
// list stays empty.
TEST_F(QuizManagerTest, AnUnwritableWorkingFolderIsReportedAtStartUp) {
    work.Write(QStringLiteral("plain"), "x");
    QuizManager m(Folders{work.File(QStringLiteral("plain")), config.path()}, boxes, clock, random,
                  kScreen);
    m.Form_Load();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(
        QStringLiteral("The sample quiz \"Sample2.KTZ\" could not be written to the folder")));
    EXPECT_TRUE(Ctl(m, "Quiz_List").items.isEmpty());
}

// Clicking Command1 closes the console and saves the window position and the three header boxes. A
// new Start reads them back.
TEST_F(QuizManagerTest, UnloadSavesPlaceAndHeaderBoxesForTheNextStart) {
    QuizManager& m = Start();
    m.position = WindowPosition{1500, 2250};
    Ctl(m, "Quiz_Type").caption = QStringLiteral("Direct Answer");
    Ctl(m, "Num_Rounds").caption = QStringLiteral("12");
    Ctl(m, "Num_TBs").caption = QStringLiteral("3");
    bool consoleClosed = false;
    m.closeConsole = [&] { consoleClosed = true; };
    m.Handle(Ctl(m, "Command1"), Clicked());
    EXPECT_TRUE(consoleClosed);

    QuizManager& again = Start();
    EXPECT_EQ(again.position, (WindowPosition{1500, 2250}));
    EXPECT_EQ(Ctl(again, "Quiz_Type").caption, QStringLiteral("Direct Answer"));
    EXPECT_EQ(Ctl(again, "Num_Rounds").caption, QStringLiteral("12"));
    EXPECT_EQ(Ctl(again, "Num_TBs").caption, QStringLiteral("3"));
}

// The settings folder is a plain file. After load and unload, exactly one box is shown, and it
// names the settings file.
TEST_F(QuizManagerTest, ASettingsFolderThatCannotBeWrittenIsReported) {
    config.Write(QStringLiteral("plain"), "x");
    QuizManager m(Folders{work.path(), config.File(QStringLiteral("plain"))}, boxes, clock, random,
                  kScreen);
    m.Form_Load();
    m.Form_Unload();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("quizsetu.ini")));
}

// The text starts with the program's name and holds five carriage returns in all, the last two
// together at its end.
TEST_F(QuizManagerTest, AboutShowsFourCreditLinesEachEndedByACarriageReturn) {
    QuizManager& m = Start();
    m.Handle(Ctl(m, "About1"), Clicked());
    ASSERT_EQ(boxes.shown.size(), 1);
    const QString text = boxes.shown[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Kestrine Quiz for WorldsAway\r")));
    EXPECT_EQ(text.count(u'\r'), 5);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\r")));
    EXPECT_EQ(boxes.shown[0].title, ApplicationTitle());
}

}  // namespace
}  // namespace kq
