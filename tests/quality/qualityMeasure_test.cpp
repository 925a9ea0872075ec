// The quality measures: exact nearest patches on any number of threads, coherence 0 for a copy
// of the source, detail below 1 for a blurred or flat fill (its rim not counted as grain) and
// the share of a blot,
// completeness worse for a render that shows part of its sample, the error against the truth,
// wrapped patches for tileable output, and the program's output and refusals.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include "gradientDetail.h"
#include "nearestPatch.h"
#include "qualityMeasure.h"

namespace
{

// The C++ standard fixes the numbers mt19937 yields for a seed, and taking the low byte avoids
// distributions, whose results vary between libraries. A seed thus gives the same image
// everywhere.
RgbImage noise_image(int width, int height, unsigned seed)
{
  std::mt19937 random(seed);
  RgbImage image = {width, height, std::vector<uint8_t>((size_t)width * height * 3)};
  for (uint8_t &value : image.pixels)
    value = (uint8_t)(random() & 0xff);
  return image;
}

// Sizes need not be multiples of the tile. With a 16 pixel tile, column 18 of the result is column
// 2 of the tile.
RgbImage periodic_image(const RgbImage &tile, int width, int height)
{
  RgbImage image = {width, height, std::vector<uint8_t>((size_t)width * height * 3)};
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++)
      std::copy_n(pixel_at(tile, x % tile.width, y % tile.height), 3,
                  &image.pixels[((size_t)y * width + x) * 3]);
  return image;
}

// The far corner is exclusive: 18, 17 to 30, 27 fills 12 x 10 pixels, and equal corners fill none.
// Nothing is clipped, so the rectangle has to lie inside the mask.
FillMask rectangle_mask(int width, int height, int x0, int y0, int x1, int y1)
{
  FillMask mask = {width, height, std::vector<uint8_t>((size_t)width * height, 0)};
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++)
      mask.filled[(size_t)y * width + x] = 1;
  return mask;
}

// The image with its masked pixels replaced by a 5 x 5 box blur of the image.
RgbImage blurred_inside(const RgbImage &image, const FillMask &mask)
{
  // Sums are read from the untouched image and written to the copy, so that blurred pixels do not
  // feed the blur of their neighbours.
  RgbImage out = image;
  for (int y = 0; y < image.height; y++) {
    for (int x = 0; x < image.width; x++) {
      if (!is_filled(mask, x, y))
        continue;
      for (int c = 0; c < 3; c++) {
        int sum = 0, count = 0;
        for (int dy = -2; dy <= 2; dy++) {
          for (int dx = -2; dx <= 2; dx++) {
            const int px = x + dx, py = y + dy;
            // The window shrinks at the image's edges, to 9 pixels in a corner. The centre is
            // always inside, so count is at least 1 at the division.
            if (px >= 0 && py >= 0 && px < image.width && py < image.height) {
              sum += pixel_at(image, px, py)[c];
              count++;
            }
          }
        }
        out.pixels[((size_t)y * image.width + x) * 3 + c] = (uint8_t)(sum / count);
      }
    }
  }
  return out;
}

// Takes the patches that lie wholly inside, row by row. With a side of 7, a 12 x 30 image gives 6
// x 24 = 144 of them, and an image narrower than a patch gives none.
PatchSet all_patches(const RgbImage &image)
{
  PatchSet set;
  for (int y = 0; y + PATCH_SIDE <= image.height; y++)
    for (int x = 0; x + PATCH_SIDE <= image.width; x++)
      add_patch(image, x, y, FALSE, &set);
  return set;
}

// The reference for the fast search: it compares the query with each source patch and never stops
// early. The result is the mean squared difference per value, or infinity without sources.
double naive_nearest(const PatchSet &queries, size_t q, const PatchSet &sources)
{
  double best = INFINITY;
  for (size_t s = 0; s < patch_count(sources); s++) {
    double ssd = 0;
    for (int k = 0; k < PATCH_VALUES; k++) {
      const double d =
          (double)queries.values[q * PATCH_VALUES + k] - sources.values[s * PATCH_VALUES + k];
      ssd += d * d;
    }
    best = std::min(best, ssd / PATCH_VALUES);
  }
  return best;
}

