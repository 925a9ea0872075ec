// The passes of a whole engine run with the eight workers run one after another instead of
// side by side: without the interleaving of threads the result is fixed, so these runs pin
// down everything that the workers compute (the fill order, the neighbourhoods and the order in
// which they are gathered, the costs, the candidates and their stamps, the counts of changes).
// The digests are those of the engine's first, straightforward implementation (one lock, the
// full sorted offset table, a list of corpus points): a change of any of them is a change of
// what the engine produces.
#include <vector>

#include <gtest/gtest.h>

#include "engineCells.h"
#include "enginePrepare.h"
#include "engineTypes.h"
#include "matchWeighting.h"
#include "orderTarget.h"
#include "passes.h"
#include "recentProber.h"
#include "pixmapFixture.h"
#include "synthesisFixture.h"
#include "synthesisRun.h"
#include "synthesize.h"

namespace
{

// synthesize takes a progress callback; this one discards the report, so progress has no part in
// the outcome.
void ignore_report(ProgressRecordT *) {}

// FNV-1a, 64 bits: a digest that is the same on every machine.
struct Digest {
  guint64 value = 14695981039346656037ull;
  // Folds bytes into the running value, XOR before multiply, which is what the "1a" order means.
  // The unsigned product wraps modulo 2^64 by definition. Each call continues from the last, so
  // the order of the calls is part of the digest.
  void add(const void *bytes, size_t length)
  {
    const guchar *p = (const guchar *)bytes;
    for (size_t i = 0; i < length; i++)
      value = (value ^ p[i]) * 1099511628211ull;
  }
  void add_uint(guint v) { add(&v, sizeof(v)); }
};

// The change counts also go into the digest; they are kept here so that a failing case can print
// them.
struct SerialOutcome {
  guint64 digest;
  std::vector<gulong> changesPerPass;
};

// What the refiner does, with worker k of a pass run to its end before worker k + 1 starts.
SerialOutcome run_serially(TImageSynthParameters parameters, TFormatIndices *indices, Map *target,
                           Map *corpus)
{
  TPreparedData data;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns one.
  EXPECT_EQ(prepareEngineData(&parameters, indices, target, corpus, &data), IMAGE_SYNTH_SUCCESS);
  TPixelelMetricFunc colourCost;
  TMapPixelelMetricFunc mapCost;
  // The two cost tables depend on the parameters alone, so they are built once and shared by each
  // worker and pass.
  quantizeMetricFuncs((gfloat)parameters.sensitivityToOutliers, (gfloat)parameters.mapWeight,
                      colourCost, mapCost);
  // One seeded generator feeds the ordering of the target points first and the seeds of the
  // workers' streams next. Swapping those steps, or drawing once more in between, would change the
  // digests.
  GRand *prng = g_rand_new_with_seed(SYNTHESIS_SEED);
  EXPECT_EQ(orderTargetPoints(&parameters, data.targetPoints, prng), IMAGE_SYNTH_SUCCESS);
  TRecentProber recentProber;
  prepareRecentProber(corpus, &recentProber);
  // Each worker draws from a stream of its own, so its probes do not depend on how many the others
  // took. The range is the number of corpus points.
  TProbeStream workerProbes[SYNTH_THREAD_COUNT];
  for (guint k = 0; k < SYNTH_THREAD_COUNT; k++)
    prepareProbeStream(&workerProbes[k], g_rand_new_with_seed(g_rand_int(prng)),
                       data.corpusPoints.count);
  TRepetionParameters passes;
  // The schedule follows from the number of target points; each pass hands its two entries to the
  // workers.
  prepare_repetition_parameters(passes, data.targetPoints->len);
  ProgressRecordT progress = {};
  int cancel = 0;
  SerialOutcome outcome = {0, {}};
  // The target, the value and source maps, the prober and the streams live across the passes, so a
  // pass goes on from what the one before left behind.
  for (guint pass = 0; pass < PASS_COUNT; pass++) {
    gulong betters = 0;
    // Worker k + 1 sees what worker k has written, in this pass too. That fixed order makes the
    // result repeatable; the workers' counts of changes are added up for the stop test below.
    for (guint k = 0; k < SYNTH_THREAD_COUNT; k++)
      betters +=
          synthesize(&parameters, k, passes[pass][0], passes[pass][1], indices, target, corpus,
                     &recentProber, &data.hasValueMap, &data.sourceOfMap, data.targetPoints,
                     &data.corpusPoints, &data.sortedOffsets, &workerProbes[k], colourCost, mapCost,
                     ignore_report, &progress, &cancel);
    // Recorded before the stop test, so the count of the pass that ends the run is in the list as
    // well.
    outcome.changesPerPass.push_back(betters);
    if (isLastPassByChanges(betters, data.targetPoints->len))
      break;
  }

  Digest digest;
  // The whole pixmap is hashed, selection and unselected pixels included, so a stray write outside
  // the selected area shows up too.
  digest.add(target->data->data, (size_t)target->width * target->height * target->depth);
  for (gint y = 0; y < (gint)target->height; y++)
    for (gint x = 0; x < (gint)target->width; x++) {
      // Hashing the source beside the colour tells apart two runs that copied equal colours from
      // different corpus pixels.
      const Coordinates source = getSourceOf(Coordinates{x, y}, &data.sourceOfMap);
      digest.add(&source, sizeof(source));
      // Any non-zero byte means "has a value", so it is reduced to 0 or 1 before it is hashed.
      digest.add_uint(getHasValue(Coordinates{x, y}, &data.hasValueMap) ? 1 : 0);
    }
  // The stamps are read per corpus cell. They catch a change in which candidates were probed even
  // where the pixels came out the same.
  for (gint y = 0; y < (gint)corpus->height; y++)
    for (gint x = 0; x < (gint)corpus->width; x++)
      digest.add_uint(proberStamp(&recentProber, Coordinates{x, y}));
  // gulong is not equally wide on all platforms, so each count is narrowed to guint to give the
  // digest the same number of bytes.
  for (gulong changes : outcome.changesPerPass)
    digest.add_uint((guint)changes);
  outcome.digest = digest.value;

  // The generators were created in the call to prepareProbeStream and are reachable only through
  // the streams, so they are freed here, after the last pass.
  for (guint k = 0; k < SYNTH_THREAD_COUNT; k++)
    g_rand_free(workerProbes[k].prng);
  g_rand_free(prng);
  freeRecentProber(&recentProber);
  freePreparedData(&data);
  return outcome;
}

// Colours that vary irregularly but not at random, so that some candidates tie and most differ.
void paint_texture(Map *map, const TFormatIndices &indices, guint seed)
{
  // The noise is drawn in raster order from the seed, so two maps of equal size and layout painted
  // with one seed are identical. The heal cases rely on this.
  GRand *bytes = g_rand_new_with_seed(seed);
  for (gint y = 0; y < (gint)map->height; y++)
    for (gint x = 0; x < (gint)map->width; x++) {
      // Painting starts at pixelel 1 and leaves the selection alone, but overwrites alpha and map
      // channels. Values stay below 240: at (3,2) with k = 1 the pattern gives (111 + 22 + 6) %
      // 200 = 139, and the noise adds 0 to 39.
      Pixelel *cell = pixmap_index(map, Coordinates{x, y});
      for (guint k = 1; k < indices.total_bpp; k++)
        cell[k] =
            (Pixelel)((x * 37 + y * 11 * k + (x * y) % 7) % 200 + g_rand_int_range(bytes, 0, 40));
    }
  g_rand_free(bytes);
}

// Sets the selection pixelel of a rectangle and nothing else. It does not clip, so the rectangle
// must lie inside the map.
void select_rectangle(Map *map, gint x0, gint y0, gint width, gint height, Pixelel value)
{
  for (gint y = y0; y < y0 + height; y++)
    for (gint x = x0; x < x0 + width; x++)
      set_pixelel(map, x, y, 0, value);
}

struct SerialCase {
  const char *name;
  // Fills in all four outputs and allocates both maps, which the test frees after the run. The
  // table's lambdas capture nothing and so convert to this plain pointer.
  void (*make)(TFormatIndices *indices, TImageSynthParameters *parameters, Map *target,
               Map *corpus);
  guint64 digest;
};

TImageSynthParameters defaults(int matchContextType, guint patchSize, guint probes)
{
  return TImageSynthParameters{FALSE, FALSE, matchContextType, 0.5, 0.117, patchSize, probes};
}

// A hole in a textured image, healed from the rest of the image, in each fill order.
void heal_case(TFormatIndices *indices, TImageSynthParameters *parameters, Map *target, Map *corpus,
               int order)
{
  *indices = rgb_indices();
  *parameters = defaults(order, 30, 40);
  *target = uniform_pixmap(30, 26, indices->total_bpp, 0);
  *corpus = uniform_pixmap(30, 26, indices->total_bpp, 255);
  // Same size, layout and seed: both maps show the same picture, as when an image is healed from
  // itself.
  paint_texture(target, *indices, 3);
  paint_texture(corpus, *indices, 3);
  // The hole covers columns 9 to 19 and rows 8 to 17, 110 pixels. The two calls must use the same
  // rectangle, so that the pixels to fill are exactly those the corpus leaves out.
  select_rectangle(target, 9, 8, 11, 10, 255);
  select_rectangle(corpus, 9, 8, 11, 10, 0);
}

const SerialCase kCases[] = {
    {"render without context",
     [](TFormatIndices *indices, TImageSynthParameters *parameters, Map *target, Map *corpus) {
       *indices = rgb_indices();
       *parameters = defaults(0, 30, 50);
       *target = uniform_pixmap(24, 20, indices->total_bpp, 255);
       *corpus = uniform_pixmap(16, 16, indices->total_bpp, 255);
       // The target is wholly selected and has no map channels, so it needs no painting.
       paint_texture(corpus, *indices, 1);
     },
     0x84bf3d89fac69c3full},
    {"render tiled both ways, small patch",
     [](TFormatIndices *indices, TImageSynthParameters *parameters, Map *target, Map *corpus) {
       *indices = rgb_indices();
       *parameters = defaults(0, 9, 30);
       // Set after defaults(), which writes the whole struct and turns both flags off.
       parameters->isMakeSeamlesslyTileableHorizontally = TRUE;
       parameters->isMakeSeamlesslyTileableVertically = TRUE;
       *target = uniform_pixmap(20, 17, indices->total_bpp, 255);
       *corpus = uniform_pixmap(19, 21, indices->total_bpp, 255);
       paint_texture(corpus, *indices, 2);
     },
     0xc319c76df077a34eull},
    {"heal, random order",
     [](TFormatIndices *i, TImageSynthParameters *p, Map *t, Map *c) { heal_case(i, p, t, c, 1); },
     0x00ad32e4e4922536ull},
    {"heal, inward",
     [](TFormatIndices *i, TImageSynthParameters *p, Map *t, Map *c) { heal_case(i, p, t, c, 2); },
     0xeed4ffe1adc4038full},
    {"heal, outward by rows",
     [](TFormatIndices *i, TImageSynthParameters *p, Map *t, Map *c) { heal_case(i, p, t, c, 7); },
     0xe9c17e49cd3d0ddcull},
    {"heal, rim and centre",
     [](TFormatIndices *i, TImageSynthParameters *p, Map *t, Map *c) { heal_case(i, p, t, c, 8); },
     0x3951d0f1a10320ffull},
    {"transfer with alpha, a map channel and partial selections",
     [](TFormatIndices *indices, TImageSynthParameters *parameters, Map *target, Map *corpus) {
       prepareImageFormatIndices(indices, 3, 1, TRUE, TRUE, TRUE);
       *parameters = defaults(1, 20, 30);
       *target = uniform_pixmap(18, 14, indices->total_bpp, 0);
       *corpus = uniform_pixmap(15, 16, indices->total_bpp, 255);
       // Different seeds, so that target and corpus are different pictures, unlike in the heal
       // cases.
       paint_texture(target, *indices, 4);
       paint_texture(corpus, *indices, 5);
       // y * 5 vanishes modulo 5, so the pattern runs in columns: x = 0 to 4 pick 0, 255, 1, 255,
       // 128 and then repeat. Every fifth column is unselected and can serve as context; the
       // others are synthesized.
       const Pixelel selections[] = {0, 1, 128, 255, 255};
       for (gint y = 0; y < 14; y++)
         for (gint x = 0; x < 18; x++)
           set_pixelel(target, x, y, 0, selections[(x * 3 + y * 5) % 5]);
       // 200 is less than full selection, so the bottom three rows are no source.
       select_rectangle(corpus, 0, 13, 15, 3, 200);
       // Fully selected but transparent pixels at x = 0, 4, 8 and 12 must be left out as well.
       // This has to follow the painting, which writes alpha.
       for (gint x = 0; x < 15; x += 4)
         set_pixelel(corpus, x, 2, indices->alpha_bip, 0);
     },
     0x6b9625e4717f0810ull},
    {"grey render with context around, largest patch",
     [](TFormatIndices *indices, TImageSynthParameters *parameters, Map *target, Map *corpus) {
       prepareImageFormatIndices(indices, 1, 0, FALSE, FALSE, FALSE);
       *parameters = defaults(5, 64, 25);
       *target = uniform_pixmap(26, 22, indices->total_bpp, 0);
       *corpus = uniform_pixmap(17, 23, indices->total_bpp, 255);
       paint_texture(target, *indices, 7);
       paint_texture(corpus, *indices, 8);
       // Leaves a rim of context, 4 pixels wide at the sides and 3 at the top and bottom, around
       // 18 * 16 = 288 points to fill.
       select_rectangle(target, 4, 3, 18, 16, 255);
     },
     0xb957a0301545ab16ull},
    {"grey transfer, two map channels",
     [](TFormatIndices *indices, TImageSynthParameters *parameters, Map *target, Map *corpus) {
       prepareImageFormatIndices(indices, 1, 2, FALSE, FALSE, TRUE);
       *parameters = defaults(0, 16, 30);
       // Replaces the default so that the case also covers another table of map costs.
       parameters->mapWeight = 0.8;
       *target = uniform_pixmap(21, 18, indices->total_bpp, 255);
       *corpus = uniform_pixmap(20, 20, indices->total_bpp, 255);
       // Although the target is wholly selected, it is painted here, because its two map channels
       // need varied values to be matched against those of the corpus.
       paint_texture(target, *indices, 9);
       paint_texture(corpus, *indices, 10);
     },
     0x38fa24bd58906a79ull},
    // Most candidates' neighbourhoods reach beyond a corpus this small.
    {"corpus smaller than the neighbourhood, tiled, patch of one",
     [](TFormatIndices *indices, TImageSynthParameters *parameters, Map *target, Map *corpus) {
       *indices = rgb_indices();
       *parameters = defaults(0, 1, 12);
       parameters->isMakeSeamlesslyTileableHorizontally = TRUE;
       *target = uniform_pixmap(15, 12, indices->total_bpp, 255);
       *corpus = uniform_pixmap(5, 4, indices->total_bpp, 255);
       // A corpus of 5 by 4 has just 20 points for the 180 target pixels.
       paint_texture(corpus, *indices, 11);
     },
     0xec0ac1d1fc8400eaull},
    {"RGB with alpha in both, holes in the corpus, patch of 40",
     [](TFormatIndices *indices, TImageSynthParameters *parameters, Map *target, Map *corpus) {
       prepareImageFormatIndices(indices, 3, 0, TRUE, TRUE, FALSE);
       *parameters = defaults(3, 40, 35);
       *target = uniform_pixmap(28, 24, indices->total_bpp, 0);
       *corpus = uniform_pixmap(28, 24, indices->total_bpp, 255);
       paint_texture(target, *indices, 12);
       paint_texture(corpus, *indices, 12);
       // The hole has the same place in both maps, which share seed 12, as in the heal cases.
       select_rectangle(target, 6, 5, 14, 12, 255);
       select_rectangle(corpus, 6, 5, 14, 12, 0);
       // Half-selected columns 22 to 24 cut a second gap into the corpus, since partial selection
       // does not make a source.
       select_rectangle(corpus, 22, 0, 3, 24, 128);
     },
     0x740d12c910f02d2eull},
    // The only context lies 300 pixels away (the pixels between are transparent), so the
    // first points gather their neighbours from the far end of the offset list.
    {"far context",
     [](TFormatIndices *indices, TImageSynthParameters *parameters, Map *target, Map *corpus) {
       prepareImageFormatIndices(indices, 3, 0, TRUE, FALSE, FALSE);
       *parameters = defaults(1, 30, 20);
       *target = uniform_pixmap(330, 5, indices->total_bpp, 0);
       *corpus = uniform_pixmap(330, 5, indices->total_bpp, 255);
       // Must come before the loop below, which replaces the painted alpha of the target.
       paint_texture(target, *indices, 6);
       paint_texture(corpus, *indices, 6);
       for (gint y = 0; y < 5; y++)
         for (gint x = 0; x < 330; x++)
           set_pixelel(target, x, y, indices->alpha_bip, x >= 300 ? 255 : 0);
       // Nine points in columns 0 to 2. They are transparent themselves but still filled, since
       // selection alone decides that. The nearest context, at x = 300, is 298 columns from the
       // closest of them.
       select_rectangle(target, 0, 1, 3, 3, 255);
     },
     0x99eb4e01f02c4874ull},
};

TEST(SerialPasses, RunsOneWorkerAfterAnotherGiveTheRecordedResult)
{
  for (const SerialCase &c : kCases) {
    SCOPED_TRACE(c.name);
    TFormatIndices indices;
    TImageSynthParameters parameters;
    Map target, corpus;
    // Sets up everything afresh, since the run before has changed its target in place.
    c.make(&indices, &parameters, &target, &corpus);
    const SerialOutcome outcome = run_serially(parameters, &indices, &target, &corpus);
    // The digest says only that something differs; the counts help to show in which pass a run
    // went another way.
    testing::Message changes;
    for (gulong count : outcome.changesPerPass)
      changes << " " << count;
    EXPECT_EQ(outcome.digest, c.digest) << "changes per pass:" << changes;
    free_map(&target);
    free_map(&corpus);
  }
}

} // namespace
