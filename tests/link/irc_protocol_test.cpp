#include "link/irc_protocol.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace kq {
namespace {

TEST(ParseIrcLine, ReadsPrefixCommandAndParameters) {
    const IrcMessage m = ParseIrcLine(":Alice!a@host PRIVMSG #quiz :hello: there  ");
    EXPECT_EQ(m.prefix, QByteArray("Alice!a@host"));
    EXPECT_EQ(m.Nick(), QStringLiteral("Alice"));
    EXPECT_EQ(m.command, QByteArray("PRIVMSG"));
    ASSERT_EQ(m.params.size(), 2);
    EXPECT_EQ(m.params[0], QByteArray("#quiz"));
    EXPECT_EQ(m.params[1], QByteArray("hello: there  "));

    const IrcMessage ping = ParseIrcLine("@time=x ping :token");
    EXPECT_EQ(ping.command, QByteArray("PING"));
    EXPECT_EQ(ping.Param(0), QByteArray("token"));

    for (const char* odd : {"", ":", ":only-prefix", "   ", "@tags-only", ": :"}) {
        const IrcMessage m2 = ParseIrcLine(odd);
        EXPECT_TRUE(m2.Param(5).isEmpty()) << odd;
    }
}

TEST(DecodeIrcText, FallsBackToWindows1252ForInvalidUtf8) {
    EXPECT_EQ(DecodeIrcText("caf\xC3\xA9"), QStringLiteral("café"));
    EXPECT_EQ(DecodeIrcText("\xE9t\xE9"), QStringLiteral("été"));
    // A letter cut off at the end is not dropped.
    EXPECT_EQ(DecodeIrcText("$caf\xE9"), QStringLiteral("$café"));
}

TEST(SanitizeForIrc, LeavesNoLineBreakOrNul) {
    EXPECT_EQ(SanitizeForIrc(QStringLiteral("Bob\r\nQUIT :bye") + QChar(0) + QStringLiteral("x")),
              QStringLiteral("Bob  QUIT :bye x"));
}

TEST(SplitForIrc, SplitsAtABlankWithinTheByteLimit) {
    EXPECT_EQ(SplitForIrc(QStringLiteral("one two three"), 20), QStringList{"one two three"});
    EXPECT_EQ(SplitForIrc(QStringLiteral("one two three"), 8), (QStringList{"one two", "three"}));
    EXPECT_EQ(SplitForIrc(QStringLiteral("abcdefghij"), 4), (QStringList{"abcd", "efgh", "ij"}));
    // Multi-byte characters are never cut in half.
    const QStringList pieces = SplitForIrc(QStringLiteral("ééééé"), 5);
    EXPECT_EQ(pieces, (QStringList{"éé", "éé", "é"}));
    const QString longLine = QString(300, u'x') + u' ' + QString(300, u'y');
    for (const QString& piece : SplitForIrc(longLine, 400)) {
        EXPECT_LE(piece.toUtf8().size(), 400);
    }
}

TEST(ParseIrcAddress, AcceptsChannelUrlsOnly) {
    const auto plain = ParseIrcAddress(QStringLiteral("irc://127.0.0.1:6668/#quiz"));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(plain->port, 6668);
    EXPECT_EQ(plain->channel, QStringLiteral("#quiz"));
    EXPECT_FALSE(plain->tls);
    const auto tls = ParseIrcAddress(QStringLiteral("ircs://irc.example.org/#trivia"));
    ASSERT_TRUE(tls.has_value());
    EXPECT_TRUE(tls->tls);
    EXPECT_EQ(tls->port, 6697);
    QString why;
    EXPECT_FALSE(ParseIrcAddress(QStringLiteral("irc://host/"), &why).has_value());
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(ParseIrcAddress(QStringLiteral("http://host/#x")).has_value());
}

TEST(IsValidNick, FollowsTheServersRules) {
    EXPECT_TRUE(IsValidNick(QStringLiteral("QuizHost")));
    EXPECT_TRUE(IsValidNick(QStringLiteral("[Host]_2")));
    EXPECT_FALSE(IsValidNick(QStringLiteral("Quiz Host")));
    EXPECT_FALSE(IsValidNick(QStringLiteral("2fast")));
    EXPECT_FALSE(IsValidNick(QStringLiteral("a\r\nQUIT")));
    EXPECT_FALSE(IsValidNick(QString()));
}

TEST(TokenBucket, AllowsABurstThenOneLinePerInterval) {
    TokenBucket bucket(3, 1000);
    EXPECT_TRUE(bucket.TryTake(0));
    EXPECT_TRUE(bucket.TryTake(0));
    EXPECT_TRUE(bucket.TryTake(0));
    EXPECT_FALSE(bucket.TryTake(0));
    EXPECT_EQ(bucket.WaitMs(0), 1000);
    EXPECT_EQ(bucket.WaitMs(400), 600);
    EXPECT_TRUE(bucket.TryTake(1000));
    EXPECT_FALSE(bucket.TryTake(1500));
    EXPECT_TRUE(bucket.TryTake(60000));
    EXPECT_TRUE(bucket.TryTake(60000));
    EXPECT_TRUE(bucket.TryTake(60000));
    EXPECT_FALSE(bucket.TryTake(60000));  // never more than the burst
}

}  // namespace
}  // namespace kq
