// The cost tables: the telling entries that pin the precision rules, and the table invariants.
#include <cmath>

#include <gtest/gtest.h>

#include "pixel/matchWeighting.h"

namespace
{

constexpr gint kDifferences[] = {0, 1, 2, 5, 10, 30, 100, 255};

struct TableRow {
  const char *name;
  bool isMap;
  gfloat setting;
  guint byDifference[8]; // for the differences of kDifferences, either sign
  guint entryZero;
};

// Truncation, not rounding: 16 (not 17) for a difference of 1 at the default sensitivity; a
// single-precision weighted square: 4 (not 3) for a difference of 10 at map weight 0.01.
constexpr TableRow kRows[] = {
    {"image 0.117", false, 0.117f, {0, 16, 67, 418, 1608, 10576, 38014, 65417}, 65535},
    {"image 0.01", false, 0.01f, {0, 1010, 3390, 11182, 19841, 35075, 52162, 65479}, 65535},
    {"image 1.0", false, 1.0f, {0, 1, 5, 36, 144, 1289, 13426, 65165}, 65535},
    {"map 0.5", true, 0.5f, {0, 2, 8, 50, 200, 1800, 20000, 130050}, 131072},
    {"map 0.01", true, 0.01f, {0, 0, 0, 1, 4, 36, 400, 2601}, 2621},
    {"map 0", true, 0.0f, {0, 0, 0, 0, 0, 0, 0, 0}, 0},
};

struct Tables {
  TPixelelMetricFunc image;
  TMapPixelelMetricFunc map;
};

guint entry(const Tables &t, bool isMap, guint index)
{
  return isMap ? t.map[index] : t.image[index];
}

TEST(MatchWeighting, TellingEntries)
{
  for (const TableRow &row : kRows) {
    SCOPED_TRACE(row.name);
    Tables t;
    quantizeMetricFuncs(row.setting, row.setting, t.image, t.map);
    for (guint k = 0; k < G_N_ELEMENTS(kDifferences); k++) {
      const gint d = kDifferences[k];
      EXPECT_EQ(entry(t, row.isMap, 256 + d), row.byDifference[k]) << "d = " << d;
      EXPECT_EQ(entry(t, row.isMap, 256 - d), row.byDifference[k]) << "d = -" << d;
    }
    EXPECT_EQ(entry(t, row.isMap, 0), row.entryZero);
  }
}

// Symmetric, zero at no difference, growing with |d|, and entry 0 the largest, whatever the
// sensitivity; for the colour table entry 0 is exactly the missing-neighbour charge 65535.
TEST(MatchWeighting, TablesAreSymmetricAndGrowWithTheDifference)
{
  for (gfloat setting : {0.003f, 0.117f, 0.5f, 1.0f, 3.0f}) {
    SCOPED_TRACE(setting);
    Tables t;
    quantizeMetricFuncs(setting, setting, t.image, t.map);
    for (bool isMap : {false, true}) {
      EXPECT_EQ(entry(t, isMap, 256), 0u);
      for (guint d = 1; d < 256; d++) {
        EXPECT_EQ(entry(t, isMap, 256 + d), entry(t, isMap, 256 - d)) << d;
        EXPECT_GE(entry(t, isMap, 256 + d), entry(t, isMap, 256 + d - 1)) << d;
      }
      EXPECT_GE(entry(t, isMap, 0), entry(t, isMap, 1));
    }
    EXPECT_EQ(t.image[0], 65535u);
  }
}

// Scripts can pass any double. Settings at the ends of the range once made the quotient NaN
// or the product too large for 32 bits, and converting those to integers is undefined; the
// tables keep their invariants and take the limits instead.
TEST(MatchWeighting, SettingsOutsideTheRangeGiveTheLimits)
{
  struct Case {
    const char *name;
    gfloat sensitivity;
    guint imageAt1, imageAt128; // 0 and 65535 at d = 0 and d = 256 always
  };
  const Case cases[] = {
      {"zero", 0.0f, 65535, 65535}, {"negative zero", -0.0f, 65535, 65535},
      {"NaN", NAN, 65535, 65535},   {"infinite", INFINITY, 0, 16383},
      {"huge", 1e30f, 0, 16383},    {"negative is as positive", -1.0f, 1, 21097},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Tables t;
    quantizeImageMetricFunc(c.sensitivity, t.image);
    EXPECT_EQ(t.image[256], 0u);
    EXPECT_EQ(t.image[257], c.imageAt1);
    EXPECT_EQ(t.image[256 - 128], c.imageAt128);
    EXPECT_EQ(t.image[0], 65535u);
  }
}

TEST(MatchWeighting, MapWeightsOutsideTheRangeCostNothingOrSaturate)
{
  for (gfloat weight : {-1.0f, -INFINITY, NAN}) {
    SCOPED_TRACE(weight);
    Tables t;
    quantizeMapMetricFunc(weight, t.map);
    for (guint k = 0; k < METRIC_TABLE_SIZE; k++)
      EXPECT_EQ(t.map[k], 0u) << k;
  }
  for (gfloat weight : {1e30f, INFINITY}) {
    SCOPED_TRACE(weight);
    Tables t;
    quantizeMapMetricFunc(weight, t.map);
    EXPECT_EQ(t.map[256], 0u);
    EXPECT_EQ(t.map[257], G_MAXUINT);
    EXPECT_EQ(t.map[0], G_MAXUINT);
  }
}

TEST(MatchWeighting, NegLnCauchy)
{
  EXPECT_DOUBLE_EQ(proportionToNegLnCauchy(0, 2.0f), 0.0);
  EXPECT_DOUBLE_EQ(proportionToNegLnCauchy(2, 2.0f), std::log(2.0));
  EXPECT_DOUBLE_EQ(proportionToNegLnCauchy(-6, 2.0f), std::log(10.0));
}

} // namespace
