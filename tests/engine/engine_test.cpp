// The engine's checks and their order, and the working data that its preparation builds.
#include <vector>

#include <gtest/gtest.h>

#include "engine.h"
#include "engineCells.h"
#include "enginePrepare.h"
#include "pixmapFixture.h"
#include "pointFixture.h"

namespace
{

// Fixes everything except the two settings that these tests vary. The initialiser is positional,
// so its values must follow the order of the struct's fields.
TImageSynthParameters parameters_with(guint patchSize, int matchContextType)
{
  return TImageSynthParameters{FALSE, FALSE, matchContextType, 0.5, 0.117, patchSize, 200};
}

// Grey cells with an alpha pixelel: selection, grey, alpha.
TFormatIndices grey_layout(gboolean alphaTarget, gboolean alphaSource)
{
  TFormatIndices indices;
  // One colour channel and no map channels. The flags go in separately because the layout may hold
  // an alpha pixelel that belongs to just one of the two layers.
  prepareImageFormatIndices(&indices, 1, 0, alphaTarget, alphaSource, FALSE);
  return indices;
}

// Runs the engine with nothing to report to. The cancel flag is local and starts at 0, and no
// caller can raise it, so the result code comes from the engine's own checks or from a finished
// run.
int run_engine(TImageSynthParameters parameters, TFormatIndices *indices, Map *target, Map *corpus)
{
  int cancel = 0;
  return engine(parameters, indices, target, corpus, nullptr, nullptr, &cancel);
}

struct ResultCase {
  const char *name;
  guint patchSize;
  // One value for a whole map: uniform_pixmap gives each pixel the same selection.
  Pixelel targetSelection, corpusSelection;
  gboolean corpusAlpha; // the corpus has alpha, and all of it is 0
  int result;
};

// Each check is reported before the next: an oversized patch before an empty target, an
// empty target before an empty corpus.
const ResultCase resultCases[] = {
    {"largest patch", 64, 255, 255, FALSE, IMAGE_SYNTH_SUCCESS},
    {"partly selected target", 10, 1, 255, FALSE, IMAGE_SYNTH_SUCCESS},
    {"patch too large, all else empty", 65, 0, 0, FALSE, IMAGE_SYNTH_ERROR_PATCH_SIZE_EXCEEDED},
    {"patch too large", 65, 255, 255, FALSE, IMAGE_SYNTH_ERROR_PATCH_SIZE_EXCEEDED},
    {"huge patch", G_MAXUINT, 255, 255, FALSE, IMAGE_SYNTH_ERROR_PATCH_SIZE_EXCEEDED},
    {"empty target and corpus", 10, 0, 0, FALSE, IMAGE_SYNTH_ERROR_EMPTY_TARGET},
    {"corpus almost selected", 10, 255, 254, FALSE, IMAGE_SYNTH_ERROR_EMPTY_CORPUS},
    {"corpus transparent", 10, 255, 255, TRUE, IMAGE_SYNTH_ERROR_EMPTY_CORPUS},
};

// Under the sanitizers these also show that every path frees what it built.
TEST(Engine, ResultCodesInTheirOrder)
{
  for (const ResultCase &c : resultCases) {
    SCOPED_TRACE(c.name);
    // The target never has alpha here, so a transparent corpus is the sole effect of the flag.
    TFormatIndices indices = grey_layout(FALSE, c.corpusAlpha);
    // uniform_pixmap sets the selection and leaves the other pixelels 0. That zero is what makes
    // the corpus of the last row transparent once its alpha counts.
    Map target = uniform_pixmap(4, 3, indices.total_bpp, c.targetSelection);
    Map corpus = uniform_pixmap(5, 5, indices.total_bpp, c.corpusSelection);
    // Copied before the run because the engine writes its result into the target itself.
    const std::vector<guchar> before = map_bytes(&target);
    const int result = run_engine(parameters_with(c.patchSize, 1), &indices, &target, &corpus);
    EXPECT_EQ(result, c.result);
    // A refused run must leave the target byte for byte as it was. After a success the selected
    // pixels may differ, so there is nothing to compare.
    if (result != IMAGE_SYNTH_SUCCESS) {
      EXPECT_EQ(map_bytes(&target), before);
    }
    free_map(&target);
    free_map(&corpus);
  }
}

// An oversized patch is reported before either map is read: these maps have no storage.
TEST(Engine, OversizedPatchReadsNoMap)
{
  TFormatIndices indices = grey_layout(FALSE, FALSE);
  // Width, height and depth are plausible and only the storage is null, so a check that looked at
  // a pixel first would crash instead of returning the code.
  Map target = {4, 4, indices.total_bpp, nullptr};
  Map corpus = {4, 4, indices.total_bpp, nullptr};
  EXPECT_EQ(run_engine(parameters_with(65, 1), &indices, &target, &corpus),
            IMAGE_SYNTH_ERROR_PATCH_SIZE_EXCEEDED);
}

TEST(Engine, TransparentCorpusCountsOnlyWhenTheCorpusHasAlpha)
{
  TFormatIndices indices = grey_layout(TRUE, FALSE); // the alpha pixelel is the target's
  Map target = uniform_pixmap(2, 2, indices.total_bpp, 255);
  Map corpus = uniform_pixmap(2, 2, indices.total_bpp, 255); // alpha pixelels all 0
  // The same zero alpha in the corpus gives an empty-corpus error when the corpus flag is set;
  // here it must be ignored.
  EXPECT_EQ(run_engine(parameters_with(10, 0), &indices, &target, &corpus), IMAGE_SYNTH_SUCCESS);
  free_map(&target);
  free_map(&corpus);
}

TEST(PrepareTargetPoints, SelectedPixelsInRasterOrder)
{
  TFormatIndices indices = grey_layout(FALSE, FALSE);
  // Selections in raster order, three to a row: 1, 254 and 255 sit at (2,0), (0,1) and (1,1), and
  // each of them makes a target point, however weak.
  Map target = pixmap_with_selection(3, 2, indices.total_bpp, {0, 0, 1, 254, 255, 0});
  Map hasValue;
  pointVector points;
  // TRUE asks for context, so the three unselected pixels start with a value and the three target
  // points without one.
  prepareTargetPoints(TRUE, &indices, &target, &hasValue, &points);
  EXPECT_EQ(elements(points), (std::vector<Coordinates>{{2, 0}, {0, 1}, {1, 1}}));
  EXPECT_EQ(map_bytes(&hasValue), (std::vector<guchar>{1, 1, 0, 0, 0, 1}));
  // elements() has copied the points into a vector, so the array and its storage can go.
  g_array_free(points, TRUE);
  free_map(&hasValue);
  free_map(&target);
}

// Row 0 is selected, row 1 unselected; in each row pixel 0 is transparent, pixel 1 opaque.
TEST(PrepareTargetPoints, ContextIsUnselectedOpaqueAndOnlyWithMatchContext)
{
  struct Case {
    int matchContextType;
    gboolean alphaTarget;
    std::vector<guchar> hasValue;
  };
  // Bytes run (0,0), (1,0), (0,1), (1,1). Zero turns context off, and any other type, even -3,
  // turns it on. In the last row the target has no alpha, so the zero alpha of (0,1) no longer
  // keeps it out.
  const Case cases[] = {
      {0, TRUE, {0, 0, 0, 0}}, {0, FALSE, {0, 0, 0, 0}}, {1, TRUE, {0, 0, 0, 1}},
      {8, TRUE, {0, 0, 0, 1}}, {-3, TRUE, {0, 0, 0, 1}}, {1, FALSE, {0, 0, 1, 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "matchContextType " << c.matchContextType << " alpha " << c.alphaTarget);
    // The corpus flag stays TRUE so that the layout has an alpha pixelel even when the target does
    // not use it.
    TFormatIndices indices = grey_layout(c.alphaTarget, TRUE);
    Map target = pixmap_with_selection(2, 2, indices.total_bpp, {255, 255, 0, 0});
    // Column 1 becomes opaque in both rows, while column 0 keeps the alpha 0 it was built with.
    set_pixelel(&target, 1, 0, indices.alpha_bip, 255);
    set_pixelel(&target, 1, 1, indices.alpha_bip, 255);
    TPreparedData data;
    TImageSynthParameters parameters = parameters_with(10, c.matchContextType);
    Map corpus = uniform_pixmap(2, 2, indices.total_bpp, 255);
    // One usable corpus pixel is enough for the preparation to succeed; without it the zero alpha
    // would end the case with an empty corpus. Alpha 1 already counts as not transparent.
    set_pixelel(&corpus, 0, 0, indices.alpha_bip, 1);
    ASSERT_EQ(prepareEngineData(&parameters, &indices, &target, &corpus, &data),
              IMAGE_SYNTH_SUCCESS);
    EXPECT_EQ(map_bytes(&data.hasValueMap), c.hasValue);
    // A transparent selected pixel is still synthesized.
    EXPECT_EQ(elements(data.targetPoints), (std::vector<Coordinates>{{0, 0}, {1, 0}}));
    freePreparedData(&data);
    free_map(&target);
    free_map(&corpus);
  }
}

TEST(PrepareTargetSources, EveryCellHasNoSource)
{
  Map target = uniform_pixmap(3, 2, 2, 0);
  Map sources;
  // The source map takes its size from the target, so it is read over the target's 3 by 2 cells.
  prepare_target_sources(&target, &sources);
  for (gint y = 0; y < 2; y++)
    for (gint x = 0; x < 3; x++)
      EXPECT_EQ(getSourceOf(Coordinates{x, y}, &sources), null_coords);
  free_map(&sources);
  free_map(&target);
}

// Usable means fully selected and, when the corpus has alpha, not transparent.
TEST(PrepareCorpusPoints, UsablePixelsInRasterOrder)
{
  TFormatIndices indices = grey_layout(FALSE, TRUE);
  // Five pixels are fully selected: (0,0), (2,0), (1,1), (0,2) and (1,2). The last one drops out
  // below when its alpha is cleared, which leaves four.
  Map corpus =
      pixmap_with_selection(3, 3, indices.total_bpp, {255, 254, 255, 0, 255, 1, 255, 255, 128});
  for (gint y = 0; y < 3; y++)
    for (gint x = 0; x < 3; x++)
      set_pixelel(&corpus, x, y, indices.alpha_bip, 255);
  set_pixelel(&corpus, 1, 2, indices.alpha_bip, 0);
  pointVector points;
  prepareCorpusPoints(&indices, &corpus, &points);
  EXPECT_EQ(elements(points), (std::vector<Coordinates>{{0, 0}, {2, 0}, {1, 1}, {0, 2}}));
  g_array_free(points, TRUE);
  free_map(&corpus);
}

// Builds the offset table for two map sizes and returns it as a vector. The maps' contents play no
// part in the expected results, so they stay zero.
std::vector<Coordinates> sorted_offsets(guint tw, guint th, guint cw, guint ch)
{
  Map target = uniform_pixmap(tw, th, 1, 0);
  Map corpus = uniform_pixmap(cw, ch, 1, 0);
  pointVector offsets;
  prepareSortedOffsets(&target, &corpus, &offsets);
  std::vector<Coordinates> result = elements(offsets);
  g_array_free(offsets, TRUE);
  free_map(&target);
  free_map(&corpus);
  return result;
}

TEST(PrepareSortedOffsets, SmallMapsLimitTheWindow)
{
  struct Case {
    guint tw, th, cw, ch;
    std::vector<Coordinates> offsets;
  };
  // The smaller side on each axis sets the reach, which is that side minus one. Target 2x1 with
  // corpus 5x5 reaches 1 across and 0 down, hence three offsets; 2x2 with 2x9 reaches 1 both ways,
  // hence nine.
  const Case cases[] = {
      {1, 1, 5, 5, {{0, 0}}},
      {5, 5, 1, 1, {{0, 0}}},
      {2, 1, 5, 5, {{0, 0}, {1, 0}, {-1, 0}}},
      {1, 3, 3, 3, {{0, 0}, {0, 1}, {0, -1}, {0, 2}, {0, -2}}},
      {2, 2, 2, 9, {{0, 0}, {0, 1}, {1, 0}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.tw << "x" << c.th << " with " << c.cw << "x" << c.ch);
    EXPECT_EQ(sorted_offsets(c.tw, c.th, c.cw, c.ch), c.offsets);
  }
}

TEST(PrepareSortedOffsets, NearestFirstThenDescendingYThenX)
{
  const std::vector<Coordinates> first13 = {{0, 0}, {0, 1},  {1, 0},  {-1, 0},  {0, -1},
                                            {1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {0, 2},
                                            {2, 0}, {-2, 0}, {0, -2}};
  for (auto [w, h] : {std::pair<guint, guint>{3, 3}, {9, 7}}) {
    std::vector<Coordinates> offsets = sorted_offsets(w, h, 12, 12);
    // The corpus is larger than both targets, so the target sets the window: 3x3 gives 5 * 5 = 25
    // offsets and 9x7 gives 17 * 13 = 221.
    ASSERT_EQ(offsets.size(), (2 * w - 1) * (2 * h - 1));
    // Squared distances 0, 1, 2 and 4 hold 1 + 4 + 4 + 4 = 13 offsets.
    EXPECT_EQ(std::vector<Coordinates>(offsets.begin(), offsets.begin() + 13), first13);
    for (size_t i = 1; i < offsets.size(); i++) {
      const Coordinates a = offsets[i - 1], b = offsets[i];
      const int da = a.x * a.x + a.y * a.y, db = b.x * b.x + b.y * b.y;
      // The comparison is strict, so it rules out repeated offsets as well as a wrong order.
      EXPECT_TRUE(da < db || (da == db && (a.y > b.y || (a.y == b.y && a.x > b.x))))
          << "offset " << i;
    }
  }
  const std::vector<Coordinates> offsets = sorted_offsets(9, 7, 12, 12);
  const std::vector<Coordinates> distance5 = {{1, 2},  {-1, 2},  {2, 1},  {-2, 1},
                                              {2, -1}, {-2, -1}, {1, -2}, {-1, -2}};
  // The eight offsets at squared distance 5 follow directly, at indices 13 to 20.
  EXPECT_EQ(std::vector<Coordinates>(offsets.begin() + 13, offsets.begin() + 21), distance5);
}

TEST(PrepareSortedOffsets, WindowOfTheSmallerMap)
{
  EXPECT_EQ(sorted_offsets(64, 64, 100, 80).size(), 127u * 127u);
  // The limit is taken for each axis on its own: width min(100, 64) = 64 gives 127, height min(80,
  // 70) = 70 gives 139.
  EXPECT_EQ(sorted_offsets(100, 80, 64, 70).size(), 127u * 139u);
}

} // namespace
