// One worker's pass over hand-made working data: which candidates it proposes, what it writes
// and what it leaves alone.
#include <vector>

#include <gtest/gtest.h>

#include "engineCells.h"
#include "enginePrepare.h"
#include "engineTypes.h"
#include "matchWeighting.h"
#include "pointFixture.h"
#include "synthesisFixture.h"
#include "synthesisRun.h"
#include "synthesize.h"

namespace
{

constexpr guint32 PROBE_SEED = 7;

void count_report(ProgressRecordT *record)
{
  ++*static_cast<int *>(record->context);
}

// The working data of one engine call, prepared as the engine does, for a worker run by hand.
struct PassRun {
  TImageSynthParameters parameters = {0, 0, 0, 0.5, 0.117, 30, 0};
  TFormatIndices indices = rgb_indices();
  Map target;
  CodedCorpus coded;
  Map &corpus = coded.map;
  TPreparedData data;
  Map recentProber;
  TPixelelMetricFunc colourCost;
  TMapPixelelMetricFunc mapCost;
  GRand *prng = g_rand_new_with_seed(PROBE_SEED);
  ProgressRecordT progress = {};
  int reports = 0;
  int cancel = 0;

  PassRun(Map targetMap, CodedCorpus corpusMap) : target(targetMap), coded(std::move(corpusMap))
  {
    EXPECT_EQ(prepareEngineData(&parameters, &indices, &target, &corpus, &data),
              IMAGE_SYNTH_SUCCESS);
    prepareRecentProber(&corpus, &recentProber);
    quantizeMetricFuncs(0.117f, 0.5f, colourCost, mapCost);
    progress.context = &reports;
  }

  ~PassRun()
  {
    freePreparedData(&data);
    free_map(&recentProber);
    free_map(&target);
    free_map(&corpus);
    g_rand_free(prng);
  }

  guint run(guint threadIndex, guint end)
  {
    return synthesize(&parameters, threadIndex, 0, end, &indices, &target, &corpus, &recentProber,
                      &data.hasValueMap, &data.sourceOfMap, data.targetPoints, data.corpusPoints,
                      data.sortedOffsets, prng, colourCost, mapCost, count_report, &progress,
                      &cancel);
  }

  // A neighbour that already holds the colour of corpus point source.
  void give_value(Coordinates at, Coordinates source)
  {
    setHasValue(&at, 1, &data.hasValueMap);
    setSourceOf(at, source, &data.sourceOfMap);
  }

  // The corpus point that the target colour at (x, y) was copied from.
  Coordinates copied_from(gint x, gint y) const { return decoded_source(coded, &target, x, y); }

  guint *stamp(Coordinates corpusPoint) { return intmap_index(&recentProber, corpusPoint); }

  // Every byte that a worker may write, to compare before and after.
  std::vector<std::vector<guchar>> snapshot() const
  {
    return {map_bytes(&target), map_bytes(&data.hasValueMap), map_bytes(&data.sourceOfMap),
            map_bytes(&recentProber)};
  }

