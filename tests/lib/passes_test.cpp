// The table of passes and the rule that ends the passes early.
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "pixel/passes.h"

namespace
{

struct PassTableCase {
  guint targetPoints;
  std::array<guint, PASS_COUNT> ends;
};

const PassTableCase kPassTables[] = {
    {0, {0, 0, 0, 0, 0, 0}},
    {1, {1, 1, 0, 0, 0, 0}},
    {5, {5, 5, 3, 2, 1, 0}},
    {10, {10, 10, 7, 5, 3, 2}},
    {1000, {1000, 1000, 750, 562, 421, 315}},
    // Three times the count no longer fits in 32 bits: the ends must still shrink by a quarter.
    {2000000000u, {2000000000u, 2000000000u, 1500000000u, 1125000000u, 843750000u, 632812500u}},
};

TEST(PassTable, EndsShrinkByAQuarterAfterTwoFullPasses)
{
  for (const PassTableCase &c : kPassTables) {
    TRepetionParameters table;
    prepare_repetition_parameters(table, c.targetPoints);
    for (guint pass = 0; pass < PASS_COUNT; pass++) {
      EXPECT_EQ(table[pass][0], 0u) << c.targetPoints << " points, pass " << pass;
      EXPECT_EQ(table[pass][1], c.ends[pass]) << c.targetPoints << " points, pass " << pass;
    }
  }
}

struct StopCase {
  gulong betters;
  guint targetPoints;
  bool last;
};

// Exactly one tenth continues: 0.1f widened to double lies above the double 0.1.
const StopCase kStops[] = {
    {100, 1000, false}, {99, 1000, true}, {0, 1000, true}, {1000, 1000, false},
    {1, 10, false},     {0, 1, true},     {1, 1, false},
};

TEST(PassTable, PassesEndWhenUnderATenthOfAllPointsChanged)
{
  for (const StopCase &c : kStops) {
    EXPECT_EQ(isLastPassByChanges(c.betters, c.targetPoints) != FALSE, c.last)
        << c.betters << " of " << c.targetPoints;
  }
}

} // namespace