// Returns a value, so it can only use EXPECT: after a refusal the test goes on with the zeroed
// result, and the failure message carries the reason.
QualityResult measured(const RgbImage &output, const RgbImage &source, const FillMask *mask,
                       gboolean wrap, int threads = 4, const RgbImage *truth = nullptr)
{
  QualityResult result = {};
  const char *problem = nullptr;
  EXPECT_TRUE(
      measure_quality({&output, &source, mask, truth, 64, wrap, threads}, &result, &problem))
      << problem;
  return result;
}

// The image with every masked value v replaced by value(v).
template <typename Change>
RgbImage changed_inside(const RgbImage &image, const FillMask &mask, Change value)
{
  // The change sees one channel value at a time and its result is narrowed to a byte, so it has to
  // stay within 0 to 255 itself.
  RgbImage out = image;
  for (size_t i = 0; i < mask.filled.size(); i++)
    if (mask.filled[i])
      for (int c = 0; c < 3; c++)
        out.pixels[i * 3 + c] = (uint8_t)value(out.pixels[i * 3 + c]);
  return out;
}

} // namespace

TEST(NearestPatch, MatchesANaiveSearchOnOneAndOnSevenThreads)
{
  // A source with repeated structure, so that the seeded first guess is often right, and
  // queries from a lightly disturbed copy and from unrelated noise.
  RgbImage source = noise_image(12, 30, 1);
  // Rows 15 to 29 repeat rows 0 to 14, so many patches occur twice and the search meets equal
  // distances.
  for (int y = 15; y < 30; y++)
    for (int x = 0; x < 12; x++)
      for (int c = 0; c < 3; c++)
        source.pixels[((size_t)y * 12 + x) * 3 + c] = pixel_at(source, x, y - 15)[c];
  RgbImage disturbed = source;
  // Flipping this bit moves a value by exactly 16, which adds 256 to the squared sum of a patch
  // compared with its original.
  for (size_t i = 0; i < disturbed.pixels.size(); i += 7)
    disturbed.pixels[i] ^= 0x10;
  const PatchSet sources = all_patches(source);
  for (const RgbImage &image : {disturbed, noise_image(20, 9, 2)}) {
    const PatchSet queries = all_patches(image);
    std::vector<double> one, seven;
    nearest_patch_distances(queries, sources, 1, &one);
    nearest_patch_distances(queries, sources, 7, &seven);
    ASSERT_EQ(one.size(), patch_count(queries));
    // Exact equality, because the distances must not depend on how the queries are shared among
    // threads.
    EXPECT_EQ(one, seven);
    for (size_t q = 0; q < patch_count(queries); q++)
      EXPECT_DOUBLE_EQ(one[q], naive_nearest(queries, q, sources)) << "query " << q;
  }
}

TEST(NearestPatch, WrappedPatchContinuesAtTheOppositeEdges)
{
  const RgbImage image = noise_image(9, 8, 3);
  PatchSet set;
  // From column 5 and row 4 of a 9 x 8 image the patch runs over both edges: columns 5 to 8 then 0
  // to 2, rows 4 to 7 then 0 to 2.
  add_patch(image, 5, 4, TRUE, &set);
  // Row 5 of the patch is image row (4 + 5) % 8 = 1; column 6 is image column (5 + 6) % 9 = 2.
  const uint8_t *expected = pixel_at(image, 2, 1);
  const uint8_t *got = &set.values[((size_t)5 * PATCH_SIDE + 6) * 3];
  EXPECT_EQ(std::vector<uint8_t>(got, got + 3), std::vector<uint8_t>(expected, expected + 3));
}

TEST(QualityMeasure, CopyOfTheSourceHasCoherenceZeroAndDetailNearOne)
{
  // A periodic texture whose hole holds what a period away lies outside it: a perfect heal.
  const RgbImage periodic = periodic_image(noise_image(16, 16, 4), 48, 48);
  // A patch touching this hole starts in rows 11 to 26. Rows 11 to 15 moved down by the period of
  // 16 start below the hole, and rows 16 to 26 moved up end at row 16 or above it. Each patch so
  // has an equal one clear of the hole, which makes zero reachable.
  const FillMask hole = rectangle_mask(48, 48, 18, 17, 30, 27);
  const QualityResult heal = measured(periodic, periodic, &hole, FALSE);
  EXPECT_EQ(heal.coherence, 0.0);
  // The hole shows only 12 x 10 pixels of the 16 x 16 tile, so its grain may differ a little from
  // the grain around it. The render below is compared with itself and has to give exactly 1.
  EXPECT_GT(heal.detail, 0.85);
  EXPECT_LT(heal.detail, 1.15);
  const RgbImage source = noise_image(40, 36, 4);
  const QualityResult render = measured(source, source, nullptr, FALSE);
  EXPECT_EQ(render.coherence, 0.0);
  EXPECT_DOUBLE_EQ(render.detail, 1.0);
  EXPECT_EQ(render.queryPatches, render.sourcePatches);
}

