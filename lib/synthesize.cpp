// The synthesis pass: for each target point of a worker's share, gather the nearest valued
// neighbours, score candidate corpus points against them and copy the best one's colour.
#include <atomic>
#include <cstring>

#include <glib.h>

#include "engineCells.h"
#include "lockAnnotations.h"
#include "mapIndex.h"
#include "synthesize.h"

GMutex mutex;

namespace
{

// The cost of one compared channel that differs as much as possible: entry 0 of the colour table.
constexpr guint MAX_CHANNEL_COST = 65535;

static_assert(std::atomic_ref<guint>::is_always_lock_free);
static_assert(std::atomic_ref<guint>::required_alignment == alignof(guint),
              "intmap cells are guint-aligned, so each one can be used atomically in place");

// Everything a pass reads, gathered once per worker so that the per-point steps stay short.
struct PassContext {
  const TImageSynthParameters *parameters;
  const TFormatIndices *indices;
  Map *targetMap;
  const Map *corpusMap;
  Map *recentProberMap;
  Map *hasValueMap;
  Map *sourceOfMap;
  pointVector targetPoints;
  pointVector corpusPoints;
  pointVector sortedOffsets;
  GRand *prng;
  const gushort *corpusTargetMetric;
  const guint *mapsMetric;
};

// The best candidate so far for one target point.
struct BestMatch {
  guint patchDiff;
  Coordinates corpusPoint;
  tBettermentKind kind;
};

// Recent-prober stamps are read and written by every worker; a stamp seen late only repeats
// or skips one scoring.
std::atomic_ref<guint> proberStamp(Map *recentProberMap, Coordinates coords)
{
  return std::atomic_ref<guint>(*intmap_index(recentProberMap, coords));
}

gboolean clippedOrMaskedCorpus(const Coordinates point, const Map *corpusMap)
{
  if (point.x < 0 || point.y < 0 || (guint)point.x >= corpusMap->width ||
      (guint)point.y >= corpusMap->height) {
    return TRUE;
  }
  return !isSelectedCorpus(point, corpusMap);
}

Coordinates randomCorpusPoint(pointVector corpusPoints, GRand *prng)
{
  const gint index = g_rand_int_range(prng, 0, (gint32)corpusPoints->len);
  return g_array_index(corpusPoints, Coordinates, index);
}

// Brings one coordinate into [0, size) by whole periods when that axis tiles.
gboolean wrapAxis(gint *value, gint size, int isTileable)
{
  while (*value < 0) {
    if (!isTileable) {
      return FALSE;
    }
    *value += size;
  }
  while (*value >= size) {
    if (!isTileable) {
      return FALSE;
    }
    *value -= size;
  }
  return TRUE;
}

gboolean clipToTargetOrWrapIfTiled(const TImageSynthParameters *parameters, const Map *image,
                                   Coordinates *point)
{
  return wrapAxis(&point->x, (gint)image->width,
                  parameters->isMakeSeamlesslyTileableHorizontally) &&
         wrapAxis(&point->y, (gint)image->height, parameters->isMakeSeamlesslyTileableVertically);
}

void set_neighbor_state(guint n_neighbour, Coordinates neighbor_point, Map *sourceOfMap,
                        TNeighbor neighbors[])
{
  neighbors[n_neighbour].sourceOf = getSourceOf(neighbor_point, sourceOfMap);
}

gboolean has_source_neighbor(guint j, const TNeighbor neighbors[])
{
  return neighbors[j].sourceOf.x != -1;
}

void new_neighbor(guint index, Coordinates offset, Coordinates neighbor_point,
                  const TFormatIndices *indices, Map *targetMap, Map *sourceOfMap,
                  TNeighbor neighbors[])
{
  neighbors[index].offset = offset;
  lockMutex(&mutex);
  set_neighbor_state(index, neighbor_point, sourceOfMap, neighbors);
  memcpy(neighbors[index].pixel, pixmap_index(targetMap, neighbor_point), indices->total_bpp);
  unlockMutex(&mutex);
}

guint prepare_neighbors(Coordinates position, const TImageSynthParameters *parameters,
                        const TFormatIndices *indices, Map *targetMap, Map *hasValueMap,
                        Map *sourceOfMap, pointVector sortedOffsets, TNeighbor neighbors[])
{
  new_neighbor(0, g_array_index(sortedOffsets, Coordinates, 0), position, indices, targetMap,
               sourceOfMap, neighbors);
  guint count = 1;
  for (guint j = 1; j < sortedOffsets->len; j++) {
    const Coordinates offset = g_array_index(sortedOffsets, Coordinates, j);
    Coordinates neighbor_point = add_points(position, offset);
    if (!clipToTargetOrWrapIfTiled(parameters, targetMap, &neighbor_point) ||
        !getHasValue(neighbor_point, hasValueMap)) {
      continue;
    }
    new_neighbor(count, offset, neighbor_point, indices, targetMap, sourceOfMap, neighbors);
    count++;
    // Tested only after an addition, so a patch size of 0 or 1 still admits one neighbour.
    if (count >= parameters->patchSize) {
      break;
    }
  }
  return count;
}

// The cost of one neighbour whose counterpart around the candidate is a usable corpus cell.
// The colour of neighbour 0, the pixel being made, is not compared; its map pixelels are.
inline guint neighborCost(gboolean isCenter, const Pixelel *image_pixel,
                          const Pixelel *corpus_pixel, const TFormatIndices *indices,
                          const gushort *corpusTargetMetric, const guint *mapsMetric)
{
  guint sum = 0;
  if (!isCenter) {
    for (guint k = 1; k < indices->colorEndBip; k++) {
      sum += corpusTargetMetric[256 + image_pixel[k] - corpus_pixel[k]];
    }
  }
  if (indices->map_match_bpp != 0) {
    for (guint k = indices->map_start_bip; k < indices->map_end_bip; k++) {
      sum += mapsMetric[256 + image_pixel[k] - corpus_pixel[k]];
    }
  }
  return sum;
}

gboolean computeBestFit(Coordinates point, const TFormatIndices *indices, const Map *corpusMap,
                        guint *bestPatchDiff, Coordinates *bestMatchCorpusPoint,
                        tBettermentKind *latestBettermentKind, guint countNeighbors,
                        const TNeighbor neighbors[], tBettermentKind bettermentKind,
                        const gushort *corpusTargetMetric, const guint *mapsMetric)
{
  const guint missingCost =
      indices->img_match_bpp * MAX_CHANNEL_COST + indices->map_match_bpp * mapsMetric[0];
  guint sum = 0;
  for (guint i = 0; i < countNeighbors; i++) {
    const Coordinates off_point = add_points(point, neighbors[i].offset);
    if (clippedOrMaskedCorpus(off_point, corpusMap)) {
      sum += missingCost;
    } else {
      sum += neighborCost(i == 0, neighbors[i].pixel, pixmap_index(corpusMap, off_point), indices,
                          corpusTargetMetric, mapsMetric);
    }
    if (sum >= *bestPatchDiff) {
      return FALSE;
    }
  }
  *bestPatchDiff = sum;
  *bestMatchCorpusPoint = point;
  *latestBettermentKind = bettermentKind;
  return sum == 0;
}

gboolean scoreCandidate(const PassContext *pass, Coordinates candidate, tBettermentKind kind,
                        const TNeighbor neighbors[], guint countNeighbors, BestMatch *best)
{
  return computeBestFit(candidate, pass->indices, pass->corpusMap, &best->patchDiff,
                        &best->corpusPoint, &best->kind, countNeighbors, neighbors, kind,
                        pass->corpusTargetMetric, pass->mapsMetric);
}

// The corpus point that stands to each neighbour's source as the target point stands to that
// neighbour, nearest neighbour first. The stamp keeps a corpus point that several neighbours
// propose from being scored twice for the same target index. TRUE on a perfect match.
gboolean tryNeighborsSources(const PassContext *pass, guint target_index,
                             const TNeighbor neighbors[], guint countNeighbors, BestMatch *best)
{
  for (guint neighbor_index = 0; neighbor_index < countNeighbors; neighbor_index++) {
    if (!has_source_neighbor(neighbor_index, neighbors)) {
      continue;
    }
    const Coordinates corpus_point =
        subtract_points(neighbors[neighbor_index].sourceOf, neighbors[neighbor_index].offset);
    if (clippedOrMaskedCorpus(corpus_point, pass->corpusMap)) {
      continue;
    }
    std::atomic_ref<guint> stamp = proberStamp(pass->recentProberMap, corpus_point);
    if (stamp.load(std::memory_order_relaxed) == target_index) {
      continue;
    }
    if (scoreCandidate(pass, corpus_point, NEIGHBORS_SOURCE, neighbors, countNeighbors, best)) {
      return TRUE;
    }
    stamp.store(target_index, std::memory_order_relaxed);
  }
  return FALSE;
}

void tryRandomCorpusPoints(const PassContext *pass, const TNeighbor neighbors[],
                           guint countNeighbors, BestMatch *best)
{
  for (guint probe = 0; probe < pass->parameters->maxProbeCount; probe++) {
    const Coordinates corpus_point = randomCorpusPoint(pass->corpusPoints, pass->prng);
    if (scoreCandidate(pass, corpus_point, RANDOM_CORPUS, neighbors, countNeighbors, best)) {
      return;
    }
  }
}

void setColor(const TFormatIndices *indices, Map *targetMap, Coordinates targetPosition,
              const Map *corpusMap, Coordinates corpusPosition)
{
  memcpy(pixmap_index(targetMap, targetPosition) + 1, pixmap_index(corpusMap, corpusPosition) + 1,
         indices->colorEndBip - 1);
}

// Copies the best candidate's colour into the target point unless no candidate was scored or
// the colour already came from there. TRUE when the point's source changed.
gboolean updateTargetPoint(const PassContext *pass, Coordinates position, const BestMatch *best)
{
  if (best->kind == NO_BETTERMENT) {
    return FALSE;
  }
  // Only this worker writes this cell during the pass, so it is read without the lock.
  if (equal_points(best->corpusPoint, getSourceOf(position, pass->sourceOfMap))) {
    return FALSE;
  }
  lockMutex(&mutex);
  setColor(pass->indices, pass->targetMap, position, pass->corpusMap, best->corpusPoint);
  setSourceOf(position, best->corpusPoint, pass->sourceOfMap);
  unlockMutex(&mutex);
  return TRUE;
}

// One target point, start to finish. TRUE when its source changed.
gboolean synthesizePoint(const PassContext *pass, guint target_index)
{
  const Coordinates position = g_array_index(pass->targetPoints, Coordinates, target_index);
  TNeighbor neighbors[MAX_PATCH_NEIGHBORS];
  const guint countNeighbors =
      prepare_neighbors(position, pass->parameters, pass->indices, pass->targetMap,
                        pass->hasValueMap, pass->sourceOfMap, pass->sortedOffsets, neighbors);
  BestMatch best = {G_MAXUINT, {-1, -1}, NO_BETTERMENT};
  if (!tryNeighborsSources(pass, target_index, neighbors, countNeighbors, &best)) {
    tryRandomCorpusPoints(pass, neighbors, countNeighbors, &best);
  }
  const gboolean changed = updateTargetPoint(pass, position, &best);
  // Processed, whatever the search found: from now on the point is context for later ones.
  Coordinates processed = position;
  setHasValue(&processed, 1, pass->hasValueMap);
  return changed;
}

} // namespace

