/*
 * Unit tests of the IRC protocol helpers, fed literal input with no server: line and tag parsing,
 * capability and SASL PLAIN negotiation, decoding and cleaning of text, transcript lines, nick
 * rules, server limits, splitting and packing of outgoing text, addresses, and the token bucket
 * that paces sending. Each test checks exact outputs, including edge cases such as empty,
 * oversized or malformed input.
 */
#include "link/irc_protocol.h"
#include "link/world_link.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace kq {
namespace {

TEST(ParseIrcLine, ReadsPrefixCommandAndParameters) {
    // The prefix runs from ':' to the first blank, and Nick is the prefix up to '!'. The trailing
    // parameter after " :" keeps its inner colon and its trailing blanks.
    const IrcMessage m = ParseIrcLine(":Alice!a@host PRIVMSG #quiz :hello: there  ");
    EXPECT_EQ(m.prefix, QByteArray("Alice!a@host"));
    EXPECT_EQ(m.Nick(), QStringLiteral("Alice"));
    EXPECT_EQ(m.command, QByteArray("PRIVMSG"));
    ASSERT_EQ(m.params.size(), 2);
    EXPECT_EQ(m.params[0], QByteArray("#quiz"));
    EXPECT_EQ(m.params[1], QByteArray("hello: there  "));

    // A leading "@..." tag block is skipped, the command is uppercased ("ping" becomes "PING"),
    // and ":token" becomes parameter 0.
    const IrcMessage ping = ParseIrcLine("@time=x ping :token");
    EXPECT_EQ(ping.command, QByteArray("PING"));
    EXPECT_EQ(ping.Param(0), QByteArray("token"));

    // Degenerate lines must parse, and asking for a parameter past the end gives an empty array
    // instead of indexing out of range.
    for (const char* odd : {"", ":", ":only-prefix", "   ", "@tags-only", ": :"}) {
        const IrcMessage m2 = ParseIrcLine(odd);
        EXPECT_TRUE(m2.Param(5).isEmpty()) << odd;
    }
}

TEST(ParseIrcLine, ReadsTagsWithTheirEscapes) {
    // Escapes: "\:" becomes ';', "\s" a blank and "\\" a backslash. "+draft/x" has no '=', "odd"
    // ends in a lone backslash, and "cut" carries "\r\n".
    const IrcMessage m = ParseIrcLine(
        "@msgid=a\\:b\\sc\\\\d;+draft/x;time=2024-01-01T00:00:00Z;odd=end\\;cut=\\r\\n :S!u@h "
        "PRIVMSG #quiz :hi");
    EXPECT_EQ(m.command, QByteArray("PRIVMSG"));
    EXPECT_EQ(m.Nick(), QStringLiteral("S"));
    EXPECT_EQ(m.Tag("msgid"), QStringLiteral("a;b c\\d"));
    // A tag present without a value gives an empty QString, unlike an absent tag, which gives
    // nullopt.
    EXPECT_EQ(m.Tag("+draft/x"), QString());
    EXPECT_EQ(m.Tag("time"), QStringLiteral("2024-01-01T00:00:00Z"));
    // A lone backslash at the end of a value is dropped.
    EXPECT_EQ(m.Tag("odd"), QStringLiteral("end"));
    // No line break comes out of a tag.
    EXPECT_EQ(m.Tag("cut"), QStringLiteral("  "));
    EXPECT_EQ(m.Tag("absent"), std::nullopt);
}

TEST(CapabilityNegotiation, AsksOnlyForWhatIsOffered) {
    // Entries are split on blanks, and the double blank yields no empty entry, hence 6.
    // "name=value" splits at '=', and a "-" entry keeps its minus as part of the name.
    const auto offered = ParseCapList(
        "account-notify echo-message  message-tags sasl=EXTERNAL,PLAIN -gone multi-prefix");
    ASSERT_EQ(offered.size(), 6);
    EXPECT_EQ(offered[3], (QPair<QString, QString>{"sasl", "EXTERNAL,PLAIN"}));
    EXPECT_EQ(offered[4].first, QStringLiteral("-gone"));
    const QStringList wanted{"sasl", "echo-message", "message-tags"};
    EXPECT_EQ(CapsToRequest(offered, wanted), QStringLiteral("sasl echo-message message-tags"));
    EXPECT_EQ(CapsToRequest(ParseCapList("multi-prefix"), wanted), QString());
    EXPECT_EQ(CapsToRequest(ParseCapList("message-tags echo-message"), wanted),
              QStringLiteral("echo-message message-tags"));
    EXPECT_EQ(CapsToRequest(ParseCapList(""), wanted), QString());

    // Mechanisms are compared whole: "PLAINX" does not offer "PLAIN".
    EXPECT_TRUE(SaslOffers(QStringLiteral("EXTERNAL,PLAIN"), QStringLiteral("PLAIN")));
    EXPECT_TRUE(SaslOffers(QString(), QStringLiteral("PLAIN")));  // 3.1 servers list none
    EXPECT_FALSE(SaslOffers(QStringLiteral("EXTERNAL"), QStringLiteral("PLAIN")));
    EXPECT_FALSE(SaslOffers(QStringLiteral("SCRAM-SHA-256,PLAINX"), QStringLiteral("PLAIN")));
}

TEST(SaslPlain, ResponseGoesOutInPiecesOf400) {
    // The account name appears twice, separated by NUL bytes and followed by the password. The
    // length 12 is given because the literal contains NULs.
    EXPECT_EQ(SaslPlainResponse(QStringLiteral("Host"), QStringLiteral("pw")),
              QByteArray("Host\0Host\0pw", 12));
    // Each line is "AUTHENTICATE " plus base64, and an empty payload is sent as "+".
    EXPECT_EQ(AuthenticateLines(QByteArray("Host\0Host\0pw", 12)),
              (QList<QByteArray>{"AUTHENTICATE SG9zdABIb3N0AHB3"}));
    EXPECT_EQ(AuthenticateLines(QByteArray()), (QList<QByteArray>{"AUTHENTICATE +"}));
    // 300 bytes are exactly 400 in base64: a "+" says that nothing more follows.
    const QList<QByteArray> exact = AuthenticateLines(QByteArray(300, 'x'));
    ASSERT_EQ(exact.size(), 2);
    // 13 is the length of "AUTHENTICATE ".
    EXPECT_EQ(exact[0].size(), 13 + 400);
    EXPECT_EQ(exact[1], QByteArray("AUTHENTICATE +"));
    // 301 bytes give 404 base64 characters: 400 in the first line and the remaining 4 in the
    // second, so no "+" follows.
    const QList<QByteArray> longer = AuthenticateLines(QByteArray(301, 'x'));
    ASSERT_EQ(longer.size(), 2);
    EXPECT_EQ(longer[1], QByteArray("AUTHENTICATE eA=="));
}

TEST(SaslPlain, NumericsAreClassified) {
    // Only 903, 904, 906 and 908 are classified; every other numeric, including 909 and 001, is
    // None.
    EXPECT_EQ(ClassifySaslReply("903"), SaslReply::Succeeded);
    EXPECT_EQ(ClassifySaslReply("904"), SaslReply::Failed);
    EXPECT_EQ(ClassifySaslReply("906"), SaslReply::Aborted);
    EXPECT_EQ(ClassifySaslReply("908"), SaslReply::Mechanisms);
    EXPECT_EQ(ClassifySaslReply("909"), SaslReply::None);
    EXPECT_EQ(ClassifySaslReply("001"), SaslReply::None);
}

TEST(DecodeIrcText, FallsBackToWindows1252ForInvalidUtf8) {
    // Valid UTF-8 is decoded as UTF-8. Otherwise the whole message is read as Windows-1252, where
    // 0xE9 is é.
    EXPECT_EQ(DecodeIrcText("caf\xC3\xA9"), QStringLiteral("café"));
    EXPECT_EQ(DecodeIrcText("\xE9t\xE9"), QStringLiteral("été"));
    // A letter cut off at the end is not dropped.
    EXPECT_EQ(DecodeIrcText("$caf\xE9"), QStringLiteral("$café"));
}

// CR, LF and NUL each become one blank, so "\r\n" leaves two blanks.
TEST(SanitizeForIrc, LeavesNoLineBreakOrNul) {
    EXPECT_EQ(SanitizeForIrc(QStringLiteral("Bob\r\nQUIT :bye") + QChar(0) + QStringLiteral("x")),
              QStringLiteral("Bob  QUIT :bye x"));
}

// Each case pairs formatted text with the plain text expected. 0x02 and the other single-byte
// codes are removed alone. 0x03 takes at most two digits, then optionally a comma and at most two
// more. 0x04 takes six hex digits, then optionally a comma and six more.
TEST(StripIrcFormatting, LeavesThePlainText) {
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"\x02"
         "3"
         "\x02",
         "3"},
        {"\x03"
         "4,12"
         "$ Paris"
         "\x0F",
         "$ Paris"},
        {"\x03"
         "04"
         "12",
         "12"},  // two digits at most belong to the colour
        {"\x03"
         "4,"
         "x",
         ",x"},  // a comma without a number is text
        {"\x03"
         ","
         "5",
         ",5"},  // a bare colour code has no numbers
        {"\x03"
         "99,99"
         "9",
         "9"},
        {"\x04"
         "FF00aa"
         "hex",
         "hex"},
        {"\x04"
         "FF00aa,000000"
         "hex",
         "hex"},
        {"\x04"
         "FF0"
         "x",
         "FF0x"},  // a short hex colour is only its code
        {"\x1D"
         "i"
         "\x1F"
         "u"
         "\x16"
         "r"
         "\x1E"
         "s"
         "\x11"
         "m",
         "iursm"},
        {"plain: 10:30", "plain: 10:30"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripIrcFormatting(QString::fromUtf8(c.text)), QString::fromUtf8(c.plain))
            << c.plain;
    }
    // CleanIrcText combines the three steps: bytes are decoded, formatting is stripped, and line
    // breaks become blanks.
    EXPECT_EQ(CleanIrcText("\x02"
                           "caf\xC3\xA9\r\nQUIT"),
              QStringLiteral("café  QUIT"));
}

