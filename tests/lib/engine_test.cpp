// The engine's checks and their order, and the working data that its preparation builds.
#include <vector>

#include <gtest/gtest.h>

#include "pixel/engine.h"
#include "engineCells.h"
#include "pixel/enginePrepare.h"
#include "pixmapFixture.h"
#include "pointFixture.h"

namespace
{

TImageSynthParameters parameters_with(guint patchSize, int matchContextType)
{
  return TImageSynthParameters{FALSE, FALSE, matchContextType, 0.5, 0.117, patchSize, 200};
}

// Grey cells with an alpha pixelel: selection, grey, alpha.
TFormatIndices grey_layout(gboolean alphaTarget, gboolean alphaSource)
{
  TFormatIndices indices;
  prepareImageFormatIndices(&indices, 1, 0, alphaTarget, alphaSource, FALSE);
  return indices;
}

// The has-value bits of a width x height target, one byte per pixel in raster order.
std::vector<guchar> has_values(Map *hasValueMap, gint width, gint height)
{
  std::vector<guchar> values;
  for (gint y = 0; y < height; y++)
    for (gint x = 0; x < width; x++)
      values.push_back(getHasValue(Coordinates{x, y}, hasValueMap) ? 1 : 0);
  return values;
}

int run_engine(TImageSynthParameters parameters, TFormatIndices *indices, Map *target, Map *corpus)
{
  int cancel = 0;
  return engine(parameters, indices, target, corpus, nullptr, nullptr, &cancel);
}

struct ResultCase {
  const char *name;
  guint patchSize;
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
    TFormatIndices indices = grey_layout(FALSE, c.corpusAlpha);
    Map target = uniform_pixmap(4, 3, indices.total_bpp, c.targetSelection);
    Map corpus = uniform_pixmap(5, 5, indices.total_bpp, c.corpusSelection);
    const std::vector<guchar> before = map_bytes(&target);
    const int result = run_engine(parameters_with(c.patchSize, 1), &indices, &target, &corpus);
    EXPECT_EQ(result, c.result);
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
  EXPECT_EQ(run_engine(parameters_with(10, 0), &indices, &target, &corpus), IMAGE_SYNTH_SUCCESS);
  free_map(&target);
  free_map(&corpus);
}

TEST(PrepareTargetPoints, SelectedPixelsInRasterOrder)
{
  TFormatIndices indices = grey_layout(FALSE, FALSE);
  Map target = pixmap_with_selection(3, 2, indices.total_bpp, {0, 0, 1, 254, 255, 0});
  Map hasValue;
  pointVector points;
  prepareTargetPoints(TRUE, &indices, &target, &hasValue, &points);
  EXPECT_EQ(elements(points), (std::vector<Coordinates>{{2, 0}, {0, 1}, {1, 1}}));
  EXPECT_EQ(has_values(&hasValue, 3, 2), (std::vector<guchar>{1, 1, 0, 0, 0, 1}));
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
  const Case cases[] = {
      {0, TRUE, {0, 0, 0, 0}}, {0, FALSE, {0, 0, 0, 0}}, {1, TRUE, {0, 0, 0, 1}},
      {8, TRUE, {0, 0, 0, 1}}, {-3, TRUE, {0, 0, 0, 1}}, {1, FALSE, {0, 0, 1, 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "matchContextType " << c.matchContextType << " alpha " << c.alphaTarget);
    TFormatIndices indices = grey_layout(c.alphaTarget, TRUE);
    Map target = pixmap_with_selection(2, 2, indices.total_bpp, {255, 255, 0, 0});
    set_pixelel(&target, 1, 0, indices.alpha_bip, 255);
    set_pixelel(&target, 1, 1, indices.alpha_bip, 255);
    TPreparedData data;
    TImageSynthParameters parameters = parameters_with(10, c.matchContextType);
    Map corpus = uniform_pixmap(2, 2, indices.total_bpp, 255);
    set_pixelel(&corpus, 0, 0, indices.alpha_bip, 1);
    ASSERT_EQ(prepareEngineData(&parameters, &indices, &target, &corpus, &data),
              IMAGE_SYNTH_SUCCESS);
    EXPECT_EQ(has_values(&data.hasValueMap, 2, 2), c.hasValue);
    // A transparent selected pixel is still synthesized.
    EXPECT_EQ(elements(data.targetPoints), (std::vector<Coordinates>{{0, 0}, {1, 0}}));
    freePreparedData(&data);
    free_map(&target);
    free_map(&corpus);
  }
}

// Usable means fully selected and, when the corpus has alpha, not transparent.
TEST(PrepareCorpusPoints, UsablePixelsInRasterOrder)
{
  TFormatIndices indices = grey_layout(FALSE, TRUE);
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

} // namespace
