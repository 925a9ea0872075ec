// Whole engine calls: properties that every run has, whatever order the eight workers take,
// since the synthesized pixels themselves differ from run to run.
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "deathTest.h"
#include "pixel/engine.h"
#include "engineTypes.h"
#include "pixel/passes.h"
#include "pixel/synthesize.h"
#include "pointFixture.h"
#include "synthesisFixture.h"

namespace
{

TImageSynthParameters settings(int matchContextType, guint patchSize, guint probes)
{
  return TImageSynthParameters{FALSE, FALSE, matchContextType, 0.5, 0.117, patchSize, probes};
}

int run_engine(TImageSynthParameters parameters, TFormatIndices *indices, Map *target, Map *corpus)
{
  int cancel = 0;
  return engine(parameters, indices, target, corpus, nullptr, nullptr, &cancel);
}

// Two target pixels, b one step right of or below a (possibly across a wrapped edge).
struct AdjacentPair {
  Coordinates a, b;
  Coordinates step;
};

// The share of the pairs whose sources stand to each other as the pixels do.
double coherent_share(const CodedCorpus &corpus, const Map *target,
                      const std::vector<AdjacentPair> &pairs)
{
  int coherent = 0;
  for (const AdjacentPair &p : pairs) {
    const Coordinates sa = decoded_source(corpus, target, p.a.x, p.a.y);
    const Coordinates sb = decoded_source(corpus, target, p.b.x, p.b.y);
    coherent += sa.x != -1 && sb.x == sa.x + p.step.x && sb.y == sa.y + p.step.y;
  }
  return (double)coherent / (double)pairs.size();
}

std::vector<AdjacentPair> inner_pairs(gint width, gint height)
{
  std::vector<AdjacentPair> pairs;
  for (gint y = 0; y < height; y++)
    for (gint x = 0; x < width; x++) {
      if (x + 1 < width)
        pairs.push_back({{x, y}, {x + 1, y}, {1, 0}});
      if (y + 1 < height)
        pairs.push_back({{x, y}, {x, y + 1}, {0, 1}});
    }
  return pairs;
}

// The last column against the first and the last row against the first.
std::vector<AdjacentPair> wrapped_pairs(gint width, gint height)
{
  std::vector<AdjacentPair> pairs;
  for (gint y = 0; y < height; y++)
    pairs.push_back({{width - 1, y}, {0, y}, {1, 0}});
  for (gint x = 0; x < width; x++)
    pairs.push_back({{x, height - 1}, {x, 0}, {0, 1}});
  return pairs;
}

// Every pixel of a fill names its source. Most neighbouring pixels were copied from
// neighbouring corpus pixels; across the wrapped edges that holds only when the target tiles.
TEST(SynthesisRun, FillCopiesCoherentPatchesAndTilesAcrossWrappedEdges)
{
  const gint side = 24;
  for (int tile = 0; tile < 2; tile++) {
    SCOPED_TRACE(tile ? "tiling" : "no tiling");
    TFormatIndices indices = rgb_indices();
    Map target = uniform_pixmap(side, side, indices.total_bpp, 255);
    CodedCorpus corpus = coded_corpus(32, 32, indices.total_bpp);
    TImageSynthParameters parameters = settings(0, 30, 200);
    parameters.isMakeSeamlesslyTileableHorizontally = tile;
    parameters.isMakeSeamlesslyTileableVertically = tile;

    ASSERT_EQ(run_engine(parameters, &indices, &target, &corpus.map), IMAGE_SYNTH_SUCCESS);
    for (gint y = 0; y < side; y++)
      for (gint x = 0; x < side; x++)
        ASSERT_NE(decoded_source(corpus, &target, x, y).x, -1) << x << ", " << y;
    EXPECT_GT(coherent_share(corpus, &target, inner_pairs(side, side)), 0.5);
    const double wrapped = coherent_share(corpus, &target, wrapped_pairs(side, side));
    if (tile)
      EXPECT_GT(wrapped, 0.4);
    else
      EXPECT_LT(wrapped, 0.1);
    free_map(&target);
    free_map(&corpus.map);
  }
}

// The target's unselected ring is context, and part of the corpus is not selected: in every
// fill order each synthesized pixel is a copy of a selected corpus pixel, and the ring stays.
TEST(SynthesisRun, EveryOrderFillsFromSelectedCorpusPixelsOnly)
{
  const gint width = 20, height = 16, ring = 2, usableColumns = 12;
  for (int order = 0; order <= 8; order++) {
    SCOPED_TRACE(order);
    TFormatIndices indices = rgb_indices();
    CodedCorpus corpus = coded_corpus(16, 16, indices.total_bpp);
    for (gint y = 0; y < 16; y++)
      for (gint x = usableColumns; x < 16; x++)
        set_pixelel(&corpus.map, x, y, 0, 0);
    Map target = uniform_pixmap(width, height, indices.total_bpp, 0);
    for (gint y = 0; y < height; y++)
      for (gint x = 0; x < width; x++) {
        const bool inRing = x < ring || y < ring || x >= width - ring || y >= height - ring;
        set_pixelel(&target, x, y, 0, inRing ? 0 : 255);
        std::memcpy(pixmap_index(&target, Coordinates{x, y}) + 1,
                    pixmap_index(&corpus.map, Coordinates{x % usableColumns, y}) + 1, 3);
      }
    Map before = copy_pixmap(&target);

    ASSERT_EQ(run_engine(settings(order, 16, 50), &indices, &target, &corpus.map),
              IMAGE_SYNTH_SUCCESS);
    for (gint y = 0; y < height; y++)
      for (gint x = 0; x < width; x++) {
        const Coordinates at = {x, y};
        if (*pixmap_index(&target, at) == 0) {
          ASSERT_TRUE(same_cell_bytes(&target, &before, at)) << x << ", " << y;
          continue;
        }
        const Coordinates source = decoded_source(corpus, &target, x, y);
        ASSERT_NE(source.x, -1) << x << ", " << y;
        ASSERT_LT(source.x, usableColumns) << x << ", " << y;
      }
    free_map(&before);
    free_map(&target);
    free_map(&corpus.map);
  }
}

struct PeriodicCase {
  const char *name;
  guint (*phase)(gint x, gint y); // index into the palette
};

const PeriodicCase kPeriodic[] = {
    {"stripes", [](gint x, gint) { return (guint)(x % 4); }},
    {"checkerboard", [](gint x, gint y) { return (guint)((x + y) % 2); }},
    {"diagonal", [](gint x, gint y) { return (guint)((x + 2 * y) % 3); }},
};

const Pixelel kPalette[4][3] = {{250, 10, 10}, {10, 250, 10}, {10, 10, 250}, {120, 120, 0}};

// A hole in a strictly periodic image, healed from the image around it, is the pattern again.
TEST(SynthesisRun, HoleInAPeriodicPatternHealsToThePattern)
{
  const gint side = 32, holeStart = 12, holeEnd = 20;
  for (const PeriodicCase &c : kPeriodic) {
    SCOPED_TRACE(c.name);
    TFormatIndices indices = rgb_indices();
    Map target = uniform_pixmap(side, side, indices.total_bpp, 0);
    Map corpus = uniform_pixmap(side, side, indices.total_bpp, 255);
    for (gint y = 0; y < side; y++)
      for (gint x = 0; x < side; x++) {
        const Pixelel *colour = kPalette[c.phase(x, y)];
        set_rgb(&target, x, y, colour[0], colour[1], colour[2]);
        set_rgb(&corpus, x, y, colour[0], colour[1], colour[2]);
        if (x >= holeStart && x < holeEnd && y >= holeStart && y < holeEnd) {
          set_pixelel(&target, x, y, 0, 255);
          set_pixelel(&corpus, x, y, 0, 0);
          set_rgb(&target, x, y, 77, 77, 77);
        }
      }

    ASSERT_EQ(run_engine(settings(1, 30, 200), &indices, &target, &corpus), IMAGE_SYNTH_SUCCESS);
    for (gint y = holeStart; y < holeEnd; y++)
      for (gint x = holeStart; x < holeEnd; x++) {
        const Pixelel *cell = pixmap_index(&target, Coordinates{x, y});
        const Pixelel *colour = kPalette[c.phase(x, y)];
        EXPECT_TRUE(std::equal(colour, colour + 3, cell + 1)) << x << ", " << y;
      }
    free_map(&target);
    free_map(&corpus);
  }
}

Map random_pixmap(guint width, guint height, guint depth, GRand *bytes)
{
  Map map = uniform_pixmap(width, height, depth, 0);
  for (size_t i = 0; i < (size_t)width * height * depth; i++)
    map.data->data[i] = (gchar)g_rand_int_range(bytes, 0, 256);
  return map;
}

// With alpha and a map channel, partial selections and transparent context: a run changes only
// the colour pixelels of selected target cells, and nothing of the corpus.
TEST(SynthesisRun, OnlyColourOfSelectedTargetCellsChanges)
{
  TFormatIndices indices;
  prepareImageFormatIndices(&indices, 3, 1, TRUE, TRUE, TRUE);
  GRand *bytes = g_rand_new_with_seed(5);
  Map target = random_pixmap(16, 12, indices.total_bpp, bytes);
  Map corpus = random_pixmap(16, 16, indices.total_bpp, bytes);
  const Pixelel selections[] = {0, 0, 1, 128, 255, 255};
  for (gint y = 0; y < 12; y++)
    for (gint x = 0; x < 16; x++)
      set_pixelel(&target, x, y, 0, selections[g_rand_int_range(bytes, 0, 6)]);
  for (gint y = 0; y < 16; y++)
    for (gint x = 0; x < 16; x++)
      set_pixelel(&corpus, x, y, 0, y < 14 ? 255 : 200);
  g_rand_free(bytes);
  Map targetBefore = copy_pixmap(&target);
  Map corpusBefore = copy_pixmap(&corpus);
  TImageSynthParameters parameters = settings(1, 20, 50);
  parameters.isMakeSeamlesslyTileableHorizontally = TRUE;

  ASSERT_EQ(run_engine(parameters, &indices, &target, &corpus), IMAGE_SYNTH_SUCCESS);
  EXPECT_EQ(map_bytes(&corpus), map_bytes(&corpusBefore));
  int changedColours = 0;
  for (gint y = 0; y < 12; y++)
    for (gint x = 0; x < 16; x++) {
      const Coordinates at = {x, y};
      const Pixelel *now = pixmap_index(&target, at);
      const Pixelel *was = pixmap_index(&targetBefore, at);
      if (was[0] == 0) {
        EXPECT_TRUE(same_cell_bytes(&target, &targetBefore, at)) << x << ", " << y;
        continue;
      }
      EXPECT_EQ(now[0], was[0]) << x << ", " << y;
      EXPECT_EQ(now[indices.alpha_bip], was[indices.alpha_bip]) << x << ", " << y;
      EXPECT_EQ(now[indices.map_start_bip], was[indices.map_start_bip]) << x << ", " << y;
      changedColours += !std::equal(now + 1, now + indices.colorEndBip, was + 1);
    }
  EXPECT_GT(changedColours, 0);
  free_map(&targetBefore);
  free_map(&corpusBefore);
  free_map(&target);
  free_map(&corpus);
}

// Texture transfer: the input map rises from left to right across the corpus, the output map
// from top to bottom across the target, so each pixel must come from the corpus column whose
// input-map value is its own output-map value. The corpus colours are a smooth ramp, so that
// turning the texture costs little colour.
TEST(SynthesisRun, TransferTakesSourcesWhoseInputMapMatchesTheOutputMap)
{
  TFormatIndices indices;
  prepareImageFormatIndices(&indices, 3, 1, FALSE, FALSE, TRUE);
  const gint side = 24;
  CodedCorpus corpus = coded_corpus(32, 32, indices.total_bpp, false);
  for (gint y = 0; y < 32; y++)
    for (gint x = 0; x < 32; x++)
      set_pixelel(&corpus.map, x, y, indices.map_start_bip, (Pixelel)(x * 8));
  Map target = uniform_pixmap(side, side, indices.total_bpp, 255);
  for (gint y = 0; y < side; y++)
    for (gint x = 0; x < side; x++)
      set_pixelel(&target, x, y, indices.map_start_bip, (Pixelel)(y * 10));

  ASSERT_EQ(run_engine(settings(0, 30, 200), &indices, &target, &corpus.map), IMAGE_SYNTH_SUCCESS);
  // Rows near the top and bottom edges compromise with the missing corpus beyond them.
  int close = 0;
  for (gint y = 0; y < side; y++)
    for (gint x = 0; x < side; x++) {
      const Coordinates source = decoded_source(corpus, &target, x, y);
      ASSERT_NE(source.x, -1);
      close += std::abs(source.x * 8 - y * 10) <= 16;
    }
  EXPECT_GT(close, side * side * 9 / 10);
  free_map(&target);
  free_map(&corpus.map);
}

// What the caller's progress callback saw, and a cancel request to make from it.
struct ProgressLog {
  std::vector<int> percents;
  std::vector<GThread *> threads;
  int *cancelFlag = nullptr; // set at the first report when not null
};

void log_progress(int percent, void *context)
{
  ProgressLog *log = static_cast<ProgressLog *>(context);
  log->percents.push_back(percent);
  log->threads.push_back(g_thread_self());
  if (log->cancelFlag != nullptr)
    g_atomic_int_set(log->cancelFlag, 1);
}

// 1000 selected target points, coloured unlike any corpus pixel, and a coded corpus.
struct ThousandPoints {
  TFormatIndices indices = rgb_indices();
  Map target = uniform_pixmap(40, 25, 4, 255);
  CodedCorpus corpus = coded_corpus(32, 32, 4);
  ProgressLog log;
  int cancel = 0;

