// A "Find The Phrase" question played on the real console window: each stage's scores stand
// where the round list stands until the phrase is scored, and the practice world's chat shows
// the scramble's em dashes.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include "support/accessible_names.h"
#include "support/console_rig.h"
#include "support/list_view.h"
#include "ui/chat_window.h"
#include "ui/console_window.h"

namespace kq {
namespace {

using test::MaybeSaveScreenshot;

// Each test writes a one-question "Find The Phrase" quiz into the rig's work folder, creates the
// host console on it, opens a ConsoleWindow, then loads the form.
class PhraseWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One round and no tie breakers. The question carries the phrase and three masked stages,
        // each revealing more letters, plus a last text line.
        QStringList lines = QuizHeaderLines(
            QStringLiteral("13 Dec 2026"), QStringLiteral("Sayings"), kFindThePhrase,
            QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("sayings.KTZ"));
        lines += PhraseQuestionLines(
            1, QStringLiteral("A STITCH IN TIME"),
            {QStringLiteral("? ?T???? ?? ?I??"), QStringLiteral("A ?TI?C? ?N TI?E"),
             QStringLiteral("A STI?CH IN TI?E")},
            QStringLiteral("saves nine"));
        rig.work.Write(QStringLiteral("sayings.KTZ"), test::CrLf(lines));
        HostConsole& console = rig.Create(QStringLiteral("sayings.KTZ"));
        window = std::make_unique<ConsoleWindow>(console);
        window->Open();
        // Form_Load runs through the window's Dispatch after the window is open. Its result lands
        // in rig.opened and is asserted next.
        window->Dispatch([&] { rig.opened = console.Form_Load(); });
        ASSERT_TRUE(rig.opened);
    }

