// The results store's cases that hold on every database it runs on: each test program that
// includes this file runs them on its own database (INSTANTIATE_TEST_SUITE_P with a backend).
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <functional>
#include <limits>

#include "results/game_recorder.h"
#include "results/results_export.h"
#include "results/sql_results_store.h"
#include "support/test_support.h"

namespace kq {
namespace {

// A single name that holds a quote, a closing bracket, a semicolon, an SQL comment, a script tag,
// a double quote, commas and a CR LF line break. The tests use it as a quiz title, a player name
// and an exported name, so it has to come back unchanged and be escaped on the page.
const QString kHostile =
    QStringLiteral("Robert'); DROP TABLE scores;-- \"<script>alert(1)</script>\", a,b\r\nnext");

// The game starts on `day` at 20:00. Its quiz file is the title plus ".KTZ", so the default gives
// "Q.KTZ". The resume test depends on exactly that case when it looks up "q.ktz" and finds
// nothing.
GameFacts Game(const QString& key, const QString& day, const QString& title = QStringLiteral("Q")) {
    return {key,
            QDateTime::fromString(day + QStringLiteral("T20:00:00"), Qt::ISODate),
            title + QStringLiteral(".KTZ"),
            title,
            QStringLiteral("Quiz Master"),
            QStringLiteral("practice")};
}

// Only the season and the search word are set; every other ListQuery field keeps its default. The
// tests pass `{}` as the season when they want every game.
ListQuery Within(Season season, QString player = QString()) {
    ListQuery query;
    query.season = season;
    query.player = std::move(player);
    return query;
}

// The flag between the number and the scores is left false for each round built here. An ignored
// round comes from IgnoreRound or RoundIgnored instead.
RoundRecord Round(int number, std::vector<PlayerRound> scores) {
    return {number, false, std::move(scores)};
}

// Runs one SQL statement through a connection of its own, set up by `setUp`; its first value.
QVariant RawOn(const QString& driver, const std::function<void(QSqlDatabase&)>& setUp,
               const QString& sql) {
    // A fresh connection name on each call keeps this connection apart from the store's own and
    // from earlier calls.
    const QString name = QUuid::createUuid().toString();
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        setUp(db);
        // If the statement yields no row, `value` stays an invalid QVariant. That includes INSERT
        // and UPDATE, whose results the callers drop.
        db.open();
        QSqlQuery query(db);
        query.exec(sql);
        if (query.next()) {
            value = query.value(0);
        }
        // The inner block ends here so that `db` and `query` are destroyed before removeDatabase.
        // Qt warns about a connection that is still in use otherwise.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

// A database the store runs on, empty at the start of every test.
struct StoreBackend {
    // Becomes the parameter's suffix in the test names through BackendName.
    const char* name;
    std::function<QString()> unavailable;  // why this backend cannot be had here, or empty
    // Called before every test and before each older layout is built, so no rows or schema carry
    // over.
    std::function<void()> clear;
    // Opens the store at the current schema, building or bringing forward the layout as needed.
    std::function<std::unique_ptr<SqlResultsStore>()> open;
    // Opens the store brought no further than an older layout.
    std::function<std::unique_ptr<SqlResultsStore>(int layout)> openAt;
    // Runs SQL beside the store, so a test can check what was really written without going through
    // the store's own reads.
    std::function<QVariant(const QString& sql)> raw;
};

// gtest adds this string to each case's name, e.g. ".../SQLite".
std::string BackendName(const ::testing::TestParamInfo<const StoreBackend*>& backend) {
    return backend.param->name;
}

class ResultsStoreTest : public ::testing::TestWithParam<const StoreBackend*> {
protected:
    // The skip check comes before `clear` and `open`, so a missing backend is never touched. The
    // ASSERT ends the test if the store reports an open error.
    void SetUp() override {
        const QString unavailable = GetParam()->unavailable();
        if (!unavailable.isEmpty()) {
            GTEST_SKIP() << unavailable.toStdString();
        }
        GetParam()->clear();
        store = GetParam()->open();
        ASSERT_EQ(store->OpenError(), QString());
    }
    QVariant Raw(const QString& sql) { return GetParam()->raw(sql); }

    test::ScratchFolder folder;
    std::unique_ptr<SqlResultsStore> store;
};

// Points 5 against 3 make kHostile the winner. The long name checks that 200 non-ASCII characters
// are kept whole.
TEST_P(ResultsStoreTest, HostileNamesRoundTripAsData) {
    const QString longName(200, u'é');
    ASSERT_TRUE(
        store
            ->RecordRound(Game(QStringLiteral("g1"), QStringLiteral("2026-03-01"), kHostile),
                          Round(1, {{kHostile, 5, 5}, {longName, 3, 3}}))
            .ok);
    const std::optional<GameBoard> board = store->Board(QStringLiteral("g1"));
    ASSERT_TRUE(board);
    EXPECT_EQ(board->game.quizTitle, kHostile);
    EXPECT_EQ(board->game.host, QStringLiteral("Quiz Master"));
    ASSERT_EQ(board->lines.size(), 2u);
    EXPECT_EQ(board->lines[0].player, kHostile);
    EXPECT_EQ(board->lines[1].player, longName);
    EXPECT_EQ(board->game.winner, kHostile);
    // The search word is data too: its quote and % find only what they say.
    EXPECT_EQ(
        store->Standings(Within({}, QStringLiteral("'); drop")), StandingsOrder::Points).size(),
        1u);
    // No player name contains "%", so the search must treat it as a literal character rather than
    // a pattern wildcard. The search above also finds the upper-case "DROP" from lower-case
    // "drop".
    EXPECT_EQ(store->Standings(Within({}, QStringLiteral("%")), StandingsOrder::Points).size(), 0u);
}

// A round's numbers reach the store as they were, whatever their size and sign.
TEST_P(ResultsStoreTest, PointsKeepTheirValueWhateverTheirSize) {
    // The extremes of int, together with zero and negative values, must survive storage and
    // summing without being clipped.
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    const std::vector<PlayerRound> scores = {{QStringLiteral("Ann"), 0, 7},
                                             {QStringLiteral("Bob"), -3, -1},
                                             {QStringLiteral("Cid"), kMost, kMost},
                                             {QStringLiteral("Dot"), kLeast, kLeast + 1}};
    ASSERT_TRUE(store
                    ->RecordRound(Game(QStringLiteral("g1"), QStringLiteral("2026-03-01")),
                                  Round(1, scores))
                    .ok);
    // Scores are stored in the order given, with positions counted from 1. Reading back through
    // toLongLong avoids narrowing before the comparison.
    for (std::size_t i = 0; i < scores.size(); ++i) {
        SCOPED_TRACE(i);
        const QString row = QStringLiteral(" FROM scores WHERE position = %1").arg(i + 1);
        EXPECT_EQ(Raw(QStringLiteral("SELECT player") + row).toString(), scores[i].player);
        EXPECT_EQ(Raw(QStringLiteral("SELECT points") + row).toLongLong(), scores[i].points);
        EXPECT_EQ(Raw(QStringLiteral("SELECT total") + row).toLongLong(), scores[i].total);
    }
    // With a default query, points order puts Cid's INT_MAX first and Dot's INT_MIN last.
    const std::vector<Standing> standings = store->Standings({}, StandingsOrder::Points);
    ASSERT_EQ(standings.size(), 4u);
    EXPECT_EQ(standings[0].points, kMost);
    EXPECT_EQ(standings[3].points, kLeast);
}

// Recording the same round of the same game again must replace the earlier rows, not add to them.
TEST_P(ResultsStoreTest, RecordingARoundTwiceKeepsItOnce) {
    const GameFacts game = Game(QStringLiteral("g1"), QStringLiteral("2026-03-01"));
    ASSERT_TRUE(store->RecordRound(game, Round(1, {{QStringLiteral("Ann"), 5, 5}})).ok);
    ASSERT_TRUE(store->RecordRound(game, Round(1, {{QStringLiteral("Ann"), 5, 5}})).ok);
    EXPECT_EQ(Raw(QStringLiteral("SELECT COUNT(*) FROM scores")).toInt(), 1);
    EXPECT_EQ(Raw(QStringLiteral("SELECT COUNT(*) FROM games")).toInt(), 1);
}

// Two games: Ann wins the first, Bob the second after a round of his was ignored and Cid was
// deleted; the standings count only what still stands.
TEST_P(ResultsStoreTest, StandingsCountWhatStands) {
    // Traced totals. Ann has 6 in g1 and 2 in g2, giving 8 over 2 games with a best of 6. Bob has
    // 3 in g1, and in g2 only 4, because round 2 (total 11) is ignored; that gives 7 with a best
    // of 4. Ann wins g1 (6 against 3). Bob wins g2 (4 against 2) once Cid's 9 is deleted, and Cid
    // leaves the standings.
    const GameFacts first = Game(QStringLiteral("g1"), QStringLiteral("2026-03-01"));
    const GameFacts second = Game(QStringLiteral("g2"), QStringLiteral("2026-03-08"));
    const QString ann = QStringLiteral("Ann"), bob = QStringLiteral("bob b"),
                  cid = QStringLiteral("Cid");
    ASSERT_TRUE(store->RecordRound(first, Round(1, {{ann, 5, 5}, {bob, 0, 0}})).ok);
    ASSERT_TRUE(store->RecordRound(first, Round(2, {{ann, 1, 6}, {bob, 3, 3}})).ok);
    ASSERT_TRUE(store->EndGame(QStringLiteral("g1"), GameEnd::Finished).ok);
    ASSERT_TRUE(store->RecordRound(second, Round(1, {{bob, 4, 4}, {cid, 9, 9}, {ann, 2, 2}})).ok);
    ASSERT_TRUE(store->RecordRound(second, Round(2, {{bob, 7, 11}})).ok);
    ASSERT_TRUE(store->IgnoreRound(QStringLiteral("g2"), 2).ok);
    ASSERT_TRUE(store->DeletePlayer(QStringLiteral("g2"), cid, 2).ok);
    ASSERT_TRUE(store->EndGame(QStringLiteral("g2"), GameEnd::CutShort).ok);

    const std::vector<Standing> all = store->Standings({}, StandingsOrder::Points);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].player, ann);
    EXPECT_EQ(all[0].points, 8);
    EXPECT_EQ(all[0].games, 2);
    EXPECT_EQ(all[0].wins, 1);
    EXPECT_EQ(all[0].bestGame, 6);
    EXPECT_EQ(all[1].player, bob);
    EXPECT_EQ(all[1].points, 7);
    EXPECT_EQ(all[1].wins, 1);
    EXPECT_EQ(all[1].bestGame, 4);

