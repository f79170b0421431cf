// Spot prizes: who holds a ticket, the ceremony the world hears, nobody winning twice in a
// cycle, and a draw that ends however the leader board changed since the cycle began.
#include <gtest/gtest.h>

#include "hosting/spot_prize_rules.h"
#include "support/console_rig.h"

namespace kq {
namespace {

struct TicketCase {
    const char* name;
    QStringList board;
    QStringList prevWinners;
    std::vector<qsizetype> tickets;
    QStringList prevWinnersAfter;
};

void PrintTo(const TicketCase& c, std::ostream* os) {
    *os << c.name;
}

class SpotPrizeTicketsTest : public ::testing::TestWithParam<TicketCase> {};

TEST_P(SpotPrizeTicketsTest, OnlyPlayersWhoHaveNotWonInTheCycle) {
    const TicketCase& t = GetParam();
    QStringList prevWinners = t.prevWinners;
    EXPECT_EQ(SpotPrizeTickets(t.board, prevWinners), t.tickets);
    EXPECT_EQ(prevWinners, t.prevWinnersAfter);
}

const QStringList kBoard{"00000 Old Tom", "00003 Blue Fox", "00005 Lady Jade"};

INSTANTIATE_TEST_SUITE_P(
    Cases, SpotPrizeTicketsTest,
    ::testing::Values(
        TicketCase{"fresh_cycle", kBoard, {}, {0, 1, 2}, {}},
        TicketCase{"one_has_won", kBoard, {"Blue Fox"}, {0, 2}, {"Blue Fox"}},
        TicketCase{"all_have_won", kBoard, {"Lady Jade", "Old Tom", "Blue Fox"}, {0, 1, 2}, {}},
        // A deleted winner makes the cycle's list as long as the board while Lady Jade has
        // not won yet: she is the only one who can win.
        TicketCase{"deleted_winner_as_many_as_the_board",
                   {"00000 Old Tom", "00005 Lady Jade"},
                   {"Old Tom", "Blue Fox"},
                   {1},
                   {"Old Tom", "Blue Fox"}},
        TicketCase{"deleted_winner_more_than_the_board",
                   {"00000 Old Tom"},
                   {"Old Tom", "Blue Fox"},
                   {0},
                   {}},
        TicketCase{"names_differing_in_case", {"00001 Al", "00001 al"}, {"al"}, {0}, {"al"}},
        TicketCase{"empty_board", {}, {"Old Tom"}, {}, {"Old Tom"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PickTicket, TheWholePartOfTheFractionTimesTheTickets) {
    const std::vector<qsizetype> tickets{3, 5, 8};
    EXPECT_EQ(PickTicket(tickets, 0.0), 3);
    EXPECT_EQ(PickTicket(tickets, 0.34), 5);
    EXPECT_EQ(PickTicket(tickets, 0.9999999), 8);
    EXPECT_EQ(PickTicket(tickets, 1.0), 8);
    EXPECT_EQ(PickTicket(tickets, -0.5), 3);
}

class SpotPrizeTest : public ::testing::Test {
protected:
    HostConsole& OpenWithBoard(const QStringList& board) {
        HostConsole& c = rig.Open();
        c.boards().SetTotals(board);
        test::Ctl(c, QStringLiteral("Spot_Prize")).enabled = true;  // as after a scored round
        mark = rig.HostLines().size();
        return c;
    }
    QStringList SaidSince() {
        const QStringList lines = rig.HostLines();
        const QStringList said = lines.mid(mark);
        mark = lines.size();
        return said;
    }
    // Draws `count` prizes and returns the winners in draw order.
    QStringList Draw(int count) {
        QStringList winners;
        for (int i = 0; i < count; ++i) {
            rig.Click(test::Ctl(*rig.console, QStringLiteral("Spot_Prize")));
            winners << SaidSince().last();
        }
        return winners;
    }

    test::ConsoleRig rig;
    qsizetype mark = 0;
};

TEST_F(SpotPrizeTest, TheCeremonyAndThreeDifferentWinnersBeforeAnyoneWinsAgain) {
    HostConsole& c = OpenWithBoard(kBoard);
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("Winners")).visible);
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("Spots")).visible);

