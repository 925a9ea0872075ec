// The patch fill's tone step: a hole in a smooth gradient and a tiling band of a smooth,
// photograph-like image come out without steps in tone; the detail is copied and the correction
// is what the call hands out, harmonic within each copied piece; the same on any number of
// threads, and a cancelled call changes nothing.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "patchFillFixture.h"

namespace
{

// A gradient across the image with soft shapes in it, the kind of smooth tones a sky or a
// blurred background has; faint grain gives the fill something to match.
Map smooth_scene(guint width, guint height)
{
  Map map = uniform_pixmap(width, height, 4, 255);
  for (gint y = 0; y < (gint)height; y++)
    for (gint x = 0; x < (gint)width; x++) {
      const double u = (double)x / width, v = (double)y / height;
      const double blob = std::exp(-((u - 0.3) * (u - 0.3) + (v - 0.6) * (v - 0.6)) / 0.02);
      const double grain = (double)((x * 7 + y * 13) % 5) * 0.4;
      put_rgb(&map, x, y,
              Rgb{(Pixelel)std::lround(40 + 150 * v + 40 * u + grain),
                  (Pixelel)std::lround(60 + 90 * v + 50 * blob + grain),
                  (Pixelel)std::lround(120 + 60 * u - 40 * blob + grain)});
    }
  return map;
}

// The largest difference of one colour channel between neighbours (x, y) and (x + dx, y + dy)
// over the cells for which `counted` holds of the pair.
template <typename Counted> int largest_step(const Map *map, Counted counted)
{
  int largest = 0;
  for (gint y = 0; y < (gint)map->height; y++)
    for (gint x = 0; x < (gint)map->width; x++)
      for (const auto &step : {std::pair{1, 0}, std::pair{0, 1}}) {
        const gint qx = x + step.first, qy = y + step.second;
        if (qx >= (gint)map->width || qy >= (gint)map->height || !counted(x, y, qx, qy))
          continue;
        for (guint c = 1; c <= 3; c++)
          largest = std::max(largest, std::abs((int)pixmap_index(map, Coordinates{x, y})[c] -
                                               (int)pixmap_index(map, Coordinates{qx, qy})[c]));
      }
  return largest;
}

TPatchFillParameters tone_parameters(guint threads = 4, gboolean tiled = FALSE)
{
  TPatchFillParameters parameters = patch_parameters(threads);
  parameters.isMakeSeamlesslyTileableHorizontally = tiled;
  parameters.isMakeSeamlesslyTileableVertically = tiled;
  parameters.correctTones = TRUE;
  return parameters;
}

int fill(TPatchFillParameters parameters, Map *target, const Map *corpus, Map *sources = nullptr,
         float **tones = nullptr, int *cancel = nullptr)
{
  int never = 0;
  TFormatIndices indices = patch_rgb_indices();
  return patchFillWithTones(parameters, &indices, target, corpus, nullptr, nullptr,
                            cancel != nullptr ? cancel : &never, sources, tones);
}

// A hole in the gradient: no step between neighbours inside it, or across its edge, beyond the
// gradient's own and a level of rounding, for holes sampled from a narrow and from a wide
// band. Exact copies from lighter and darker places step by several levels there.
TEST(ToneCorrection, holeInASmoothGradientHasNoToneStep)
{
  Map scene = smooth_scene(128, 96);
  const int own = largest_step(&scene, [](gint, gint, gint, gint) { return true; });
  for (const gint side : {20, 36}) {
    const gint x0 = 64 - side / 2, y0 = 40 - side / 2;
    Heal heal = heal_of(&scene, x0, y0, side, side);
    ASSERT_EQ(fill(tone_parameters(), &heal.target, &heal.corpus), IMAGE_SYNTH_SUCCESS);
    const auto inHole = [&](gint x, gint y) {
      return x >= x0 && x < x0 + side && y >= y0 && y < y0 + side;
    };
    const int inside = largest_step(&heal.target, [&](gint x, gint y, gint qx, gint qy) {
      return inHole(x, y) || inHole(qx, qy);
    });
    EXPECT_LE(inside, own + 1) << "hole of " << side;
    free_heal(&heal);
  }
  free_map(&scene);
}

// A flat grey with grain, crossed by thin dark cracks, some of which end at the hole's edge: its
// tone is the same everywhere, so the correction stays small; a cell beside a crack's end is not
// pulled towards the crack's darkness, which shades the fill.
TEST(ToneCorrection, cracksAtTheHolesEdgeDoNotShadeTheFill)
{
  Map flat = uniform_pixmap(128, 96, 4, 255);
  for (gint y = 0; y < 96; y++)
    for (gint x = 0; x < 128; x++) {
      const gboolean crack = (x + 2 * y) % 37 == 0 || (3 * x - y + 400) % 53 == 0;
      const Pixelel grey = (Pixelel)(crack ? 50 : 120 + (x * 7 + y * 13) % 5);
      put_rgb(&flat, x, y, Rgb{grey, grey, grey});
    }
  Heal heal = heal_of(&flat, 46, 30, 36, 32);
  Map sources;
  float *tones = nullptr;
  ASSERT_EQ(fill(tone_parameters(), &heal.target, &heal.corpus, &sources, &tones),
            IMAGE_SYNTH_SUCCESS);
  float largest = 0;
  for (gsize i = 0; i < (gsize)128 * 96 * 3; i++)
    largest = std::max(largest, std::fabs(tones[i]));
  EXPECT_LE(largest, 6.0f);
  g_free(tones);
  free_map(&sources);
  free_heal(&heal);
  free_map(&flat);
}

// The step across the wrap-around join of the image's edges, as a mean over the join, and the
// mean step between neighbouring columns and rows inside the image.
void join_and_inner_steps(const Map *map, double *join, double *inner)
{
  const gint width = (gint)map->width, height = (gint)map->height;
  double joinSum = 0, innerSum = 0;
  gsize joinCount = 0, innerCount = 0;
  for (gint y = 0; y < height; y++)
    for (gint x = 0; x < width; x++)
      for (const auto &step : {std::pair{1, 0}, std::pair{0, 1}}) {
        const gint qx = (x + step.first) % width, qy = (y + step.second) % height;
        const bool across = qx < x || qy < y;
        for (guint c = 1; c <= 3; c++) {
          const double d = std::abs((int)pixmap_index(map, Coordinates{x, y})[c] -
                                    (int)pixmap_index(map, Coordinates{qx, qy})[c]);
          (across ? joinSum : innerSum) += d;
          (across ? joinCount : innerCount)++;
        }
      }
  *join = joinSum / joinCount;
  *inner = innerSum / innerCount;
}

// Make Seamless as the filters set it up: the band along the image's edges selected, the
// middle the corpus.
Heal tiling_band_of(const Map *image, gint band)
{
  const gint width = (gint)image->width, height = (gint)image->height;
  Heal heal = {copy_pixmap(image), copy_pixmap(image)};
  select_rect(&heal.target, band, band, width - 2 * band, height - 2 * band, 0, 255);
  select_rect(&heal.corpus, band, band, width - 2 * band, height - 2 * band, 255, 0);
  return heal;
}

// Make Seamless on the smooth scene, wrapping: the step across the join is at most 1.5 times
// the steps inside the image.
TEST(ToneCorrection, tilingBandOfASmoothSceneShowsNoJoin)
{
  Map scene = smooth_scene(96, 80);
  Heal band = tiling_band_of(&scene, 12);
  ASSERT_EQ(fill(tone_parameters(4, TRUE), &band.target, &band.corpus), IMAGE_SYNTH_SUCCESS);
  double join, inner;
  join_and_inner_steps(&band.target, &join, &inner);
  EXPECT_LE(join, 1.5 * inner) << "join " << join << ", inner " << inner;
  free_heal(&band);
  free_map(&scene);
}

// Bricks with a noisy shading, so that sources differ in tone: each filled cell is its source's
// colour plus the correction handed out, rounded; the other cells' corrections are 0; and inside
// each piece copied from one place, where the source's neighbours were usable too, the
// correction is harmonic: its Laplacian vanishes.
TEST(ToneCorrection, detailIsCopiedAndTheCorrectionIsHarmonicInEachPiece)
{
  Map wall = brick_wall(120, 96, 16, 8, 2);
  for (gint y = 0; y < 96; y++)
    for (gint x = 0; x < 120; x++) {
      Pixelel *cell = pixmap_index(&wall, Coordinates{x, y});
      const gint shade = (gint)(x / 3 + y / 4) % 23 + (gint)((x * 31 + y * 17) % 7);
      for (guint c = 1; c <= 3; c++)
        cell[c] = (Pixelel)CLAMP((gint)cell[c] - 20 + shade, 0, 255);
    }
  Heal heal = heal_of(&wall, 40, 30, 36, 30);
  const TFormatIndices indices = patch_rgb_indices();
  Map sources;
  float *tones = nullptr;
  ASSERT_EQ(fill(tone_parameters(), &heal.target, &heal.corpus, &sources, &tones),
            IMAGE_SYNTH_SUCCESS);
  ASSERT_NE(tones, nullptr);
  const auto tone = [&](gint x, gint y, guint c) { return tones[((gsize)y * 120 + x) * 3 + c]; };
  const auto from = [&](gint x, gint y) { return *coordmap_index(&sources, Coordinates{x, y}); };
  gint harmonic = 0, corrected = 0;
  for (gint y = 0; y < 96; y++)
    for (gint x = 0; x < 120; x++) {
      const Coordinates source = from(x, y);
      if (source.x < 0) {
        for (guint c = 0; c < 3; c++)
          ASSERT_EQ(tone(x, y, c), 0.0f) << x << "," << y;
        continue;
      }
      ASSERT_TRUE(usable_cell(&indices, pixmap_index(&heal.corpus, source)));
      for (guint c = 0; c < 3; c++) {
        const float expected =
            std::nearbyint(pixmap_index(&heal.corpus, source)[1 + c] + tone(x, y, c));
        ASSERT_EQ(pixmap_index(&heal.target, Coordinates{x, y})[1 + c],
                  (Pixelel)CLAMP(expected, 0.0f, 255.0f))
            << x << "," << y;
        corrected += std::fabs(tone(x, y, c)) > 0.5f;
      }
      // A cell inside a piece: its four neighbours filled from the neighbours of its source,
      // all of them usable.
      bool piece = x > 0 && y > 0 && x < 119 && y < 95;
      for (const auto &step :
           {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
        piece = piece && equal_points(from(x + step.first, y + step.second),
                                      Coordinates{source.x + step.first, source.y + step.second});
      if (!piece)
        continue;
      harmonic++;
      for (guint c = 0; c < 3; c++) {
        const float laplacian = tone(x - 1, y, c) + tone(x + 1, y, c) + tone(x, y - 1, c) +
                                tone(x, y + 1, c) - 4 * tone(x, y, c);
        EXPECT_NEAR(laplacian, 0.0f, 0.02f) << x << "," << y;
      }
    }
  EXPECT_GT(harmonic, 100);
  EXPECT_GT(corrected, 0);
  g_free(tones);
  free_map(&sources);
  free_heal(&heal);
  free_map(&wall);
}

// A heal, a tiling band and a new tiled texture with the tone step: the same bytes and the same
// corrections on one thread and on eight; cancelled before it starts, the call changes nothing
// and hands out no correction.
TEST(ToneCorrection, sameOnOneAndEightThreadsAndNothingWhenCancelled)
{
  Map scene = smooth_scene(96, 80);
  for (const int job : {0, 1, 2}) {
    std::vector<guchar> bytes[2];
    std::vector<float> corrections[2];
    for (const guint threads : {1u, 8u}) {
      Heal heal = job == 1 ? tiling_band_of(&scene, 10) : heal_of(&scene, 30, 20, 40, 36);
      if (job == 2)
        select_rect(&heal.target, 0, 0, 96, 80, 255, 255);
      float *tones = nullptr;
      ASSERT_EQ(
          fill(tone_parameters(threads, job != 0), &heal.target, &heal.corpus, nullptr, &tones),
          IMAGE_SYNTH_SUCCESS);
      bytes[threads == 1 ? 0 : 1] = map_bytes(&heal.target);
      if (tones)
        corrections[threads == 1 ? 0 : 1].assign(tones, tones + 96 * 80 * 3);
      g_free(tones);
      free_heal(&heal);
    }
    EXPECT_EQ(bytes[0], bytes[1]) << "job " << job;
    EXPECT_EQ(corrections[0], corrections[1]) << "job " << job;
  }
  Heal heal = heal_of(&scene, 30, 20, 40, 36);
  const std::vector<guchar> was = map_bytes(&heal.target);
  int cancel = 1;
  float *tones = nullptr;
  EXPECT_EQ(fill(tone_parameters(), &heal.target, &heal.corpus, nullptr, &tones, &cancel),
            IMAGE_SYNTH_SUCCESS);
  EXPECT_EQ(map_bytes(&heal.target), was);
  EXPECT_EQ(tones, nullptr);
  free_heal(&heal);
  free_map(&scene);
}

} // namespace