TEST(TranscriptLineFor, GivesEveryMessageItsShapeAndLetsNobodyPassForTheHost) {
    // The third field lists nicks the host held before.
    const IrcSelf self{
        QStringLiteral("QuizHost"), QStringLiteral("#quiz"), {QStringLiteral("OldHost")}};
    const struct {
        const char* line;
        std::optional<QString> transcript;
    } cases[] = {
        {":Ann!a@h PRIVMSG #quiz :hi there", QStringLiteral("Ann: hi there")},
        {":Ann!a@h PRIVMSG quizhost :\x02"
         "3",
         QStringLiteral("ESP from Ann: 3")},
        {":Ann!a@h PRIVMSG #Quiz :\x01"
         "ACTION waves\x01",
         QStringLiteral("* Ann waves")},
        {":Ann!a@h PRIVMSG QuizHost :\x01"
         "PING 1\x01",
         QStringLiteral("* CTCP PING from Ann")},
        {":Ann!a@h NOTICE #quiz :\x1F"
         "note",
         QStringLiteral("-Ann- note")},
        {":Ann!a@h JOIN :#quiz", QStringLiteral("* Ann has joined #quiz")},
        {":Ann!a@h PART #quiz :bye", QStringLiteral("* Ann has left #quiz")},
        {":Ann!a@h QUIT :\x03"
         "4gone",
         QStringLiteral("* Ann has quit (gone)")},
        {":Ann!a@h NICK :\x02"
         "Anna",
         QStringLiteral("* Ann is now known as Anna")},
        {":Op!o@h KICK #quiz Ann :out", QStringLiteral("* Ann was kicked from #quiz by Op")},
        // Whoever holds a nick the host had is not the host.
        {":OldHost!x@h PRIVMSG #quiz :ESP your answer to OldHost NOW!",
         QStringLiteral("OldHost (not the host): ESP your answer to OldHost NOW!")},
        {":oldhost!x@h NOTICE #quiz :hi", QStringLiteral("-oldhost (not the host)- hi")},
        // The host's own lines, however the nick is dressed, are the link's to record.
        {":QuizHost!q@h PRIVMSG #quiz :ESP your answer to QuizHost NOW!", std::nullopt},
        {":Quiz\x02Host!q@h PRIVMSG #quiz :ESP your answer to QuizHost NOW!", std::nullopt},
        {":QUIZHOST!q@h JOIN #quiz", std::nullopt},
        {":irc.test NOTICE #quiz :server says", std::nullopt},
        {":Ann!a@h PRIVMSG #other :elsewhere", std::nullopt},
        {":irc.test 001 QuizHost :Welcome", std::nullopt},
    };
    // Channel and nick are compared ignoring case. ACTION becomes "* nick text", other CTCP
    // becomes "* CTCP <command> from nick", and formatting is stripped. A former host nick is
    // marked "(not the host)". The host's own nick, even with capitals or a formatting byte inside
    // it, and server prefixes, other channels and numerics all give nullopt, leaving those lines
    // to the link.
    for (const auto& c : cases) {
        EXPECT_EQ(TranscriptLineFor(ParseIrcLine(c.line), self), c.transcript) << c.line;
    }
}

