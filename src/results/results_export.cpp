/*
 * Turns boards and standings into CSV bytes or a self-contained HTML page. Both formats share the
 * same header and row builders, so a CSV and a page list the same cells. CsvBytes escapes each
 * field for CSV, while Cell escapes it for HTML and Page wraps the body in a locked-down head.
 * Places come from StandingPlaces, and ExportStandings reads the store and picks the format by the
 * file name.
 */
#include "results/results_export.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <limits>

#include "core/file_text.h"

namespace kq {

namespace {

// Put before every CSV's text, never in the pages.
const QByteArray kByteOrderMark("\xEF\xBB\xBF");

QByteArray CsvBytes(const std::vector<QStringList>& rows) {
    QString text;
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& field : row) {
            fields << CsvField(field);
        }
        // Each row ends in CR LF, as RFC 4180 has it, the last one included.
        text += fields.join(u',') + QStringLiteral("\r\n");
    }
    return kByteOrderMark + text.toUtf8();
}

// A number stands right-aligned in its cell, so that its digits line up down the column.
QString Cell(const QString& text, const char* tag = "td") {
    // Only a whole integer such as "12" or "-3" is right-aligned; "1.5" or an empty cell is not,
    // and header cells never are. Static, so the pattern is built once.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
    const QString name = QString::fromLatin1(tag);
    const QString open = name == u"td" && number.match(text).hasMatch()
                             ? QStringLiteral("<td class=\"n\">")
                             : u'<' + name + u'>';
    return open + text.toHtmlEscaped() + QStringLiteral("</") + name + u'>';
}

QString Row(const QStringList& cells, const char* tag = "td") {
    QString row = QStringLiteral("<tr>");
    for (const QString& cell : cells) {
        row += Cell(cell, tag);
    }
    return row + QStringLiteral("</tr>\n");
}

// One page with its own style and nothing from outside.
QByteArray Page(const QString& title, const QString& body) {
    // The policy lets the page load nothing but its inline style and data: images, which is what
    // Figure emits; a chart linked any other way would not show.
    const QString page =
        QStringLiteral(
            "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
            "style-src 'unsafe-inline'; img-src data:\">\n<title>") +
        title.toHtmlEscaped() +
        QStringLiteral(
            "</title>\n<style>body{font-family:sans-serif;margin:1em}"
            "table{border-collapse:collapse}th,td{border:1px solid #999;padding:2px 8px}"
            "td.n{text-align:right}th{background:#dde}</style>\n</head>\n<body>\n<h1>") +
        title.toHtmlEscaped() + QStringLiteral("</h1>\n") + body +
        QStringLiteral("</body>\n</html>\n");
    return page.toUtf8();
}

// An SVG picture inside the page: a data address, which the page's policy allows for images and
// which a browser shows as a picture, never as a document with scripts.
QString Figure(const QByteArray& svg, const QString& description) {
    // No chart, no paragraph: the page simply has none.
    if (svg.isEmpty()) {
        return QString();
    }
    return QStringLiteral("<p><img alt=\"") + description.toHtmlEscaped() +
           QStringLiteral("\" src=\"data:image/svg+xml;base64,") +
           QString::fromLatin1(svg.toBase64()) + QStringLiteral("\"></p>\n");
}

QStringList BoardHeader(const GameBoard& board) {
    QStringList header{QStringLiteral("Player")};
    for (const BoardRound& round : board.rounds) {
        header << RoundHeading(round);
    }
    header << QStringLiteral("Total");
    return header;
}

QStringList BoardRow(const BoardLine& line) {
    // A deleted player stays on the board, marked; an absent round is an empty cell, not 0.
    QStringList row{line.deleted ? line.player + QStringLiteral(" (deleted)") : line.player};
    for (const std::optional<int>& points : line.points) {
        row << (points ? QString::number(*points) : QString());
    }
    row << QString::number(line.total);
    return row;
}

QString GameTitle(const GameSummary& game) {
    // To the minute.
    return game.quizTitle + QStringLiteral(" — ") +
           game.started.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QStringList StandingsHeader() {
    return {QStringLiteral("Place"), QStringLiteral("Player"), QStringLiteral("Points"),
            QStringLiteral("Games"), QStringLiteral("Wins"),   QStringLiteral("Best game")};
}

QStringList StandingRow(int place, const Standing& s) {
    return {QString::number(place),    s.player,
            QString::number(s.points), QString::number(s.games),
            QString::number(s.wins),   QString::number(s.bestGame)};
}

}  // namespace

QString RoundHeading(const BoardRound& round) {
    // A tie breaker 3 reads "T3", an ignored round 3 "R3 (ignored)".
    QString heading = (round.tieBreaker ? QStringLiteral("T") : QStringLiteral("R")) +
                      QString::number(round.number);
    return round.ignored ? heading + QStringLiteral(" (ignored)") : heading;
}

