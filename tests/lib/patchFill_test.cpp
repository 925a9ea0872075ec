// The patch fill: structure carried through a hole, the promises to the caller, tiling,
// cancelling, progress and the independence of the result from the number of threads.
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "patchFillFixture.h"

namespace
{

int fill(const TPatchFillParameters &parameters, const TFormatIndices &indices, Map *target,
         const Map *corpus, void (*progress)(int, void *) = nullptr, void *context = nullptr,
         int *cancel = nullptr)
{
  int never = 0;
  TFormatIndices layout = indices;
  return patchFill(parameters, &layout, target, corpus, progress, context,
                   cancel != nullptr ? cancel : &never);
}

// The share of the rectangle's cells whose colour equals the reference's.
double share_as_before(const Map *result, const Map *reference, gint x0, gint y0, gint width,
                       gint height)
{
  gint same = 0;
  for (gint y = y0; y < y0 + height; y++)
    for (gint x = x0; x < x0 + width; x++)
      same += same_rgb(result, reference, x, y) ? 1 : 0;
  return (double)same / (width * height);
}

// A hole of 40 x 40, five times as wide as the pixel method's neighbourhood reaches, in rows of
// flat bricks, and one at the image's corner: both come back as the wall was. So does a hole in
// bricks of an odd size with mortar one pixel wide, which the coarser levels blur away and can
// hand down a pixel out of phase.
TEST(PatchFill, holeInPeriodicBricksComesBackAsThePattern)
{
  const TFormatIndices indices = patch_rgb_indices();
  struct Hole {
    gint x, y, width, height;
  };
  struct Case {
    Map wall;
    std::vector<Hole> holes;
  };
  Case cases[] = {
      {brick_wall(128, 96), {Hole{44, 28, 40, 40}, Hole{0, 0, 30, 26}, Hole{100, 70, 28, 26}}},
      {brick_wall(160, 120, 17, 9, 1), {Hole{50, 36, 56, 44}}},
  };
  for (Case &c : cases) {
    for (const Hole hole : c.holes) {
      Heal heal = heal_of(&c.wall, hole.x, hole.y, hole.width, hole.height);
      ASSERT_EQ(fill(patch_parameters(), indices, &heal.target, &heal.corpus), IMAGE_SYNTH_SUCCESS);
      EXPECT_GE(share_as_before(&heal.target, &c.wall, hole.x, hole.y, hole.width, hole.height),
                0.95)
          << c.wall.width << " x " << c.wall.height << " wall, hole at " << hole.x << "," << hole.y;
      free_heal(&heal);
    }
    free_map(&c.wall);
  }
}

// Uncrop: a border filled outwards around a 36 x 30 layer of a 6 x 5 pattern whose cells all
// differ. With margins of 9 and 8, as a 25 % uncrop makes them, the border continues the
// pattern in phase on every side and at the corners. With margins of 21 and 20 the fill starts
// a level coarser, whose pattern is a pixel off the layer's phase: the sweep from the layer's
// edge brings most of the border back in phase (the seams where sweeps from two sides meet are
// left).
TEST(PatchFill, uncropBorderContinuesThePatternOutwards)
{
  const TFormatIndices indices = patch_rgb_indices();
  const auto phase = [](gint x, gint y) {
    return Rgb{(Pixelel)((x % 6 + 6) % 6 * 40), (Pixelel)((y % 5 + 5) % 5 * 50), 128};
  };
  for (const gint margin : {8, 20}) {
    const gint share = margin == 8 ? 95 : 70;
    const gint width = 36 + 2 * (margin + 1), height = 30 + 2 * margin;
    Map layer = uniform_pixmap(36, 30, 4, 255);
    Map target = uniform_pixmap(width, height, 4, 255);
    for (gint y = 0; y < 30; y++)
      for (gint x = 0; x < 36; x++) {
        put_rgb(&layer, x, y, phase(x, y));
        put_rgb(&target, x + margin + 1, y + margin, phase(x, y));
        pixmap_index(&target, Coordinates{x + margin + 1, y + margin})[0] = 0;
      }
    ASSERT_EQ(fill(patch_parameters(), indices, &target, &layer), IMAGE_SYNTH_SUCCESS);
    gint right = 0, border = 0;
    for (gint y = 0; y < height; y++)
      for (gint x = 0; x < width; x++) {
        const Pixelel *cell = pixmap_index(&target, Coordinates{x, y});
        if (cell[0] == 0)
          continue;
        const Rgb want = phase(x - margin - 1, y - margin);
        right += cell[1] == want.r && cell[2] == want.g ? 1 : 0;
        border++;
      }
    EXPECT_GE(right, border * share / 100) << "margin " << margin;
    free_map(&target);
    free_map(&layer);
  }
}

// A dark bar six pixels high over a fine texture, crossing a 30 x 30 hole: in every column of
// the hole the bar goes on as one dark run of its own height and place, each within a pixel,
// and nothing else in the hole is dark.
TEST(PatchFill, straightBarIsContinuedThroughTheHole)
{
  const TFormatIndices indices = patch_rgb_indices();
  Map image = uniform_pixmap(120, 80, 4, 255);
  const auto inBar = [](gint y) { return y >= 37 && y < 43; };
  for (gint y = 0; y < 80; y++)
    for (gint x = 0; x < 120; x++) {
      const Pixelel grain = (Pixelel)(110 + (x * 7 + y * 13) % 5 * 12);
      put_rgb(&image, x, y, inBar(y) ? Rgb{20, 20, 30} : Rgb{grain, grain, (Pixelel)(grain - 10)});
    }
  Heal heal = heal_of(&image, 45, 25, 30, 30);
  ASSERT_EQ(fill(patch_parameters(), indices, &heal.target, &heal.corpus), IMAGE_SYNTH_SUCCESS);
  for (gint x = 45; x < 75; x++) {
    gint first = -1, last = -1, count = 0;
    for (gint y = 25; y < 55; y++) {
      if (pixmap_index(&heal.target, Coordinates{x, y})[1] >= 60)
        continue;
      first = first < 0 ? y : first;
      last = y;
      count++;
    }
    EXPECT_LE(std::abs(count - 6), 1) << "column " << x;
    EXPECT_EQ(last - first + 1, count) << "column " << x;
    EXPECT_LE(std::abs(first - 37), 1) << "column " << x;
  }
  free_heal(&heal);
  free_map(&image);
}

// Seeded grain: grey blobs a pixel or two across (noise averaged over 2 x 2 cells), a texture
// with much gradient energy and no structure to continue.
Map grain(guint width, guint height, guint32 seed)
{
  GRand *random = g_rand_new_with_seed(seed);
  std::vector<gint> noise((gsize)(width + 1) * (height + 1));
  for (gint &value : noise)
    value = g_rand_int_range(random, 0, 256);
  g_rand_free(random);
  const auto at = [&](guint x, guint y) { return noise[(gsize)y * (width + 1) + x]; };
  Map map = uniform_pixmap(width, height, 4, 255);
  for (guint y = 0; y < height; y++)
    for (guint x = 0; x < width; x++) {
      const gint v = (at(x, y) + at(x + 1, y) + at(x, y + 1) + at(x + 1, y + 1)) / 4;
      put_rgb(&map, (gint)x, (gint)y,
              Rgb{(Pixelel)v, (Pixelel)(v * 9 / 10), (Pixelel)(v * 7 / 10)});
    }
  return map;
}

// The mean of |dx| + |dy| of the red channel over the cells whose 3 x 3 neighbourhood lies
// inside the image and wholly inside (or wholly outside) the rectangle, outside ones within
// reach of it: the grain of a fill or of its surroundings, without the rim where they meet.
double gradient_energy(const Map *map, gint x0, gint y0, gint width, gint height, bool inside,
                       gint reach)
{
  const auto in_rect = [&](gint x, gint y) {
    return x >= x0 && x < x0 + width && y >= y0 && y < y0 + height;
  };
  const auto red = [&](gint x, gint y) { return (gint)pixmap_index(map, Coordinates{x, y})[1]; };
  double sum = 0;
  gint count = 0;
  for (gint y = MAX(1, y0 - reach); y < MIN((gint)map->height - 1, y0 + height + reach); y++)
    for (gint x = MAX(1, x0 - reach); x < MIN((gint)map->width - 1, x0 + width + reach); x++) {
      gint hits = 0;
      for (gint dy = -1; dy <= 1; dy++)
        for (gint dx = -1; dx <= 1; dx++)
          hits += in_rect(x + dx, y + dy) ? 1 : 0;
      if (hits != (inside ? 9 : 0))
        continue;
      sum += std::abs(red(x + 1, y) - red(x - 1, y)) + std::abs(red(x, y + 1) - red(x, y - 1));
      count++;
    }
  return count > 0 ? sum / count : 0;
}

// A hole in grain keeps the grain: a fill that takes the mean of overlapping patches, or the
// plainest of their cells, comes out as a smooth blot of the grain's mean colour.
TEST(PatchFill, holeInGrainKeepsTheGrain)
{
  const TFormatIndices indices = patch_rgb_indices();
  for (const guint32 seed : {1u, 2u, 3u}) {
    Map image = grain(128, 96, seed);
    Heal heal = heal_of(&image, 44, 30, 36, 36);
    ASSERT_EQ(fill(patch_parameters(), indices, &heal.target, &heal.corpus), IMAGE_SYNTH_SUCCESS);
    const double fill = gradient_energy(&heal.target, 44, 30, 36, 36, true, 0);
    const double around = gradient_energy(&heal.target, 44, 30, 36, 36, false, 16);
    EXPECT_GE(fill, 0.8 * around) << "seed " << seed;
    free_heal(&heal);
    free_map(&image);
  }
}

// A flat sample crossed by a few dark lines one pixel wide, rendered at twice its size: every
// quarter of the result holds lines, at least a third as many line cells as the sample has for
// its area. A render that averages its patches keeps the flat and loses the lines.
TEST(PatchFill, renderOfSparseLinesKeepsLinesEverywhere)
{
  const TFormatIndices indices = patch_rgb_indices();
  Map sample = uniform_pixmap(64, 64, 4, 255);
  gint lines = 0;
  for (gint y = 0; y < 64; y++)
    for (gint x = 0; x < 64; x++) {
      const bool line = y == 21 || x == 40 || x == (y * 3) / 2 % 64;
      put_rgb(&sample, x, y, line ? Rgb{40, 40, 50} : Rgb{150, 145, 140});
      lines += line ? 1 : 0;
    }
  Map render = uniform_pixmap(128, 128, 4, 255);
  ASSERT_EQ(fill(patch_parameters(), indices, &render, &sample), IMAGE_SYNTH_SUCCESS);
  for (gint quarter = 0; quarter < 4; quarter++) {
    const gint x0 = quarter % 2 * 64, y0 = quarter / 2 * 64;
    gint dark = 0;
    for (gint y = y0; y < y0 + 64; y++)
      for (gint x = x0; x < x0 + 64; x++)
        dark += pixmap_index(&render, Coordinates{x, y})[1] < 100 ? 1 : 0;
    EXPECT_GE(3 * dark, lines) << "quarter " << quarter;
  }
  free_map(&render);
  free_map(&sample);
}

// Random colours, partial selections, transparent and partly selected corpus cells, maps:
// only the colour of selected cells changes, and each takes a usable corpus cell's colour.
struct LayoutCase {
  const char *name;
  guint colours;
  guint maps;
  gboolean alphaTarget;
  gboolean alphaCorpus;
  int tileH;
  int tileV;
  guint targetWidth, targetHeight, corpusWidth, corpusHeight;
};

Map random_pixmap(guint width, guint height, const TFormatIndices &indices, GRand *random,
                  bool corpus)
{
  Map map;
  new_pixmap(&map, width, height, indices.total_bpp);
  for (guint y = 0; y < height; y++)
    for (guint x = 0; x < width; x++) {
      Pixelel *cell = pixmap_index(&map, Coordinates{(gint)x, (gint)y});
      for (guint k = 0; k < indices.total_bpp; k++)
        cell[k] = (Pixelel)g_rand_int_range(random, 0, 256);
      const guint kind = (guint)g_rand_int_range(random, 0, 4);
      const Pixelel target[4] = {0, 255, 0, (Pixelel)(1 + cell[0] % 254)};
      const Pixelel source[4] = {255, 255, 0, (Pixelel)(1 + cell[0] % 254)};
      cell[0] = corpus ? source[kind] : target[kind];
      if ((corpus ? indices.isAlphaSource : indices.isAlphaTarget) && kind == 1)
        cell[indices.alpha_bip] = 0;
    }
  return map;
}

TEST(PatchFill, changesOnlySelectedColourToUsableSourceColours)
{
  const LayoutCase cases[] = {
      {"rgb", 3, 0, FALSE, FALSE, 0, 0, 40, 30, 50, 40},
      {"rgba with maps", 3, 3, TRUE, TRUE, 0, 0, 36, 36, 30, 30},
      {"grey alpha, grey map, tiled", 1, 1, TRUE, TRUE, 1, 1, 33, 17, 25, 25},
      {"corpus thinner than a patch", 3, 0, FALSE, TRUE, 0, 1, 30, 30, 40, 4},
      {"one-pixel target", 3, 0, FALSE, FALSE, 1, 0, 1, 1, 12, 9},
  };
  GRand *random = g_rand_new_with_seed(7);
  for (const LayoutCase &c : cases) {
    TFormatIndices indices;
    prepareImageFormatIndices(&indices, c.colours, c.maps, c.alphaTarget, c.alphaCorpus,
                              c.maps > 0);
    Map target = random_pixmap(c.targetWidth, c.targetHeight, indices, random, false);
    pixmap_index(&target, Coordinates{0, 0})[0] = 255;
    Map corpus = random_pixmap(c.corpusWidth, c.corpusHeight, indices, random, true);
    const std::vector<guchar> before = map_bytes(&target);
    const std::vector<guchar> corpusBefore = map_bytes(&corpus);
    TPatchFillParameters parameters = patch_parameters(3);
    parameters.isMakeSeamlesslyTileableHorizontally = c.tileH;
    parameters.isMakeSeamlesslyTileableVertically = c.tileV;
    ASSERT_EQ(fill(parameters, indices, &target, &corpus), IMAGE_SYNTH_SUCCESS) << c.name;
    EXPECT_EQ(broken_promise(&indices, before, &target, &corpus), "") << c.name;
    EXPECT_EQ(map_bytes(&corpus), corpusBefore) << c.name;
    free_map(&target);
    free_map(&corpus);
  }
  g_rand_free(random);
}

// Nothing selected, or nothing usable: the pixel method's codes, the target as it was.
TEST(PatchFill, emptyTargetOrCorpusFailsWithoutChange)
{
  const TFormatIndices indices = patch_rgb_indices();
  Map wall = brick_wall(20, 20);
  Map unselected = copy_pixmap(&wall);
  select_rect(&unselected, 0, 0, 0, 0, 255, 0);
  const std::vector<guchar> before = map_bytes(&unselected);
  EXPECT_EQ(fill(patch_parameters(), indices, &unselected, &wall), IMAGE_SYNTH_ERROR_EMPTY_TARGET);
  EXPECT_EQ(map_bytes(&unselected), before);
  Map partial = copy_pixmap(&wall);
  select_rect(&partial, 0, 0, 20, 20, 254, 254); // only 255 makes a corpus cell usable
  const std::vector<guchar> wallBefore = map_bytes(&wall);
  EXPECT_EQ(fill(patch_parameters(), indices, &wall, &partial), IMAGE_SYNTH_ERROR_EMPTY_CORPUS);
  EXPECT_EQ(map_bytes(&wall), wallBefore);
  free_map(&unselected);
  free_map(&partial);
  free_map(&wall);
}

// Across a wrapped edge the render continues the wall: every pair of cells that meet there
// is a pair that meets somewhere in the sample, as it is inside the render.
TEST(PatchFill, tiledRenderContinuesAcrossItsWrappedEdges)
{
  const TFormatIndices indices = patch_rgb_indices();
  Map sample = brick_wall(64, 64);
  Map render = uniform_pixmap(80, 72, 4, 255);
  TPatchFillParameters parameters = patch_parameters();
  parameters.isMakeSeamlesslyTileableHorizontally = 1;
  parameters.isMakeSeamlesslyTileableVertically = 1;
  ASSERT_EQ(fill(parameters, indices, &render, &sample), IMAGE_SYNTH_SUCCESS);
  std::set<std::string> pairs[2]; // across and down
  const auto pair_key = [&indices](const Map *map, Coordinates a, Coordinates b) {
    return colour_of(&indices, pixmap_index(map, a)) + colour_of(&indices, pixmap_index(map, b));
  };
  for (gint y = 0; y + 1 < 64; y++)
    for (gint x = 0; x + 1 < 64; x++) {
      pairs[0].insert(pair_key(&sample, Coordinates{x, y}, Coordinates{x + 1, y}));
      pairs[1].insert(pair_key(&sample, Coordinates{x, y}, Coordinates{x, y + 1}));
    }
  gint seen = 0, total = 0;
  for (gint y = 0; y < 72; y++, total++)
    seen += pairs[0].count(pair_key(&render, Coordinates{79, y}, Coordinates{0, y})) ? 1 : 0;
  for (gint x = 0; x < 80; x++, total++)
    seen += pairs[1].count(pair_key(&render, Coordinates{x, 71}, Coordinates{x, 0})) ? 1 : 0;
  EXPECT_GE(seen, total * 95 / 100);
  free_map(&render);
  free_map(&sample);
}

struct ProgressSeen {
  std::atomic<int> calls{0};
  std::atomic<int> last{0};
  std::atomic<bool> falling{false};
  std::atomic<bool> onCaller{false};
  GThread *caller = g_thread_self();
  int *cancelFlag = nullptr;
};

void on_progress(int percent, void *context)
{
  ProgressSeen *seen = (ProgressSeen *)context;
  if (percent <= seen->last.load())
    seen->falling = true;
  if (g_thread_self() == seen->caller)
    seen->onCaller = true;
  seen->last = percent;
  seen->calls++;
  if (seen->cancelFlag != nullptr)
    g_atomic_int_set(seen->cancelFlag, 1);
}

TEST(PatchFill, progressRisesToTheEndOnWorkerThreads)
{
  const TFormatIndices indices = patch_rgb_indices();
  Map wall = brick_wall(128, 96);
  struct Case {
    const char *name;
    gboolean render, tiled;
  };
  for (const Case &c : {Case{"a heal", FALSE, FALSE}, Case{"a render", TRUE, FALSE},
                        Case{"a tileable render", TRUE, TRUE}}) {
    SCOPED_TRACE(c.name);
    Heal heal = heal_of(&wall, 40, 30, 40, 30);
    Map render = uniform_pixmap(96, 80, 4, 255);
    TPatchFillParameters parameters = patch_parameters();
    parameters.isMakeSeamlesslyTileableHorizontally = c.tiled;
    parameters.isMakeSeamlesslyTileableVertically = c.tiled;
    ProgressSeen seen;
    ASSERT_EQ(fill(parameters, indices, c.render ? &render : &heal.target,
                   c.render ? &wall : &heal.corpus, on_progress, &seen),
              IMAGE_SYNTH_SUCCESS);
    EXPECT_GT(seen.calls.load(), 10);
    EXPECT_FALSE(seen.falling.load());
    EXPECT_FALSE(seen.onCaller.load());
    EXPECT_EQ(seen.last.load(), 100);
    free_map(&render);
    free_heal(&heal);
  }
  free_map(&wall);
}

// Cancelled at the first report or before the call: the call ends soon after, succeeds, and
// leaves the target as it was.
TEST(PatchFill, cancelStopsTheRunAndLeavesTheTarget)
{
  const TFormatIndices indices = patch_rgb_indices();
  Map wall = brick_wall(128, 96);
  for (const bool before : {false, true}) {
    Heal heal = heal_of(&wall, 40, 30, 40, 30);
    const std::vector<guchar> was = map_bytes(&heal.target);
    int cancel = before ? 1 : 0;
    ProgressSeen seen;
    seen.cancelFlag = &cancel;
    ASSERT_EQ(
        fill(patch_parameters(), indices, &heal.target, &heal.corpus, on_progress, &seen, &cancel),
        IMAGE_SYNTH_SUCCESS);
    EXPECT_EQ(map_bytes(&heal.target), was);
    EXPECT_LT(seen.last.load(), 50);
    EXPECT_EQ(seen.calls.load(), before ? 0 : 1);
    free_heal(&heal);
  }
  free_map(&wall);
}

// Heal, tiled render and a render with maps: the same bytes on one thread and on eight.
// One job of each kind on a wall whose period is broken, so that matches differ from place to
// place: the target and the corpus it takes from, and whether it wraps.
struct ThreadJob {
  const char *name;
  Map target;
  Map corpus;
  int tiled;
};

// The wall's cells inside the rectangle, known, in a larger target selected everywhere else.
Map uncrop_of(const Map *wall, gint margin)
{
  Map target = uniform_pixmap(wall->width + 2 * margin, wall->height + 2 * margin, 4, 255);
  for (gint y = 0; y < (gint)wall->height; y++)
    for (gint x = 0; x < (gint)wall->width; x++) {
      Pixelel *cell = pixmap_index(&target, Coordinates{x + margin, y + margin});
      memcpy(cell, pixmap_index(wall, Coordinates{x, y}), 4);
      cell[0] = 0;
    }
  return target;
}

std::vector<ThreadJob> thread_jobs(const Map *wall)
{
  std::vector<ThreadJob> jobs;
  for (const int tiled : {0, 1}) {
    Heal heal = heal_of(wall, 30, 20, 45, 50);
    jobs.push_back({tiled ? "tiled heal" : "heal", heal.target, heal.corpus, tiled});
  }
  // Tall enough for the full scale's wide bands, with the costly cells in a few of them.
  jobs.push_back({"uncrop", uncrop_of(wall, 30), copy_pixmap(wall), 0});
  jobs.push_back({"render", uniform_pixmap(170, 150, 4, 255), copy_pixmap(wall), 0});
  Heal band = heal_of(wall, 8, 8, (gint)wall->width - 16, (gint)wall->height - 16);
  select_rect(&band.target, 8, 8, (gint)wall->width - 16, (gint)wall->height - 16, 0, 255);
  select_rect(&band.corpus, 8, 8, (gint)wall->width - 16, (gint)wall->height - 16, 255, 0);
  jobs.push_back({"tiling band", band.target, band.corpus, 1});
  return jobs;
}

TEST(PatchFill, sameOutputOnOneAndEightThreads)
{
  Map wall = brick_wall(96, 80);
  for (gint wall_x = 0; wall_x < 96; wall_x++)
    put_rgb(&wall, wall_x, (wall_x * 5) % 80, Rgb{(Pixelel)wall_x, 90, 200}); // break the period
  const TFormatIndices indices = patch_rgb_indices();
  for (ThreadJob &job : thread_jobs(&wall)) {
    std::vector<guchar> results[2];
    for (const guint threads : {1u, 8u}) {
      Map target = copy_pixmap(&job.target);
      TPatchFillParameters parameters = patch_parameters(threads);
      parameters.isMakeSeamlesslyTileableHorizontally = job.tiled;
      parameters.isMakeSeamlesslyTileableVertically = job.tiled;
      ASSERT_EQ(fill(parameters, indices, &target, &job.corpus), IMAGE_SYNTH_SUCCESS) << job.name;
      results[threads == 1 ? 0 : 1] = map_bytes(&target);
      free_map(&target);
    }
    EXPECT_EQ(results[0], results[1]) << job.name;
    free_map(&job.target);
    free_map(&job.corpus);
  }
  free_map(&wall);
}

} // namespace
