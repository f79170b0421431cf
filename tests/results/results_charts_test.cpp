// The results' pictures as Qt Charts draws them: the race of a game's leaders and the standings,
// as PNG and SVG, alone and inside the page to post, with names that try to break out.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>

#include "results/results_export.h"
#include "results_charts/results_charts_factory.h"

namespace kq {
namespace {

const QString kScript = QStringLiteral("<script>alert('x')</script>");

// Seven players over three rounds, the second ignored; the last line deleted.
GameBoard Board() {
    GameBoard board;
    board.game.quizTitle = QStringLiteral("Birds");
    board.game.started = QDateTime(QDate(2026, 3, 1), QTime(20, 0));
    board.rounds = {{1, false, false}, {2, false, true}, {3, false, false}};
    const QStringList names{kScript, "Ann", "Bob", "Cy", "Di", "Ed", "Flo"};
    for (int i = 0; i < names.size(); ++i) {
        const int points = 10 - i;
        board.lines.push_back({names[i], {points, 9, points}, 2 * points, false});
    }
    board.lines.push_back({QStringLiteral("Gone"), {20, 20, 20}, 0, true});
    return board;
}

// The text an SVG shows, its entities read back.
QString SvgText(const QByteArray& svg) {
    QString text;
    static const QRegularExpression element(QStringLiteral("<text[^>]*>([^<]*)</text>"));
    for (const QRegularExpressionMatch& m : element.globalMatch(QString::fromUtf8(svg))) {
        QString shown = m.captured(1);
        shown.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        text += shown + u'\n';
    }
    return text;
}

TEST(LeadersRace, TheTopOfTheFinalBoardRoundByRound) {
    const std::vector<RaceLine> race = LeadersRace(Board(), 5);
    ASSERT_EQ(race.size(), 5u);
    EXPECT_EQ(race[0].player, kScript);
    EXPECT_EQ(race[4].player, QStringLiteral("Di"));
    // The ignored round adds nothing; the deleted player, though highest, is not a leader.
    EXPECT_EQ(race[1].totals, (std::vector<std::pair<int, int>>{{1, 9}, {2, 9}, {3, 18}}));
}

class ChartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        charts = MakeResultsCharts();
        ASSERT_NE(charts, nullptr);
    }
    std::unique_ptr<ResultsCharts> charts;
};

TEST_F(ChartsTest, BothPicturesInBothFormats) {
    struct Case {
        const char* what;
        std::function<QByteArray(PictureFormat)> draw;
        QStringList shown;
        QStringList left_out;
    };
    std::vector<Standing> standings;
    for (int i = 0; i < 12; ++i) {
        standings.push_back({i == 0 ? kScript : QStringLiteral("P%1").arg(i), 100 - i, 2, 1, 50});
    }
    const std::vector<Case> cases{
        {"race",
         [&](PictureFormat f) {
             return charts->Race(LeadersRace(Board()), {640, 400}, f);
         },
         {"Ann", "Di", "The race"},
         {"Ed", "Gone"}},
        {"standings",
         [&](PictureFormat f) {
             return charts->Standings(standings, {640, 400}, f);
         },
         {"P1", "P9", "Standings"},
         {"P10", "P11"}},
    };
    for (const Case& c : cases) {
        const QImage png = QImage::fromData(c.draw(PictureFormat::Png), "PNG");
        EXPECT_EQ(png.size(), QSize(640, 400)) << c.what;
        const QByteArray svg = c.draw(PictureFormat::Svg);
        ASSERT_TRUE(svg.contains("<svg")) << c.what;
        // A name is text in the picture, never markup of it.
        EXPECT_FALSE(svg.contains("<script")) << c.what;
        const QString text = SvgText(svg);
        EXPECT_TRUE(text.contains(kScript.left(20))) << c.what << text.toStdString();
        for (const QString& name : c.shown) {
            EXPECT_TRUE(text.contains(name)) << c.what << " " << name.toStdString();
        }
        for (const QString& name : c.left_out) {
            EXPECT_FALSE(text.contains(
                QRegularExpression(u'^' + name + u'$', QRegularExpression::MultilineOption)))
                << c.what << " " << name.toStdString();
        }
    }
}

// The pages carry their pictures inside themselves, as images that can run nothing.
// Nothing is cut to "..." in the window's short picture (404 by 158 pixels) nor in a saved one:
// the value axis' numbers are written out, and the leaders shown have their names whole; the
// short picture shows as many of them as it can.
TEST_F(ChartsTest, TheStandingsAreReadableAtEverySize) {
    std::vector<Standing> standings;
    for (int i = 0; i < 10; ++i) {
        standings.push_back({QStringLiteral("Player number %1").arg(i), 480 - 40 * i, 9, 1, 60});
    }
    const struct {
        PictureSize size;
        int leadersAtLeast;
    } cases[] = {{{404, 158}, 3}, {{720, 420}, 10}};
    for (const auto& c : cases) {
        const QString text = SvgText(charts->Standings(standings, c.size, PictureFormat::Svg));
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(text.contains(QStringLiteral("..."))) << c.size.height;
        EXPECT_FALSE(text.contains(QChar(0x2026))) << c.size.height;
        const auto shows = [&](const QString& line) {
            return text.contains(
                QRegularExpression(u'^' + line + u'$', QRegularExpression::MultilineOption));
        };
        EXPECT_TRUE(shows(QStringLiteral("0"))) << c.size.height;
        EXPECT_TRUE(shows(QStringLiteral("480"))) << c.size.height;
        for (int i = 0; i < c.leadersAtLeast; ++i) {
            EXPECT_TRUE(shows(QStringLiteral("Player number %1").arg(i))) << c.size.height;
        }
    }
}

TEST_F(ChartsTest, PagesCarryTheirChartsInside) {
    const std::vector<Standing> standings{{kScript, 5, 1, 1, 5},
                                          {QStringLiteral("Ann"), 3, 1, 0, 3}};
    for (const QByteArray& bytes :
         {BoardHtml(Board(), charts->Race(LeadersRace(Board()), {720, 420}, PictureFormat::Svg)),
          StandingsHtml(QStringLiteral("Standings"), standings,
                        charts->Standings(standings, {720, 420}, PictureFormat::Svg))}) {
        const QString page = QString::fromUtf8(bytes);
        static const QRegularExpression image(QStringLiteral(
            "<img alt=\"[^\"<>]+\" src=\"data:image/svg\\+xml;base64,([A-Za-z0-9+/=]+)\">"));
        const QRegularExpressionMatch found = image.match(page);
        ASSERT_TRUE(found.hasMatch());
        const QByteArray svg = QByteArray::fromBase64(found.captured(1).toLatin1());
        EXPECT_TRUE(svg.contains("<svg"));
        EXPECT_TRUE(SvgText(svg).contains(kScript.left(20)));
        EXPECT_FALSE(page.contains(QStringLiteral("<script")));
        for (const char* outside : {"http:", "https:", "href=", "url(", "@import"}) {
            EXPECT_FALSE(page.contains(QString::fromLatin1(outside))) << outside;
        }
    }
}

}  // namespace
}  // namespace kq