    // In newest-first order g2 comes first. Its two players leave out the deleted Cid.
    const std::vector<GameSummary> games = store->Games({}, GamesOrder::Newest);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].key, QStringLiteral("g2"));
    EXPECT_EQ(games[0].players, 2);
    EXPECT_EQ(games[0].winner, bob);
    EXPECT_EQ(games[0].state, QStringLiteral("cut short"));
    EXPECT_EQ(games[1].state, QStringLiteral("finished"));

    // The board still shows Cid, marked deleted, and the ignored round. Bob's total there counts
    // only round 1.
    const std::optional<GameBoard> board = store->Board(QStringLiteral("g2"));
    ASSERT_TRUE(board);
    ASSERT_EQ(board->rounds.size(), 2u);
    EXPECT_TRUE(board->rounds[1].ignored);
    ASSERT_EQ(board->lines.size(), 3u);
    EXPECT_EQ(board->lines[2].player, cid);
    EXPECT_TRUE(board->lines[2].deleted);
    EXPECT_EQ(board->lines[0].points[1], 7);  // shown, though it no longer counts
    EXPECT_EQ(board->lines[0].total, 4);

    // The season, a search, and each sort.
    const Season march8{QDate(2026, 3, 2), QDate(2026, 3, 8)};
    // The March 2 to 8 season holds only g2. Within it Bob leads Ann, 4 to 2.
    EXPECT_EQ(store->Games(Within(march8), GamesOrder::Newest).size(), 1u);
    EXPECT_EQ(store->Standings(Within(march8), StandingsOrder::Points)[0].player, bob);
    // "BOB" finds "bob b": the player search matches part of a name and ignores case.
    EXPECT_EQ(store->Standings(Within({}, QStringLiteral("BOB")), StandingsOrder::Points).size(),
              1u);
    struct Case {
        StandingsOrder order;
        bool descending;
        QString first;
    };
    // Lowest best game gives Bob (4 against 6). Player order gives "bob b" before "Ann" when
    // descending, and Ann first when ascending.
    for (const Case& c :
         {Case{StandingsOrder::Games, true, ann}, Case{StandingsOrder::BestGame, false, bob},
          Case{StandingsOrder::Player, true, bob}, Case{StandingsOrder::Player, false, ann}}) {
        ListQuery query;
        query.descending = c.descending;
        EXPECT_EQ(store->Standings(query, c.order)[0].player, c.first) << static_cast<int>(c.order);
    }
}

