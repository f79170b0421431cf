// The results window's model: the games played (date, quiz, players, winner), the board of the
// game selected round by round, and the standings of a season (points, games, wins, best game),
// each sortable by its column buttons, with a search by player. The lists show a page of a
// query on the store, sorted and filtered by the store, so a long history stays quick: nothing
// is copied but what is shown. Exports write the game's board or the standings as CSV or HTML.
// Handed pictures to draw, it also shows the game's race and the standings as charts, which the
// host can save, and which the pages carry.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/control_set.h"
#include "core/file_dialogs.h"
#include "core/message_boxes.h"
#include "results/results_charts.h"
#include "results/results_store.h"

namespace kq {

class ResultsWindow final : public ModelFrame {
public:
    // Rows a list shows at most; a narrower season or search shows the rest.
    static constexpr int kPageRows = 500;
    static constexpr int kWidth = 7380;
    static constexpr int kWidthWithCharts = 13620;
    static constexpr int kHeight = 7620;
    // The lists whose rows are columns of text.
    inline static const QStringList kColumnLists{QStringLiteral("Games_List"),
                                                 QStringLiteral("Game_Board"),
                                                 QStringLiteral("Standings_List")};

    // Without `charts` the window shows no pictures and the pages carry only tables.
    ResultsWindow(ResultsStore& store, FileDialogs& dialogs, MessageBoxes& boxes,
                  ResultsCharts* charts = nullptr);

    void Handle(Control& control, const ControlEvent& event) override;
    QString Title() const override { return QStringLiteral("Kestrine Quiz - Results"); }
    int Height() const override { return kHeight; }

    // Reads the lists again (the window is shown, or a game has been recorded).
    void Reload();

    // The games and standings the lists show, in list order.
    const std::vector<GameSummary>& games() const { return games_; }
    const std::vector<Standing>& standings() const { return standings_; }

private:
    void Build();
    void BuildGames();
    void BuildStandings();
    void BuildExports();
    void BuildCharts();
    void SortGames(GamesOrder order);
    void SortStandings(StandingsOrder order);
    void Games_List_Click();
    void Season_Change();
    void Export(bool standings, bool html);
    void ShowGames();
    void ShowBoard();
    void ShowStandings();
    void DrawRace();
    void DrawStandings();
    void SaveChart(bool standings);
    std::optional<GameBoard> SelectedBoard();
    QByteArray RaceChart(const GameBoard& board, PictureSize size, PictureFormat format);
    ListQuery Query(bool descending) const;

    ResultsStore& store_;
    FileDialogs& dialogs_;
    MessageBoxes& boxes_;
    ResultsCharts* charts_;

    GamesOrder gamesOrder_ = GamesOrder::Newest;
    bool gamesDescending_ = true;
    StandingsOrder standingsOrder_ = StandingsOrder::Points;
    bool standingsDescending_ = true;
    std::vector<GameSummary> games_;
    std::vector<Standing> standings_;

    Control GamesLabel, Sort_Date, Sort_Quiz, Sort_Players, Sort_Winner, Games_List;
    Control BoardLabel, Game_Board;
    Control FromLabel, Season_From, ToLabel, Season_To, PlayerLabel, Player_Search;
    Control Sort_Player, Sort_Points, Sort_Games, Sort_Wins, Sort_Best, Standings_List;
    Control Export_Game_CSV, Export_Game_HTML, Export_Standings_CSV, Export_Standings_HTML;
    Control Store_Status;
    Control Race_Chart, Save_Race_Chart, Standings_Chart, Save_Standings_Chart;
};

// A list row of fixed-width columns: each text cut or padded to its width.
QString Columns(const QStringList& texts, const std::vector<int>& widths);

}  // namespace kq
