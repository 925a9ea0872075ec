// The synthesis pass: one worker's walk over its share of the ordered target points, giving
// each point the colour of the corpus point whose neighbourhood matches its own best.
#pragma once

#include <atomic>

#include <glib.h>

#include "corpusPoints.h"
#include "engineCells.h"
#include "engineParams.h"
#include "imageFormatIndicies.h"
#include "map.h"
#include "passShare.h"
#include "progress.h"
#include "recentProber.h"
#include "sortedOffsets.h"

// Target indices between two progress reports of worker 0.
constexpr guint PROGRESS_REPORT_PERIOD = 4096;

// The kind of candidate that last improved the best match of a target point.
enum BettermentKindEnum {
  PERFECT_MATCH = 0,
  NO_BETTERMENT = 1, // no candidate was scored
  GENERIC_BETTERMENT = 2,
  NEIGHBORS_SOURCE = 3, // proposed by a neighbour's source
  RANDOM_CORPUS = 4,    // drawn at random from the corpus points
  MAX_BETTERMENT_KIND = 5,
};
typedef enum BettermentKindEnum tBettermentKind;

// One gathered neighbour: a private copy of its cell and its source, taken as one consistent
// pair (synthesisLocks.h), and its offset from the target point as listed (not reduced by
// wrapping).
struct neighborStruct {
  Pixelel pixel[MAX_IMAGE_SYNTH_BPP];
  Coordinates offset;
  Coordinates sourceOf; // x == -1: the neighbour holds no copied colour
};
typedef struct neighborStruct TNeighbor;

// The caller may set the cancel flag from any thread while the workers run; it is read
// atomically (and should be written so, e.g. with g_atomic_int_set).
inline gboolean isCancelRequested(int *cancelFlag)
{
  static_assert(std::atomic_ref<int>::required_alignment == alignof(int));
  return std::atomic_ref<int>(*cancelFlag).load(std::memory_order_relaxed) != 0;
}

// Synthesizes the target indices below endTargetIndex that the worker takes from share, one
// at a time until none is left; with a null share, the fixed interleaved share instead:
// startTargetIndex + (threadIndex mod 8), then every eighth one, in increasing order. Returns
// how many of them changed source.
// Runs concurrently with the other workers of a pass: it writes only the target points it took
// (colour pixelels and source changed together through synthesisLocks.h, has-value cells
// atomically), reads the colour and source of a selected neighbour as one pair, stamps
// recentProberMap atomically, reads corpusMap, the lists and the tables without locking,
// and draws its random probes from prng, which must be this worker's own. Before each target
// point it polls *cancelFlag (written by others atomically) and returns at once when it is
// non-zero.
// Progress: only worker 0 (threadIndex mod 8 == 0) calls deepProgressCallback with
// progressCallbackParams, once for every index of the pass that is a multiple of 4096, in
// order: with the fixed share just before making that index; with a share just before making
// the first index it takes at or past it, and for those the others took after its last one,
// once the share is used up. corpusMap must not be targetMap.
guint synthesize(TImageSynthParameters *parameters, guint threadIndex, guint startTargetIndex,
                 guint endTargetIndex, TFormatIndices *indices, Map *targetMap, Map *corpusMap,
                 TRecentProber *recentProberMap, Map *hasValueMap, TSourceMap *sourceOfMap,
                 pointVector targetPoints, TCorpusPoints *corpusPoints,
                 TSortedOffsets *sortedOffsets, GRand *prng, gushort *corpusTargetMetric,
                 guint *mapsMetric, void (*deepProgressCallback)(ProgressRecordT *),
                 ProgressRecordT *progressCallbackParams, int *cancelFlag, TPassShare *share);
