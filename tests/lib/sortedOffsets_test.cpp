// The neighbourhood offsets: their order, the window of the smaller map, and the sequence
// built band by band, compared with the whole window sorted at once.
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pixmapFixture.h"
#include "pointFixture.h"
#include "pixel/sortedOffsets.h"

namespace
{

// The sequence band after band, as a scan that runs to its end sees it.
std::vector<Coordinates> whole_sequence(TSortedOffsets *offsets)
{
  std::vector<Coordinates> sequence;
  for (guint band = 0; band < offsets->bandCount; band++) {
    guint count;
    const Coordinates *list = sortedOffsetBand(offsets, band, &count);
    sequence.insert(sequence.end(), list, list + count);
  }
  return sequence;
}

// The whole window generated row by row and sorted at once with the engine's comparator, the
// way the list was always made: GLib's stable sort and a comparator that never answers 0 put
// offsets of equal distance in the reverse of their generated order.
std::vector<Coordinates> fully_sorted(gint width, gint height)
{
  pointVector all = g_array_new(FALSE, FALSE, sizeof(Coordinates));
  for (gint y = 1 - height; y < height; y++)
    for (gint x = 1 - width; x < width; x++) {
      const Coordinates offset = {x, y};
      g_array_append_val(all, offset);
    }
  g_array_sort(all, lessCartesian);
  std::vector<Coordinates> sorted = elements(all);
  g_array_free(all, TRUE);
  return sorted;
}

std::vector<Coordinates> banded(gint width, gint height, guint prefixRadius)
{
  TSortedOffsets offsets;
  prepareOffsetWindow(width, height, prefixRadius, &offsets);
  std::vector<Coordinates> sequence = whole_sequence(&offsets);
  EXPECT_EQ(sortedOffsetCount(&offsets), sequence.size());
  freeSortedOffsets(&offsets);
  return sequence;
}

std::vector<Coordinates> sorted_offsets(guint tw, guint th, guint cw, guint ch)
{
  Map target = uniform_pixmap(tw, th, 1, 0);
  Map corpus = uniform_pixmap(cw, ch, 1, 0);
  TSortedOffsets offsets;
  prepareSortedOffsets(&target, &corpus, &offsets);
  std::vector<Coordinates> result = whole_sequence(&offsets);
  freeSortedOffsets(&offsets);
  free_map(&target);
  free_map(&corpus);
  return result;
}

TEST(SortedOffsets, SmallMapsLimitTheWindow)
{
  struct Case {
    guint tw, th, cw, ch;
    std::vector<Coordinates> offsets;
  };
  const Case cases[] = {
      {1, 1, 5, 5, {{0, 0}}},
      {5, 5, 1, 1, {{0, 0}}},
      {2, 1, 5, 5, {{0, 0}, {1, 0}, {-1, 0}}},
      {1, 3, 3, 3, {{0, 0}, {0, 1}, {0, -1}, {0, 2}, {0, -2}}},
      {2, 2, 2, 9, {{0, 0}, {0, 1}, {1, 0}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.tw << "x" << c.th << " with " << c.cw << "x" << c.ch);
    EXPECT_EQ(sorted_offsets(c.tw, c.th, c.cw, c.ch), c.offsets);
  }
}

TEST(SortedOffsets, NearestFirstThenDescendingYThenX)
{
  const std::vector<Coordinates> first13 = {{0, 0}, {0, 1},  {1, 0},  {-1, 0},  {0, -1},
                                            {1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {0, 2},
                                            {2, 0}, {-2, 0}, {0, -2}};
  for (auto [w, h] : {std::pair<guint, guint>{3, 3}, {9, 7}}) {
    std::vector<Coordinates> offsets = sorted_offsets(w, h, 12, 12);
    ASSERT_EQ(offsets.size(), (2 * w - 1) * (2 * h - 1));
    EXPECT_EQ(std::vector<Coordinates>(offsets.begin(), offsets.begin() + 13), first13);
    for (size_t i = 1; i < offsets.size(); i++) {
      const Coordinates a = offsets[i - 1], b = offsets[i];
      const int da = a.x * a.x + a.y * a.y, db = b.x * b.x + b.y * b.y;
      EXPECT_TRUE(da < db || (da == db && (a.y > b.y || (a.y == b.y && a.x > b.x))))
          << "offset " << i;
    }
  }
  const std::vector<Coordinates> offsets = sorted_offsets(9, 7, 12, 12);
  const std::vector<Coordinates> distance5 = {{1, 2},  {-1, 2},  {2, 1},  {-2, 1},
                                              {2, -1}, {-2, -1}, {1, -2}, {-1, -2}};
  EXPECT_EQ(std::vector<Coordinates>(offsets.begin() + 13, offsets.begin() + 21), distance5);
}

TEST(SortedOffsets, WindowOfTheSmallerMap)
{
  EXPECT_EQ(sorted_offsets(64, 64, 100, 80).size(), 127u * 127u);
  EXPECT_EQ(sorted_offsets(100, 80, 64, 70).size(), 127u * 139u);
}

// Every window from 1 x 1 to 14 x 14, then long, thin and larger odd ones, each with prefixes
// that end inside it at many places, so that band edges fall on every kind of distance.
TEST(SortedOffsets, BandsGiveExactlyTheFullySortedWindow)
{
  std::vector<std::pair<gint, gint>> windows;
  for (gint w = 1; w <= 14; w++)
    for (gint h = 1; h <= 14; h++)
      windows.push_back({w, h});
  for (auto window : {std::pair<gint, gint>{1, 90},
                      {90, 1},
                      {2, 77},
                      {61, 3},
                      {33, 47},
                      {101, 67},
                      {150, 9},
                      {130, 131}})
    windows.push_back(window);
  for (auto [w, h] : windows) {
    const std::vector<Coordinates> expected = fully_sorted(w, h);
    for (guint prefixRadius : {0u, 1u, 2u, 3u, 5u, 9u, OFFSET_PREFIX_RADIUS}) {
      ASSERT_EQ(banded(w, h, prefixRadius), expected)
          << w << " x " << h << ", prefix radius " << prefixRadius;
    }
  }
}

// The engine's own prefix, and what lies beyond it, for maps of different sizes.
TEST(SortedOffsets, PairsOfMapsUseTheWindowOfTheSmallerSides)
{
  struct Case {
    guint tw, th, cw, ch;
  };
  const Case cases[] = {{200, 150, 140, 300}, {7, 300, 300, 5}, {129, 129, 129, 129}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.tw << "x" << c.th << " with " << c.cw << "x" << c.ch);
    EXPECT_EQ(sorted_offsets(c.tw, c.th, c.cw, c.ch),
              fully_sorted((gint)MIN(c.tw, c.cw), (gint)MIN(c.th, c.ch)));
  }
}

// Only the prefix exists before the passes; eight scans that run to the end at the same time
// build every later band once and all see the same sequence.
TEST(SortedOffsets, ConcurrentScansBuildEachBandOnceAndAgree)
{
  TSortedOffsets offsets;
  prepareOffsetWindow(60, 45, 2, &offsets);
  ASSERT_GT(offsets.bandCount, 4u);
  for (guint band = 1; band < offsets.bandCount; band++)
    EXPECT_EQ(offsets.bands[band].offsets.load(), nullptr) << "band " << band;
  std::vector<std::vector<Coordinates>> seen(8);
  std::vector<std::thread> scans;
  for (auto &sequence : seen)
    scans.emplace_back([&offsets, &sequence] { sequence = whole_sequence(&offsets); });
  for (std::thread &scan : scans)
    scan.join();
  const std::vector<Coordinates> expected = fully_sorted(60, 45);
  for (const auto &sequence : seen)
    EXPECT_EQ(sequence, expected);
  freeSortedOffsets(&offsets);
}

} // namespace