// What --export-results writes: the season's standings, as a page or as CSV by the file's name.
TEST_P(ResultsStoreTest, ExportsTheSeasonsStandingsByTheFilesName) {
    // Only g1 lies in March, so the CSV holds Ann alone under the header, with CR LF line endings.
    ASSERT_TRUE(store
                    ->RecordRound(Game(QStringLiteral("g1"), QStringLiteral("2026-03-01")),
                                  Round(1, {{QStringLiteral("Ann"), 5, 5}}))
                    .ok);
    ASSERT_TRUE(store
                    ->RecordRound(Game(QStringLiteral("g2"), QStringLiteral("2026-04-01")),
                                  Round(1, {{kHostile, 2, 2}}))
                    .ok);
    EXPECT_EQ(ExportStandings(*store, {QDate(2026, 3, 1), QDate(2026, 3, 31)},
                              folder.File(QStringLiteral("march.csv"))),
              QString());
    EXPECT_EQ(
        folder.Read(QStringLiteral("march.csv")),
        QByteArray("\xEF\xBB\xBFPlace,Player,Points,Games,Wins,Best game\r\n1,Ann,5,1,1,5\r\n"));
    // The upper-case ".HTML" still gives a page, and the empty season takes in the April game.
    // That game's hostile name must appear escaped.
    EXPECT_EQ(ExportStandings(*store, {}, folder.File(QStringLiteral("all.HTML"))), QString());
    const QString page = QString::fromUtf8(folder.Read(QStringLiteral("all.HTML")));
    EXPECT_TRUE(page.contains(kHostile.toHtmlEscaped()));
    EXPECT_TRUE(page.contains(QStringLiteral("<td>Ann</td>")));
    // The folder "missing" does not exist. The returned error starts with the path that could not
    // be written.
    const QString nowhere = folder.File(QStringLiteral("missing/s.csv"));
    EXPECT_TRUE(ExportStandings(*store, {}, nowhere)
                    .startsWith(nowhere + QStringLiteral(" could not be written: ")));
}

