// Which target and corpus cells count as selected and opaque, and the working-map accessors.
#include <gtest/gtest.h>

#include "engineCells.h"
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

TEST(WorkingMaps, AccessorsReadWhatWasWritten)
{
  Map hasValue, sourceOf;
  new_bytemap(&hasValue, 3, 2);
  new_coordmap(&sourceOf, 3, 2);
  set_bytemap(&hasValue, 0);
  Coordinates p = {2, 1};
  EXPECT_FALSE(getHasValue(p, &hasValue));
  setHasValue(&p, 2, &hasValue); // any non-zero byte means "has a value"
  EXPECT_TRUE(getHasValue(p, &hasValue));
  EXPECT_FALSE(getHasValue(Coordinates{1, 1}, &hasValue));
  setSourceOf(p, Coordinates{7, 9}, &sourceOf);
  setSourceOf(Coordinates{1, 1}, null_coords, &sourceOf);
  EXPECT_EQ(getSourceOf(p, &sourceOf), (Coordinates{7, 9}));
  EXPECT_EQ(getSourceOf(Coordinates{1, 1}, &sourceOf), (Coordinates{-1, -1}));
  free_map(&hasValue);
  free_map(&sourceOf);
}

} // namespace