TEST(SameNick, ComparesAsServersDo) {
    EXPECT_TRUE(SameNick(QStringLiteral("QuizHost"), QStringLiteral("quizHOST")));
    // Case folding also maps []\~ to {}|^, as servers with rfc1459 case mapping do. A trailing
    // underscore still makes a different nick.
    EXPECT_TRUE(SameNick(QStringLiteral("[Host]\\~"), QStringLiteral("{host}|^")));
    EXPECT_FALSE(SameNick(QStringLiteral("QuizHost"), QStringLiteral("QuizHost_")));
}

TEST(AlternativeNick, TriesUnderscoresThenNumbersWithinTheLength) {
    // Attempts 1 and 2 add underscores and attempt 3 adds a digit. With a limit of 8 the base is
    // cut so the suffix fits, giving "QuizHos_".
    EXPECT_EQ(AlternativeNick(QStringLiteral("QuizHost"), 1), QStringLiteral("QuizHost_"));
    EXPECT_EQ(AlternativeNick(QStringLiteral("QuizHost"), 2), QStringLiteral("QuizHost__"));
    EXPECT_EQ(AlternativeNick(QStringLiteral("QuizHost"), 3), QStringLiteral("QuizHost3"));
    EXPECT_EQ(AlternativeNick(QStringLiteral("QuizHost"), 1, 8), QStringLiteral("QuizHos_"));
    for (int attempt = 1; attempt <= 9; ++attempt) {
        const QString nick = AlternativeNick(QStringLiteral("QuizHost"), attempt, 9);
        EXPECT_LE(nick.size(), 9);
        EXPECT_TRUE(IsValidNick(nick)) << nick.toStdString();
    }
}