    HostConsole& C() { return *rig.console; }
    template <typename T>
    T* Widget(const Control& control) {
        return qobject_cast<T*>(window->widgets().WidgetFor(control));
    }
    void Click(const Control& control) {
        QTest::mouseClick(Widget<QPushButton>(control), Qt::LeftButton);
    }
    void Type(const Control& chooser, const QString& text) {
        // All text is selected first, so the typed keys replace the chooser's value instead of
        // adding to it.
        QLineEdit* edit = Widget<QComboBox>(chooser)->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Answers from the players, then "Close in" for one second.
    void CloseStage(const QStringList& espFromTo) {
        // Entries are taken in pairs of sender and text. An unpaired last entry is never posted.
        for (qsizetype i = 0; i + 1 < espFromTo.size(); i += 2) {
            rig.world->PostEsp(espFromTo[i], espFromTo[i + 1]);
        }
        Click(test::Ctl(C(), QStringLiteral("Countdown")));
    }
    QStringList Shown(const Control& list) { return test::Entries(*Widget<QListView>(list)); }
    // The list the host sees at the round list's place: the one in front.
    void ExpectOnShow(const Control& list, const QStringList& entries) {
        auto* widget = Widget<QListView>(list);
        EXPECT_TRUE(widget->isVisible()) << list.name.toStdString();
        // Every stage list must occupy exactly the round list's rectangle.
        EXPECT_EQ(widget->geometry(),
                  Widget<QListView>(test::Ctl(C(), QStringLiteral("Round_Score(0)")))->geometry());
        // The lists overlap, so only the one in front answers childAt at the shared centre. The
        // hit is its viewport, whose parent is the list itself.
        EXPECT_EQ(window->childAt(widget->geometry().center())->parentWidget(), widget)
            << list.name.toStdString() << " is not in front";
        EXPECT_EQ(Shown(list), entries);
    }

    test::ConsoleRig rig;
    std::unique_ptr<ConsoleWindow> window;
};

TEST_F(PhraseWindowTest, EachStagesScoresStandOverTheRoundListUntilThePhraseIsScored) {
    // Sets the value of the ppq chooser to 2 and applies it with Set_Scoring before the question
    // is fetched.
    Type(test::Ctl(C(), QStringLiteral("ppq")), QStringLiteral("2"));
    Click(test::Ctl(C(), QStringLiteral("Set_Scoring")));
    Click(test::Ctl(C(), QStringLiteral("Get_Question")));
    EXPECT_EQ(
        Widget<QPushButton>(test::Ctl(C(), QStringLiteral("Show_Question")))->accessibleName(),
        QStringLiteral("Show First"));
    Click(test::Ctl(C(), QStringLiteral("Show_Question")));
    Type(test::Ctl(C(), QStringLiteral("cdown")), QStringLiteral("1"));
    // Only Blue Fox's answer matches the phrase exactly. The misspelled "tine" and "switch"
    // answers score 0 and are still listed.
    CloseStage({"Blue Fox", "a stitch in time", "Old Tom", "a stitch in tine", "Alan",
                "a switch in time"});
    ExpectOnShow(test::Ctl(C(), QStringLiteral("Round_Score(1)")),
                 {"Blue Fox 10", "Old Tom 0", "Alan 0"});
    auto* show = Widget<QPushButton>(test::Ctl(C(), QStringLiteral("Show_Question")));
    EXPECT_TRUE(show->isEnabled());
    EXPECT_EQ(show->accessibleName(), QStringLiteral("Show Second"));
    // Get_Question stays disabled while the phrase still has stages to show.
    EXPECT_FALSE(Widget<QPushButton>(test::Ctl(C(), QStringLiteral("Get_Question")))->isEnabled());

    Click(test::Ctl(C(), QStringLiteral("Show_Question")));
    test::ExpectEveryControlNamed(*window, QStringLiteral("console-phrase-stage2"));
    MaybeSaveScreenshot(*window, QStringLiteral("console-phrase-stage2"));
    // Al's answer differs only in letter case and scores 6 in this stage.
    CloseStage({"Al", "A Stitch In Time", "Old Tom", "a stitch in time"});
    ExpectOnShow(test::Ctl(C(), QStringLiteral("Round_Score(2)")), {"Al 6"});
    test::ExpectEveryControlNamed(*window, QStringLiteral("console-phrase-stage2-judged"));
    MaybeSaveScreenshot(*window, QStringLiteral("console-phrase-stage2-judged"));

    Click(test::Ctl(C(), QStringLiteral("Show_Question")));
    CloseStage({"Lady Jade", "a stitch in time"});
    // Once the third stage closes, all three stage lists are hidden.
    for (int s = 1; s <= 3; ++s) {
        EXPECT_FALSE(Widget<QListView>(test::Ctl(C(), QStringLiteral("Round_Score(%1)").arg(s)))
                         ->isVisible())
            << s;
    }
    // The round list now gathers the judged entries from every stage, in stage order.
    ExpectOnShow(test::Ctl(C(), QStringLiteral("Round_Score(0)")),
                 {"Blue Fox 10", "Old Tom 0", "Alan 0", "Al 6", "Lady Jade 2"});
    // Totals are five-digit zero-padded strings, so they sort by score: 00002 before 00006. Equal
    // scores fall back to the name, which puts Alan before Old Tom.
    EXPECT_EQ(Shown(test::Ctl(C(), QStringLiteral("Total_Score"))),
              (QStringList{"00000 Alan", "00000 Old Tom", "00002 Lady Jade", "00006 Al",
                           "00010 Blue Fox"}));
    EXPECT_TRUE(Widget<QPushButton>(test::Ctl(C(), QStringLiteral("Get_Question")))->isEnabled());
    test::ExpectEveryControlNamed(*window, QStringLiteral("console-phrase-scored"));
    MaybeSaveScreenshot(*window, QStringLiteral("console-phrase-scored"));

    ChatWindow practice(*rig.world);
    practice.show();
    const QString chat = practice.findChild<ChatView*>(QStringLiteral("chat"))->Lines().join(u'\n');
    // The second stage's question marks reach the practice chat as em dashes.
    EXPECT_TRUE(chat.contains(QStringLiteral("Quiz Master: A —TI—C— —N TI—E")));
    test::ExpectEveryControlNamed(practice, QStringLiteral("practice-phrase"));
    MaybeSaveScreenshot(practice, QStringLiteral("practice-phrase"));
}

}  // namespace
}  // namespace kq
