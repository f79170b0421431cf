#include "results/results_window.h"

#include <QDate>

#include "core/file_text.h"
#include "results/results_export.h"

namespace kq {

namespace {

using K = ControlKind;

// In letters; the column buttons above the lists are as wide (about 100 twips a letter).
const std::vector<int> kGameColumns{18, 24, 8, 16};
const std::vector<int> kStandingColumns{25, 9, 8, 8, 9};
constexpr int kBoardNameWidth = 24;
constexpr int kBoardPointsWidth = 5;

QDate ReadDay(const QString& text) {
    return QDate::fromString(text.trimmed(), Qt::ISODate);
}

}  // namespace

QString Columns(const QStringList& texts, const std::vector<int>& widths) {
    QString row;
    for (qsizetype i = 0; i < texts.size() && i < static_cast<qsizetype>(widths.size()); ++i) {
        QString cell = texts[i];
        cell.replace(u'\r', u' ').replace(u'\n', u' ');
        row += cell.leftJustified(widths[static_cast<std::size_t>(i)], u' ', true) + u' ';
    }
    return row.trimmed();
}

ResultsWindow::ResultsWindow(ResultsStore& store, FileDialogs& dialogs, MessageBoxes& boxes)
    : ModelFrame(kWidth, false), store_(store), dialogs_(dialogs), boxes_(boxes) {
    Build();
}

void ResultsWindow::Handle(Control& control, const ControlEvent& event) {
    if (!Accepts(control)) {
        return;
    }
    controls_.Dispatch(control, event);
}

void ResultsWindow::Build() {
    BuildGames();
    BuildStandings();
    BuildExports();
    controls_.Put(Store_Status,
                  Make(K::Label, QStringLiteral("Store_Status")).At(120, 7200, 7140, 360).Wrap());
}

void ResultsWindow::BuildGames() {
    controls_.Put(GamesLabel, Make(K::Label, QStringLiteral("GamesLabel"), QStringLiteral("Games"))
                                  .At(120, 90, 3000, 240)
                                  .Bold());
    const auto sortButton = [this](Control& member, const char* name, const char* caption, int left,
                                   int width, GamesOrder order) {
        controls_
            .Put(member, Make(K::Button, QString::fromLatin1(name), QString::fromLatin1(caption))
                             .At(left, 360, width, 255)
                             .Tip(QStringLiteral("Sort the games by this column; again to turn "
                                                 "the order round")))
            .OnClick([this, order] { SortGames(order); });
    };
    sortButton(Sort_Date, "Sort_Date", "Date", 120, 1870, GamesOrder::Newest);
    sortButton(Sort_Quiz, "Sort_Quiz", "Quiz", 1990, 2530, GamesOrder::Quiz);
    sortButton(Sort_Players, "Sort_Players", "Players", 4520, 880, GamesOrder::Players);
    sortButton(Sort_Winner, "Sort_Winner", "Winner", 5400, 1860, GamesOrder::Winner);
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

ListQuery ResultsWindow::Query(bool descending) const {
    ListQuery query;
    query.season = {ReadDay(Season_From.caption), ReadDay(Season_To.caption)};
    query.player = Player_Search.caption.trimmed();
    query.limit = kPageRows;
    query.descending = descending;
    return query;
}

void ResultsWindow::Reload() {
    Store_Status.caption = store_.OpenError();
    ShowGames();
    ShowStandings();
}

void ResultsWindow::SortGames(GamesOrder order) {
    gamesDescending_ = order == gamesOrder_ ? !gamesDescending_ : order != GamesOrder::Quiz;
    gamesOrder_ = order;
    ShowGames();
}

void ResultsWindow::SortStandings(StandingsOrder order) {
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
    const QString selectedKey =
        Games_List.selected >= 0 && Games_List.selected < static_cast<int>(games_.size())
            ? games_[static_cast<std::size_t>(Games_List.selected)].key
            : QString();
    games_ = store_.Games(Query(gamesDescending_), gamesOrder_);
    Games_List.items.clear();
    Games_List.selected = -1;
    for (const GameSummary& game : games_) {
        if (game.key == selectedKey) {
            Games_List.selected = static_cast<int>(Games_List.items.size());
        }
        Games_List.items << Columns({game.started.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                                     game.quizTitle, QString::number(game.players), game.winner},
                                    kGameColumns);
    }
    if (Games_List.selected < 0 && !games_.empty()) {
        Games_List.selected = 0;
    }
    ShowBoard();
}

void ResultsWindow::ShowBoard() {
    Game_Board.items.clear();
    Game_Board.selected = -1;
    BoardLabel.caption = QStringLiteral("Game board");
    if (Games_List.selected < 0 || Games_List.selected >= static_cast<int>(games_.size())) {
        return;
    }
    const std::optional<GameBoard> board =
        store_.Board(games_[static_cast<std::size_t>(Games_List.selected)].key);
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
        header << (round.ignored
                       ? RoundHeading({round.number, round.tieBreaker, false}) + QStringLiteral("*")
                       : RoundHeading(round));
        widths.push_back(kBoardPointsWidth);
    }
    header << QStringLiteral("Total");
    widths.push_back(kBoardPointsWidth + 1);
    Game_Board.items << Columns(header, widths);
    for (const BoardLine& line : board->lines) {
        QStringList row{line.deleted ? line.player + QStringLiteral(" (deleted)") : line.player};
        for (const std::optional<int>& points : line.points) {
            row << (points ? QString::number(*points) : QStringLiteral("-"));
        }
        row << QString::number(line.total);
        Game_Board.items << Columns(row, widths);
    }
}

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
}

void ResultsWindow::Export(bool standings, bool html) {
    std::optional<GameBoard> board;
    if (!standings) {
        if (Games_List.selected < 0 || Games_List.selected >= static_cast<int>(games_.size())) {
            boxes_.ShowOk(QStringLiteral("Select a game first."), Title());
            return;
        }
        board = store_.Board(games_[static_cast<std::size_t>(Games_List.selected)].key);
        if (!board) {
            return;
        }
    }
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
        const std::vector<Standing> all =
            store_.Standings(Query(standingsDescending_), standingsOrder_);
        bytes = html ? StandingsHtml(QStringLiteral("Standings"), all) : StandingsCsv(all);
    } else {
        bytes = html ? BoardHtml(*board) : BoardCsv(*board);
    }
    const FileResult written = WriteFileBytes(path, bytes);
    if (!written.ok) {
        boxes_.ShowOk(
            QStringLiteral("The file %1 could not be written: %2.").arg(path, written.error),
            Title());
    }
}

}  // namespace kq
