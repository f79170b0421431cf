#include "link/speech.h"

#include <gtest/gtest.h>

#include "support/fakes.h"
#include "support/test_support.h"

namespace kq {
namespace {

// A link that reports scripted statuses and hands out a fixed transcript.
class ScriptedLink : public WorldLink {
public:
    bool InitDDE(const QString&, LinkCallbacks cb) override {
        callbacks = std::move(cb);
        return true;
    }
    void DapiRegister(const QString&) override {}
    void DapiCommunicate(const QString& name, qint32 kind, const QString& first,
                         const QString& second) override {
        calls << QStringLiteral("%1|%2|%3|%4").arg(name).arg(kind).arg(first, second);
        const QString status = statuses.isEmpty() ? QStringLiteral("0") : statuses.takeFirst();
        callbacks.onStatus(status);
    }
    void DapiGetAllText(const QString&) override { callbacks.onAllText(transcript); }
    void DapiUnregister(const QString&) override {}
    void KillDDE() override {}

    LinkCallbacks callbacks;
    QStringList statuses;
    QStringList calls;
    QString transcript;
};

class SpeechTest : public ::testing::Test {
protected:
    SpeechTest() : speech(link, waiter, folder.File(QStringLiteral("temp.tmp"))) {
        link.InitDDE(QStringLiteral("x"), speech.Callbacks());
        speech.showHint = [this](const QString& hint) { hints << hint; };
    }

    test::ScratchFolder folder;
    test::FakeWaiter waiter;
    ScriptedLink link;
    Speech speech;
    QStringList hints;
};

TEST_F(SpeechTest, SayResendsOnlyWhileTheClientReportsBusy) {
    link.statuses = {QStringLiteral("6"), QStringLiteral("06 busy"), QStringLiteral("0")};
    speech.Say(QStringLiteral("Hello"));
    EXPECT_EQ(link.calls.size(), 3);
    EXPECT_EQ(link.calls[0], QStringLiteral("Kestrine Quiz|0||Hello"));
    EXPECT_EQ(speech.LinkStatus, QStringLiteral("0"));

    link.calls.clear();
    link.statuses = {QStringLiteral("7")};
    speech.Say(QStringLiteral("Once"));
    EXPECT_EQ(link.calls.size(), 1);
    EXPECT_EQ(speech.LinkStatus, QStringLiteral("7"));
    EXPECT_TRUE(hints.isEmpty());
}

TEST_F(SpeechTest, AClientThatStaysBusyIsReportedOnceAndTheHostCanLeave) {
    bool leaving = false;
    speech.shouldStop = [&] { return leaving; };
    for (int i = 0; i < 1000; ++i) {
        link.statuses << QStringLiteral("6");
    }
    waiter.At(5000, [&] { leaving = true; });
    speech.Say(QStringLiteral("Stuck"));
    EXPECT_GE(waiter.now, 5000);
    ASSERT_EQ(hints.size(), 1);
    EXPECT_TRUE(hints[0].startsWith(QStringLiteral("The chat client is not accepting lines")));
    EXPECT_GT(waiter.pumps, 0);
}

TEST_F(SpeechTest, CaptureSplitsTheTranscriptAtCarriageReturns) {
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b", ""}},
        {"", {""}},
        {"a\nb\rc", {"a\nb", "c"}},
    };
    for (const auto& c : cases) {
        link.transcript = QString::fromUtf8(c.text);
        speech.WACapture();
        EXPECT_EQ(speech.WAList, c.lines) << c.text;
    }
    EXPECT_EQ(folder.Read(QStringLiteral("temp.tmp")), QByteArray("a\nb\rc\r\n"));
}

TEST_F(SpeechTest, CaptureWorksFromMemoryWhenTheSpoolCannotBeWritten) {
    folder.Write(QStringLiteral("plain"), "x");
    Speech blocked(link, waiter, folder.File(QStringLiteral("plain/temp.tmp")));
    link.InitDDE(QStringLiteral("x"), blocked.Callbacks());
    blocked.showHint = [this](const QString& hint) { hints << hint; };
    link.transcript = QStringLiteral("one\r\ntwo");
    blocked.WACapture();
    blocked.WACapture();
    EXPECT_EQ(blocked.WAList, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(hints.size(), 1);
}

TEST_F(SpeechTest, HostNameComesFromTheLastBannerLine) {
    const QString banner =
        QStringLiteral("Welcome to the quiz, players!");  // leading "Welcome to the quiz,"
    const struct {
        const char* what;
        QString transcript;
        QString expected;
    } cases[] = {
        {"later banner wins",
         QStringLiteral("Old Name: Welcome to the quiz, players!\r\nx\r\n  Blue  Fox : Welcome to "
                        "the quiz, players!"),
         QStringLiteral("Blue  Fox")},
        {"first line", QStringLiteral("Host: Welcome to the quiz, players!"),
         QStringLiteral("Host")},
        {"no banner keeps the name", QStringLiteral("a\r\nb"), QStringLiteral("kept")},
        {"one character before keeps the name", QStringLiteral(":Welcome to the quiz, all"),
         QStringLiteral("kept")},
        {"lower case is another text", QStringLiteral("Host: welcome to the quiz, players!"),
         QStringLiteral("kept")},
    };
    for (const auto& c : cases) {
        QString name = QStringLiteral("kept");
        link.transcript = c.transcript;
        speech.GetHostName(banner, name);
        EXPECT_EQ(name, c.expected) << c.what;
    }
}

}  // namespace
}  // namespace kq
