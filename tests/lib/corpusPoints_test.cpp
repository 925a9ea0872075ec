// The usable corpus points kept as runs: every index finds the point that a plain list of
// the usable points in raster order holds at that index.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "pixel/corpusPoints.h"
#include "engineCells.h"
#include "pixmapFixture.h"
#include "pointFixture.h"

namespace
{

// Selection 255 where usable(x, y), else 254; with alpha, transparent where !opaque(x, y).
struct CorpusCase {
  const char *name;
  guint width, height;
  std::function<bool(gint, gint)> selected;
  std::function<bool(gint, gint)> opaque;
};

std::vector<Coordinates> listed_points(const TFormatIndices &indices, const Map &corpus)
{
  std::vector<Coordinates> points;
  for (gint y = 0; y < (gint)corpus.height; y++)
    for (gint x = 0; x < (gint)corpus.width; x++) {
      const Pixelel *cell = pixmap_index(&corpus, Coordinates{x, y});
      if (cell[0] == 255 && cell[indices.alpha_bip] != 0)
        points.push_back({x, y});
    }
  return points;
}

std::vector<Coordinates> run_points(const TCorpusPoints &points)
{
  std::vector<Coordinates> found;
  for (guint index = 0; index < points.count; index++)
    found.push_back(corpusPointAt(&points, index));
  return found;
}

const auto all = [](gint, gint) { return true; };

const CorpusCase kCases[] = {
    {"one cell", 1, 1, all, all},
    {"nothing usable", 9, 4, [](gint, gint) { return false; }, all},
    {"all usable: one run", 300, 7, all, all},
    {"a hole in the middle", 64, 48,
     [](gint x, gint y) { return !(x >= 20 && x < 40 && y >= 10 && y < 30); }, all},
    // Runs of one cell: hundreds of runs between two entries of the index table.
    {"checkerboard", 101, 37, [](gint x, gint y) { return (x + y) % 2 == 0; }, all},
    {"first and last cells only", 50, 50,
     [](gint x, gint y) { return (x == 0 && y == 0) || (x == 49 && y == 49); }, all},
    // Runs that carry on from the end of one row into the next.
    {"transparent stripes", 40, 30, all, [](gint x, gint y) { return (x * 7 + y * 3) % 11 > 2; }},
    {"exactly two steps of the table", 64, 8, all, all},
    {"irregular", 257, 19, [](gint x, gint y) { return (x * x + 3 * y) % 13 != 0; },
     [](gint x, gint y) { return (x + y * y) % 17 != 1; }},
};

TEST(CorpusPoints, EveryIndexFindsThePointOfTheRasterList)
{
  TFormatIndices indices;
  prepareImageFormatIndices(&indices, 1, 0, FALSE, TRUE, FALSE);
  for (const CorpusCase &c : kCases) {
    SCOPED_TRACE(c.name);
    Map corpus = uniform_pixmap(c.width, c.height, indices.total_bpp, 0);
    for (gint y = 0; y < (gint)c.height; y++)
      for (gint x = 0; x < (gint)c.width; x++) {
        set_pixelel(&corpus, x, y, 0, c.selected(x, y) ? 255 : 254);
        set_pixelel(&corpus, x, y, indices.alpha_bip, c.opaque(x, y) ? 255 : 0);
      }
    TCorpusPoints points;
    prepareCorpusRuns(&indices, &corpus, &points);
    const std::vector<Coordinates> expected = listed_points(indices, corpus);
    EXPECT_EQ(points.count, expected.size());
    EXPECT_EQ(run_points(points), expected);
    EXPECT_LE(points.runs->len, expected.size()) << "never more runs than points";
    freeCorpusPoints(&points);
    free_map(&corpus);
  }
}

// Without alpha in the corpus, transparency does not count: the alpha pixelel is another
// layer's.
TEST(CorpusPoints, AlphaCountsOnlyWhenTheCorpusHasIt)
{
  TFormatIndices indices;
  prepareImageFormatIndices(&indices, 1, 0, TRUE, FALSE, FALSE);
  Map corpus = uniform_pixmap(5, 2, indices.total_bpp, 255);
  TCorpusPoints points;
  prepareCorpusRuns(&indices, &corpus, &points);
  EXPECT_EQ(points.count, 10u);
  EXPECT_EQ(corpusPointAt(&points, 7), (Coordinates{2, 1}));
  freeCorpusPoints(&points);
  free_map(&corpus);
}

} // namespace