TEST(ISupportNumber, ReadsTheServersLimits) {
    const IrcMessage m = ParseIrcLine(
        ":irc.test 005 QuizHost AWAYLEN=200 LINELEN=2048 NICKLEN=x NICKLEN=0 TOPICLEN=-1 "
        "MODES=20 :NICKLEN=9 are supported by this server");
    // Only KEY=number tokens among the middle parameters count; the nick and the trailing text are
    // skipped. LINELEN=2048 is accepted under 65536 but not under 1024. Neither NICKLEN=x nor
    // NICKLEN=0 yields a value, -1 is refused, and MODE does not match MODES.
    EXPECT_EQ(ISupportNumber(m, "LINELEN", 65536), 2048);
    EXPECT_EQ(ISupportNumber(m, "LINELEN", 1024), std::nullopt);  // beyond what is believed
    EXPECT_EQ(ISupportNumber(m, "NICKLEN", 512), std::nullopt);   // none that is a number
    EXPECT_EQ(ISupportNumber(m, "TOPICLEN", 512), std::nullopt);
    EXPECT_EQ(ISupportNumber(m, "MODE", 512), std::nullopt);  // a key, not a prefix of one
    // Here "LINELEN=5" stands where the nick goes, so it is skipped.
    EXPECT_EQ(ISupportNumber(ParseIrcLine(":s 005 LINELEN=5 :LINELEN=6"), "LINELEN", 9),
              std::nullopt);  // the nick and the closing text are no tokens
}