// A game is found only while it is unfinished and only by its exact quiz file and its last
// recorded round, here 3.
TEST_P(ResultsStoreTest, AResumedGameIsFoundByItsQuizAndLastRound) {
    const GameFacts game = Game(QStringLiteral("g1"), QStringLiteral("2026-03-01"));
    ASSERT_TRUE(store->RecordRound(game, Round(3, {{QStringLiteral("Ann"), 5, 5}})).ok);
    EXPECT_EQ(store->ResumableGame(game.quizFile, 3), QStringLiteral("g1"));
    EXPECT_EQ(store->ResumableGame(game.quizFile, 2), std::nullopt);
    EXPECT_EQ(store->ResumableGame(QStringLiteral("q.ktz"), 3), std::nullopt);
    ASSERT_TRUE(store->EndGame(QStringLiteral("g1"), GameEnd::Finished).ok);
    EXPECT_EQ(store->ResumableGame(game.quizFile, 3), std::nullopt);
}

TEST_P(ResultsStoreTest, SchemaIsVersionedAndKeptAcrossOpens) {
    EXPECT_EQ(store->SchemaVersion(), SqlResultsStore::kSchemaVersion);
    ASSERT_TRUE(store
                    ->RecordRound(Game(QStringLiteral("g1"), QStringLiteral("2026-03-01")),
                                  Round(1, {{QStringLiteral("Ann"), 5, 5}}))
                    .ok);
    // Closing the store and opening it again on the same backend must find the same schema and the
    // game recorded before.
    store.reset();
    store = GetParam()->open();
    EXPECT_EQ(store->OpenError(), QString());
    EXPECT_EQ(store->Games({}, GamesOrder::Newest).size(), 1u);
}