TEST(QualityMeasure, BlurredFillLosesDetailAndCoherence)
{
  const RgbImage source = noise_image(48, 48, 5);
  const FillMask hole = rectangle_mask(48, 48, 16, 16, 32, 32);
  // Averaging 25 independent values cuts the spread of the noise to about a fifth, so the fill has
  // far weaker steps and matches no patch of the source closely.
  const QualityResult result = measured(blurred_inside(source, hole), source, &hole, FALSE);
  EXPECT_LT(result.detail, 0.6);
  EXPECT_GT(result.coherence, 100.0);
  // Patches in or touching the hole: top left corners from 10 to 31 on both axes.
  EXPECT_EQ(result.queryPatches, (size_t)22 * 22);
}

TEST(QualityMeasure, AFlatFillHasNoDetailThoughItsRimMeetsGrain)
{
  // A small hole, so that most of its pixels touch the noise around it.
  const RgbImage source = noise_image(40, 40, 12);
  const FillMask hole = rectangle_mask(40, 40, 16, 16, 24, 24);
  const RgbImage flat = changed_inside(source, hole, [](int) { return 128; });
  const QualityResult result = measured(flat, source, &hole, FALSE);
  // Steps between the flat fill and the noise beside it are large; counted as the fill's own
  // grain, they would lift this well above the limit.
  EXPECT_LT(result.detail, 0.05);
  EXPECT_EQ(result.smoothFill, 1.0);
  EXPECT_EQ(result.smoothAround, 0.0);
}

TEST(QualityMeasure, SmoothShareIsTheBlotsPart)
{
  // A hole whose left half is flat and right half the noise that was there.
  const RgbImage source = noise_image(64, 48, 15);
  const FillMask hole = rectangle_mask(64, 48, 16, 8, 48, 40);
  const FillMask left = rectangle_mask(64, 48, 16, 8, 32, 40);
  const RgbImage blotted = changed_inside(source, left, [](int) { return 128; });
  const QualityResult result = measured(blotted, source, &hole, FALSE);
  // About the 15 flat columns of the 30 x 30 interior.
  EXPECT_GT(result.smoothFill, 0.4);
  // 15 of 30 columns is 0.5. The band leaves room for how the column where the two halves meet is
  // counted.
  EXPECT_LT(result.smoothFill, 0.6);
  EXPECT_EQ(measured(source, source, &hole, FALSE).smoothFill, 0.0);
}

TEST(QualityMeasure, RenderShowingPartOfItsSampleIsLessComplete)
{
  // A sample of two unlike halves; one render repeats all of it, the other its left half only.
  const RgbImage sample = noise_image(32, 24, 13);
  RgbImage left = {16, 24, std::vector<uint8_t>((size_t)16 * 24 * 3)};
  for (int y = 0; y < 24; y++)
    std::copy_n(pixel_at(sample, 0, y), 16 * 3, &left.pixels[(size_t)y * 16 * 3]);
  // The sample repeats twice each way, so each of its patches occurs whole in this render. The
  // other render lacks those of the right half, and only completeness can tell: what it does show
  // is copied faithfully.
  const QualityResult whole = measured(periodic_image(sample, 64, 48), sample, nullptr, FALSE);
  const QualityResult half = measured(periodic_image(left, 64, 48), sample, nullptr, FALSE);
  EXPECT_EQ(whole.completeness, 0.0);
  EXPECT_GT(half.completeness, 100.0);
  EXPECT_EQ(measured(sample, sample, nullptr, FALSE).completeness, 0.0);
}

