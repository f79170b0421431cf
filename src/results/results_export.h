// A game's board or the season's standings as a file to post: CSV (RFC 4180, UTF-8 with a byte
// order mark so that spreadsheets read accents) or one HTML page that needs nothing else (its
// style inline, no outside links, every name escaped).
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "results/results_store.h"

namespace kq {

// A field as RFC 4180 writes it: quoted when it holds a comma, a quote or a line break, with
// its quotes doubled.
QString CsvField(const QString& text);

QByteArray BoardCsv(const GameBoard& board);
QByteArray StandingsCsv(const std::vector<Standing>& standings);

// `title` heads the page ("Spring season" say); it is escaped like everything else.
QByteArray BoardHtml(const GameBoard& board);
QByteArray StandingsHtml(const QString& title, const std::vector<Standing>& standings);

// The column heading of a board's round.
QString RoundHeading(const BoardRound& round);

}  // namespace kq
