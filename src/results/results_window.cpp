/*
 * Builds the results window's controls, wires each one to a handler, and refills the games list,
 * the selected game's board, the standings and the optional charts from queries on the store.
 * Sorting, a season or player change and Reload all query the store again and rebuild each list as
 * rows of fixed-width text. games_ and standings_ hold the rows the lists show, index for index,
 * so Games_List.selected is also an index into games_. ShowGames always ends in ShowBoard, so the
 * board follows the selected game. Exports and chart saves ask for a path, write the bytes with
 * WriteFileBytes and report a failed write in a message box.
 */
#include "results/results_window.h"

#include <QDate>

#include "core/file_text.h"
#include "results/results_export.h"

namespace kq {

namespace {

using K = ControlKind;

// In letters; the column buttons above the lists are as wide (about 100 twips a letter).
const std::vector<int> kGameColumns{18, 24, 8, 16};
// One width for each of the five cells ShowStandings puts in a row: player, points, games, wins
// and best game.
const std::vector<int> kStandingColumns{25, 9, 8, 8, 9};
// On the board, the name column is 24 letters and each round 5; the Total column gets one more, so
// 6.
constexpr int kBoardNameWidth = 24;
constexpr int kBoardPointsWidth = 5;

// Saved and posted pictures are drawn at this size, whatever the window's.
constexpr PictureSize kSavedChart{720, 420};

// Turns a control's size from twips into pixels; integer division drops any remainder.
PictureSize PictureOf(const Control& picture) {
    return {picture.place.width / kTwipsPerPixel, picture.place.height / kTwipsPerPixel};
}

// Reads an ISO day such as 2026-01-31 after trimming spaces. Empty or badly formed text gives a
// null or invalid QDate, which Query passes on unchanged.
QDate ReadDay(const QString& text) {
    return QDate::fromString(text.trimmed(), Qt::ISODate);
}

}  // namespace

// Stops at the shorter of texts and widths, so extra texts are dropped. Line breaks become spaces
// so a cell cannot split a row. With truncation on, leftJustified cuts a long cell to its width.
// For example, {"Ann","Bo"} with widths {3,4} gives "Ann " + "Bo   ", which trimming turns into
// "Ann Bo". Trimming also strips leading spaces from the first cell.
QString Columns(const QStringList& texts, const std::vector<int>& widths) {
    QString row;
    for (qsizetype i = 0; i < texts.size() && i < static_cast<qsizetype>(widths.size()); ++i) {
        QString cell = texts[i];
        cell.replace(u'\r', u' ').replace(u'\n', u' ');
        row += cell.leftJustified(widths[static_cast<std::size_t>(i)], u' ', true) + u' ';
    }
    return row.trimmed();
}

// A window with charts is built wider so the pictures fit to the right of the lists. Build runs
// once, here.
ResultsWindow::ResultsWindow(ResultsStore& store, FileDialogs& dialogs, MessageBoxes& boxes,
                             ResultsCharts* charts)
    : ModelFrame(charts != nullptr ? kWidthWithCharts : kWidth, false),
      store_(store),
      dialogs_(dialogs),
      boxes_(boxes),
      charts_(charts) {
    Build();
}

// Events from controls that Accepts rejects are dropped; the others go to the handlers registered
// in Build.
void ResultsWindow::Handle(Control& control, const ControlEvent& event) {
    if (!Accepts(control)) {
        return;
    }
    controls_.Dispatch(control, event);
}

// The chart controls are registered only when charts_ is set. ShowBoard still clears Race_Chart's
// picture either way.
void ResultsWindow::Build() {
    BuildGames();
    BuildStandings();
    BuildExports();
    if (charts_ != nullptr) {
        BuildCharts();
    }
    controls_.Put(Store_Status,
                  Make(K::Label, QStringLiteral("Store_Status")).At(120, 7200, 7140, 360).Wrap());
}

void ResultsWindow::BuildGames() {
    controls_.Put(GamesLabel, Make(K::Label, QStringLiteral("GamesLabel"), QStringLiteral("Games"))
                                  .At(120, 90, 3000, 240)
                                  .Bold());
    // Each button captures its own order, so one lambda serves all four sort buttons.
    const auto sortButton = [this](Control& member, const char* name, const char* caption, int left,
                                   int width, GamesOrder order) {
        controls_
            .Put(member, Make(K::Button, QString::fromLatin1(name), QString::fromLatin1(caption))
                             .At(left, 360, width, 255)
                             .Tip(QStringLiteral("Sort the games by this column; again to turn "
                                                 "the order round")))
            .OnClick([this, order] { SortGames(order); });
    };
    // The buttons sit edge to edge: 120+1870=1990, 1990+2530=4520, 4520+880=5400, and
    // 5400+1860=7260, which is the list's right edge (120+7140).
    sortButton(Sort_Date, "Sort_Date", "Date", 120, 1870, GamesOrder::Newest);
    sortButton(Sort_Quiz, "Sort_Quiz", "Quiz", 1990, 2530, GamesOrder::Quiz);
    sortButton(Sort_Players, "Sort_Players", "Players", 4520, 880, GamesOrder::Players);
    sortButton(Sort_Winner, "Sort_Winner", "Winner", 5400, 1860, GamesOrder::Winner);
    // Clicking a row redraws the board for the newly selected game.
    controls_
        .Put(Games_List, Make(K::ListBox, QStringLiteral("Games_List"))
                             .At(120, 615, 7140, 1770)
                             .Access(QStringLiteral("Games"))
                             .Tip(QStringLiteral("The games played; select one to see its "
                                                 "board round by round")))
        .OnClick([this] { Games_List_Click(); });
    controls_.Put(BoardLabel,
                  Make(K::Label, QStringLiteral("BoardLabel"), QStringLiteral("Game board"))
                      .At(120, 2460, 7140, 240)
                      .Bold());
    controls_.Put(Game_Board, Make(K::ListBox, QStringLiteral("Game_Board"))
                                  .At(120, 2715, 7140, 1500)
                                  .Access(QStringLiteral("Game board"))
                                  .Tip(QStringLiteral("Each player's points round by round "
                                                      "and the total")));
}

void ResultsWindow::BuildStandings() {
    const auto label = [this](Control& member, const char* name, const char* caption, int left,
                              int width) {
        controls_.Put(member,
                      Make(K::Label, QString::fromLatin1(name), QString::fromLatin1(caption))
                          .At(left, 4350, width, 240));
    };
    // Every Change event in any of the three boxes runs Season_Change, so each keystroke queries
    // both lists again.
    const auto box = [this](Control& member, const char* name, const char* access, int left,
                            int width, const char* tip) {
        controls_
            .Put(member, Make(K::TextBox, QString::fromLatin1(name))
                             .At(left, 4305, width, 300)
                             .Access(QString::fromLatin1(access))
                             .Tip(QString::fromLatin1(tip)))
            .On(EventKind::Change, [this](const ControlEvent&) { Season_Change(); });
    };
    label(FromLabel, "FromLabel", "Season from", 120, 1020);
    box(Season_From, "Season_From", "Season from", 1140, 1260,
        "The season's first day, as 2026-01-31; empty for no limit");
    label(ToLabel, "ToLabel", "to", 2520, 300);
    box(Season_To, "Season_To", "Season to", 2820, 1260,
        "The season's last day, as 2026-12-31; empty for no limit");
    label(PlayerLabel, "PlayerLabel", "Player", 4260, 600);
    box(Player_Search, "Player_Search", "Player search", 4860, 2400,
        "Shows only the players, and the games of players, whose name holds this text");
    const auto sortButton = [this](Control& member, const char* name, const char* caption, int left,
                                   int width, StandingsOrder order) {
        controls_
            .Put(member, Make(K::Button, QString::fromLatin1(name), QString::fromLatin1(caption))
                             .At(left, 4710, width, 255)
                             .Tip(QStringLiteral("Sort the standings by this column; again to "
                                                 "turn the order round")))
            .OnClick([this, order] { SortStandings(order); });
    };
    // As above, the buttons chain from 120 to 7260: 2650, 3640, 4520, 5400, then 5400+1860.
    sortButton(Sort_Player, "Sort_Player", "Player", 120, 2530, StandingsOrder::Player);
    sortButton(Sort_Points, "Sort_Points", "Points", 2650, 990, StandingsOrder::Points);
    sortButton(Sort_Games, "Sort_Games", "Games", 3640, 880, StandingsOrder::Games);
    sortButton(Sort_Wins, "Sort_Wins", "Wins", 4520, 880, StandingsOrder::Wins);
    sortButton(Sort_Best, "Sort_Best", "Best game", 5400, 1860, StandingsOrder::BestGame);
    controls_.Put(Standings_List, Make(K::ListBox, QStringLiteral("Standings_List"))
                                      .At(120, 4965, 7140, 1770)
                                      .Access(QStringLiteral("Season standings"))
                                      .Tip(QStringLiteral("The season's standings")));
}

// Each button is 1740 wide and placed 1800 apart, leaving 60 between them; the last ends at
// 5520+1740=7260.
void ResultsWindow::BuildExports() {
    const auto button = [this](Control& member, const char* name, const char* caption, int left,
                               bool standings, bool html, const char* tip) {
        controls_
            .Put(member, Make(K::Button, QString::fromLatin1(name), QString::fromLatin1(caption))
                             .At(left, 6840, 1740, 300)
                             .Tip(QString::fromLatin1(tip)))
            .OnClick([this, standings, html] { Export(standings, html); });
    };
    button(Export_Game_CSV, "Export_Game_CSV", "Game as CSV", 120, false, false,
           "Save the selected game's board for a spreadsheet");
    button(Export_Game_HTML, "Export_Game_HTML", "Game as page", 1920, false, true,
           "Save the selected game's board as a web page to post");
    button(Export_Standings_CSV, "Export_Standings_CSV", "Standings as CSV", 3720, true, false,
           "Save the standings for a spreadsheet");
    button(Export_Standings_HTML, "Export_Standings_HTML", "Standings as page", 5520, true, true,
           "Save the standings as a web page to post");
}

// The charts start at 7440, right of the lists, and end at 7440+6060=13500, inside
// kWidthWithCharts.
void ResultsWindow::BuildCharts() {
    controls_.Put(Race_Chart, Make(K::Picture, QStringLiteral("Race_Chart"))
                                  .At(7440, 90, 6060, 3900)
                                  .Access(QStringLiteral("The race"))
                                  .Tip(QStringLiteral("The selected game's leaders: each one's "
                                                      "total after every round")));
    controls_
        .Put(Save_Race_Chart,
             Make(K::Button, QStringLiteral("Save_Race_Chart"), QStringLiteral("Save race chart"))
                 .At(7440, 4035, 2100, 300)
                 .Tip(QStringLiteral("Save the race as a picture (PNG or SVG)")))
        .OnClick([this] { SaveChart(false); });
    controls_.Put(Standings_Chart, Make(K::Picture, QStringLiteral("Standings_Chart"))
                                       .At(7440, 4410, 6060, 2370)
                                       .Access(QStringLiteral("Standings chart"))
                                       .Tip(QStringLiteral("The season's leading players' "
                                                           "points")));
    controls_
        .Put(Save_Standings_Chart, Make(K::Button, QStringLiteral("Save_Standings_Chart"),
                                        QStringLiteral("Save standings chart"))
                                       .At(7440, 6840, 2100, 300)
                                       .Tip(QStringLiteral("Save the standings chart as a "
                                                           "picture (PNG or SVG)")))
        .OnClick([this] { SaveChart(true); });
}

// Both lists share the same season, player filter and row limit; only the direction differs
// between them.
ListQuery ResultsWindow::Query(bool descending) const {
    ListQuery query;
    query.season = {ReadDay(Season_From.caption), ReadDay(Season_To.caption)};
    query.player = Player_Search.caption.trimmed();
    query.limit = kPageRows;
    query.descending = descending;
    return query;
}

// The status label shows the store's open error, whatever text OpenError returns, before both
// lists are refilled.
void ResultsWindow::Reload() {
    Store_Status.caption = store_.OpenError();
    ShowGames();
    ShowStandings();
}

void ResultsWindow::SortGames(GamesOrder order) {
    // Clicking the current column again reverses the direction. A new column starts descending,
    // except Quiz, which starts ascending. For example, from Newest descending, Date gives
    // ascending, Quiz gives ascending, and Quiz again gives descending.
    gamesDescending_ = order == gamesOrder_ ? !gamesDescending_ : order != GamesOrder::Quiz;
    gamesOrder_ = order;
    ShowGames();
}

void ResultsWindow::SortStandings(StandingsOrder order) {
    // Same rule as SortGames: only Player starts ascending.
    standingsDescending_ =
        order == standingsOrder_ ? !standingsDescending_ : order != StandingsOrder::Player;
    standingsOrder_ = order;
    ShowStandings();
}

void ResultsWindow::Season_Change() {
    ShowGames();
    ShowStandings();
}

void ResultsWindow::Games_List_Click() {
    ShowBoard();
}

void ResultsWindow::ShowGames() {
    // The selected game's key is taken before games_ is replaced, because the old index points
    // into the old vector.
    const QString selectedKey =
        Games_List.selected >= 0 && Games_List.selected < static_cast<int>(games_.size())
            ? games_[static_cast<std::size_t>(Games_List.selected)].key
            : QString();
    games_ = store_.Games(Query(gamesDescending_), gamesOrder_);
    Games_List.items.clear();
    Games_List.selected = -1;
    // If the same game appears in the new page, it stays selected at its new index.
    for (const GameSummary& game : games_) {
        if (game.key == selectedKey) {
            Games_List.selected = static_cast<int>(Games_List.items.size());
        }
        Games_List.items << Columns({game.started.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                                     game.quizTitle, QString::number(game.players), game.winner},
                                    kGameColumns);
    }
    // If the game is gone, the first row is selected instead; an empty list keeps -1.
    if (Games_List.selected < 0 && !games_.empty()) {
        Games_List.selected = 0;
    }
    // The board is redrawn even when the selection is unchanged, since the game may now be a
    // different row or have new rounds.
    ShowBoard();
}

// The index is checked against games_; store_.Board may itself return no board.
std::optional<GameBoard> ResultsWindow::SelectedBoard() {
    if (Games_List.selected < 0 || Games_List.selected >= static_cast<int>(games_.size())) {
        return std::nullopt;
    }
    return store_.Board(games_[static_cast<std::size_t>(Games_List.selected)].key);
}

// Everything is cleared first, so when no board is found the window shows the default caption, an
// empty board and no race picture.
void ResultsWindow::ShowBoard() {
    Game_Board.items.clear();
    Game_Board.selected = -1;
    BoardLabel.caption = QStringLiteral("Game board");
    Race_Chart.picture.clear();
    const std::optional<GameBoard> board = SelectedBoard();
    if (!board) {
        return;
    }
    BoardLabel.caption = QStringLiteral("Game board: %1, %2 (%3)")
                             .arg(board->game.quizTitle,
                                  board->game.started.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                                  board->game.state);
    QStringList header{QStringLiteral("Player")};
    std::vector<int> widths{kBoardNameWidth};
    for (const BoardRound& round : board->rounds) {
        // An ignored round is headed as if it were not ignored, with an asterisk added after the
        // heading.
        header << (round.ignored
                       ? RoundHeading({round.number, round.tieBreaker, false}) + QStringLiteral("*")
                       : RoundHeading(round));
        widths.push_back(kBoardPointsWidth);
    }
    header << QStringLiteral("Total");
    // Total gets one extra letter over the round columns.
    widths.push_back(kBoardPointsWidth + 1);
    Game_Board.items << Columns(header, widths);
    for (const BoardLine& line : board->lines) {
        // Deleted players keep their row with a suffix, and a round with no points shows "-".
        QStringList row{line.deleted ? line.player + QStringLiteral(" (deleted)") : line.player};
        for (const std::optional<int>& points : line.points) {
            row << (points ? QString::number(*points) : QStringLiteral("-"));
        }
        row << QString::number(line.total);
        Game_Board.items << Columns(row, widths);
    }
    // The on-screen race is always a PNG at the picture control's own pixel size.
    if (charts_ != nullptr) {
        Race_Chart.picture = RaceChart(*board, PictureOf(Race_Chart), PictureFormat::Png);
    }
}

// Dereferences charts_, so it must only be called when charts_ is set. ShowBoard and Export check
// this; SaveChart is reached only through buttons that exist when charts_ is set.
QByteArray ResultsWindow::RaceChart(const GameBoard& board, PictureSize size,
                                    PictureFormat format) {
    return charts_->Race(LeadersRace(board), size, format);
}

// The standings selection is reset on every refill and, unlike the games list, is not restored.
void ResultsWindow::ShowStandings() {
    standings_ = store_.Standings(Query(standingsDescending_), standingsOrder_);
    Standings_List.items.clear();
    Standings_List.selected = -1;
    for (const Standing& s : standings_) {
        Standings_List.items << Columns(
            {s.player, QString::number(s.points), QString::number(s.games), QString::number(s.wins),
             QString::number(s.bestGame)},
            kStandingColumns);
    }
    if (charts_ != nullptr) {
        Standings_Chart.picture =
            charts_->Standings(standings_, PictureOf(Standings_Chart), PictureFormat::Png);
    }
}

// The race chart needs a selected game. The standings chart draws the standings_ already on
// screen.
void ResultsWindow::SaveChart(bool standings) {
    std::optional<GameBoard> board;
    if (!standings) {
        board = SelectedBoard();
        if (!board) {
            boxes_.ShowOk(QStringLiteral("Select a game first."), Title());
            return;
        }
    }
    const QStringList filters{QStringLiteral("PNG pictures (*.png)"),
                              QStringLiteral("SVG pictures (*.svg)")};
    int filter = 0;
    const QString path = dialogs_.SaveFile(
        standings ? QStringLiteral("Save the standings chart") : QStringLiteral("Save the race"),
        standings ? QStringLiteral("standings.png") : QStringLiteral("race.png"), filters, &filter);
    if (path.isEmpty()) {
        return;
    }
    // The name's ending decides, then the filter chosen.
    const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ||
                     (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) && filter == 1);
    // For example, "race.svg" is saved as SVG whatever the filter, "race" with the SVG filter
    // (index 1) as SVG, and "race.png" with the SVG filter as PNG.
    const PictureFormat format = svg ? PictureFormat::Svg : PictureFormat::Png;
    // Saved pictures use kSavedChart, so their size does not depend on the window.
    const QByteArray bytes = standings ? charts_->Standings(standings_, kSavedChart, format)
                                       : RaceChart(*board, kSavedChart, format);
    // A failed write names the path and the error text from WriteFileBytes.
    const FileResult written = WriteFileBytes(path, bytes);
    if (!written.ok) {
        boxes_.ShowOk(
            QStringLiteral("The file %1 could not be written: %2.").arg(path, written.error),
            Title());
    }
}