TEST(QualityMeasure, ErrorAgainstTheTruthCountsTheFilledPixelsOnly)
{
  const RgbImage source = noise_image(48, 48, 14);
  const FillMask hole = rectangle_mask(48, 48, 10, 12, 30, 40);
  struct Row {
    const char *name;
    RgbImage output;
    double rms;
  };
  // Pixels outside the hole that differ from the truth do not count.
  RgbImage outsideChanged = source;
  // Blackens the top row, which is clear of the hole since that starts at row 12.
  std::fill_n(outsideChanged.pixels.begin(), 48 * 3, (uint8_t)0);
  const Row rows[] = {
      {"the truth itself", source, 0.0},
      {"the truth ten levels darker",
       changed_inside(source, hole, [](int v) { return std::max(0, v - 10); }), -1},
      {"pixels outside changed", outsideChanged, 0.0},
  };
  for (const Row &row : rows) {
    const QualityResult result = measured(row.output, source, &hole, FALSE, 2, &source);
    // A negative rms in the table marks the row whose expected error depends on the noise and is
    // worked out below.
    if (row.rms >= 0) {
      EXPECT_DOUBLE_EQ(result.rmsError, row.rms) << row.name;
      continue;
    }
    // Ten levels wherever the value was at least 10, v where it was below.
    double sum = 0;
    // A value of 4 darkens to 0 and adds 16, one of 200 adds 100. The inner loop ends at once for
    // a pixel outside the hole.
    for (size_t i = 0; i < hole.filled.size(); i++)
      for (int c = 0; c < 3 && hole.filled[i]; c++)
        sum += std::pow(std::min(10, (int)source.pixels[i * 3 + c]), 2);
    // The hole is 20 x 28 pixels of three channels, so the mean is over 1680 values.
    EXPECT_DOUBLE_EQ(result.rmsError, std::sqrt(sum / (20.0 * 28 * 3))) << row.name;
  }
  const QualityResult result = measured(source, source, &hole, FALSE, 2, &source);
  EXPECT_NEAR(result.truthDetail, 1.0, 0.15) << "noise has the grain of the noise around it";
}

TEST(QualityMeasure, WrapCountsTheSeamsOfATiledOutput)
{
  // A periodic image tiles without a seam; plain noise shows one at its wrapped edges.
  const RgbImage periodic = periodic_image(noise_image(16, 16, 6), 32, 32);
  const QualityResult seamless = measured(periodic, periodic, nullptr, TRUE);
  EXPECT_EQ(seamless.coherence, 0.0);
  // With wrapping a patch can start at any pixel, giving 1024; without it only 26 x 26 = 676 would
  // fit.
  EXPECT_EQ(seamless.queryPatches, (size_t)32 * 32);
  const RgbImage plain = noise_image(32, 32, 7);
  EXPECT_EQ(measured(plain, plain, nullptr, FALSE).coherence, 0.0);
  // The same image scores 0 unwrapped, so what is measured here comes from the patches that cross
  // its edges.
  EXPECT_GT(measured(plain, plain, nullptr, TRUE).coherence, 100.0);
}

TEST(QualityMeasure, RefusesCasesThatDoNotFit)
{
  const RgbImage image = noise_image(20, 20, 8);
  const RgbImage other = noise_image(21, 20, 8);
  const RgbImage tiny = noise_image(6, 20, 8);
  const FillMask empty = rectangle_mask(20, 20, 0, 0, 0, 0);
  const FillMask whole = rectangle_mask(20, 20, 0, 0, 20, 20);
  const FillMask hole = rectangle_mask(20, 20, 5, 5, 10, 10);
  struct Row {
    const char *name;
    const RgbImage *output, *source;
    const FillMask *mask;
  };
  // Differing sizes are refused here with a mask; a render without one may be larger than its
  // sample, as the completeness test relies on.
  for (const Row &row :
       {Row{"sizes differ", &image, &other, &hole}, Row{"empty mask", &image, &image, &empty},
        Row{"nothing left to copy from", &image, &image, &whole},
        Row{"sample smaller than a patch", &image, &tiny, nullptr}}) {
    QualityResult result;
    const char *problem = nullptr;
    EXPECT_FALSE(measure_quality({row.output, row.source, row.mask, nullptr, 64, FALSE, 2}, &result,
                                 &problem))
        << row.name;
    // A refusal has to leave a reason as well as return false, since callers print it.
    EXPECT_NE(problem, nullptr) << row.name;
  }
}

class QualityProgram : public ::testing::Test
{
protected:
  std::string dir;

  void SetUp() override
  {
    char *made = g_dir_make_tmp("texloom-quality-XXXXXX", nullptr);
    ASSERT_NE(made, nullptr);
    dir = made;
    g_free(made);
  }

  void TearDown() override
  {
    // The directory can only be removed once empty, so a file that a new test saves must be added
    // to this list. Names that were not saved are simply passed over.
    for (const char *name : {"source.png", "blurred.png", "mask.png"})
      g_remove(path(name).c_str());
    g_rmdir(dir.c_str());
  }

  std::string path(const char *name) const { return dir + "/" + name; }