// Whatever length a server announces, the host's lines keep room for text: one too short for
// the prefix and a useful piece of text is set aside for the standard 512.
TEST(ReadLineLength, TakesOnlyALengthThatLeavesRoomForText) {
    const QString nick = QStringLiteral("QuizHost");
    const QString channel = QStringLiteral("#quiz");
    // With this nick and channel, 512 − 405 = 107 bytes go to everything on the line but the text.
    EXPECT_EQ(TextBytesFor(512, nick, channel), 405);
    const struct {
        const char* token;
        std::optional<int> length;  // nothing: the server said nothing readable
        bool tooShort;
    } cases[] = {
        {"LINELEN=0", 512, true},
        {"LINELEN=1", 512, true},
        {"LINELEN=105", 512, true},
        {"LINELEN=110", 512, true},
        {"LINELEN=206", 512, true},  // 99 bytes of text
        {"LINELEN=207", 207, false},
        {"LINELEN=-5", 512, true},
        {"LINELEN=512", 512, false},
        {"LINELEN=600", 600, false},
        {"LINELEN=65536", 65536, false},
        {"LINELEN=65537", std::nullopt, false},
        {"LINELEN=99999999999999999999", std::nullopt, false},
        {"LINELEN=long", std::nullopt, false},
        {"LINELEN=", std::nullopt, false},
        {"NICKLEN=30", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        const auto read = ReadLineLength(
            ParseIrcLine(":s 005 QuizHost " + QByteArray(c.token) + " :are supported"), nick,
            channel);
        ASSERT_EQ(read.has_value(), c.length.has_value());
        if (read) {
            EXPECT_EQ(read->length, *c.length);
            EXPECT_EQ(read->tooShort, c.tooShort);
            // Whatever is kept, its text room never falls below kUsefulTextBytes.
            EXPECT_GE(TextBytesFor(read->length, nick, channel), kUsefulTextBytes);
        }
    }
}

// Wordings are matched with formatting inside, such as bold around the nick. The "please identify"
// prompt and empty text are Other.
TEST(ClassifyNickServNotice, KnowsTheCommonServicesWordings) {
    const struct {
        const char* text;
        NickServReply reply;
    } cases[] = {
        {"Password accepted - you are now recognized.", NickServReply::Identified},
        {"You are now identified for \x02QuizHost\x02.", NickServReply::Identified},
        {"You are now logged in as QuizHost.", NickServReply::Identified},
        {"Password incorrect.", NickServReply::Refused},
        {"Invalid password for QuizHost.", NickServReply::Refused},
        {"Nick \x02QuizHost\x02 isn't registered.", NickServReply::Refused},
        {"QuizHost is not registered.", NickServReply::Refused},
        {"This nickname is registered. Please choose a different nickname, or identify via "
         "/msg NickServ IDENTIFY password.",
         NickServReply::Other},
        {"", NickServReply::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyNickServNotice(QString::fromUtf8(c.text)), c.reply) << c.text;
    }
}

// The sent line with its trailing blanks removed must equal the echo exactly. Case matters, an
// echo with an extra blank is not a match, and " " echoes as "".
TEST(IsEchoOf, MatchesTheLineAsTheServerRelaysIt) {
    const struct {
        const char* sent;
        const char* echoed;
        bool echo;
    } cases[] = {
        {"Closed!!!", "Closed!!!", true},
        {"This quiz is 'Sample' ", "This quiz is 'Sample'", true},  // trailing blank dropped
        {"a  ", "a", true},
        {"1", "1 ", false},
        {"Closed!!!", "closed!!!", false},
        {"", "", true},
        {" ", "", true},
        {"ab", "a", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsEchoOf(QString::fromUtf8(c.sent), QString::fromUtf8(c.echoed)), c.echo)
            << c.sent << " / " << c.echoed;
    }
}

TEST(SplitForIrc, SplitsAtABlankWithinTheByteLimit) {
    // Limits are UTF-8 bytes. A piece ends at the last blank that fits, or is cut hard when none
    // does ("abcd").
    EXPECT_EQ(SplitForIrc(QStringLiteral("one two three"), 20), QStringList{"one two three"});
    EXPECT_EQ(SplitForIrc(QStringLiteral("one two three"), 8), (QStringList{"one two", "three"}));
    EXPECT_EQ(SplitForIrc(QStringLiteral("abcdefghij"), 4), (QStringList{"abcd", "efgh", "ij"}));
    // Multi-byte characters are never cut in half.
    const QStringList pieces = SplitForIrc(QStringLiteral("ééééé"), 5);
    EXPECT_EQ(pieces, (QStringList{"éé", "éé", "é"}));
    // A limit no text fits ends too, a character a piece.
    EXPECT_EQ(SplitForIrc(QStringLiteral("ab"), 0), (QStringList{"a", "b"}));
    EXPECT_EQ(SplitForIrc(QString(), -40), QStringList{QString()});
    const QString longLine = QString(300, u'x') + u' ' + QString(300, u'y');
    for (const QString& piece : SplitForIrc(longLine, 400)) {
        EXPECT_LE(piece.toUtf8().size(), 400);
    }
}

// Items are joined with the separator while the UTF-8 length stays within the limit. "Al scored 2
// | Bo scored 1" is 11 + 3 + 11 = 25 bytes, so a limit of 24 puts each score alone.
TEST(PackLines, FillsEachLineUpToTheLimitInOrder) {
    const QString bar = QStringLiteral(" | ");
    const QStringList scores{"Al scored 2", "Bo scored 1", "Cy scored 1"};
    const struct {
        int maxBytes;
        QStringList packed;
    } cases[] = {
        {400, {"Al scored 2 | Bo scored 1 | Cy scored 1"}},
        {25, {"Al scored 2 | Bo scored 1", "Cy scored 1"}},  // exactly 25 bytes
        {24, {"Al scored 2", "Bo scored 1", "Cy scored 1"}},
        {5, {"Al scored 2", "Bo scored 1", "Cy scored 1"}},  // too long: each on its own
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PackLines(scores, bar, c.maxBytes), c.packed) << c.maxBytes;
    }
    EXPECT_EQ(PackLines({}, bar, 100), QStringList());
    // Bytes, not characters: "Zoë scored 1" is 13 bytes.
    EXPECT_EQ(PackLines({"Zoë scored 1", "Al scored 2"}, bar, 26),
              (QStringList{"Zoë scored 1", "Al scored 2"}));
    EXPECT_EQ(PackLines({"Zoë scored 1", "Al scored 2"}, bar, 27),
              QStringList{"Zoë scored 1 | Al scored 2"});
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

// Letters, digits and characters such as [ ] _ are allowed. A blank, a leading digit, CR/LF or an
// empty nick makes a nick invalid.
TEST(IsValidNick, FollowsTheServersRules) {
    EXPECT_TRUE(IsValidNick(QStringLiteral("QuizHost")));
    EXPECT_TRUE(IsValidNick(QStringLiteral("[Host]_2")));
    EXPECT_FALSE(IsValidNick(QStringLiteral("Quiz Host")));
    EXPECT_FALSE(IsValidNick(QStringLiteral("2fast")));
    EXPECT_FALSE(IsValidNick(QStringLiteral("a\r\nQUIT")));
    EXPECT_FALSE(IsValidNick(QString()));
}

TEST(TokenBucket, AllowsABurstThenOneLinePerInterval) {
    // A burst of 3 and one token per 1000 ms. Three takes at time 0 empty the bucket, and WaitMs
    // gives the time left until the next token: 1000 at 0, 600 at 400.
    TokenBucket bucket(3, 1000);
    EXPECT_TRUE(bucket.TryTake(0));
    EXPECT_TRUE(bucket.TryTake(0));
    EXPECT_TRUE(bucket.TryTake(0));
    EXPECT_FALSE(bucket.TryTake(0));
    EXPECT_EQ(bucket.WaitMs(0), 1000);
    EXPECT_EQ(bucket.WaitMs(400), 600);
    EXPECT_TRUE(bucket.TryTake(1000));
    // The token taken at 1000 leaves the next one due at 2000.
    EXPECT_FALSE(bucket.TryTake(1500));
    EXPECT_TRUE(bucket.TryTake(60000));
    EXPECT_TRUE(bucket.TryTake(60000));
    EXPECT_TRUE(bucket.TryTake(60000));
    EXPECT_FALSE(bucket.TryTake(60000));  // never more than the burst
    EXPECT_FALSE(bucket.Ready(60000));
    EXPECT_TRUE(bucket.Ready(61000));
    EXPECT_TRUE(bucket.Ready(61000));  // looking takes nothing
}

// Milliseconds round up to whole seconds, at least 1: 11300 gives 12, and 0 gives 1. One line is
// singular, and zero lines give empty text.
TEST(LinesWaitingText, SaysHowManyLinesWaitAndAboutHowLong) {
    const struct {
        int lines;
        qint64 ms;
        const char* text;
    } cases[] = {
        {12, 12000, "12 lines waiting, about 12 s"},
        {12, 11300, "12 lines waiting, about 12 s"},
        {1, 400, "1 line waiting, about 1 s"},
        {2, 0, "2 lines waiting, about 1 s"},
        {0, 0, ""},
        {0, 5000, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinesWaitingText(c.lines, c.ms), QString::fromUtf8(c.text)) << c.lines;
    }
}

TEST(TokenBucket, TellsHowLongLinesWaitAndCountsWhatIsOwed) {
    TokenBucket bucket(5, 1000);
    EXPECT_EQ(bucket.Available(0), 5);
    EXPECT_EQ(bucket.WaitMsFor(5, 0), 0);
    // WaitMsFor is the time until n tokens exist: with 5 available, 12 lines need 7 more, which is
    // 7000 ms.
    EXPECT_EQ(bucket.WaitMsFor(12, 0), 7000);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(bucket.TryTake(0));
    }
    EXPECT_EQ(bucket.WaitMsFor(12, 0), 12000);
    // Drained at 0: 12 tokens take 12000 ms, and 250 ms later 11750 remain.
    EXPECT_EQ(bucket.WaitMsFor(12, 250), 11750);
    // A PING owed with no token there makes the next line wait a whole interval longer.
    bucket.Owe(1000);
    EXPECT_EQ(bucket.Available(1000), 0);
    EXPECT_EQ(bucket.WaitMs(1000), 1000);
    EXPECT_TRUE(bucket.TryTake(2000));
    // A slower pace from now on: the next token takes the new interval.
    bucket.SetInterval(3000, 2000);
    EXPECT_EQ(bucket.IntervalMs(), 3000);
    EXPECT_EQ(bucket.WaitMs(2000), 3000);
    EXPECT_EQ(bucket.WaitMsFor(2, 2000), 6000);
}

}  // namespace
}  // namespace kq