  // TRUE when prng has drawn exactly `draws` values from [0, range) since it was seeded.
  bool drew_exactly(guint draws, gint32 range)
  {
    GRand *twin = g_rand_new_with_seed(PROBE_SEED);
    for (guint i = 0; i < draws; i++)
      g_rand_int_range(twin, 0, range);
    const bool same = g_rand_int(twin) == g_rand_int(prng);
    g_rand_free(twin);
    return same;
  }
};

TEST(SynthesizePass, WorkerWithoutIndexTouchesNothingAndIndexWrapsModuloEight)
{
  PassRun pass(uniform_pixmap(2, 1, 4, 255), coded_corpus(4, 4, 4));
  pass.parameters.maxProbeCount = 1;
  const auto before = pass.snapshot();
  for (guint threadIndex = 2; threadIndex < SYNTH_THREAD_COUNT; threadIndex++)
    EXPECT_EQ(pass.run(threadIndex, 2), 0u) << "worker " << threadIndex;
  EXPECT_EQ(pass.reports, 0);
  EXPECT_EQ(pass.snapshot(), before);

  EXPECT_EQ(pass.run(9, 2), 1u);
  EXPECT_TRUE(getHasValue(Coordinates{1, 0}, &pass.data.hasValueMap));
  EXPECT_FALSE(getHasValue(Coordinates{0, 0}, &pass.data.hasValueMap));
  EXPECT_EQ(pass.reports, 0) << "index 1 is no reporting point";
}

// Nothing around the first point has a value, so nothing is compared: the first probe is a
// perfect match and exactly one number is drawn for the point.
TEST(SynthesizePass, LonePointTakesTheFirstProbedCorpusPoint)
{
  PassRun pass(uniform_pixmap(4, 4, 4, 255), coded_corpus(8, 8, 4));
  pass.parameters.maxProbeCount = 50;
  GRand *twin = g_rand_new_with_seed(PROBE_SEED);
  const gint drawn = g_rand_int_range(twin, 0, 64);
  g_rand_free(twin);
  const Coordinates expected = {drawn % 8, drawn / 8};

  EXPECT_EQ(pass.run(0, 1), 1u);
  EXPECT_EQ(pass.reports, 1);
  EXPECT_EQ(pass.copied_from(0, 0), expected);
  EXPECT_EQ(getSourceOf(Coordinates{0, 0}, &pass.data.sourceOfMap), expected);
  EXPECT_TRUE(pass.drew_exactly(1, 64));
  EXPECT_TRUE(getHasValue(Coordinates{0, 0}, &pass.data.hasValueMap));
}

// The only valued pixel is (3, 0). With horizontal tiling it is the neighbour at offset (-1, 0)
// of (0, 0); without, the neighbour at offset (3, 0). Either way the candidate stands to its
// source as (0, 0) stands to the neighbour; a candidate outside the corpus is never scored.
TEST(SynthesizePass, NeighbourSourceCandidateFollowsTheListedOffset)
{
  struct Case {
    int tileHorizontally;
    Coordinates neighbourSource;
    Coordinates expected; // (-1, -1): left unchanged
  };
  const Case cases[] = {
      {1, {5, 5}, {6, 5}},
      {0, {5, 5}, {2, 5}},
      {0, {1, 5}, {-1, -1}},
  };
  for (const Case &c : cases) {
    PassRun pass(uniform_pixmap(4, 4, 4, 255), coded_corpus(8, 8, 4));
    pass.parameters.isMakeSeamlesslyTileableHorizontally = c.tileHorizontally;
    pass.parameters.patchSize = 1;
    pass.give_value(Coordinates{3, 0}, c.neighbourSource);

    EXPECT_EQ(pass.run(0, 1), c.expected.x == -1 ? 0u : 1u);
    EXPECT_EQ(getSourceOf(Coordinates{0, 0}, &pass.data.sourceOfMap), c.expected);
    EXPECT_EQ(pass.copied_from(0, 0), c.expected);
    EXPECT_TRUE(getHasValue(Coordinates{0, 0}, &pass.data.hasValueMap))
        << "a processed point is context for later ones, changed or not";
  }
}

// The neighbour (1, 0) proposes corpus point (3, 4). A stamp of this target index means the
// index scored it already, so it is passed over; any other stamp lets it be scored and stamped.
TEST(SynthesizePass, RecentProberStampSkipsARepeatedCandidate)
{
  struct Case {
    guint stampBefore;
    Coordinates expected;
  };
  const Case cases[] = {{0, {-1, -1}}, {5, {3, 4}}, {G_MAXUINT, {3, 4}}};
  for (const Case &c : cases) {
    PassRun pass(uniform_pixmap(4, 4, 4, 255), coded_corpus(8, 8, 4));
    pass.give_value(Coordinates{1, 0}, Coordinates{4, 4});
    *pass.stamp(Coordinates{3, 4}) = c.stampBefore;

    pass.run(0, 1);
    EXPECT_EQ(getSourceOf(Coordinates{0, 0}, &pass.data.sourceOfMap), c.expected);
    EXPECT_EQ(*pass.stamp(Coordinates{3, 4}), 0u);
  }
}

// The point's own source is its only candidate: it wins, and since the colour came from there
// already nothing is written, not even the colour that no longer matches it.
TEST(SynthesizePass, BestCandidateThatIsTheCurrentSourceIsNotWritten)
{
  PassRun pass(uniform_pixmap(4, 4, 4, 255), coded_corpus(8, 8, 4));
  setSourceOf(Coordinates{0, 0}, Coordinates{3, 3}, &pass.data.sourceOfMap);
  set_rgb(&pass.target, 0, 0, 1, 2, 3);

  EXPECT_EQ(pass.run(0, 1), 0u);
  const Pixelel *cell = pixmap_index(&pass.target, Coordinates{0, 0});
  EXPECT_EQ(std::vector<Pixelel>(cell + 1, cell + 4), (std::vector<Pixelel>{1, 2, 3}));
}

// A neighbour-source candidate that matches perfectly ends the search: no random probe is
// drawn and the candidate is not stamped.
TEST(SynthesizePass, PerfectNeighbourCandidateEndsTheSearch)
{
  Map corpus = uniform_pixmap(8, 8, 4, 255);
  Map target = uniform_pixmap(4, 4, 4, 255);
  for (gint y = 0; y < 8; y++)
    for (gint x = 0; x < 8; x++)
      set_rgb(&corpus, x, y, 50, 60, 70);
  set_rgb(&target, 1, 0, 50, 60, 70);
  PassRun pass(target, CodedCorpus{corpus, {}, 1});
  pass.parameters.maxProbeCount = 100;
  pass.give_value(Coordinates{1, 0}, Coordinates{4, 4});

  EXPECT_EQ(pass.run(0, 1), 1u);
  EXPECT_EQ(getSourceOf(Coordinates{0, 0}, &pass.data.sourceOfMap), (Coordinates{3, 4}));
  EXPECT_TRUE(pass.drew_exactly(0, 64));
  EXPECT_EQ(*pass.stamp(Coordinates{3, 4}), G_MAXUINT);
}

TEST(SynthesizePass, SetCancelFlagStopsBeforeTheFirstPointAfterTheReport)
{
  PassRun pass(uniform_pixmap(4, 4, 4, 255), coded_corpus(8, 8, 4));
  pass.parameters.maxProbeCount = 10;
  pass.cancel = 1;
  const auto before = pass.snapshot();
  for (guint threadIndex = 0; threadIndex < SYNTH_THREAD_COUNT; threadIndex++)
    EXPECT_EQ(pass.run(threadIndex, 16), 0u);
  EXPECT_EQ(pass.reports, 1);
  EXPECT_EQ(pass.snapshot(), before);
}

} // namespace
