// The synthesis pass: for each target point of a worker's share, gather the nearest valued
// neighbours, score candidate corpus points against them and copy the best one's colour.
#include <cstring>

#include <glib.h>

#include "candidateScore.h"
#include "engineCells.h"
#include "mapIndex.h"
#include "synthesisLocks.h"
#include "synthesize.h"

namespace
{

// Everything a pass reads, gathered once per worker so that the per-point steps stay short.
struct PassContext {
  const TImageSynthParameters *parameters;
  const TFormatIndices *indices;
  Map *targetMap;
  const Map *corpusMap;
  TRecentProber *recentProberMap;
  Map *hasValueMap;
  TSourceMap *sourceOfMap;
  pointVector targetPoints;
  TCorpusPoints *corpusPoints;
  TSortedOffsets *sortedOffsets;
  GRand *prng;
  const gushort *corpusTargetMetric;
  const guint *mapsMetric;
};

Coordinates randomCorpusPoint(const TCorpusPoints *corpusPoints, GRand *prng)
{
  const gint index = g_rand_int_range(prng, 0, (gint32)corpusPoints->count);
  return corpusPointAt(corpusPoints, (guint)index);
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

void set_neighbor_state(guint n_neighbour, Coordinates neighbor_point, TSourceMap *sourceOfMap,
                        TNeighbor neighbors[])
{
  neighbors[n_neighbour].sourceOf = getSourceOf(neighbor_point, sourceOfMap);
}

gboolean has_source_neighbor(guint j, const TNeighbor neighbors[])
{
  return neighbors[j].sourceOf.x != -1;
}

void new_neighbor(guint index, Coordinates offset, Coordinates neighbor_point,
                  const TFormatIndices *indices, Map *targetMap, TSourceMap *sourceOfMap,
                  TNeighbor neighbors[])
{
  neighbors[index].offset = offset;
  // Only selected cells change during the passes: any other is read as it stands.
  if (!isSelectedTarget(neighbor_point, targetMap)) {
    set_neighbor_state(index, neighbor_point, sourceOfMap, neighbors);
    memcpy(neighbors[index].pixel, pixmap_index(targetMap, neighbor_point), indices->total_bpp);
    return;
  }
  readTargetCell(targetMap, sourceOfMap, neighbor_point, indices->total_bpp, neighbors[index].pixel,
                 &neighbors[index].sourceOf);
}

// Adds the valued pixels at the offsets list[first..length) around position until the
// neighbourhood holds patchSize entries; TRUE once it does.
gboolean gather_from_band(Coordinates position, const TImageSynthParameters *parameters,
                          const TFormatIndices *indices, Map *targetMap, Map *hasValueMap,
                          TSourceMap *sourceOfMap, const Coordinates *list, guint first,
                          guint length, TNeighbor neighbors[], guint *count)
{
  for (guint j = first; j < length; j++) {
    const Coordinates offset = list[j];
    Coordinates neighbor_point = add_points(position, offset);
    if (!clipToTargetOrWrapIfTiled(parameters, targetMap, &neighbor_point) ||
        !getHasValue(neighbor_point, hasValueMap)) {
      continue;
    }
    new_neighbor(*count, offset, neighbor_point, indices, targetMap, sourceOfMap, neighbors);
    ++*count;
    // Tested only after an addition, so a patch size of 0 or 1 still admits one neighbour.
    if (*count >= parameters->patchSize) {
      return TRUE;
    }
  }
  return FALSE;
}

guint prepare_neighbors(Coordinates position, const TImageSynthParameters *parameters,
                        const TFormatIndices *indices, Map *targetMap, Map *hasValueMap,
                        TSourceMap *sourceOfMap, TSortedOffsets *sortedOffsets,
                        TNeighbor neighbors[])
{
  guint length;
  const Coordinates *list = sortedOffsetBand(sortedOffsets, 0, &length);
  new_neighbor(0, list[0], position, indices, targetMap, sourceOfMap, neighbors);
  guint count = 1;
  // Nearly always the first band suffices; the later ones are built when a scan first needs them.
  for (guint band = 0; band < sortedOffsets->bandCount; band++) {
    if (band > 0) {
      list = sortedOffsetBand(sortedOffsets, band, &length);
    }
    if (gather_from_band(position, parameters, indices, targetMap, hasValueMap, sourceOfMap, list,
                         band == 0 ? 1 : 0, length, neighbors, &count)) {
      break;
    }
  }
  return count;
}

gboolean scoreCandidate(const PassContext *pass, Coordinates candidate, tBettermentKind kind,
                        const TPatch *patch, BestMatch *best)
{
  return scorePatch(patch, candidate, kind, pass->indices, pass->corpusMap,
                    pass->corpusTargetMetric, pass->mapsMetric, best);
}

// The corpus point that stands to each neighbour's source as the target point stands to that
// neighbour, nearest neighbour first. The stamp keeps a corpus point that several neighbours
// propose from being scored twice for the same target index. TRUE on a perfect match.
gboolean tryNeighborsSources(const PassContext *pass, guint target_index, const TPatch *patch,
                             BestMatch *best)
{
  const TNeighbor *neighbors = patch->neighbors;
  const guint countNeighbors = patch->count;
  for (guint neighbor_index = 0; neighbor_index < countNeighbors; neighbor_index++) {
    if (!has_source_neighbor(neighbor_index, neighbors)) {
      continue;
    }
    const Coordinates corpus_point =
        subtract_points(neighbors[neighbor_index].sourceOf, neighbors[neighbor_index].offset);
    if (clippedOrUnusableCorpus(corpus_point, pass->indices, pass->corpusMap)) {
      continue;
    }
    if (proberStamp(pass->recentProberMap, corpus_point) == target_index) {
      continue;
    }
    if (scoreCandidate(pass, corpus_point, NEIGHBORS_SOURCE, patch, best)) {
      return TRUE;
    }
    setProberStamp(pass->recentProberMap, corpus_point, target_index);
  }
  return FALSE;
}

void tryRandomCorpusPoints(const PassContext *pass, const TPatch *patch, BestMatch *best)
{
  for (guint probe = 0; probe < pass->parameters->maxProbeCount; probe++) {
    const Coordinates corpus_point = randomCorpusPoint(pass->corpusPoints, pass->prng);
    if (scoreCandidate(pass, corpus_point, RANDOM_CORPUS, patch, best)) {
      return;
    }
  }
}

// Copies the best candidate's colour into the target point unless no candidate was scored or
// the colour already came from there. TRUE when the point's source changed.
gboolean updateTargetPoint(const PassContext *pass, Coordinates position, const BestMatch *best)
{
  if (best->kind == NO_BETTERMENT) {
    return FALSE;
  }
  // Only this worker changes this cell during the pass, so it reads it as it stands.
  if (equal_points(best->corpusPoint, getSourceOf(position, pass->sourceOfMap))) {
    return FALSE;
  }
  // Only the colour pixelels: the selection, alpha and map pixelels stay the target's own.
  writeTargetCell(pass->targetMap, pass->sourceOfMap, position,
                  pixmap_index(pass->corpusMap, best->corpusPoint), 1, pass->indices->colorEndBip,
                  best->corpusPoint);
  return TRUE;
}

// One target point, start to finish. TRUE when its source changed.
gboolean synthesizePoint(const PassContext *pass, guint target_index)
{
  const Coordinates position = g_array_index(pass->targetPoints, Coordinates, target_index);
  TNeighbor neighbors[MAX_PATCH_NEIGHBOURS];
  const guint countNeighbors =
      prepare_neighbors(position, pass->parameters, pass->indices, pass->targetMap,
                        pass->hasValueMap, pass->sourceOfMap, pass->sortedOffsets, neighbors);
  TPatch patch;
  preparePatch(neighbors, countNeighbors, pass->indices, pass->corpusMap, pass->corpusTargetMetric,
               pass->mapsMetric, &patch);
  BestMatch best = {G_MAXUINT, {-1, -1}, NO_BETTERMENT};
  if (!tryNeighborsSources(pass, target_index, &patch, &best)) {
    tryRandomCorpusPoints(pass, &patch, &best);
  }
  const gboolean changed = updateTargetPoint(pass, position, &best);
  // Processed, whatever the search found: from now on the point is context for later ones.
  Coordinates processed = position;
  setHasValue(&processed, 1, pass->hasValueMap);
  return changed;
}

// Where a worker's progress reports go.
struct Reports {
  void (*callback)(ProgressRecordT *);
  ProgressRecordT *record;
};

// The reports due before index `upTo`: one for each multiple of 4096 from *nextReport on.
void reportBefore(const Reports *reports, guint64 *nextReport, guint64 upTo)
{
  for (; *nextReport < upTo; *nextReport += PROGRESS_REPORT_PERIOD) {
    reports->callback(reports->record);
  }
}

// The fixed share: worker t's indices are t, t + 8, ... from startTargetIndex, so that only
// worker 0 meets the multiples of 4096 when a pass starts at 0.
guint walkInterleaved(const PassContext *pass, const Reports *reports, guint threadIndex,
                      guint startTargetIndex, guint endTargetIndex, int *cancelFlag)
{
  guint repeatCountBetters = 0;
  for (guint target_index = startTargetIndex + threadIndex % SYNTH_THREAD_COUNT;
       target_index < endTargetIndex; target_index += SYNTH_THREAD_COUNT) {
    if (target_index % PROGRESS_REPORT_PERIOD == 0) {
      reports->callback(reports->record);
    }
    if (isCancelRequested(cancelFlag)) {
      break;
    }
    if (synthesizePoint(pass, target_index)) {
      repeatCountBetters++;
    }
  }
  return repeatCountBetters;
}

// Indices taken one at a time from the pass's share, so that no worker waits at the end of the
// pass for one that fell behind. Worker 0 makes every report of the pass, whoever took the
// index.
guint walkShared(const PassContext *pass, const Reports *reports, guint threadIndex,
                 TPassShare *share, guint startTargetIndex, guint endTargetIndex, int *cancelFlag)
{
  const gboolean isReporter = threadIndex % SYNTH_THREAD_COUNT == 0;
  guint64 nextReport = ((guint64)startTargetIndex + PROGRESS_REPORT_PERIOD - 1) /
                       PROGRESS_REPORT_PERIOD * PROGRESS_REPORT_PERIOD;
  guint repeatCountBetters = 0;
  for (guint target_index = takeTargetIndex(share, startTargetIndex, endTargetIndex);
       target_index < endTargetIndex;
       target_index = takeTargetIndex(share, startTargetIndex, endTargetIndex)) {
    if (isReporter) {
      reportBefore(reports, &nextReport, (guint64)target_index + 1);
    }
    if (isCancelRequested(cancelFlag)) {
      return repeatCountBetters;
    }
    if (synthesizePoint(pass, target_index)) {
      repeatCountBetters++;
    }
  }
  if (isReporter) {
    reportBefore(reports, &nextReport, endTargetIndex);
  }
  return repeatCountBetters;
}

} // namespace

guint synthesize(TImageSynthParameters *parameters, guint threadIndex, guint startTargetIndex,
                 guint endTargetIndex, TFormatIndices *indices, Map *targetMap, Map *corpusMap,
                 TRecentProber *recentProberMap, Map *hasValueMap, TSourceMap *sourceOfMap,
                 pointVector targetPoints, TCorpusPoints *corpusPoints,
                 TSortedOffsets *sortedOffsets, GRand *prng, gushort *corpusTargetMetric,
                 guint *mapsMetric, void (*deepProgressCallback)(ProgressRecordT *),
                 ProgressRecordT *progressCallbackParams, int *cancelFlag, TPassShare *share)
{
  const PassContext pass = {parameters,      indices,       targetMap,   corpusMap,
                            recentProberMap, hasValueMap,   sourceOfMap, targetPoints,
                            corpusPoints,    sortedOffsets, prng,        corpusTargetMetric,
                            mapsMetric};
  const Reports reports = {deepProgressCallback, progressCallbackParams};
  if (share == nullptr) {
    return walkInterleaved(&pass, &reports, threadIndex, startTargetIndex, endTargetIndex,
                           cancelFlag);
  }
  return walkShared(&pass, &reports, threadIndex, share, startTargetIndex, endTargetIndex,
                    cancelFlag);
}
