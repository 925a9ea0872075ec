// The texture features: flat colour has none, stripes have them across the stripes only, and
// cells not flagged count for nothing.
#include <gtest/gtest.h>

#include <vector>

#include "patchfill/patchFeatures.h"

namespace
{

// A grey level of width x height cells, with the two features after its one colour channel.
struct GreyPlane {
  PatchChannels channels;
  gint width;
  gint height;
  std::vector<guint8> pixels;
  std::vector<guint8> flags;
};

GreyPlane grey_plane(gint width, gint height, guint8 (*grey)(gint x, gint y))
{
  GreyPlane plane = {{}, width, height, {}, std::vector<guint8>((gsize)width * height, 1)};
  plane.channels.colourCount = 1;
  plane.channels.featureCount = FEATURE_CHANNELS;
  plane.channels.appearanceCount = 3;
  plane.channels.count = 3;
  plane.pixels.assign((gsize)width * height * 3, 0);
  for (gint y = 0; y < height; y++)
    for (gint x = 0; x < width; x++)
      plane.pixels[((gsize)y * width + x) * 3] = grey(x, y);
  return plane;
}

void compute(GreyPlane *plane)
{
  computeFeatures(&plane->channels, plane->pixels.data(), plane->flags.data(), plane->width,
                  plane->height);
}

guint8 feature(const GreyPlane &plane, gint x, gint y, gint axis)
{
  return plane.pixels[((gsize)y * plane.width + x) * 3 + 1 + axis];
}

} // namespace

TEST(PatchFeatures, flatColourHasNoneAndStripesHaveThemAcrossOnly)
{
  struct Case {
    const char *name;
    guint8 (*grey)(gint, gint);
    gboolean horizontal; // differences along x expected
    gboolean vertical;
  };
  const Case cases[] = {
      {"flat", [](gint, gint) -> guint8 { return 90; }, FALSE, FALSE},
      {"vertical stripes", [](gint x, gint) -> guint8 { return x % 2 ? 200 : 40; }, TRUE, FALSE},
      {"horizontal stripes", [](gint, gint y) -> guint8 { return y % 2 ? 200 : 40; }, FALSE, TRUE},
  };
  for (const Case &c : cases) {
    GreyPlane plane = grey_plane(12, 10, c.grey);
    compute(&plane);
    for (gint y = 0; y < plane.height; y++)
      for (gint x = 0; x < plane.width; x++) {
        // Every difference of a stripe pattern is 160, doubled and capped.
        EXPECT_EQ(feature(plane, x, y, 0), c.horizontal ? 255 : 0)
            << c.name << " " << x << "," << y;
        EXPECT_EQ(feature(plane, x, y, 1), c.vertical ? 255 : 0) << c.name << " " << x << "," << y;
      }
  }
}

TEST(PatchFeatures, cellsNotFlaggedCountForNothingAndColourStays)
{
  // A ramp of 10 per column; the right half holds noise that is not flagged.
  GreyPlane plane = grey_plane(
      16, 8, [](gint x, gint y) -> guint8 { return x < 8 ? 10 * x : 37 * (x + y) % 251; });
  for (gint y = 0; y < 8; y++)
    for (gint x = 8; x < 16; x++)
      plane.flags[(gsize)y * 16 + x] = 0;
  const std::vector<guint8> before = plane.pixels;
  compute(&plane);
  for (gint y = 0; y < 8; y++)
    for (gint x = 0; x < 8; x++) {
      EXPECT_EQ(feature(plane, x, y, 0), 20) << x << "," << y;
      EXPECT_EQ(feature(plane, x, y, 1), 0) << x << "," << y;
    }
  for (gsize i = 0; i < before.size(); i += 3)
    EXPECT_EQ(plane.pixels[i], before[i]);
}