// A store that an older program left is brought forward with its games, their totals and winners,
// and a game in it goes on: each older layout holds Ann's and Bob's game as it kept it, Bob's
// round 2 ignored.
TEST_P(ResultsStoreTest, AnOlderSchemaIsBroughtForwardWithItsTotals) {
    // Raw rows as each older layout held them. In the `rounds` rows, round 2 has 1 as its last
    // value, matching the comment above, where Bob's round 2 (total 11) is ignored. Bob therefore
    // stands at 2 and Ann wins with 5.
    const QStringList rows = {
        QStringLiteral("INSERT INTO games (game_key, started, quiz_file, quiz_title, host, world, "
                       "state) VALUES ('g1', '2026-03-01T20:00:00', 'Q.KTZ', 'Q', 'Quiz Master', "
                       "'practice', 'playing')"),
        QStringLiteral("INSERT INTO rounds VALUES ('g1', 1, 0, 0), ('g1', 2, 0, 1)"),
        QStringLiteral("INSERT INTO scores VALUES ('g1', 1, 1, 'Ann', 5, 5, 0), "
                       "('g1', 1, 2, 'Bob', 2, 2, 0), ('g1', 2, 1, 'Bob', 9, 11, 0)"),
    };
    // The `game_totals` table exists from layout 2 on. Layout 3 also fills `top_total` on the
    // game.
    const QStringList totals = {
        QStringLiteral("INSERT INTO game_totals VALUES ('g1', 'Ann', 5, 0), ('g1', 'Bob', 2, 0)")};
    const struct {
        int version;
        QStringList rows;
    } layouts[] = {
        {1, rows},
        {2, rows + totals},
        {3, rows + totals + QStringList{QStringLiteral("UPDATE games SET top_total = 5")}},
    };
    const GameFacts game = Game(QStringLiteral("g1"), QStringLiteral("2026-03-01"));
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.version);
        // For each layout: clear the backend, build that layout, and close the store. Then fill
        // the rows raw and reopen the store at the current version, so the migration itself is
        // what is tested.
        store.reset();
        GetParam()->clear();
        store = GetParam()->openAt(layout.version);
        ASSERT_EQ(store->SchemaVersion(), layout.version);
        store.reset();
        for (const QString& statement : layout.rows) {
            Raw(statement);
        }
        store = GetParam()->open();
        ASSERT_EQ(store->OpenError(), QString());
        EXPECT_EQ(store->SchemaVersion(), SqlResultsStore::kSchemaVersion);
        std::vector<Standing> standings = store->Standings({}, StandingsOrder::Points);
        ASSERT_EQ(standings.size(), 2u);
        EXPECT_EQ(standings[0].player, QStringLiteral("Ann"));
        EXPECT_EQ(standings[0].wins, 1);
        EXPECT_EQ(standings[1].points, 2);
        EXPECT_EQ(standings[1].wins, 0);
        EXPECT_EQ(store->ResumableGame(game.quizFile, 2), QStringLiteral("g1"));

        // Bob's round 3 brings him to 2 + 4 = 6, past Ann's 5. The win moves from Ann to Bob,
        // which shows the migrated totals feed the new round.
        ASSERT_TRUE(store->RecordRound(game, Round(3, {{QStringLiteral("Bob"), 4, 6}})).ok);
        standings = store->Standings({}, StandingsOrder::Points);
        ASSERT_EQ(standings.size(), 2u);
        EXPECT_EQ(standings[0].player, QStringLiteral("Bob"));
        EXPECT_EQ(standings[0].points, 6);
        EXPECT_EQ(standings[0].wins, 1);
        EXPECT_EQ(standings[1].wins, 0);
        const std::optional<GameBoard> board = store->Board(QStringLiteral("g1"));
        ASSERT_TRUE(board);
        ASSERT_EQ(board->rounds.size(), 3u);
        EXPECT_TRUE(board->rounds[1].ignored);
        EXPECT_EQ(store->Games({}, GamesOrder::Newest)[0].winner, QStringLiteral("Bob"));
    }
}

TEST_P(ResultsStoreTest, ANewerSchemaIsRefusedAndNotWritten) {
    store.reset();
    // The schema version is set to 99 from outside while the store is closed.
    Raw(QStringLiteral("UPDATE kq_schema SET version = 99"));
    store = GetParam()->open();
    EXPECT_TRUE(store->OpenError().contains(
        QStringLiteral("was written by a newer version of Kestrine Quiz (its layout is version 99, "
                       "this program knows up to %1). It has been left as it is, and nothing is "
                       "recorded in it.")
            .arg(SqlResultsStore::kSchemaVersion)))
        << store->OpenError().toStdString();
    EXPECT_FALSE(
        store->RecordRound(Game(QStringLiteral("g1"), QStringLiteral("2026-03-01")), Round(1, {}))
            .ok);
    // The refused write leaves no game behind, and the version row keeps 99.
    EXPECT_EQ(Raw(QStringLiteral("SELECT COUNT(*) FROM games")).toInt(), 0);
    EXPECT_EQ(Raw(QStringLiteral("SELECT version FROM kq_schema")).toInt(), 99);
}

}  // namespace
}  // namespace kq
