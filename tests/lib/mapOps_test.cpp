// Filling and inverting bytemaps, and interleaving a selection mask into a pixmap.
#include <vector>

#include <gtest/gtest.h>

#include "deathTest.h"
#include "mapOps.h"
#include "pixmapFixture.h"

namespace
{

TEST(Bytemap, SetThenInvertEveryCell)
{
  Map map;
  new_bytemap(&map, 4, 3);
  set_bytemap(&map, 1);
  EXPECT_EQ(map_bytes(&map), std::vector<guchar>(12, 1));
  invert_bytemap(&map);
  EXPECT_EQ(map_bytes(&map), std::vector<guchar>(12, 254));
  *bytemap_index(&map, Coordinates{3, 2}) = 0;
  invert_bytemap(&map);
  std::vector<guchar> want(12, 1);
  want[11] = 255;
  EXPECT_EQ(map_bytes(&map), want);
  free_map(&map);
}

TEST(Bytemap, EmptyMapsAreLeftAlone)
{
  for (auto [w, h] : {std::pair<guint, guint>{0, 3}, {3, 0}}) {
    Map map;
    new_bytemap(&map, w, h);
    set_bytemap(&map, 7);
    invert_bytemap(&map);
    free_map(&map);
  }
}

// The copy goes by cell number: a 2 x 3 mask fits a 3 x 2 pixmap. Only pixelel 0 of each
// pixmap cell changes, and only the first byte of each mask cell is read.
TEST(InterleaveMask, CopiesFirstMaskByteIntoPixelelZeroByCellNumber)
{
  Map pixmap = uniform_pixmap(3, 2, 3, 0);
  for (gint y = 0; y < 2; y++)
    for (gint x = 0; x < 3; x++)
      for (guint k = 0; k < 3; k++)
        set_pixelel(&pixmap, x, y, k, 0xAA);
  Map mask = pixmap_with_selection(2, 3, 2, {10, 20, 30, 40, 50, 60});
  for (gint y = 0; y < 3; y++)
    for (gint x = 0; x < 2; x++)
      set_pixelel(&mask, x, y, 1, 0x77);

  interleave_mask(&pixmap, &mask);

  EXPECT_EQ(map_bytes(&pixmap),
            (std::vector<guchar>{10, 0xAA, 0xAA, 20, 0xAA, 0xAA, 30, 0xAA, 0xAA, 40, 0xAA, 0xAA, 50,
                                 0xAA, 0xAA, 60, 0xAA, 0xAA}));
  free_map(&pixmap);
  free_map(&mask);
}

TEST(InterleaveMask, EmptyMapsAreLeftAlone)
{
  Map pixmap = uniform_pixmap(0, 4, 5, 0);
  Map mask;
  new_bytemap(&mask, 4, 0);
  interleave_mask(&pixmap, &mask);
  free_map(&pixmap);
  free_map(&mask);
}

using InterleaveMaskDeathTest = ThreadsafeDeathTest;

TEST_F(InterleaveMaskDeathTest, DifferentCellCountsAreFatal)
{
  Map pixmap = uniform_pixmap(3, 2, 4, 0);
  Map mask;
  new_bytemap(&mask, 3, 3);
  EXPECT_DEATH(interleave_mask(&pixmap, &mask), "size == mask->height \\* mask->width");
  free_map(&pixmap);
  free_map(&mask);
}

} // namespace
