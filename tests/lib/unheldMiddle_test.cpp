// The known middle that a fill's levels leave out: an uncrop's levels hold only the band that a
// patch touching the new border reaches, at every level of the pyramid, and leave the middle's
// storage unwritten; no middle is left out where a patch could reach it; and a fill that leaves
// its middle out copies what it did when it held it.
#include <gtest/gtest.h>

#include <vector>

#include "patchFillFixture.h"
#include "patchfill/patchLevel.h"
#include "patchfill/pyramid.h"
#include "patchfill/unheldMiddle.h"
#include "patchWorkersFixture.h"

namespace
{

// Bricks with a seeded grain, so that patches differ.
Map grained_wall(guint width, guint height, guint32 seed)
{
  Map map = brick_wall(width, height);
  GRand *random = g_rand_new_with_seed(seed);
  for (gint y = 0; y < (gint)height; y++)
    for (gint x = 0; x < (gint)width; x++)
      for (guint c = 1; c <= 3; c++) {
        Pixelel *value = pixmap_index(&map, Coordinates{x, y}) + c;
        *value = (Pixelel)CLAMP((gint)*value + g_rand_int_range(random, -20, 21), 0, 255);
      }
  g_rand_free(random);
  return map;
}

// An uncrop as the hosts set it up: the old layer of oldWidth x oldHeight in the middle of a
// border of margin x marginY cells, which is selected.
struct Uncrop {
  Map target;
  Map corpus;
  gint marginX, marginY;
};

Uncrop uncrop_of(gint oldWidth, gint oldHeight, gint marginX, gint marginY)
{
  Uncrop uncrop = {grained_wall(oldWidth + 2 * marginX, oldHeight + 2 * marginY, 7),
                   uniform_pixmap(oldWidth, oldHeight, 4, 255), marginX, marginY};
  select_rect(&uncrop.target, marginX, marginY, oldWidth, oldHeight, 0, 255);
  for (gint y = 0; y < oldHeight; y++)
    for (gint x = 0; x < oldWidth; x++)
      memcpy(pixmap_index(&uncrop.corpus, Coordinates{x, y}) + 1,
             pixmap_index(&uncrop.target, Coordinates{x + marginX, y + marginY}) + 1, 3);
  return uncrop;
}

guint64 selected_cells(const Map *map)
{
  guint64 count = 0;
  for (gint y = 0; y < (gint)map->height; y++)
    for (gint x = 0; x < (gint)map->width; x++)
      count += pixmap_index(map, Coordinates{x, y})[0] != 0;
  return count;
}

UnheldMiddle middle_of(const TFormatIndices *indices, const Map *target, guint64 usable)
{
  UnheldMiddle middle;
  chooseUnheldMiddle(indices, target, Coordinates{0, 0}, (gint)target->width, (gint)target->height,
                     selected_cells(target), usable, &middle);
  return middle;
}

guint64 area(Bounds cells)
{
  return cells.lrx < cells.ulx || cells.lry < cells.uly
             ? 0
             : (guint64)(cells.lrx - cells.ulx + 1) * (guint64)(cells.lry - cells.uly + 1);
}

// Whether every byte that the level keeps for its unheld cells is still zero.
bool middle_unwritten(const TargetLevel *level, guint channels)
{
  for (gint y = level->unheld.uly; y <= level->unheld.lry; y++)
    for (gint x = level->unheld.ulx; x <= level->unheld.lrx; x++) {
      const gsize i = cellIndex(level->width, x, y);
      if (level->role[i] != 0 || level->clean[i] != 0)
        return false;
      for (guint c = 0; c < channels; c++)
        if (level->pixels[i * channels + c] != 0)
          return false;
    }
  return true;
}

// The smallest distance (either axis) from a hole cell of the level to its unheld middle.
gint hole_to_middle(const TargetLevel *level)
{
  gint nearest = G_MAXINT;
  for (gint y = 0; y < level->height; y++)
    for (gint x = 0; x < level->width; x++)
      if (level->role[cellIndex(level->width, x, y)] == CELL_HOLE) {
        const gint dx = MAX(0, MAX(level->unheld.ulx - x, x - level->unheld.lrx));
        const gint dy = MAX(0, MAX(level->unheld.uly - y, y - level->unheld.lry));
        nearest = MIN(nearest, MAX(dx, dy));
      }
  return nearest;
}

} // namespace

