// The fill orders: the rejected values, the worked examples of every kind of order, the draws
// they make from the engine's generator, and their repeatability.
#include <algorithm>
#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "pixel/brushfire.h"
#include "engineTypes.h"
#include "pixel/orderTarget.h"
#include "pointFixture.h"

namespace
{

constexpr guint32 kSeed = 1198472;
using Points = std::vector<Coordinates>;

Points grid(gint width, gint height)
{
  Points points;
  for (gint y = 0; y < height; y++)
    for (gint x = 0; x < width; x++)
      points.push_back({x, y});
  return points;
}

Points row(std::vector<gint> xs)
{
  Points points;
  for (gint x : xs)
    points.push_back({x, 0});
  return points;
}

Points column(gint height)
{
  Points points;
  for (gint y = 0; y < height; y++)
    points.push_back({0, y});
  return points;
}

struct Ordered {
  int result;
  Points points;
  guint32 nextDraw; // the generator's next value after the ordering
};

Ordered order(const Points &points, int matchContextType)
{
  TImageSynthParameters parameters = {};
  parameters.matchContextType = matchContextType;
  pointVector v = points_of(points);
  GRand *prng = g_rand_new_with_seed(kSeed);
  const int result = orderTargetPoints(&parameters, v, prng);
  Ordered ordered = {result, elements(v), g_rand_int(prng)};
  g_rand_free(prng);
  g_array_free(v, TRUE);
  return ordered;
}

guint32 first_draw()
{
  GRand *prng = g_rand_new_with_seed(kSeed);
  const guint32 value = g_rand_int(prng);
  g_rand_free(prng);
  return value;
}

TEST(OrderTarget, ValuesOutsideTheRangeLeaveListAndGeneratorUntouched)
{
  const Points points = grid(5, 4);
  for (int type : {9, -1, 100, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(type);
    const Ordered o = order(points, type);
    EXPECT_EQ(o.result, IMAGE_SYNTH_ERROR_MATCH_CONTEXT_TYPE_RANGE);
    EXPECT_EQ(o.points, points);
    EXPECT_EQ(o.nextDraw, first_draw());
  }
}

struct Example {
  const char *name;
  Points points;
  int matchContextType;
  Points expected;
};

// Fewer than ten points: the band shuffle has no room and draws nothing, so each order is the
// sort itself. Equal keys come out reversed after a smallest-first sort and in their prior
// order after a largest-first sort.
const Example kExamples[] = {
    {"3x3 rim inward",
     grid(3, 3),
     2,
     {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {1, 1}}},
    {"3x3 centre outward",
     grid(3, 3),
     5,
     {{1, 1}, {2, 2}, {1, 2}, {0, 2}, {2, 1}, {0, 1}, {2, 0}, {1, 0}, {0, 0}}},
    {"row of five, outer columns first", row({0, 1, 2, 3, 4}), 3, row({0, 4, 1, 3, 2})},
    {"row of five, centre column first", row({0, 1, 2, 3, 4}), 6, row({2, 3, 1, 4, 0})},
    {"column of five, outer rows first", column(5), 4, {{0, 0}, {0, 4}, {0, 1}, {0, 3}, {0, 2}}},
    {"column of five, centre row first", column(5), 7, {{0, 2}, {0, 3}, {0, 1}, {0, 4}, {0, 0}}},
    {"row of five, by rows: all keys equal", row({0, 1, 2, 3, 4}), 4, row({0, 1, 2, 3, 4})},
    {"row of five, by rows reversed", row({0, 1, 2, 3, 4}), 7, row({4, 3, 2, 1, 0})},
    // The centre rounds toward the upper-left: bounds 0 and 9 give column 4, so x 9 is
    // farther out than x 0.
    {"bounds 0 to 9", row({0, 9, 4}), 3, row({9, 0, 4})},
    // In a column nothing lies right of the centre: the centre is alone on its ray and still
    // sorts as the centre.
    {"column, rim inward", column(5), 2, {{0, 0}, {0, 4}, {0, 1}, {0, 3}, {0, 2}}},
    {"column, centre outward", column(5), 5, {{0, 2}, {0, 3}, {0, 1}, {0, 4}, {0, 0}}},
    {"row of seven, centre outward", row({0, 1, 2, 3, 4, 5, 6}), 5, row({3, 4, 2, 5, 1, 6, 0})},
    // Sorted rim first: x 0, 6, 1, 5, 2, 4, 3; then taken from both ends alternately.
    {"row of seven, in and out", row({0, 1, 2, 3, 4, 5, 6}), 8, row({0, 3, 6, 4, 1, 2, 5})},
    // Wider than 65535 pixels: squared offsets beyond 32 bits still order correctly.
    {"wide row, by columns", row({0, 100000, 50000}), 3, row({0, 100000, 50000})},
    {"wide row, centre outward", row({0, 35000, 70000, 105000, 140000}), 5,
     row({70000, 105000, 35000, 140000, 0})},
};

TEST(OrderTarget, SmallListsFollowTheSortAlone)
{
  for (const Example &e : kExamples) {
    SCOPED_TRACE(e.name);
    const Ordered o = order(e.points, e.matchContextType);
    EXPECT_EQ(o.result, IMAGE_SYNTH_SUCCESS);
    EXPECT_EQ(o.points, e.expected);
    EXPECT_EQ(o.nextDraw, first_draw());
  }
}

TEST(OrderTarget, OnePointStaysWhateverTheOrder)
{
  for (int type = 0; type <= 8; type++) {
    SCOPED_TRACE(type);
    EXPECT_EQ(order({{7, 3}}, type).points, (Points{{7, 3}}));
  }
}

// The definitions, draw for draw, to hold the engine to the sequence of g_rand_int_range
// calls that makes one seed give one order everywhere.
void model_random_order(Points &points, GRand *prng)
{
  const gint n = (gint)points.size();
  for (gint i = 0; i < n; i++)
    std::swap(points[i], points[g_rand_int_range(prng, 0, n)]);
}

void model_band_shuffle(Points &points, GRand *prng)
{
  const gint n = (gint)points.size();
  const gint halfBand = n / 10;
  for (gint i = 0; i < n; i++) {
    const gint start = std::max(i - halfBand, 0);
    const gint end = std::min(i + halfBand, n - 1);
    const gint j = end > start ? start + g_rand_int_range(prng, 0, end - start) : i;
    std::swap(points[i], points[j]);
  }
}

TEST(OrderTarget, DrawsAsDefined)
{
  for (gint n : {1, 2, 9, 10, 11, 19, 20, 37, 64}) {
    SCOPED_TRACE(n);
    const Points points = column(n);
    GRand *modelPrng = g_rand_new_with_seed(kSeed);
    Points randomModel = points;
    model_random_order(randomModel, modelPrng);
    const Ordered random = order(points, 0);
    EXPECT_EQ(random.points, randomModel);
    EXPECT_EQ(random.nextDraw, g_rand_int(modelPrng));

    GRand *prng = g_rand_new_with_seed(kSeed);
    g_rand_set_seed(modelPrng, kSeed);
    pointVector v = points_of(points);
    randomizeBandsTargetPoints(v, prng);
    Points bandModel = points;
    model_band_shuffle(bandModel, modelPrng);
    EXPECT_EQ(elements(v), bandModel);
    EXPECT_EQ(g_rand_int(prng), g_rand_int(modelPrng));
    g_array_free(v, TRUE);
    g_rand_free(prng);
    g_rand_free(modelPrng);
  }
}

// With 10 to 19 points the bands are one place wide: no point moves more than one place
// toward the front, and the last point always trades places with the one before it.
TEST(OrderTarget, NarrowBandsMoveOnePlaceForward)
{
  GRand *prng = g_rand_new_with_seed(kSeed);
  for (gint n = 10; n <= 19; n++) {
    SCOPED_TRACE(n);
    pointVector v = points_of(column(n));
    randomizeBandsTargetPoints(v, prng);
    const Points shuffled = elements(v);
    for (gint i = 0; i < n; i++)
      EXPECT_GE(i, shuffled[i].y - 1) << "point " << testing::PrintToString(shuffled[i]);
    EXPECT_EQ(shuffled[n - 2].y, n - 1);
    g_array_free(v, TRUE);
  }
  g_rand_free(prng);
}

// An irregular region (a disc with a notch) large enough for wide bands.
Points blob()
{
  Points points;
  for (gint y = 0; y < 24; y++)
    for (gint x = 0; x < 30; x++)
      if ((x - 14) * (x - 14) + (y - 11) * (y - 11) < 150 && !(x > 20 && y < 6))
        points.push_back({x + 5, y + 2});
  return points;
}

bool less_point(const Coordinates &a, const Coordinates &b)
{
  return a.y != b.y ? a.y < b.y : a.x < b.x;
}

TEST(OrderTarget, EveryOrderIsARepeatablePermutation)
{
  const Points points = blob();
  Points sortedInput = points;
  std::sort(sortedInput.begin(), sortedInput.end(), less_point);
  for (int type = 0; type <= 8; type++) {
    SCOPED_TRACE(type);
    const Ordered first = order(points, type);
    const Ordered second = order(points, type);
    EXPECT_EQ(first.result, IMAGE_SYNTH_SUCCESS);
    EXPECT_EQ(first.points, second.points);
    EXPECT_EQ(first.nextDraw, second.nextDraw);
    EXPECT_NE(first.points, points);
    Points sortedOutput = first.points;
    std::sort(sortedOutput.begin(), sortedOutput.end(), less_point);
    EXPECT_EQ(sortedOutput, sortedInput);
  }
}

// The sweep survives the shuffle: rim inward puts the rim in front and the centre at the back,
// centre outward the reverse.
TEST(OrderTarget, ConcentricOrdersSweepBetweenRimAndCentre)
{
  const Points points = blob();
  const Coordinates centre = {19, 13};
  auto distance = [&](const Coordinates &p) {
    return (p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y);
  };
  auto mean_distance = [&](const Points &p, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; i++)
      sum += distance(p[i]);
    return sum / (to - from);
  };
  const size_t n = points.size(), tenth = n / 10;
  const Points inward = order(points, 2).points;
  const Points outward = order(points, 5).points;
  EXPECT_GT(mean_distance(inward, 0, tenth), 4 * mean_distance(inward, n - tenth, n));
  EXPECT_LT(4 * mean_distance(outward, 0, tenth), mean_distance(outward, n - tenth, n));
}

// g_array_sort with a comparator that never answers "equal" must treat equal keys as the
// orders expect at every size, not just in the small examples.
TEST(OrderTarget, EqualKeysKeepTheirRuleAtAnySize)
{
  Points offsets;
  for (const Coordinates &p : grid(41, 37))
    offsets.push_back({p.x - 20, p.y - 18});
  auto key = [](const Coordinates &p) { return (gint64)p.x * p.x; };

  pointVector v = points_of(offsets);
  g_array_sort(v, lessHorizontal);
  Points expected(offsets.rbegin(), offsets.rend());
  std::stable_sort(expected.begin(), expected.end(),
                   [&](const Coordinates &a, const Coordinates &b) { return key(a) < key(b); });
  EXPECT_EQ(elements(v), expected);
  g_array_free(v, TRUE);

  v = points_of(offsets);
  g_array_sort(v, moreHorizontal);
  expected = offsets;
  std::stable_sort(expected.begin(), expected.end(),
                   [&](const Coordinates &a, const Coordinates &b) { return key(a) > key(b); });
  EXPECT_EQ(elements(v), expected);
  g_array_free(v, TRUE);
}

TEST(Brushfire, RaysAroundTheCentre)
{
  const struct {
    Coordinates offset;
    guint ray;
  } rays[] = {
      {{0, 0}, 200},  {{5, 0}, 200},  {{0, 3}, 300},    {{0, -3}, 100},
      {{-1, 0}, 400}, {{-9, 0}, 400}, {{-1000, -1}, 0}, {{-1000, 1}, 399},
  };
  for (const auto &r : rays)
    EXPECT_EQ(grad(r.offset), r.ray) << testing::PrintToString(r.offset);
}

// A cancel stops the random order of a large target where it is: here before the first swap.
TEST(OrderTarget, CancelStopsTheRandomOrder)
{
  const Points points = grid(64, 64);
  pointVector v = points_of(points);
  GRand *prng = g_rand_new_with_seed(kSeed);
  int cancel = 1;
  TImageSynthParameters parameters = {};
  EXPECT_EQ(orderTargetPoints(&parameters, v, prng, &cancel), IMAGE_SYNTH_SUCCESS);
  EXPECT_EQ(elements(v), points);
  g_rand_free(prng);
  g_array_free(v, TRUE);
}

} // namespace