guint synthesize(TImageSynthParameters *parameters, guint threadIndex, guint startTargetIndex,
                 guint endTargetIndex, TFormatIndices *indices, Map *targetMap, Map *corpusMap,
                 Map *recentProberMap, Map *hasValueMap, Map *sourceOfMap, pointVector targetPoints,
                 pointVector corpusPoints, pointVector sortedOffsets, GRand *prng,
                 gushort *corpusTargetMetric, guint *mapsMetric,
                 void (*deepProgressCallback)(ProgressRecordT *),
                 ProgressRecordT *progressCallbackParams, int *cancelFlag)
{
  const PassContext pass = {parameters,      indices,       targetMap,   corpusMap,
                            recentProberMap, hasValueMap,   sourceOfMap, targetPoints,
                            corpusPoints,    sortedOffsets, prng,        corpusTargetMetric,
                            mapsMetric};
  guint repeatCountBetters = 0;
  for (guint target_index = startTargetIndex + threadIndex % SYNTH_THREAD_COUNT;
       target_index < endTargetIndex; target_index += SYNTH_THREAD_COUNT) {
    if (target_index % PROGRESS_REPORT_PERIOD == 0) {
      deepProgressCallback(progressCallbackParams);
    }
    if (isCancelRequested(cancelFlag)) {
      break;
    }
    if (synthesizePoint(&pass, target_index)) {
      repeatCountBetters++;
    }
  }
  return repeatCountBetters;
}
