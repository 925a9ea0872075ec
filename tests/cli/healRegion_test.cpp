// A heal's mask: the bounds of its cells.
#include <gtest/gtest.h>

#include "healRegion.h"
#include "mapIndex.h"

namespace
{

// Checks that mask_bounds reports an all-zero map as having no bounds, and otherwise gives
// inclusive corners.
struct Bytemap {
  Map map;
  Bytemap(guint width, guint height) { new_bytemap(&map, width, height); }
  ~Bytemap() { free_map(&map); }
  guchar &at(guint x, guint y) { return *bytemap_index(&map, Coordinates{(gint)x, (gint)y}); }
};

TEST(MaskBounds, SpanTheNonZeroCells)
{
  Bytemap mask(10, 8);
  for (guint y = 0; y < 8; y++) {
    for (guint x = 0; x < 10; x++)
      mask.at(x, y) = 0;
  }
  Bounds bounds;
  EXPECT_FALSE(mask_bounds(&mask.map, &bounds));
  // Each cell sets two edges: (3, 6) the left and bottom, (7, 2) the right and top. Values 1 and
  // 200 count alike.
  mask.at(3, 6) = 1;
  mask.at(7, 2) = 200;
  ASSERT_TRUE(mask_bounds(&mask.map, &bounds));
  EXPECT_EQ(bounds.ulx, 3);
  EXPECT_EQ(bounds.uly, 2);
  EXPECT_EQ(bounds.lrx, 7);
  EXPECT_EQ(bounds.lry, 6);
}

} // namespace