    rig.Click(test::Ctl(c, QStringLiteral("Spot_Prize")));
    const QStringList ceremony = SaidSince();
    ASSERT_EQ(ceremony.size(), 5);
    EXPECT_EQ(
        ceremony.mid(0, 4),
        (QStringList{"Spot prize coming up ....",
                     "Putting the names of all players in my large hat ....",
                     "Giving the names a good shake ....", "........ and the winner is ......."}));
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Winners")).visible);
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Spots")).visible);

    QStringList winners = QStringList{ceremony.last()} + Draw(2);
    QStringList sorted = winners;
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList{"Blue Fox", "Lady Jade", "Old Tom"}));  // 0 points can win

    winners += Draw(1);  // a new cycle
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Winners")).items, winners);
    EXPECT_EQ(rig.random.reseeds, 4);
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Spot_Prize")).enabled);

    rig.Click(test::Ctl(c, QStringLiteral("Spots")));
    EXPECT_EQ(SaidSince(), QStringList{"Spot Prize Winners"} + winners);
}

TEST_F(SpotPrizeTest, ADeletedWinnerDoesNotHangTheDraw) {
    HostConsole& c = OpenWithBoard(kBoard);
    rig.random.script = {0.0, 0.99};  // Old Tom, then Lady Jade
    EXPECT_EQ(Draw(2), (QStringList{"Old Tom", "Lady Jade"}));

    // Lady Jade leaves the board: two winners in the cycle, two players on the board, and Blue
    // Fox has not won yet.
    test::Ctl(c, QStringLiteral("Total_Score")).selected = 2;
    rig.boxes.answers = {true, false};
    c.Handle(test::Ctl(c, QStringLiteral("Total_Score")),
             {EventKind::MouseDown, MouseButton::Right, kNoModifier});
    ASSERT_EQ(test::Ctl(c, QStringLiteral("Total_Score")).items,
              (QStringList{"00000 Old Tom", "00003 Blue Fox"}));
    SaidSince();
    rig.random.script = {0.0};
    EXPECT_EQ(Draw(1), QStringList{"Blue Fox"});

    // Three winners in the cycle, two on the board, and both of them have won: a new cycle.
    rig.random.script = {0.99};
    EXPECT_EQ(Draw(1), QStringList{"Blue Fox"});
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Winners")).items,
              (QStringList{"Old Tom", "Lady Jade", "Blue Fox", "Blue Fox"}));
}

TEST_F(SpotPrizeTest, AnEmptyBoardHasNoDrawAndASinglePlayerWinsEveryTime) {
    HostConsole& c = OpenWithBoard({});
    rig.Click(test::Ctl(c, QStringLiteral("Spot_Prize")));
    EXPECT_EQ(SaidSince(), QStringList{"Not enough players for a spot prize."});
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("Winners")).visible);
    EXPECT_EQ(rig.random.reseeds, 0);

    c.boards().SetTotals({"00002 Merry Wanderer of the Western Woods"});
    EXPECT_EQ(Draw(3), QStringList(3, QStringLiteral("Merry Wanderer of the Western Woods")));
}

TEST_F(SpotPrizeTest, ExitDuringTheCeremonyDrawsNobody) {
    HostConsole& c = OpenWithBoard(kBoard);
    rig.OnLine([this](const QString& said) {
        if (said == QStringLiteral("Quiz Master: Giving the names a good shake ....")) {
            rig.world->alwaysBusy = true;
            rig.waiter.At(rig.waiter.now + 500,
                          [this] { rig.Click(test::Ctl(*rig.console, QStringLiteral("Byeee"))); });
        }
    });
    rig.Click(test::Ctl(c, QStringLiteral("Spot_Prize")));
    EXPECT_TRUE(c.Closed());
    EXPECT_EQ(SaidSince().last(), QStringLiteral("Giving the names a good shake ...."));
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Winners")).items.isEmpty());
}

}  // namespace
}  // namespace kq