std::optional<Season> ParseSeason(const QString& text) {
    // Splits at the first "..". A side left blank stays an invalid date, meaning no limit. A side
    // that is written but is not an ISO day rejects the whole text: "2026-01-01.." runs from that
    // day on, while "..x" and "2026-01-01" give nothing.
    const qsizetype dots = text.indexOf(QStringLiteral(".."));
    if (dots < 0) {
        return std::nullopt;
    }
    const QString from = text.left(dots).trimmed();
    const QString to = text.mid(dots + 2).trimmed();
    Season season{QDate::fromString(from, Qt::ISODate), QDate::fromString(to, Qt::ISODate)};
    if ((!from.isEmpty() && !season.from.isValid()) || (!to.isEmpty() && !season.to.isValid())) {
        return std::nullopt;
    }
    return season;
}

QString ExportStandings(ResultsStore& store, const Season& season, const QString& file) {
    // A store that failed to open is reported as it is, before any file is touched.
    if (!store.OpenError().isEmpty()) {
        return store.OpenError();
    }
    ListQuery query;
    query.season = season;
    query.limit = std::numeric_limits<int>::max();  // every player
    const std::vector<Standing> standings = store.Standings(query, StandingsOrder::Points);
    // The extension alone decides, in any case: "Spring.HTML" is a page, "spring.txt" CSV.
    const bool page = file.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive) ||
                      file.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive);
    QString title = QStringLiteral("Standings");
    // A season open on one side reads like "Standings 2026-01-01 to now".
    if (season.from.isValid() || season.to.isValid()) {
        title +=
            QStringLiteral(" %1 to %2")
                .arg(season.from.isValid() ? season.from.toString(Qt::ISODate)
                                           : QStringLiteral("the start"),
                     season.to.isValid() ? season.to.toString(Qt::ISODate) : QStringLiteral("now"));
    }
    const FileResult written =
        WriteFileBytes(file, page ? StandingsHtml(title, standings) : StandingsCsv(standings));
    return written.ok ? QString()
                      : QStringLiteral("%1 could not be written: %2").arg(file, written.error);
}

std::vector<int> StandingPlaces(const std::vector<Standing>& standings) {
    std::vector<int> points;
    points.reserve(standings.size());
    for (const Standing& s : standings) {
        points.push_back(s.points);
    }
    std::sort(points.begin(), points.end(), std::greater<>());
    std::vector<int> places;
    places.reserve(standings.size());
    for (const Standing& s : standings) {
        // One more than the players with more points.
        const auto ahead =
            std::lower_bound(points.begin(), points.end(), s.points, std::greater<>());
        places.push_back(static_cast<int>(ahead - points.begin()) + 1);
    }
    return places;
}

QString CsvField(const QString& text) {
    // Text without a comma, quote or line break goes out as it is; otherwise Bob "B", Jr becomes
    // "Bob ""B"", Jr".
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') &&
        !text.contains(u'\n')) {
        return text;
    }
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QByteArray BoardCsv(const GameBoard& board) {
    std::vector<QStringList> rows{BoardHeader(board)};
    for (const BoardLine& line : board.lines) {
        rows.push_back(BoardRow(line));
    }
    return CsvBytes(rows);
}

QByteArray StandingsCsv(const std::vector<Standing>& standings) {
    std::vector<QStringList> rows{StandingsHeader()};
    const std::vector<int> places = StandingPlaces(standings);
    for (std::size_t i = 0; i < standings.size(); ++i) {
        // places[i] belongs to standings[i], whatever order the store listed them in.
        rows.push_back(StandingRow(places[i], standings[i]));
    }
    return CsvBytes(rows);
}

QByteArray BoardHtml(const GameBoard& board, const QByteArray& raceSvg) {
    // Each label is filled in before escaping, so the name and its label are escaped together.
    QString body = QStringLiteral("<p>") +
                   QStringLiteral("Quiz: %1").arg(board.game.quizTitle).toHtmlEscaped() +
                   QStringLiteral("<br>") +
                   QStringLiteral("Host: %1").arg(board.game.host).toHtmlEscaped() +
                   QStringLiteral("<br>") +
                   QStringLiteral("Winner: %1").arg(board.game.winner).toHtmlEscaped() +
                   QStringLiteral("</p>\n<table>\n") + Row(BoardHeader(board), "th");
    for (const BoardLine& line : board.lines) {
        body += Row(BoardRow(line));
    }
    body += QStringLiteral("</table>\n") +
            Figure(raceSvg, QStringLiteral("The race: the leaders' totals after each round"));
    // The page is titled by the quiz title and start time.
    return Page(GameTitle(board.game), body);
}

QByteArray StandingsHtml(const QString& title, const std::vector<Standing>& standings,
                         const QByteArray& chartSvg) {
    QString body = QStringLiteral("<table>\n") + Row(StandingsHeader(), "th");
    const std::vector<int> places = StandingPlaces(standings);
    for (std::size_t i = 0; i < standings.size(); ++i) {
        body += Row(StandingRow(places[i], standings[i]));
    }
    body += QStringLiteral("</table>\n") +
            Figure(chartSvg, QStringLiteral("The leading players' points"));
    return Page(title, body);
}

}  // namespace kq
