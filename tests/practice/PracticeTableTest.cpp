#include <gtest/gtest.h>

#include "PracticeTable.h"
#include "Runtime.h"

TEST(PracticeTable, SeatsTheLocalPlayerAtSeatZero) {
    Runtime rt;
    Random rng(7);
    PracticeTable table(rng);
    table.InitTable(5, "me");
    ASSERT_EQ(table.seats().size(), 5u);
    EXPECT_TRUE(table.seats()[0].isLocal);
    EXPECT_EQ(table.seats()[0]._player._id, "me");
    table.ClearResetTable();
    EXPECT_TRUE(table.seats().empty());
}
