// A game's board and the standings written as CSV and as one HTML page, with names that try to
// break out of either.
#include <gtest/gtest.h>

#include "results/results_export.h"

namespace kq {
namespace {

const QString kScript = QStringLiteral("<script>alert('x')</script>");
const QString kQuoted = QStringLiteral("Tom \"the \"\" Tank\", Jr.");
const QString kBroken = QStringLiteral("two\r\nlines");
const QString kAccents = QStringLiteral("Zoë Ørsted");

// Reads RFC 4180 text back into rows of fields, the way a spreadsheet does.
std::vector<QStringList> ParseCsv(const QString& text) {
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            row << field;
            field.clear();
            rows.push_back(row);
            row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

GameBoard HostileBoard() {
    GameBoard board;
    board.game.quizTitle = kScript;
    board.game.started = QDateTime(QDate(2026, 3, 1), QTime(20, 0));
    board.game.winner = kScript;
    board.game.host = kQuoted;
    board.rounds = {{1, false, false}, {2, false, true}, {6, true, false}};
    board.lines = {{kScript, {5, 3, std::nullopt}, 5, false},
                   {kQuoted, {1, std::nullopt, 2}, 3, false},
                   {kBroken, {0, 0, 0}, 0, false},
                   {kAccents, {4, std::nullopt, std::nullopt}, 0, true}};
    return board;
}

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
    struct Case {
        QString text;
        QString field;
    };
    for (const Case& c :
         {Case{QStringLiteral("Blue Fox"), QStringLiteral("Blue Fox")},
          Case{QStringLiteral(" spaced "), QStringLiteral(" spaced ")},
          Case{QStringLiteral("a,b"), QStringLiteral("\"a,b\"")},
          Case{QStringLiteral("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\"")},
          Case{QStringLiteral("a\nb"), QStringLiteral("\"a\nb\"")},
          Case{QStringLiteral("a\rb"), QStringLiteral("\"a\rb\"")}, Case{QString(), QString()}}) {
        EXPECT_EQ(CsvField(c.text), c.field) << c.text.toStdString();
    }
}

TEST(BoardCsv, HostileNamesComeBackUnchanged) {
    const QByteArray bytes = BoardCsv(HostileBoard());
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const std::vector<QStringList> rows = ParseCsv(QString::fromUtf8(bytes.mid(3)));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (QStringList{"Player", "R1", "R2 (ignored)", "T6", "Total"}));
    EXPECT_EQ(rows[1], (QStringList{kScript, "5", "3", "", "5"}));
    EXPECT_EQ(rows[2], (QStringList{kQuoted, "1", "", "2", "3"}));
    EXPECT_EQ(rows[3], (QStringList{kBroken, "0", "0", "0", "0"}));
    EXPECT_EQ(rows[4], (QStringList{kAccents + QStringLiteral(" (deleted)"), "4", "", "", "0"}));
}

TEST(StandingsCsv, PlacesInListOrder) {
    const QByteArray bytes =
        StandingsCsv({{kQuoted, 30, 4, 2, 12}, {QString(200, u'x'), 10, 1, 0, 10}});
    const std::vector<QStringList> rows = ParseCsv(QString::fromUtf8(bytes.mid(3)));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (QStringList{"Place", "Player", "Points", "Games", "Wins", "Best game"}));
    EXPECT_EQ(rows[1], (QStringList{"1", kQuoted, "30", "4", "2", "12"}));
    EXPECT_EQ(rows[2], (QStringList{"2", QString(200, u'x'), "10", "1", "0", "10"}));
}

// Two players on 7 points and one win each, three on 2: they share their places (1, 1, 3, 3,
// 3), in the CSV and on the page, and a list in another order keeps each player's place.
TEST(StandingsCsv, TiedPlayersShareTheirPlace) {
    const std::vector<Standing> byPoints{
        {QStringLiteral("Ann"), 7, 2, 1, 5}, {QStringLiteral("bob"), 7, 2, 1, 4},
        {QStringLiteral("Cy"), 2, 1, 0, 2},  {QStringLiteral("Di"), 2, 1, 0, 2},
        {QStringLiteral("Ed"), 2, 3, 0, 1},  {QStringLiteral("Flo"), 0, 1, 0, 0}};
    EXPECT_EQ(StandingPlaces(byPoints), (std::vector<int>{1, 1, 3, 3, 3, 6}));
    const std::vector<QStringList> rows =
        ParseCsv(QString::fromUtf8(StandingsCsv(byPoints).mid(3)));
    ASSERT_EQ(rows.size(), 7u);
    QStringList places;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        places << rows[i][0];
    }
    EXPECT_EQ(places, (QStringList{"1", "1", "3", "3", "3", "6"}));
    const QString page = QString::fromUtf8(StandingsHtml(QStringLiteral("S"), byPoints));
    // Numbers stand right-aligned, names as they are.
    EXPECT_TRUE(page.contains(QStringLiteral(
        "<tr><td class=\"n\">3</td><td>Ed</td><td class=\"n\">2</td><td class=\"n\">3</td>")))
        << page.toStdString();
    const std::vector<Standing> byGames{byPoints[4], byPoints[0], byPoints[5]};
    EXPECT_EQ(StandingPlaces(byGames), (std::vector<int>{2, 1, 3}));
}

// The page shows every name as text: nothing of a name becomes a tag, and the page asks for
// nothing from outside.
// A game's page names its quiz and its host beside the winner.
TEST(ResultsHtml, AGamePageNamesItsQuizAndHost) {
    const QString page = QString::fromUtf8(BoardHtml(HostileBoard()));
    EXPECT_TRUE(page.contains(QStringLiteral("<p>Quiz: ") + kScript.toHtmlEscaped() +
                              QStringLiteral("<br>Host: ") + kQuoted.toHtmlEscaped() +
                              QStringLiteral("<br>Winner: ")))
        << page.toStdString();
}

TEST(ResultsHtml, NamesAreTextAndThePageStandsAlone) {
    for (const QByteArray& bytes :
         {BoardHtml(HostileBoard()),
          StandingsHtml(kScript, {{kScript, 5, 1, 1, 5}, {kQuoted, 3, 1, 0, 3}})}) {
        const QString page = QString::fromUtf8(bytes);
        EXPECT_FALSE(page.contains(QStringLiteral("<script"))) << page.toStdString();
        EXPECT_TRUE(page.contains(kScript.toHtmlEscaped()));
        EXPECT_TRUE(page.contains(kQuoted.toHtmlEscaped()));
        for (const char* outside : {"http:", "https:", "src=", "href=", "url(", "@import"}) {
            EXPECT_FALSE(page.contains(QString::fromLatin1(outside))) << outside;
        }
        EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE html>")));
        EXPECT_TRUE(page.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    }
}

}  // namespace
}  // namespace kq