  void save(const RgbImage &image, const char *name)
  {
    GdkPixbuf *pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, image.width, image.height);
    for (int y = 0; y < image.height; y++) {
      // A pixbuf may pad its rows, so the stride can exceed three bytes per pixel and the image
      // cannot be copied as one block.
      guchar *row = gdk_pixbuf_get_pixels(pixbuf) + (size_t)y * gdk_pixbuf_get_rowstride(pixbuf);
      std::copy_n(pixel_at(image, 0, y), (size_t)image.width * 3, row);
    }
    ASSERT_TRUE(gdk_pixbuf_save(pixbuf, path(name).c_str(), "png", nullptr, nullptr));
    g_object_unref(pixbuf);
  }

  // Returns the program's exit status, or 128 if it did not exit normally, which keeps a crash
  // distinct from the statuses 0, 1 and 2 expected below. No shell is involved, but the line is
  // split at blanks, so paths must not contain any.
  int run(const std::string &arguments, std::string *out)
  {
    const std::string command = std::string(TEXLOOM_QUALITY) + " " + arguments;
    gchar *standardOut = nullptr;
    gint status = 0;
    EXPECT_TRUE(
        g_spawn_command_line_sync(command.c_str(), &standardOut, nullptr, &status, nullptr));
    *out = standardOut != nullptr ? standardOut : "";
    g_free(standardOut);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  }
};

TEST_F(QualityProgram, PrintsTheMeasuresOfAHealAndRefusesBadCalls)
{
  const RgbImage source = noise_image(48, 48, 9);
  const FillMask hole = rectangle_mask(48, 48, 16, 16, 32, 32);
  // The mask is written as an image, white where the hole is to be filled and black elsewhere.
  RgbImage maskImage = {48, 48, std::vector<uint8_t>(48 * 48 * 3, 0)};
  for (size_t i = 0; i < hole.filled.size(); i++)
    if (hole.filled[i])
      std::fill_n(&maskImage.pixels[i * 3], 3, 255);
  save(source, "source.png");
  save(blurred_inside(source, hole), "blurred.png");
  save(maskImage, "mask.png");
  std::string out;
  ASSERT_EQ(run(path("blurred.png") + " " + path("source.png") + " " + path("mask.png"), &out), 0);
  double coherence = -1, detail = -1;
  ASSERT_EQ(sscanf(out.c_str(), "coherence %lf detail %lf", &coherence, &detail), 2) << out;
  EXPECT_GT(coherence, 100.0);
  EXPECT_LT(detail, 0.6);
  // Without a third path the call measures a render, here the source against itself, so the values
  // are exact enough to compare as text.
  ASSERT_EQ(run(path("source.png") + " " + path("source.png"), &out), 0);
  // Searching backwards from position 0 can only match at the start, so this tests the beginning
  // of the output.
  EXPECT_EQ(out.rfind("coherence 0.0000 detail 1.0000", 0), 0u) << out;
  EXPECT_NE(out.find(" completeness 0.0000"), std::string::npos) << out;
  EXPECT_EQ(out.find(" rms "), std::string::npos) << out;
  ASSERT_EQ(run("--truth " + path("source.png") + " --wrap " + path("blurred.png") + " " +
                    path("source.png") + " " + path("mask.png"),
                &out),
            0);
  // The blanks around each name make it match as a whole word, so " rms " is not found inside a
  // longer name.
  for (const char *name :
       {" rms ", " truth-detail ", " tone-fill ", " tone-around ", " join-ratio ", " inner-rows "})
    EXPECT_NE(out.find(name), std::string::npos) << name << " in " << out;
  EXPECT_EQ(out.find(" completeness "), std::string::npos) << out;
  // Status 2 stands for a call whose arguments do not make sense, status 1 for one that is well
  // formed but whose images cannot be read or measured.
  EXPECT_EQ(
      run("--truth " + path("source.png") + " " + path("source.png") + " " + path("source.png"),
          &out),
      2)
      << "a truth needs a mask";
  EXPECT_EQ(run(path("source.png"), &out), 2);
  EXPECT_EQ(run("--margin x " + path("source.png") + " " + path("source.png"), &out), 2);
  EXPECT_EQ(run(path("missing.png") + " " + path("source.png"), &out), 1);
  EXPECT_EQ(run(path("source.png") + " " + path("source.png") + " " + path("source.png"), &out), 1)
      << "a mask that fills every pixel leaves nothing to copy from";
}
