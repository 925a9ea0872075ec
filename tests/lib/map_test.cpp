// Map constructors and addressing, point arithmetic and the comparator convention.
#include <vector>

#include <gtest/gtest.h>

#include "deathTest.h"
#include "map.h"
#include "mapIndex.h"
#include "pointFixture.h"

namespace
{

// Follows maps from construction through addressing to release, then checks the point helpers and
// the comparators passed to g_array_sort. A constructor fixes the size and the bytes per cell, the
// index operations turn a coordinate into a row-major cell address, and free_map gives up the
// storage but keeps the size. The list tests build a GLib array with points_of, and those that
// change it read it back with elements. The expected sort results depend on the comparators
// answering -1 or 1 even for equal keys.
TEST(Map, ConstructorsSetSizeAndDepth)
{
  struct Case {
    void (*make)(Map *, guint, guint);
    guint depth;
  };
  const Case cases[] = {{new_intmap, 4}, {new_coordmap, 8}, {new_bytemap, 1}};
  for (const Case &c : cases) {
    Map map;
    c.make(&map, 3, 2);
    EXPECT_EQ(map.width, 3u);
    EXPECT_EQ(map.height, 2u);
    EXPECT_EQ(map.depth, c.depth);
    ASSERT_NE(map.data, nullptr);
    free_map(&map);
  }
  Map pixmap;
  new_pixmap(&pixmap, 4, 5, 7);
  EXPECT_EQ(pixmap.depth, 7u);
  free_map(&pixmap);
}

// Every cell written through its index operation reads back distinct, so no two cells
// overlap; under AddressSanitizer the last cell also proves the block is large enough.
TEST(Map, IndexOperationsAddressEveryCellSeparately)
{
  // Width and height differ so that exchanging x and y in an address would show.
  const guint w = 5, h = 3;
  Map pix, ints, coords, bytes;
  new_pixmap(&pix, w, h, 3);
  new_intmap(&ints, w, h);
  new_coordmap(&coords, w, h);
  new_bytemap(&bytes, w, h);
  for (gint y = 0; y < (gint)h; y++) {
    for (gint x = 0; x < (gint)w; x++) {
      const Coordinates c = {x, y};
      // n runs from 0 to 14, so the pixelels reach at most 44 and the bytes 214, and both fit one
      // byte without repeating.
      const guint n = (guint)x + (guint)y * w;
      for (guint k = 0; k < 3; k++)
        pixmap_index(&pix, c)[k] = (Pixelel)(n * 3 + k);
      *intmap_index(&ints, c) = 1000000u + n;
      *coordmap_index(&coords, c) = Coordinates{-x, -y};
      *bytemap_index(&bytes, c) = (guchar)(200 + n);
    }
  }
  // Reads the raw storage instead of using the index operations, which also pins the layout: rows
  // follow each other without padding. Cell 7 of a map 5 wide is x 2, y 1.
  for (guint n = 0; n < w * h; n++) {
    for (guint k = 0; k < 3; k++)
      EXPECT_EQ((Pixelel)pix.data->data[n * 3 + k], n * 3 + k);
    EXPECT_EQ(((guint *)ints.data->data)[n], 1000000u + n);
    // The casts to gint come before the minus sign, since negating an unsigned remainder would
    // wrap.
    EXPECT_EQ(((Coordinates *)coords.data->data)[n], (Coordinates{-(gint)(n % w), -(gint)(n / w)}));
    EXPECT_EQ((guchar)bytes.data->data[n], 200 + n);
  }
  for (Map *m : {&pix, &ints, &coords, &bytes})
    free_map(m);
}

// A map of 4 GiB or more: the byte offset of its last cell must not wrap around 32 bits.
TEST(Map, CellOffsetOfLargeMapsIsNotTruncated)
{
  // The offset follows from the sizes alone, so no storage is needed for a map this large.
  const Map big = {65536, 65536, 8, nullptr};
  // The last cell has number 4294967295, and times 8 its offset is 34359738360. The operands are
  // widened before multiplying so that the expected value cannot overflow either.
  EXPECT_EQ(cell_offset(&big, Coordinates{65535, 65535}, big.depth),
            (size_t(65535) + size_t(65535) * 65536) * 8);
  // The depth argument scales the offset, not the depth stored in the map: with 1 the result is
  // 536870912 although big.depth is 8.
  EXPECT_EQ(cell_offset(&big, Coordinates{0, 8192}, 1), size_t(8192) * 65536);
}

TEST(Map, EmptyMapsOwnNoCells)
{
  for (auto [w, h] : {std::pair<guint, guint>{0, 4}, {4, 0}, {0, 0}}) {
    Map map;
    new_bytemap(&map, w, h);
    EXPECT_EQ(map.width, w);
    EXPECT_EQ(map.height, h);
    free_map(&map);
  }
}

// After release only the null data pointer tells that the cells are gone, as the size still reads
// 6 x 2.
TEST(Map, FreeKeepsSizeAndNullsStorage)
{
  Map map;
  new_pixmap(&map, 6, 2, 5);
  free_map(&map);
  EXPECT_EQ(map.data, nullptr);
  EXPECT_EQ(map.width, 6u);
  EXPECT_EQ(map.height, 2u);
  EXPECT_EQ(map.depth, 5u);
}

using MapDeathTest = ThreadsafeDeathTest;

// More cells than a GLib array counts would reserve a wrapped, far too small block.
TEST_F(MapDeathTest, TooManyCellsIsFatal)
{
  Map map;
  // 65536 x 65536 is 4294967296, one more than G_MAXUINT. The call runs in a child process, so
  // there is nothing to free here.
  EXPECT_DEATH(new_bytemap(&map, 65536, 65536), "G_MAXUINT");
}

TEST(Points, ArithmeticIsPlainSigned)
{
  const Coordinates a = {3, -2}, b = {-5, 7};
  EXPECT_EQ(add_points(a, b), (Coordinates{-2, 5}));
  EXPECT_EQ(subtract_points(a, b), (Coordinates{8, -9}));
  EXPECT_TRUE(equal_points(a, Coordinates{3, -2}));
  EXPECT_FALSE(equal_points(a, Coordinates{3, 2}));
  EXPECT_FALSE(equal_points(a, Coordinates{-2, 3}));
}

TEST(Points, BoundsAndCenter)
{
  struct Case {
    std::vector<Coordinates> points;
    guint size;
    Bounds bounds;
    Coordinates center;
  };
  // The centres fit the upper-left corner plus half the extent, truncated toward zero: 0 to 9
  // gives 4. The empty list tells this from halving the sum: 2147483647 - 1073741823 is
  // 1073741824, while half the sum would be 1073741823.
  const Case cases[] = {
      {{{3, 7}, {1, 9}, {5, 2}}, 3, {1, 2, 5, 9}, {3, 5}},
      {{{0, 0}, {9, 4}}, 2, {0, 0, 9, 4}, {4, 2}},
      {{{0, 3}, {10, 4}}, 2, {0, 3, 10, 4}, {5, 3}},
      {{{6, 6}}, 1, {6, 6, 6, 6}, {6, 6}},
      // Only the first size elements count.
      {{{4, 4}, {0, 0}}, 1, {4, 4, 4, 4}, {4, 4}},
      // An empty list leaves the start values, and its centre lies halfway.
      {{}, 0, {G_MAXINT, G_MAXINT, 0, 0}, {1073741824, 1073741824}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "case with " << c.points.size() << " points");
    pointVector v = points_of(c.points);
    const Bounds b = get_bounds(v, c.size);
    EXPECT_EQ(b.ulx, c.bounds.ulx);
    EXPECT_EQ(b.uly, c.bounds.uly);
    EXPECT_EQ(b.lrx, c.bounds.lrx);
    EXPECT_EQ(b.lry, c.bounds.lry);
    EXPECT_EQ(get_center(v, c.size), c.center);
    g_array_free(v, TRUE);
  }
}

TEST(Points, SwapExchangesTwoElements)
{
  pointVector v = points_of({{1, 1}, {2, 2}, {3, 3}});
  swap_vector_elements(v, v->len, 0, 2);
  EXPECT_EQ(elements(v), (std::vector<Coordinates>{{3, 3}, {2, 2}, {1, 1}}));
  // Swapping an element with itself must keep it, which an exchange without a temporary copy could
  // break.
  swap_vector_elements(v, v->len, 1, 1);
  EXPECT_EQ(elements(v), (std::vector<Coordinates>{{3, 3}, {2, 2}, {1, 1}}));
  g_array_free(v, TRUE);
}

using PointsDeathTest = ThreadsafeDeathTest;

TEST_F(PointsDeathTest, SwapChecksIFirstThenJ)
{
  pointVector v = points_of({{1, 1}, {2, 2}});
  EXPECT_DEATH(swap_vector_elements(v, 2, 2, 0), "i < size");
  // Both indices are out of range here, so the message shows which one is checked first.
  EXPECT_DEATH(swap_vector_elements(v, 2, 2, 2), "i < size");
  EXPECT_DEATH(swap_vector_elements(v, 2, 1, 2), "j < size");
  g_array_free(v, TRUE);
}

TEST(Comparators, NeverAnswerZero)
{
  // The squared distances are 1, 2 and 1, so near and same tie although they are different points.
  const Coordinates near = {1, 0}, far = {1, 1}, same = {0, -1};
  EXPECT_EQ(to_sort_result(TRUE), -1);
  EXPECT_EQ(to_sort_result(FALSE), 1);
  EXPECT_EQ(to_invert_sort_result(TRUE), 1);
  EXPECT_EQ(to_invert_sort_result(FALSE), -1);
  EXPECT_EQ(lessCartesian(&near, &far), -1);
  EXPECT_EQ(lessCartesian(&far, &near), 1);
  // On a tie the answer is the same whichever argument comes first: 1 from lessCartesian, -1 from
  // moreCartesian.
  EXPECT_EQ(lessCartesian(&near, &same), 1);
  EXPECT_EQ(lessCartesian(&same, &near), 1);
  EXPECT_EQ(moreCartesian(&near, &far), 1);
  EXPECT_EQ(moreCartesian(&far, &near), -1);
  EXPECT_EQ(moreCartesian(&near, &same), -1);
  EXPECT_EQ(moreCartesian(&same, &near), -1);
}

// x^2 + y^2 beyond the 32-bit range must still compare by size.
TEST(Comparators, LargeDistancesDoNotOverflow)
{
  // The squares are 2500000000 and 2499900001, both above G_MAXINT.
  const Coordinates a = {50000, 0}, b = {0, 49999};
  EXPECT_EQ(lessCartesian(&b, &a), -1);
  EXPECT_EQ(lessCartesian(&a, &b), 1);
}

// With GLib's sort, a "less" comparator reverses equal keys and a "more" one keeps them.
TEST(Comparators, OrderOfEqualKeysAfterSorting)
{
  const std::vector<Coordinates> input = {{0, 1}, {2, 0}, {1, 0}, {0, 2}, {-1, 0}, {0, 0}};
  pointVector v = points_of(input);
  // The points at distance 1 enter as {0, 1}, {1, 0}, {-1, 0} and leave in the opposite order,
  // because the answer 1 on a tie puts the earlier one behind the later.
  g_array_sort(v, lessCartesian);
  EXPECT_EQ(elements(v),
            (std::vector<Coordinates>{{0, 0}, {-1, 0}, {1, 0}, {0, 1}, {0, 2}, {2, 0}}));
  g_array_free(v, TRUE);
  // The list is built anew because the order of ties depends on the order going in.
  v = points_of(input);
  g_array_sort(v, moreCartesian);
  EXPECT_EQ(elements(v),
            (std::vector<Coordinates>{{2, 0}, {0, 2}, {0, 1}, {1, 0}, {-1, 0}, {0, 0}}));
  g_array_free(v, TRUE);
}

} // namespace
