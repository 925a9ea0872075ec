// The region that healing works on: bounds of the mask, their growth within the image, and
// the band of texture around the mask, checked against a brute-force distance search.
#include <gtest/gtest.h>

#include "healRegion.h"
#include "mapIndex.h"

namespace
{

struct Bytemap {
  Map map;
  Bytemap(guint width, guint height) { new_bytemap(&map, width, height); }
  ~Bytemap() { free_map(&map); }
  guchar &at(guint x, guint y) { return *bytemap_index(&map, Coordinates{(gint)x, (gint)y}); }
};

// 255 where the cell is outside the mask and some masked cell is within radius, else 0.
guchar expected_band(Bytemap &mask, guint x, guint y, guint radius)
{
  if (mask.at(x, y) != 0)
    return 0;
  for (guint my = 0; my < mask.map.height; my++) {
    for (guint mx = 0; mx < mask.map.width; mx++) {
      const gint64 dx = (gint64)mx - x, dy = (gint64)my - y;
      if (mask.at(mx, my) != 0 && dx * dx + dy * dy <= (gint64)radius * radius)
        return 255;
    }
  }
  return 0;
}

struct BandCase {
  guint width, height, radius;
  guint percentMasked; // of the cells, at random
};

void check_band(const BandCase &c)
{
  Bytemap mask(c.width, c.height);
  GRand *rand = g_rand_new_with_seed(c.width * 1000 + c.height + c.radius);
  for (guint y = 0; y < c.height; y++) {
    for (guint x = 0; x < c.width; x++)
      mask.at(x, y) = (guint)g_rand_int_range(rand, 0, 100) < c.percentMasked
                          ? (guchar)g_rand_int_range(rand, 1, 256)
                          : 0;
  }
  g_rand_free(rand);
  Map band;
  band_around_mask(&mask.map, c.radius, &band);
  ASSERT_EQ(band.width, c.width);
  ASSERT_EQ(band.height, c.height);
  for (guint y = 0; y < c.height; y++) {
    for (guint x = 0; x < c.width; x++)
      ASSERT_EQ(*bytemap_index(&band, Coordinates{(gint)x, (gint)y}),
                expected_band(mask, x, y, c.radius))
          << x << "," << y;
  }
  free_map(&band);
}

TEST(BandAroundMask, MatchesBruteForce)
{
  const BandCase cases[] = {
      {31, 23, 4, 2},  {40, 40, 7, 1},   {17, 29, 1, 10}, // scattered masks
      {1, 30, 3, 5},   {30, 1, 3, 5},                     // one column, one row
      {12, 12, 5, 0},  {12, 12, 5, 100},                  // nothing masked, all masked
      {20, 15, 30, 1},                                    // radius beyond the image
  };
  for (const BandCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " radius " << c.radius << ", "
                                    << c.percentMasked << "% masked");
    check_band(c);
  }
}

TEST(MaskBounds, SpanTheNonZeroCells)
{
  Bytemap mask(10, 8);
  for (guint y = 0; y < 8; y++) {
    for (guint x = 0; x < 10; x++)
      mask.at(x, y) = 0;
  }
  Bounds bounds;
  EXPECT_FALSE(mask_bounds(&mask.map, &bounds));
  mask.at(3, 6) = 1;
  mask.at(7, 2) = 200;
  ASSERT_TRUE(mask_bounds(&mask.map, &bounds));
  EXPECT_EQ(bounds.ulx, 3);
  EXPECT_EQ(bounds.uly, 2);
  EXPECT_EQ(bounds.lrx, 7);
  EXPECT_EQ(bounds.lry, 6);
}

TEST(GrowBounds, StaysInsideTheImage)
{
  struct Case {
    Bounds bounds;
    guint margin;
    CropWindow expected;
  };
  const Case cases[] = {
      {{40, 30, 49, 39}, 5, {35, 25, 20, 20}},  // room on every side
      {{2, 3, 5, 6}, 10, {0, 0, 16, 17}},       // clipped at the upper left
      {{90, 70, 99, 79}, 10, {80, 60, 20, 20}}, // clipped at the lower right
      {{0, 0, 99, 79}, 50, {0, 0, 100, 80}},    // the whole image already
      {{50, 40, 50, 40}, 0, {50, 40, 1, 1}},    // one pixel, no margin
  };
  for (const Case &c : cases) {
    const CropWindow got = grow_bounds(c.bounds, c.margin, 100, 80);
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
  }
}

} // namespace
