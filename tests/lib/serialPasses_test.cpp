// The passes of a whole engine run with the eight workers run one after another instead of
// side by side, each on its fixed interleaved share of the indices: without the interleaving of
// threads the result is fixed, so these runs pin down everything that the workers compute (the
// fill order, the neighbourhoods and the order in which they are gathered, the costs, the
// candidates and their stamps, the counts of changes). The engine's own passes hand the indices
// out as the workers come for them; what a worker computes for an index is the same.
// The digests are those of the engine's first, straightforward implementation (one lock, the
// full sorted offset table, a list of corpus points): a change of any of them is a change of
// what the engine produces. The one case with transparent corpus cells was recorded again when
// a candidate taken from a neighbour's source came under the corpus points' rule and stopped
// landing on them.
#include <vector>

#include <gtest/gtest.h>

#include "engineCells.h"
#include "pixel/enginePrepare.h"
#include "engineTypes.h"
#include "pixel/matchWeighting.h"
#include "pixel/orderTarget.h"
#include "pixel/passes.h"
#include "pixel/recentProber.h"
#include "pixmapFixture.h"
#include "synthesisFixture.h"
#include "pixel/synthesisRun.h"
#include "pixel/synthesize.h"

namespace
{

void ignore_report(ProgressRecordT *) {}

// FNV-1a, 64 bits: a digest that is the same on every machine.
struct Digest {
  guint64 value = 14695981039346656037ull;
  void add(const void *bytes, size_t length)
  {
    const guchar *p = (const guchar *)bytes;
    for (size_t i = 0; i < length; i++)
      value = (value ^ p[i]) * 1099511628211ull;
  }
  void add_uint(guint v) { add(&v, sizeof(v)); }
};

struct SerialOutcome {
  guint64 digest;
  std::vector<gulong> changesPerPass;
};

// What the refiner does, with worker k of a pass run to its end before worker k + 1 starts.
SerialOutcome run_serially(TImageSynthParameters parameters, TFormatIndices *indices, Map *target,
                           Map *corpus)
{
  TPreparedData data;
  EXPECT_EQ(prepareEngineData(&parameters, indices, target, corpus, &data), IMAGE_SYNTH_SUCCESS);
  TPixelelMetricFunc colourCost;
  TMapPixelelMetricFunc mapCost;
  quantizeMetricFuncs((gfloat)parameters.sensitivityToOutliers, (gfloat)parameters.mapWeight,
                      colourCost, mapCost);
  GRand *prng = g_rand_new_with_seed(SYNTHESIS_SEED);
  EXPECT_EQ(orderTargetPoints(&parameters, data.targetPoints, prng), IMAGE_SYNTH_SUCCESS);
  TRecentProber recentProber;
  prepareRecentProber(corpus, &recentProber);
  GRand *workerPrngs[SYNTH_THREAD_COUNT];
  for (guint k = 0; k < SYNTH_THREAD_COUNT; k++)
    workerPrngs[k] = g_rand_new_with_seed(g_rand_int(prng));
  TRepetionParameters passes;
  prepare_repetition_parameters(passes, data.targetPoints->len);
  ProgressRecordT progress = {};
  int cancel = 0;
  SerialOutcome outcome = {0, {}};
  for (guint pass = 0; pass < PASS_COUNT; pass++) {
    gulong betters = 0;
    for (guint k = 0; k < SYNTH_THREAD_COUNT; k++)
      betters +=
          synthesize(&parameters, k, passes[pass][0], passes[pass][1], indices, target, corpus,
                     &recentProber, &data.hasValueMap, &data.sourceOfMap, data.targetPoints,
                     &data.corpusPoints, &data.sortedOffsets, workerPrngs[k], colourCost, mapCost,
                     ignore_report, &progress, &cancel, nullptr);
    outcome.changesPerPass.push_back(betters);
    if (isLastPassByChanges(betters, data.targetPoints->len))
      break;
  }

  Digest digest;
  digest.add(target->data->data, (size_t)target->width * target->height * target->depth);
  for (gint y = 0; y < (gint)target->height; y++)
    for (gint x = 0; x < (gint)target->width; x++) {
      const Coordinates source = getSourceOf(Coordinates{x, y}, &data.sourceOfMap);
      digest.add(&source, sizeof(source));
      digest.add_uint(getHasValue(Coordinates{x, y}, &data.hasValueMap) ? 1 : 0);
    }
  for (gint y = 0; y < (gint)corpus->height; y++)
    for (gint x = 0; x < (gint)corpus->width; x++)
      digest.add_uint(proberStamp(&recentProber, Coordinates{x, y}));
  for (gulong changes : outcome.changesPerPass)
    digest.add_uint((guint)changes);
  outcome.digest = digest.value;

  for (guint k = 0; k < SYNTH_THREAD_COUNT; k++)
    g_rand_free(workerPrngs[k]);
  g_rand_free(prng);
  freeRecentProber(&recentProber);
  freePreparedData(&data);
  return outcome;
}

// Colours that vary irregularly but not at random, so that some candidates tie and most differ.
void paint_texture(Map *map, const TFormatIndices &indices, guint seed)
{
  GRand *bytes = g_rand_new_with_seed(seed);
  for (gint y = 0; y < (gint)map->height; y++)
    for (gint x = 0; x < (gint)map->width; x++) {
      Pixelel *cell = pixmap_index(map, Coordinates{x, y});
      for (guint k = 1; k < indices.total_bpp; k++)
        cell[k] =
            (Pixelel)((x * 37 + y * 11 * k + (x * y) % 7) % 200 + g_rand_int_range(bytes, 0, 40));
    }
  g_rand_free(bytes);
}

void select_rectangle(Map *map, gint x0, gint y0, gint width, gint height, Pixelel value)
{
  for (gint y = y0; y < y0 + height; y++)
    for (gint x = x0; x < x0 + width; x++)
      set_pixelel(map, x, y, 0, value);
}

struct Rect {
  gint x, y, width, height;
};

// A layout, the settings and two maps. Cells start with the given selection and, with a seed,
// a texture; then the hole is selected in the target (and, when healing, left out of the
// corpus); then `adjust`, when there is one, changes what the case is about.
struct Layout {
  guint colours, maps;
  gboolean alphaTarget, alphaSource;
};

struct Settings {
  int order;
  guint patchSize, probes;
  gboolean tileHorizontally, tileVertically;
  double mapWeight;
};

struct MapSpec {
  guint width, height, seed; // seed 0: no texture
  Pixelel selection;
};

struct SerialCase {
  const char *name;
  Layout layout;
  Settings settings;
  MapSpec target, corpus;
  Rect hole; // width 0: none
  gboolean heal;
  void (*adjust)(const TFormatIndices &indices, Map *target, Map *corpus);
  guint64 digest;
};

// Partly selected target cells in a pattern, a band of the corpus not fully selected, and a
// few transparent corpus cells.
void partial_selections(const TFormatIndices &indices, Map *target, Map *corpus)
{
  const Pixelel selections[] = {0, 1, 128, 255, 255};
  for (gint y = 0; y < (gint)target->height; y++)
    for (gint x = 0; x < (gint)target->width; x++)
      set_pixelel(target, x, y, 0, selections[(x * 3 + y * 5) % 5]);
  select_rectangle(corpus, 0, 13, 15, 3, 200);
  for (gint x = 0; x < 15; x += 4)
    set_pixelel(corpus, x, 2, indices.alpha_bip, 0);
}

void corpus_band_not_fully_selected(const TFormatIndices &, Map *, Map *corpus)
{
  select_rectangle(corpus, 22, 0, 3, 24, 128);
}

// Only the target's last 30 columns are opaque.
void context_far_away(const TFormatIndices &indices, Map *target, Map *)
{
  for (gint y = 0; y < (gint)target->height; y++)
    for (gint x = 0; x < (gint)target->width; x++)
      set_pixelel(target, x, y, indices.alpha_bip, x >= 300 ? 255 : 0);
}

// name; colours, maps, alpha; order, patch, probes, tiling, map weight; target; corpus; hole.
// name; layout: colours, maps, alpha; settings: order, patch, probes, tiling, map weight;
// target and corpus: size, texture seed, selection; hole; heal; adjustment; digest.
SerialCase serial(const char *name, Layout layout, Settings settings, MapSpec target,
                  MapSpec corpus, Rect hole, gboolean heal,
                  void (*adjust)(const TFormatIndices &, Map *, Map *), guint64 digest)
{
  return SerialCase{name, layout, settings, target, corpus, hole, heal, adjust, digest};
}

const Layout kRGB = {3, 0, FALSE, FALSE};
const Rect kNoHole = {0, 0, 0, 0};
const Rect kHealHole = {9, 8, 11, 10};

// name; layout: colours, maps, alpha; settings: order, patch, probes, tiling, map weight;
// target and corpus: size, texture seed, selection; hole; heal; adjustment; digest.
const SerialCase kCases[] = {
    serial("render without context", kRGB, {0, 30, 50, FALSE, FALSE, 0.5}, {24, 20, 0, 255},
           {16, 16, 1, 255}, kNoHole, FALSE, nullptr, 0x84bf3d89fac69c3full),
    serial("render tiled both ways, small patch", kRGB, {0, 9, 30, TRUE, TRUE, 0.5},
           {20, 17, 0, 255}, {19, 21, 2, 255}, kNoHole, FALSE, nullptr, 0xc319c76df077a34eull),
    serial("heal, random order", kRGB, {1, 30, 40, FALSE, FALSE, 0.5}, {30, 26, 3, 0},
           {30, 26, 3, 255}, kHealHole, TRUE, nullptr, 0x00ad32e4e4922536ull),
    serial("heal, inward", kRGB, {2, 30, 40, FALSE, FALSE, 0.5}, {30, 26, 3, 0}, {30, 26, 3, 255},
           kHealHole, TRUE, nullptr, 0xeed4ffe1adc4038full),
    serial("heal, outward by rows", kRGB, {7, 30, 40, FALSE, FALSE, 0.5}, {30, 26, 3, 0},
           {30, 26, 3, 255}, kHealHole, TRUE, nullptr, 0xe9c17e49cd3d0ddcull),
    serial("heal, rim and centre", kRGB, {8, 30, 40, FALSE, FALSE, 0.5}, {30, 26, 3, 0},
           {30, 26, 3, 255}, kHealHole, TRUE, nullptr, 0x3951d0f1a10320ffull),
    serial("transfer with alpha, a map channel and partial selections", {3, 1, TRUE, TRUE},
           {1, 20, 30, FALSE, FALSE, 0.5}, {18, 14, 4, 0}, {15, 16, 5, 255}, kNoHole, FALSE,
           partial_selections, 0x967c02897ae6fdfeull),
    serial("grey render with context around, largest patch", {1, 0, FALSE, FALSE},
           {5, 64, 25, FALSE, FALSE, 0.5}, {26, 22, 7, 0}, {17, 23, 8, 255}, {4, 3, 18, 16}, FALSE,
           nullptr, 0xb957a0301545ab16ull),
    serial("grey transfer, two map channels", {1, 2, FALSE, FALSE}, {0, 16, 30, FALSE, FALSE, 0.8},
           {21, 18, 9, 255}, {20, 20, 10, 255}, kNoHole, FALSE, nullptr, 0x38fa24bd58906a79ull),
    // Most candidates' neighbourhoods reach beyond a corpus this small.
    serial("corpus smaller than the neighbourhood, tiled, patch of one", kRGB,
           {0, 1, 12, TRUE, FALSE, 0.5}, {15, 12, 0, 255}, {5, 4, 11, 255}, kNoHole, FALSE, nullptr,
           0xec0ac1d1fc8400eaull),
    serial("RGB with alpha in both, holes in the corpus, patch of 40", {3, 0, TRUE, TRUE},
           {3, 40, 35, FALSE, FALSE, 0.5}, {28, 24, 12, 0}, {28, 24, 12, 255}, {6, 5, 14, 12}, TRUE,
           corpus_band_not_fully_selected, 0x740d12c910f02d2eull),
    // The only context lies 300 pixels away (the pixels between are transparent), so the
    // first points gather their neighbours from the far end of the offset list.
    serial("far context", {3, 0, TRUE, FALSE}, {1, 30, 20, FALSE, FALSE, 0.5}, {330, 5, 6, 0},
           {330, 5, 6, 255}, {0, 1, 3, 3}, FALSE, context_far_away, 0x99eb4e01f02c4874ull),
};

void make_case(const SerialCase &c, TFormatIndices *indices, TImageSynthParameters *parameters,
               Map *target, Map *corpus)
{
  const Layout &l = c.layout;
  prepareImageFormatIndices(indices, l.colours, l.maps, l.alphaTarget, l.alphaSource, l.maps != 0);
  const Settings &s = c.settings;
  *parameters = TImageSynthParameters{
      s.tileHorizontally, s.tileVertically, s.order, s.mapWeight, 0.117, s.patchSize, s.probes};
  *target = uniform_pixmap(c.target.width, c.target.height, indices->total_bpp, c.target.selection);
  *corpus = uniform_pixmap(c.corpus.width, c.corpus.height, indices->total_bpp, c.corpus.selection);
  if (c.target.seed != 0)
    paint_texture(target, *indices, c.target.seed);
  paint_texture(corpus, *indices, c.corpus.seed);
  if (c.hole.width != 0) {
    select_rectangle(target, c.hole.x, c.hole.y, c.hole.width, c.hole.height, 255);
    if (c.heal)
      select_rectangle(corpus, c.hole.x, c.hole.y, c.hole.width, c.hole.height, 0);
  }
  if (c.adjust != nullptr)
    c.adjust(*indices, target, corpus);
}

TEST(SerialPasses, RunsOneWorkerAfterAnotherGiveTheRecordedResult)
{
  for (const SerialCase &c : kCases) {
    SCOPED_TRACE(c.name);
    TFormatIndices indices;
    TImageSynthParameters parameters;
    Map target, corpus;
    make_case(c, &indices, &parameters, &target, &corpus);
    const SerialOutcome outcome = run_serially(parameters, &indices, &target, &corpus);
    testing::Message changes;
    for (gulong count : outcome.changesPerPass)
      changes << " " << count;
    EXPECT_EQ(outcome.digest, c.digest) << "changes per pass:" << changes;
    free_map(&target);
    free_map(&corpus);
  }
}

} // namespace
