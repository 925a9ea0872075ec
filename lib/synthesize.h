// The synthesis pass: one worker's walk over its share of the ordered target points, giving
// each point the colour of the corpus point whose neighbourhood matches its own best.
#pragma once

#include <atomic>

#include <glib.h>

#include "engineParams.h"
#include "imageFormatIndicies.h"
#include "map.h"
#include "progress.h"

// The workers of one pass; worker t takes the indices t, t + 8, t + 16, ... of the pass.
constexpr guint SYNTH_THREAD_COUNT = 8;
// The most neighbours a patch holds: the largest patch size the engine accepts.
constexpr guint MAX_PATCH_NEIGHBORS = 64;
// Target indices between two progress reports (and cancellation checks by worker 0).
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

// One gathered neighbour: a private copy of its cell and its source, taken together under
// `mutex`, and its offset from the target point as listed (not reduced by wrapping).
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

// The synthesis lock: guards the target map's pixelels and the source map's cells while the
// workers of a pass run. Initialised by the refiner before the first worker starts.
extern GMutex mutex;

// Synthesizes the target indices startTargetIndex + (threadIndex mod 8), then every eighth
// one below endTargetIndex, in increasing order. Returns how many of them changed source.
// Runs concurrently with the other workers of a pass: it writes only its own target points
// (colour pixelels and source under `mutex`, has-value cells atomically), stamps
// recentProberMap atomically, reads corpusMap, the lists and the tables without locking,
// and draws from prng, which must be this worker's own. Before each target point it polls
// *cancelFlag (written by others atomically) and returns at once when it is non-zero; at
// every index that is a multiple of 4096 it first calls deepProgressCallback with
// progressCallbackParams. corpusMap must not be targetMap.
guint synthesize(TImageSynthParameters *parameters, guint threadIndex, guint startTargetIndex,
                 guint endTargetIndex, TFormatIndices *indices, Map *targetMap, Map *corpusMap,
                 Map *recentProberMap, Map *hasValueMap, Map *sourceOfMap, pointVector targetPoints,
                 pointVector corpusPoints, pointVector sortedOffsets, GRand *prng,
                 gushort *corpusTargetMetric, guint *mapsMetric,
                 void (*deepProgressCallback)(ProgressRecordT *),
                 ProgressRecordT *progressCallbackParams, int *cancelFlag);