TEST(UnheldMiddle, largeUncropsLevelsHoldOnlyTheBandAroundTheNewBorder)
{
  const TFormatIndices indices = patch_rgb_indices();
  Uncrop uncrop = uncrop_of(1200, 800, 60, 40);
  const UnheldMiddle middle = middle_of(&indices, &uncrop.target, 1200 * 800);
  const gint reach = (2 * MAX_PATCH_RADIUS + 1) << middle.coarsest;
  const gint align = 1 << middle.coarsest;
  ASSERT_GT(area(middle.cells), 0u);
  EXPECT_GE(middle.cells.ulx, 60 + reach);
  EXPECT_LE(middle.cells.ulx, 60 + reach + align);
  EXPECT_LE(middle.cells.lrx, 1260 - 1 - reach);
  EXPECT_GE(middle.cells.lrx, 1260 - 1 - reach - align);
  EXPECT_EQ(middle.cells.ulx % align, 0);
  EXPECT_EQ((middle.cells.lrx + 1) % align, 0);

  Workers workers(4);
  PatchChannels channels;
  preparePatchChannels(&indices, 0.5, FALSE, &channels);
  PatchPyramid pyramid = {};
  pyramid.levelCount = 1;
  ASSERT_TRUE(targetLevelFromMap(&workers.work, &indices, &channels, &uncrop.target,
                                 Coordinates{0, 0}, 1320, 880, FALSE, FALSE, middle.cells,
                                 &pyramid.target[0]));
  ASSERT_TRUE(sourceLevelFromMap(&workers.work, &indices, &channels, &uncrop.corpus,
                                 Coordinates{0, 0}, 1200, 800, pyramid.target[0].radius,
                                 &pyramid.source[0]));
  ASSERT_TRUE(buildPyramid(&workers.work, &channels, &pyramid));
  // The fill keeps these levels only when the pyramid is no deeper than the middle allows for.
  EXPECT_LE(pyramid.levelCount - 1, middle.coarsest);
  for (guint l = 0; l < pyramid.levelCount; l++) {
    SCOPED_TRACE(l);
    const TargetLevel *level = &pyramid.target[l];
    const guint64 cells = (guint64)level->width * (guint64)level->height;
    EXPECT_EQ(area(level->unheld), area(middle.cells) >> (2 * l));
    EXPECT_EQ(targetLevelHeldCells(level), cells - area(level->unheld));
    EXPECT_TRUE(middle_unwritten(level, channels.count));
    EXPECT_GE(hole_to_middle(level), 2 * level->radius + 1);
  }
  // The band is what a patch reaches from the border: well under half of the enlarged layer.
  EXPECT_LT(targetLevelHeldCells(&pyramid.target[0]), 1320u * 880u / 2);
  freePyramid(&pyramid);
  free_map(&uncrop.target);
  free_map(&uncrop.corpus);
}

TEST(UnheldMiddle, noMiddleWherePatchesOfTheHoleCouldReachIt)
{
  const TFormatIndices indices = patch_rgb_indices();
  struct Case {
    const char *name;
    gint holeX, holeY, holeWidth, holeHeight; // a selected rectangle inside the old layer
    gint marginX, marginY;                    // the selected border
  };
  const Case cases[] = {
      {"a heal in the middle of the layer", 280, 180, 40, 40, 0, 0},
      {"an uncrop with a hole inside the old layer", 300, 200, 4, 4, 30, 20},
      {"a border as deep as the layer is wide", 0, 0, 0, 0, 300, 300},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Uncrop uncrop = uncrop_of(600, 400, c.marginX, c.marginY);
    for (gint y = 0; y < c.holeHeight; y++)
      for (gint x = 0; x < c.holeWidth; x++)
        pixmap_index(&uncrop.target, Coordinates{c.holeX + x, c.holeY + y})[0] = 255;
    EXPECT_EQ(area(middle_of(&indices, &uncrop.target, 600 * 400).cells), 0u);
    free_map(&uncrop.target);
    free_map(&uncrop.corpus);
  }
  Map render = grained_wall(300, 200, 3);
  select_rect(&render, 0, 0, 300, 200, 255, 255);
  EXPECT_EQ(area(middle_of(&indices, &render, 1000).cells), 0u);
  free_map(&render);
}

// The digests are those of the fills when their levels held every cell.
TEST(UnheldMiddle, fillsThatLeaveTheMiddleOutCopyWhatTheyDidWhenHoldingIt)
{
  const TFormatIndices indices = patch_rgb_indices();
  struct Case {
    const char *name;
    gboolean wrap;
    gint correctTones;
    guint64 digest;
  };
  const Case cases[] = {
      {"a tiling band", TRUE, 0, 0x3fbccfdba2712159ull},
      {"a tiling band with its tones corrected", TRUE, 1, 0xe7b790df7a0509d2ull},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Map target = grained_wall(256, 192, 11);
    select_rect(&target, 16, 16, 224, 160, 0, 255);
    Map corpus = copy_pixmap(&target);
    select_rect(&corpus, 16, 16, 224, 160, 255, 0);
    TPatchFillParameters parameters = patch_parameters();
    parameters.isMakeSeamlesslyTileableHorizontally = c.wrap;
    parameters.isMakeSeamlesslyTileableVertically = c.wrap;
    parameters.correctTones = c.correctTones;
    UnheldMiddle middle;
    chooseUnheldMiddle(&indices, &target, Coordinates{0, 0}, 256, 192, 256 * 192 - 224 * 160,
                       224 * 160, &middle);
    EXPECT_GT(area(middle.cells), 0u);
    int cancel = 0;
    ASSERT_EQ(patchFill(parameters, &indices, &target, &corpus, nullptr, nullptr, &cancel),
              IMAGE_SYNTH_SUCCESS);
    guint64 digest = 14695981039346656037ull; // FNV-1a, the same on every machine
    const std::vector<guchar> bytes = map_bytes(&target);
    for (guchar byte : bytes)
      digest = (digest ^ byte) * 1099511628211ull;
    EXPECT_EQ(digest, c.digest) << std::hex << digest;
    free_map(&target);
    free_map(&corpus);
  }
}