void ResultsWindow::Export(bool standings, bool html) {
    std::optional<GameBoard> board;
    if (!standings) {
        // Same check as SelectedBoard. When the store finds no board for the key, the export just
        // stops without a message.
        if (Games_List.selected < 0 || Games_List.selected >= static_cast<int>(games_.size())) {
            boxes_.ShowOk(QStringLiteral("Select a game first."), Title());
            return;
        }
        board = store_.Board(games_[static_cast<std::size_t>(Games_List.selected)].key);
        if (!board) {
            return;
        }
    }
    // This gives standings.csv, standings.html, game.csv or game.html.
    const QString suggested = (standings ? QStringLiteral("standings") : QStringLiteral("game")) +
                              (html ? QStringLiteral(".html") : QStringLiteral(".csv"));
    const QStringList filters{html ? QStringLiteral("Web pages (*.html)")
                                   : QStringLiteral("CSV files (*.csv)")};
    int filter = 0;
    const QString path = dialogs_.SaveFile(
        standings ? QStringLiteral("Save the standings") : QStringLiteral("Save the game"),
        suggested, filters, &filter);
    if (path.isEmpty()) {
        return;
    }
    QByteArray bytes;
    if (standings) {
        // The standings are queried again with the current filters and order, so the file holds
        // the same page of at most kPageRows rows that the list shows.
        const std::vector<Standing> all =
            store_.Standings(Query(standingsDescending_), standingsOrder_);
        // Only an HTML page carries a chart, drawn as SVG at the saved size; a CSV file, or a
        // window without charts, passes an empty chart.
        const QByteArray chart = html && charts_ != nullptr
                                     ? charts_->Standings(all, kSavedChart, PictureFormat::Svg)
                                     : QByteArray();
        bytes = html ? StandingsHtml(QStringLiteral("Standings"), all, chart) : StandingsCsv(all);
    } else {
        const QByteArray chart = html && charts_ != nullptr
                                     ? RaceChart(*board, kSavedChart, PictureFormat::Svg)
                                     : QByteArray();
        bytes = html ? BoardHtml(*board, chart) : BoardCsv(*board);
    }
    // Write failures are reported the same way as in SaveChart.
    const FileResult written = WriteFileBytes(path, bytes);
    if (!written.ok) {
        boxes_.ShowOk(
            QStringLiteral("The file %1 could not be written: %2.").arg(path, written.error),
            Title());
    }
}

}  // namespace kq
