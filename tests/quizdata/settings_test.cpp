/*
 * Tests the settings files kept as plain lines, one value per line, read by their place: helpers
 * that read and write single values, and the manager, console and chat window settings. Positions
 * and sizes are in units of 15 per pixel, as kScreen shows, and each reader checks them against
 * the screen it is given, putting a window that would leave it back at 0. Each reader starts from
 * its defaults and replaces only the lines the file has and that read cleanly, so short, garbled
 * or missing files still give usable settings.
 */
#include "quizdata/settings.h"

#include <gtest/gtest.h>

#include "quizdata/folders.h"
#include "support/random_text.h"
#include "support/test_support.h"

namespace kq {
namespace {

constexpr ScreenSize kScreen{15360, 11520};  // 1024 x 768 pixels

// A position may go up to 1000 short of the extent: 10520 = 11520 - 1000 stays, 10521 goes to 0,
// as does any negative value.
TEST(ClampWindowPosition, KeepsAWindowOnTheScreen) {
    EXPECT_EQ(ClampWindowPosition(10520, 11520), 10520);
    EXPECT_EQ(ClampWindowPosition(10521, 11520), 0);
    EXPECT_EQ(ClampWindowPosition(-15, 11520), 0);
    EXPECT_EQ(ClampWindowPosition(0, 11520), 0);
}

TEST(WinDir, EndsWithExactlyOneSeparator) {
    // A separator is added only when missing, so "/" stays "/" and "/tmp/" joins the file name
    // without a doubled slash.
    EXPECT_EQ((Folders{QString(), QStringLiteral("/home/h/.config/kq")}).WinDir(),
              QStringLiteral("/home/h/.config/kq/"));
    EXPECT_EQ((Folders{QString(), QStringLiteral("/")}).WinDir(), QStringLiteral("/"));
    EXPECT_EQ((Folders{QString(), QStringLiteral("/tmp/")}).SettingsFile(kConsoleSettingsFile),
              QStringLiteral("/tmp/quizplay.ini"));
}

TEST(SettingsValues, AreReadAsTheirLinesSay) {
    // SettingsNumber trims and reads an integer, giving 0 for empty or non-numeric text.
    // SettingsSingleValue keeps what comes before a comma, trimmed, and writes a number in its
    // plain form ("020" to "20", "1.50" to "1.5"), while text that isn't a number stays as trimmed
    // text. SettingsNumberLine puts a blank after every number and one before it only when it
    // isn't negative.
    EXPECT_EQ(SettingsNumber(QStringLiteral(" 1200 ")), 1200);
    EXPECT_EQ(SettingsNumber(QStringLiteral("")), 0);
    EXPECT_EQ(SettingsNumber(QStringLiteral("top")), 0);
    EXPECT_EQ(SettingsSingleValue(QStringLiteral("020")), QStringLiteral("20"));
    EXPECT_EQ(SettingsSingleValue(QStringLiteral(" first ")), QStringLiteral("first"));
    EXPECT_EQ(SettingsSingleValue(QStringLiteral("45, extra")), QStringLiteral("45"));
    EXPECT_EQ(SettingsSingleValue(QStringLiteral("1.50")), QStringLiteral("1.5"));
    EXPECT_EQ(SettingsNumberLine(1200), QStringLiteral(" 1200 "));
    EXPECT_EQ(SettingsNumberLine(-15), QStringLiteral("-15 "));
}

// Five lines: x, y, quiz type, rounds and tie breakers; the quiz type keeps its leading blank, and
// 1200, 3000 lie within kScreen so they survive the check.
TEST(ManagerSettings, RoundTripThroughTheFile) {
    test::ScratchFolder folder;
    const QString path = folder.File(kManagerSettingsFile);
    ManagerSettings saved;
    saved.position = WindowPosition{1200, 3000};
    saved.quizType = QStringLiteral(" Direct Answer");
    saved.numRounds = QStringLiteral("12");
    saved.numTBs = QStringLiteral("3");
    ASSERT_TRUE(WriteManagerSettings(path, saved).ok);
    EXPECT_EQ(folder.Read(kManagerSettingsFile),
              QByteArray(" 1200 \r\n 3000 \r\n Direct Answer\r\n12\r\n3\r\n"));

    ManagerSettings read;
    ReadManagerSettings(path, kScreen, read);
    EXPECT_EQ(read.position, saved.position);
    EXPECT_EQ(read.quizType, saved.quizType);
    EXPECT_EQ(read.numRounds, saved.numRounds);
    EXPECT_EQ(read.numTBs, saved.numTBs);
}

TEST(ManagerSettings, BadFilesGiveDefaultsForWhatTheyLack) {
    test::ScratchFolder folder;
    const QString path = folder.File(kManagerSettingsFile);
    QByteArray garbage;
    // The bytes cycle through all 256 values, so they include line breaks and the file splits into
    // several lines.
    for (int i = 0; i < 4096; ++i) {
        garbage.append(static_cast<char>((i * 131) % 256));
    }
    const struct {
        const char* what;
        QByteArray bytes;
        // A position needs both of the first two lines: "not numbers" has two and so gives one,
        // whatever its values, while a single line, or 8 MB with no line break, gives none.
        bool hasPosition;
    } cases[] = {
        {"empty", QByteArray(), false},
        {"one line", QByteArray(" 100 \r\n"), false},
        {"not numbers", QByteArray("top\r\nleft\r\n"), true},
        {"binary", garbage, true},
        {"huge", QByteArray(8 * 1024 * 1024, 'x'), false},
    };
    for (const auto& c : cases) {
        folder.Write(kManagerSettingsFile, c.bytes);
        ManagerSettings read;
        ReadManagerSettings(path, kScreen, read);
        EXPECT_EQ(read.position.has_value(), c.hasPosition) << c.what;
        if (c.bytes.size() < 10) {
            EXPECT_EQ(read.quizType, QStringLiteral("Multiple Choice")) << c.what;
            EXPECT_EQ(read.numRounds, QStringLiteral("10")) << c.what;
            EXPECT_EQ(read.numTBs, QStringLiteral("5")) << c.what;
        }
    }
    ManagerSettings missing;
    ReadManagerSettings(folder.File(QStringLiteral("nothing.ini")), kScreen, missing);
    EXPECT_FALSE(missing.position.has_value());
}

// Two position lines and six macros only: macros 7 to 10 keep their "This is macro N" defaults
// (index 6 is macro 7), and the lines after the macros keep theirs, such as 20 for cdown and
// "last" for firstLast.
TEST(ConsoleSettings, AShortFileKeepsDefaultsForTheLinesItLacks) {
    test::ScratchFolder folder;
    folder.Write(kConsoleSettingsFile, " 600 \r\n 900 \r\nm1\r\nm2\r\nm3\r\nm4\r\nm5\r\nm6\r\n");
    ConsoleSettings read;
    ReadConsoleSettings(folder.File(kConsoleSettingsFile), kScreen, read);
    EXPECT_EQ(read.position, (WindowPosition{600, 900}));
    EXPECT_EQ(read.macros[5], QStringLiteral("m6"));
    EXPECT_EQ(read.macros[6], QStringLiteral("This is macro 7"));
    EXPECT_EQ(read.macros[9], QStringLiteral("This is macro 10"));
    EXPECT_EQ(read.cdown, QStringLiteral("20"));
    EXPECT_EQ(read.firstLast, QStringLiteral("last"));
    EXPECT_EQ(read.r2Bonus, QStringLiteral("3"));
}

TEST(ConsoleSettings, ANumberLineThatHoldsNoNumberGivesTheLinesDefault) {
    // A number line is read only when it holds a plain decimal number, with optional blanks, sign,
    // fraction or text after a comma; words, an exponent, a leading comma, text right after the
    // number, binary bytes and a 400-digit number all give the line's default. Readable values are
    // rewritten as SettingsSingleValue does, so " 007 " gives "7".
    const QByteArray binary("\x01\xFE\x7F\x00\x9D\xC3", 6);
    const struct {
        QByteArray line;
        const char* read;  // what line 14 (points per question) reads as
    } cases[] = {
        {"3", "3"},         {" 007 ", "7"},
        {"2.50", "2.5"},    {"-1", "-1"},
        {"4, five", "4"},   {binary, "1"},
        {"", "1"},          {"   ", "1"},
        {"five", "1"},      {"5 points", "1"},
        {",5", "1"},        {"1e3", "1"},
        {"5.1200", "5.12"}, {QByteArray(400, '9'), "1"},
    };
    test::ScratchFolder folder;
    for (const auto& c : cases) {
        QByteArray bytes = " 600 \r\n 900 \r\n";
        for (int n = 1; n <= 10; ++n) {
            bytes += "m\r\n";
        }
        // Lines 13 to 19, each holding the case's text except line 17, which holds text.
        for (int n = 13; n <= 19; ++n) {
            bytes += (n == 17 ? QByteArray(" first ") : c.line) + "\r\n";
        }
        folder.Write(kConsoleSettingsFile, bytes);
        ConsoleSettings read;
        ReadConsoleSettings(folder.File(kConsoleSettingsFile), kScreen, read);
        const QString expected = QString::fromUtf8(c.read);
        // The defaults differ by line (cdown 20, r1Bonus 5, r2Bonus 3, while ppq, speedBonus and
        // first are 1), so only the cases that fall back need each line's own default.
        const bool isDefault = expected == QStringLiteral("1");
        EXPECT_EQ(read.ppq, expected) << c.line.toHex().constData();
        EXPECT_EQ(read.cdown, isDefault ? QStringLiteral("20") : expected);
        EXPECT_EQ(read.speedBonus, expected);
        EXPECT_EQ(read.first, expected);
        EXPECT_EQ(read.r1Bonus, isDefault ? QStringLiteral("5") : expected);
        EXPECT_EQ(read.r2Bonus, isDefault ? QStringLiteral("3") : expected);
        EXPECT_EQ(read.firstLast, QStringLiteral("first"));
    }
}

TEST(ConsoleSettings, RoundTripKeepsMacroTextsExactly) {
    test::ScratchFolder folder;
    const QString path = folder.File(kConsoleSettingsFile);
    ConsoleSettings saved;
    // -15 is negative and 20000 is past 11520 - 1000, so both are put back at 0 when read.
    saved.position = WindowPosition{-15, 20000};
    saved.macros[0] = QStringLiteral("Welcome, one and all, to the quiz!");
    saved.macros[1] = QStringLiteral("  blanks at both ends  ");
    saved.macros[2] = QStringLiteral("Prize: 1 000 tokens – ask the host");
    saved.cdown = QStringLiteral("45");
    saved.firstLast = QStringLiteral("first");
    ASSERT_TRUE(WriteConsoleSettings(path, saved).ok);

    ConsoleSettings read;
    ReadConsoleSettings(path, kScreen, read);
    EXPECT_EQ(read.position, (WindowPosition{0, 0}));  // both off the screen
    // Macros keep their outer blanks and the non-ASCII dash exactly, unlike the value lines, which
    // are trimmed.
    EXPECT_EQ(read.macros, saved.macros);
    EXPECT_EQ(read.cdown, QStringLiteral("45"));
    EXPECT_EQ(read.firstLast, QStringLiteral("first"));

    QStringList lines = SplitFileLines(DecodeFileText(folder.Read(kConsoleSettingsFile)));
    ASSERT_EQ(lines.size(), 19);
    lines[16] = QStringLiteral(" first ");
    lines[12] = QStringLiteral("020");
    ASSERT_TRUE(WriteFileLines(path, lines).ok);
    ReadConsoleSettings(path, kScreen, read);
    EXPECT_EQ(read.firstLast, QStringLiteral("first"));
    EXPECT_EQ(read.cdown, QStringLiteral("20"));
}

TEST(ConsoleSettings, AnyMacroTextReadsBackAsItWasSaved) {
    test::ScratchFolder folder;
    test::TextMaker maker(53);
    const QString path = folder.File(kConsoleSettingsFile);
    for (int i = 0; i < 150; ++i) {
        ConsoleSettings saved;
        for (qsizetype n = 0; n < kMacroCount; ++n) {
            // Even macros get Windows-1252 text and odd ones Unicode text, so both kinds are
            // written into the same file on each pass.
            saved.macros[n] = n % 2 ? maker.Unicode(30, false) : maker.Windows1252(30, false);
        }
        ASSERT_TRUE(WriteConsoleSettings(path, saved).ok);
        ConsoleSettings read;
        ReadConsoleSettings(path, kScreen, read);
        ASSERT_EQ(read.macros, saved.macros) << i;
    }
}

TEST(ChatWindowSettings, KeepTheWindowsPlaceAndASizeThatFitsTheScreen) {
    test::ScratchFolder folder;
    const QString path = folder.File(kChatSettingsFile);
    ChatWindowSettings saved;
    saved.position = WindowPosition{1200, 6000};
    saved.width = 9000;
    saved.height = 6300;
    ASSERT_TRUE(WriteChatWindowSettings(path, saved).ok);
    // Four lines: x, y, width and height, each in the same number form as the other files.
    EXPECT_EQ(folder.Read(kChatSettingsFile),
              QByteArray(" 1200 \r\n 6000 \r\n 9000 \r\n 6300 \r\n"));
    ChatWindowSettings read;
    ReadChatWindowSettings(path, kScreen, read);
    EXPECT_EQ(read.position, saved.position);
    EXPECT_EQ(read.width, 9000);
    EXPECT_EQ(read.height, 6300);

    const struct {
        const char* file;
        std::optional<WindowPosition> position;
        int width;
        int height;
    } cases[] = {
        {"", std::nullopt, 0, 0},
        {" 1200 \r\n", std::nullopt, 0, 0},
        {" 1200 \r\n 6000 \r\n", WindowPosition{1200, 6000}, 0, 0},
        {" 1200 \r\n 6000 \r\n 99999 \r\n 6300 \r\n", WindowPosition{1200, 6000}, 0, 6300},
        {" 1200 \r\n 6000 \r\n 15 \r\n -6300 \r\n", WindowPosition{1200, 6000}, 0, 0},
    };
    for (const auto& c : cases) {
        folder.Write(kChatSettingsFile, c.file);
        ChatWindowSettings fresh;
        ReadChatWindowSettings(path, kScreen, fresh);
        EXPECT_EQ(fresh.position, c.position) << c.file;
        EXPECT_EQ(fresh.width, c.width) << c.file;
        EXPECT_EQ(fresh.height, c.height) << c.file;
    }
}

}  // namespace
}  // namespace kq
