// A game's board or the season's standings as a file to post: CSV (RFC 4180, UTF-8 with a byte
// order mark so that spreadsheets read accents) or one HTML page that needs nothing else (its
// style inline, no outside links, every name escaped).
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "results/results_store.h"

namespace kq {

// A field as RFC 4180 writes it: quoted when it holds a comma, a quote or a line break, with
// its quotes doubled.
QString CsvField(const QString& text);

// The place of each player of the standings by points, whatever order they are listed in: one
// more than the players with more points, so that players on the same points share a place and
// the next place counts them all (1, 1, 3).
std::vector<int> StandingPlaces(const std::vector<Standing>& standings);

QByteArray BoardCsv(const GameBoard& board);
QByteArray StandingsCsv(const std::vector<Standing>& standings);

// `title` heads the page ("Spring season" say); it is escaped like everything else. A chart
// given as SVG goes into the page itself, as an image of its own (it can run nothing there).
QByteArray BoardHtml(const GameBoard& board, const QByteArray& raceSvg = {});
QByteArray StandingsHtml(const QString& title, const std::vector<Standing>& standings,
                         const QByteArray& chartSvg = {});

// The column heading of a board's round.
QString RoundHeading(const BoardRound& round);

// Reads a season written FROM..TO, days as 2026-01-31, either side left empty for no limit.
std::optional<Season> ParseSeason(const QString& text);

// Writes the season's standings from `store` into `file`: a page when its name ends in ".html"
// or ".htm", else CSV. Empty when it was written; otherwise why not.
QString ExportStandings(ResultsStore& store, const Season& season, const QString& file);

}  // namespace kq
