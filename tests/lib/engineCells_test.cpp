// Which target and corpus cells count as selected and opaque, and the working-map accessors.
#include <gtest/gtest.h>

#include "engineCells.h"
#include "pixel/enginePrepare.h"
#include "mapOps.h"
#include "pixmapFixture.h"
#include "pointFixture.h"

namespace
{

TEST(CellTests, SelectionThresholdsOfTargetAndCorpus)
{
  struct Case {
    Pixelel selection;
    gboolean target, corpus;
  };
  // Any partial selection makes a target pixel one to synthesize; only full selection makes
  // a corpus pixel a source.
  const Case cases[] = {{0, FALSE, FALSE}, {1, TRUE, FALSE}, {254, TRUE, FALSE}, {255, TRUE, TRUE}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "selection " << (int)c.selection);
    Map map = pixmap_with_selection(2, 1, 3, {0, c.selection});
    EXPECT_EQ(isSelectedTarget(Coordinates{1, 0}, &map), c.target);
    EXPECT_EQ(isSelectedCorpus(Coordinates{1, 0}, &map), c.corpus);
    free_map(&map);
  }
}

// A grey layout with alpha at pixelel 2; the flags say which layer really has alpha.
TEST(CellTests, TransparencyIsReadOnlyForTheLayerWithAlpha)
{
  struct Case {
    gboolean alphaTarget, alphaSource;
    Pixelel alpha;
    gboolean image, corpus;
  };
  const Case cases[] = {
      {TRUE, TRUE, 0, FALSE, FALSE}, {TRUE, TRUE, 1, TRUE, TRUE},   {FALSE, TRUE, 0, TRUE, FALSE},
      {TRUE, FALSE, 0, FALSE, TRUE}, {FALSE, FALSE, 0, TRUE, TRUE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "alpha flags " << c.alphaTarget << c.alphaSource << " value " << (int)c.alpha);
    TFormatIndices indices;
    prepareImageFormatIndices(&indices, 1, 0, c.alphaTarget, c.alphaSource, FALSE);
    Map map = uniform_pixmap(1, 1, indices.total_bpp, 255);
    if (c.alphaTarget || c.alphaSource)
      set_pixelel(&map, 0, 0, indices.alpha_bip, c.alpha);
    EXPECT_EQ(not_transparent_image(Coordinates{0, 0}, &indices, &map), c.image);
    EXPECT_EQ(not_transparent_corpus(Coordinates{0, 0}, &indices, &map), c.corpus);
    free_map(&map);
  }
}

// One bit per pixel: a pixel's bit is its own, in the middle of a byte, at a byte's edge and
// in the last, partly used byte of a row.
TEST(WorkingMaps, HasValueBitsAreEachPixelsOwn)
{
  const gint width = 19, height = 3;
  Map target = uniform_pixmap(width, height, 1, 0);
  Map hasValue;
  prepareHasValue(&target, &hasValue);
  std::vector<bool> expected(width * height, false);
  for (Coordinates p : {Coordinates{0, 0}, {7, 1}, {8, 1}, {18, 2}, {11, 2}}) {
    setHasValue(&p, 2, &hasValue); // any non-zero value means "has a value"
    expected[p.x + width * p.y] = true;
    for (gint y = 0; y < height; y++)
      for (gint x = 0; x < width; x++)
        ASSERT_EQ(getHasValue(Coordinates{x, y}, &hasValue), expected[x + width * y])
            << "after setting " << p.x << ", " << p.y << ": " << x << ", " << y;
  }
  Coordinates p = {8, 1};
  setHasValue(&p, 0, &hasValue);
  EXPECT_FALSE(getHasValue(p, &hasValue));
  EXPECT_TRUE(getHasValue(Coordinates{7, 1}, &hasValue));
  free_map(&hasValue);
  free_map(&target);
}

// Sources are kept for the box of the target points; outside it every pixel has none.
TEST(WorkingMaps, SourcesInsideTheBoxOfTheTargetPoints)
{
  pointVector points = points_of({{3, 2}, {5, 4}, {4, 6}});
  TSourceMap sources;
  prepare_target_sources(points, &sources);
  EXPECT_EQ(sources.cells.width, 3u);
  EXPECT_EQ(sources.cells.height, 5u);
  for (gint y = 0; y < 9; y++)
    for (gint x = 0; x < 8; x++)
      EXPECT_EQ(getSourceOf(Coordinates{x, y}, &sources), null_coords) << x << ", " << y;
  setSourceOf(Coordinates{5, 4}, Coordinates{7, 9}, &sources);
  setSourceOf(Coordinates{3, 6}, Coordinates{0, 1}, &sources);
  EXPECT_EQ(getSourceOf(Coordinates{5, 4}, &sources), (Coordinates{7, 9}));
  EXPECT_EQ(getSourceOf(Coordinates{3, 6}, &sources), (Coordinates{0, 1}));
  EXPECT_EQ(getSourceOf(Coordinates{4, 4}, &sources), null_coords);
  for (Coordinates outside : {Coordinates{2, 4}, {6, 4}, {4, 1}, {4, 7}, {-1, -1}})
    EXPECT_EQ(getSourceOf(outside, &sources), null_coords);
  free_map(&sources.cells);
  g_array_free(points, TRUE);
}

} // namespace