  ~ThousandPoints()
  {
    free_map(&target);
    free_map(&corpus.map);
  }

  int run(TImageSynthParameters parameters)
  {
    return engine(parameters, &indices, &target, &corpus.map, log_progress, &log, &cancel);
  }

  int unsynthesized() const
  {
    int count = 0;
    for (gint y = 0; y < 25; y++)
      for (gint x = 0; x < 40; x++)
        count += decoded_source(corpus, &target, x, y).x == -1;
    return count;
  }
};

// A fill order out of range is found only after all preparation: the run then changes nothing
// and reports no progress, and the sanitizer builds show it frees what was prepared.
TEST(SynthesisRun, FillOrderOutOfRangeLeavesTargetAloneWithoutProgress)
{
  for (int order : {9, -1, G_MAXINT}) {
    SCOPED_TRACE(order);
    ThousandPoints run;
    const std::vector<guchar> before = map_bytes(&run.target);
    EXPECT_EQ(run.run(settings(order, 10, 20)), IMAGE_SYNTH_ERROR_MATCH_CONTEXT_TYPE_RANGE);
    EXPECT_EQ(map_bytes(&run.target), before);
    EXPECT_TRUE(run.log.percents.empty());
  }
}

// Every pass begins with a report (4095 of an estimate of 4048 pixels per pass): the caller
// sees 101, then 202 and so on, always from a worker thread.
TEST(SynthesisRun, ProgressGrowsAndComesFromAWorkerThread)
{
  ThousandPoints run;
  ASSERT_EQ(run.run(settings(0, 10, 20)), IMAGE_SYNTH_SUCCESS);
  ASSERT_FALSE(run.log.percents.empty());
  EXPECT_LE(run.log.percents.size(), PASS_COUNT);
  for (size_t i = 0; i < run.log.percents.size(); i++) {
    EXPECT_EQ(run.log.percents[i], 101 * (int)(i + 1));
    EXPECT_NE(run.log.threads[i], g_thread_self());
  }
  EXPECT_EQ(run.unsynthesized(), 0);
}

// Cancelled before the call, the preparation stops and no pass starts, so no point is
// synthesized and nothing is reported; cancelled from the first report, worker 0 stops before
// making the point it took and the others at their next one, and no further pass starts (one
// report only). Either way the run counts as a success.
TEST(SynthesisRun, CancelStopsEveryWorkerAndStartsNoFurtherPass)
{
  ThousandPoints before;
  before.cancel = 1;
  EXPECT_EQ(before.run(settings(0, 10, 20)), IMAGE_SYNTH_SUCCESS);
  EXPECT_TRUE(before.log.percents.empty());
  EXPECT_EQ(before.unsynthesized(), 1000);

  // Cancelled at the first report, the run makes no later report (an uncancelled one makes one
  // for each of its five or six passes): no later pass starts. How many points the first pass
  // made by then depends on when worker 0 first came for an index: on a busy machine the others
  // may have taken them all.
  ThousandPoints during;
  during.log.cancelFlag = &during.cancel;
  EXPECT_EQ(during.run(settings(0, 10, 20)), IMAGE_SYNTH_SUCCESS);
  EXPECT_EQ(during.log.percents.size(), 1u);
}

// Run in a child: with no room left for a thread's stack no worker starts. Each failure is
// reported on standard output (sent to standard error here, where the death test looks), a
// pass without workers changes nothing, so the passes end, and the run still succeeds. The room
// left holds what the engine's memory check asks for (the workers' usual stacks and arenas),
// but the stacks are made larger than all of it.
constexpr rlim_t ROOM_FOR_THE_CHECK = (rlim_t)1 << 30;
constexpr size_t THREAD_STACK_BEYOND_ROOM = (size_t)2 << 30;

void run_without_room_for_threads()
{
  ThousandPoints run;
  dup2(STDERR_FILENO, STDOUT_FILENO);
  pthread_attr_t stacks;
  pthread_attr_init(&stacks);
  pthread_attr_setstacksize(&stacks, THREAD_STACK_BEYOND_ROOM);
  if (pthread_setattr_default_np(&stacks) != 0)
    _exit(2);
  long pages = 0;
  FILE *statm = fopen("/proc/self/statm", "r");
  const bool known = statm != nullptr && fscanf(statm, "%ld", &pages) == 1;
  if (statm != nullptr)
    fclose(statm);
  const rlim_t room = (rlim_t)pages * (rlim_t)sysconf(_SC_PAGESIZE) + ROOM_FOR_THE_CHECK;
  const struct rlimit limit = {room, room};
  if (!known || setrlimit(RLIMIT_AS, &limit) != 0)
    _exit(2);
  const int result = run.run(settings(0, 10, 20));
  fflush(stdout);
  _exit(result == IMAGE_SYNTH_SUCCESS && run.unsynthesized() == 1000 ? 0 : 1);
}

TEST_F(ThreadsafeDeathTest, WorkersThatCannotStartAreReportedAndTheRunSucceeds)
{
  EXPECT_EXIT(run_without_room_for_threads(), testing::ExitedWithCode(0),
              "(Error creating thread: [^\n]*\n){8}");
}

} // namespace
