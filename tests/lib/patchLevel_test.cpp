// A source level built in bands of rows on the workers: its full-patch marks and its texture
// features are what a plain count and a one-pass computation over the whole level give, on levels
// that span one band and many.
#include <gtest/gtest.h>

#include <vector>

#include "patchfill/patchFeatures.h"
#include "patchfill/patchLevel.h"
#include "patchWorkersFixture.h"

namespace
{

// A source level of one grey channel and the features, its cells usable where a seeded draw
// says, with grey noise.
struct Level {
  PatchChannels channels = {};
  std::vector<guint8> pixels, usable, full;
  SourceLevel level;
  Level(gint width, gint height, guint percentUsable, guint32 seed)
      : pixels((gsize)width * height * 3), usable((gsize)width * height),
        full((gsize)width * height)
  {
    channels.colourCount = 1;
    channels.featureCount = FEATURE_CHANNELS;
    channels.appearanceCount = channels.count = 3;
    GRand *rand = g_rand_new_with_seed(seed);
    for (gsize i = 0; i < usable.size(); i++) {
      usable[i] = (guint)g_rand_int_range(rand, 0, 100) < percentUsable;
      pixels[i * 3] = (guint8)g_rand_int_range(rand, 0, 256);
    }
    g_rand_free(rand);
    level = {width, height, pixels.data(),          usable.data(), full.data(),
             0,     0,      CONTINUING_PATCH_RADIUS};
  }
};

gboolean full_by_count(const SourceLevel &level, gint x, gint y)
{
  const gint r = level.radius;
  if (x < r || y < r || x + r >= level.width || y + r >= level.height)
    return FALSE;
  for (gint dy = -r; dy <= r; dy++)
    for (gint dx = -r; dx <= r; dx++)
      if (!level.usable[cellIndex(level.width, x + dx, y + dy)])
        return FALSE;
  return TRUE;
}

struct Shape {
  gint width, height;
  guint percentUsable;
};

// One row, a level thinner than a patch, and levels of one band, of two-row bands and of the
// widest bands; a level nearly all usable has full patches to find, a sparse one few.
const Shape SHAPES[] = {{17, 1, 100},  {5, 40, 100},   {30, 12, 97},
                        {40, 130, 99}, {23, 2100, 98}, {64, 64, 60}};

} // namespace

TEST(SourceLevel, fullPatchesMarkedInBandsAreThoseOfAPlainCount)
{
  Workers workers(4);
  for (const Shape &shape : SHAPES) {
    SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height);
    Level made(shape.width, shape.height, shape.percentUsable, shape.width * 31 + shape.height);
    ASSERT_TRUE(markFullPatches(&workers.work, &made.level));
    guint usable = 0, full = 0;
    for (gint y = 0; y < shape.height; y++)
      for (gint x = 0; x < shape.width; x++) {
        const gsize i = cellIndex(shape.width, x, y);
        ASSERT_EQ(made.full[i], full_by_count(made.level, x, y)) << x << "," << y;
        usable += made.usable[i];
        full += made.full[i];
      }
    EXPECT_EQ(made.level.usableCount, usable);
    EXPECT_EQ(made.level.fullCount, full);
  }
}

TEST(SourceLevel, featuresComputedInBandsAreThoseOfOnePass)
{
  Workers workers(4);
  for (const Shape &shape : SHAPES) {
    SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height);
    Level banded(shape.width, shape.height, shape.percentUsable, 7);
    Level whole(shape.width, shape.height, shape.percentUsable, 7);
    ASSERT_TRUE(sourceFeatures(&workers.work, &banded.channels, &banded.level));
    computeFeatures(&whole.channels, whole.pixels.data(), whole.usable.data(), shape.width,
                    shape.height);
    EXPECT_EQ(banded.pixels, whole.pixels);
  }
}
