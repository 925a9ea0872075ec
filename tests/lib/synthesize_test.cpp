// One worker's pass over hand-made working data: which candidates it proposes, what it writes
// and what it leaves alone.
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engineCells.h"
#include "pixel/enginePrepare.h"
#include "engineTypes.h"
#include "pixel/matchWeighting.h"
#include "pixel/recentProber.h"
#include "pointFixture.h"
#include "synthesisFixture.h"
#include "pixel/synthesisRun.h"
#include "pixel/synthesize.h"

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
  TRecentProber recentProber;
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
    freeRecentProber(&recentProber);
    free_map(&target);
    free_map(&corpus);
    g_rand_free(prng);
  }

  // Worker threadIndex's part of a pass over the indices [0, end): with a null share the fixed
  // interleaved one, otherwise what it takes from share.
  guint run(guint threadIndex, guint end, TPassShare *share = nullptr, GRand *generator = nullptr,
            void (*report)(ProgressRecordT *) = count_report)
  {
    return synthesize(&parameters, threadIndex, 0, end, &indices, &target, &corpus, &recentProber,
                      &data.hasValueMap, &data.sourceOfMap, data.targetPoints, &data.corpusPoints,
                      &data.sortedOffsets, generator != nullptr ? generator : prng, colourCost,
                      mapCost, report, &progress, &cancel, share);
  }

  // How many of the first `end` target points hold a value, and whether none after them does.
  guint valued_prefix(guint end)
  {
    guint valued = 0;
    bool restUnvalued = true;
    for (guint i = 0; i < data.targetPoints->len; i++) {
      const bool has =
          getHasValue(g_array_index(data.targetPoints, Coordinates, i), &data.hasValueMap);
      if (i < end)
        valued += has ? 1 : 0;
      else
        restUnvalued = restUnvalued && !has;
    }
    return restUnvalued ? valued : G_MAXUINT;
  }

  // A neighbour that already holds the colour of corpus point source.
  void give_value(Coordinates at, Coordinates source)
  {
    setHasValue(&at, 1, &data.hasValueMap);
    setSourceOf(at, source, &data.sourceOfMap);
  }

  // The corpus point that the target colour at (x, y) was copied from.
  Coordinates copied_from(gint x, gint y) const { return decoded_source(coded, &target, x, y); }

  guint stamp(Coordinates corpusPoint) const { return proberStamp(&recentProber, corpusPoint); }

  std::vector<guchar> stamps() const
  {
    std::vector<guchar> bytes;
    for (gint y = 0; y < (gint)corpus.height; y++)
      for (gint x = 0; x < (gint)corpus.width; x++) {
        const guint value = stamp(Coordinates{x, y});
        const guchar *p = (const guchar *)&value;
        bytes.insert(bytes.end(), p, p + sizeof(value));
      }
    return bytes;
  }

  // Every byte that a worker may write, to compare before and after.
  std::vector<std::vector<guchar>> snapshot() const
  {
    return {map_bytes(&target), map_bytes(&data.hasValueMap), map_bytes(&data.sourceOfMap.cells),
            stamps()};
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
    if (c.stampBefore != G_MAXUINT)
      setProberStamp(&pass.recentProber, Coordinates{3, 4}, c.stampBefore);

    pass.run(0, 1);
    EXPECT_EQ(getSourceOf(Coordinates{0, 0}, &pass.data.sourceOfMap), c.expected);
    EXPECT_EQ(pass.stamp(Coordinates{3, 4}), 0u);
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
  EXPECT_EQ(pass.stamp(Coordinates{3, 4}), G_MAXUINT);
}

TEST(SynthesizePass, SetCancelFlagStopsBeforeTheFirstPointAfterTheReport)
{
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "indices taken from a share" : "interleaved indices");
    PassRun pass(uniform_pixmap(4, 4, 4, 255), coded_corpus(8, 8, 4));
    pass.parameters.maxProbeCount = 10;
    pass.cancel = 1;
    TPassShare share;
    startPassShare(&share);
    const auto before = pass.snapshot();
    for (guint threadIndex = 0; threadIndex < SYNTH_THREAD_COUNT; threadIndex++)
      EXPECT_EQ(pass.run(threadIndex, 16, shared ? &share : nullptr), 0u);
    EXPECT_EQ(pass.reports, 1);
    EXPECT_EQ(pass.snapshot(), before);
  }
}

// Workers run one after another on a pass's share: the first takes every index, in order, and
// the reports (one per multiple of 4096 below the end) are all worker 0's, even when it comes
// last and takes nothing.
TEST(SynthesizePass, SharedPassIsMadeOnceAndReportedByWorkerZero)
{
  struct Case {
    const char *what;
    std::vector<guint> workers;
    guint end;
    int reports;
  };
  const Case cases[] = {
      {"worker 0 alone", {0}, 9000, 3},
      {"another worker alone reports nothing", {3}, 9000, 0},
      {"worker 0 after the others took all", {5, 1, 0}, 9000, 3},
      {"a pass of exactly one report period", {0}, 4096, 1},
      {"one index past it", {2, 0}, 4097, 2},
      {"an empty pass", {0, 1}, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    PassRun pass(uniform_pixmap(100, 90, 4, 255), coded_corpus(8, 8, 4));
    pass.parameters.maxProbeCount = 1;
    TPassShare share;
    startPassShare(&share);
    std::vector<guint> made;
    for (guint worker : c.workers)
      made.push_back(pass.run(worker, c.end, &share));
    EXPECT_EQ(made[0], c.end) << "every point changes from no source to one";
    for (size_t k = 1; k < made.size(); k++)
      EXPECT_EQ(made[k], 0u);
    EXPECT_EQ(pass.valued_prefix(c.end), c.end);
    EXPECT_EQ(pass.reports, c.reports);
  }
}

struct ReporterLog {
  std::mutex guard;
  std::vector<std::thread::id> threads;
};

void log_reporter(ProgressRecordT *record)
{
  ReporterLog *log = static_cast<ReporterLog *>(record->context);
  std::lock_guard<std::mutex> hold(log->guard);
  log->threads.push_back(std::this_thread::get_id());
}

// Eight workers on threads of their own, each with its own generator, share one pass: every
// point is made exactly once and worker 0 makes the pass's three reports itself.
TEST(SynthesizePass, EightWorkersShareAPassWithoutLosingOrRepeatingAPoint)
{
  PassRun pass(uniform_pixmap(100, 90, 4, 255), coded_corpus(8, 8, 4));
  pass.parameters.maxProbeCount = 5;
  ReporterLog log;
  pass.progress.context = &log;
  TPassShare share;
  startPassShare(&share);
  std::vector<guint> made(SYNTH_THREAD_COUNT);
  std::vector<std::thread::id> ids(SYNTH_THREAD_COUNT);
  std::vector<GRand *> generators;
  std::vector<std::thread> workers;
  for (guint k = 0; k < SYNTH_THREAD_COUNT; k++)
    generators.push_back(g_rand_new_with_seed(k));
  for (guint k = 0; k < SYNTH_THREAD_COUNT; k++)
    workers.emplace_back([&, k] {
      ids[k] = std::this_thread::get_id();
      made[k] = pass.run(k, 9000, &share, generators[k], log_reporter);
    });
  for (auto &worker : workers)
    worker.join();

  guint total = 0;
  for (guint count : made)
    total += count;
  EXPECT_EQ(total, 9000u);
  EXPECT_EQ(pass.valued_prefix(9000), 9000u);
  EXPECT_EQ(log.threads, std::vector<std::thread::id>(3, ids[0]));
  for (GRand *generator : generators)
    g_rand_free(generator);
}

} // namespace
