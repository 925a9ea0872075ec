// The engine's entry: checks the settings, prepares the working data of one call and hands it
// to the synthesis run.
#include <glib.h>

#include "engine.h"
#include "engineCells.h"
#include "enginePrepare.h"
#include "synthesisRun.h"
#include "synthesize.h"

// Turns the target and corpus maps into the lists and working maps a synthesis run starts from,
// and owns them for the length of one call. Control enters at engine, which has prepareEngineData
// build everything in a fixed order, passes the result to synthesisRun and then releases it. The
// build stops at the first unusable input, and the release helpers are split by build stage so
// that each exit frees just what exists by then.
static pointVector new_point_vector(guint reserved)
{
  // The reservation sets capacity only. The length stays 0 until append_point runs, which is what
  // lets prepareEngineData recognise an empty list by its len.
  return g_array_sized_new(FALSE, TRUE, sizeof(Coordinates), reserved);
}

static void append_point(pointVector points, Coordinates point)
{
  g_array_append_vals(points, &point, 1);
}

// Applies the same isSelectedTarget test as the filling loop in prepareTargetPoints, so the count
// equals the final length of that list; the two must change together.
static guint count_selected_target(Map *targetMap)
{
  guint count = 0;
  for (gint y = 0; y < (gint)targetMap->height; y++)
    for (gint x = 0; x < (gint)targetMap->width; x++)
      count += isSelectedTarget(Coordinates{x, y}, targetMap) ? 1 : 0;
  return count;
}

void prepareTargetPoints(gboolean is_use_context, TFormatIndices *indices, Map *targetMap,
                         Map *hasValueMap, pointVector *targetPoints)
{
  // Counted first so that appending never reallocates.
  *targetPoints = new_point_vector(count_selected_target(targetMap));
  prepareHasValue(targetMap, hasValueMap);
  for (gint y = 0; y < (gint)targetMap->height; y++) {
    for (gint x = 0; x < (gint)targetMap->width; x++) {
      Coordinates point = {x, y};
      const gboolean selected = isSelectedTarget(point, targetMap);
      // A selected pixel is to be replaced, so whatever it holds is never context.
      const gboolean context =
          is_use_context && !selected && not_transparent_image(point, indices, targetMap);
      // Written for every pixel, zeros included, because prepareHasValue leaves the cells for its
      // caller to fill.
      setHasValue(&point, context ? 1 : 0, hasValueMap);
      if (selected)
        append_point(*targetPoints, point);
    }
  }
}

void prepareHasValue(Map *targetMap, Map *hasValueMap)
{
  new_bytemap(hasValueMap, targetMap->width, targetMap->height);
}

void prepare_target_sources(Map *targetMap, Map *sourceOfMap)
{
  new_coordmap(sourceOfMap, targetMap->width, targetMap->height);
  for (gint y = 0; y < (gint)targetMap->height; y++)
    for (gint x = 0; x < (gint)targetMap->width; x++)
      setSourceOf(Coordinates{x, y}, null_coords, sourceOfMap);
}

// Reserves room for the whole map instead of counting first: a 4 x 3 corpus with 5 usable pixels
// reserves 12 points and ends with len 5.
void prepareCorpusPoints(TFormatIndices *indices, Map *corpusMap, pointVector *corpusPoints)
{
  *corpusPoints = new_point_vector(corpusMap->width * corpusMap->height);
  for (gint y = 0; y < (gint)corpusMap->height; y++) {
    for (gint x = 0; x < (gint)corpusMap->width; x++) {
      const Coordinates point = {x, y};
      if (isSelectedCorpus(point, corpusMap) && not_transparent_corpus(point, indices, corpusMap))
        append_point(*corpusPoints, point);
    }
  }
}

void prepareSortedOffsets(Map *targetMap, Map *corpusMap, pointVector *sortedOffsets)
{
  const gint w = (gint)MIN(targetMap->width, corpusMap->width);
  const gint h = (gint)MIN(targetMap->height, corpusMap->height);
  // Counted in 64 bits: from about 46341 x 46341 on the window holds more offsets than a
  // GLib array can count, and a wrapped count would reserve far too little.
  const guint64 count = (guint64)(2 * (gint64)w - 1) * (guint64)(2 * (gint64)h - 1);
  // The sign checks matter on their own: with w and h both 0 the two factors wrap and multiply to
  // 1, which the count limit alone would accept.
  g_assert(w > 0 && h > 0 && count <= G_MAXUINT);
  const guint allocatedSize = (guint)count;
  *sortedOffsets = new_point_vector(allocatedSize);
  // With w = 3 and h = 2, x runs from -2 to 2 and y from -1 to 1, giving 5 * 3 = 15 offsets, (0,
  // 0) among them.
  for (gint y = 1 - h; y < h; y++)
    for (gint x = 1 - w; x < w; x++)
      append_point(*sortedOffsets, Coordinates{x, y});
  g_assert((*sortedOffsets)->len == allocatedSize);
  // Offsets of equal distance end up in the reverse of their generated order: descending y,
  // then descending x. The neighbour search relies on that order.
  g_array_sort(*sortedOffsets, lessCartesian);
}

// Releases what prepareTargetPoints built, the only data that exists when the target turns out
// empty.
static void free_target_data(TPreparedData *data)
{
  g_array_free(data->targetPoints, TRUE);
  free_map(&data->hasValueMap);
}

static void free_corpus_data(TPreparedData *data)
{
  free_map(&data->sourceOfMap);
  g_array_free(data->corpusPoints, TRUE);
}

int prepareEngineData(const TImageSynthParameters *parameters, TFormatIndices *indices,
                      Map *targetMap, Map *corpusMap, TPreparedData *data)
{
  // Tested before anything is allocated, so this return has nothing to release.
  if (parameters->patchSize > MAX_PATCH_NEIGHBORS)
    return IMAGE_SYNTH_ERROR_PATCH_SIZE_EXCEEDED;
  prepareTargetPoints(parameters->matchContextType != 0, indices, targetMap, &data->hasValueMap,
                      &data->targetPoints);
  if (data->targetPoints->len == 0) {
    free_target_data(data);
    return IMAGE_SYNTH_ERROR_EMPTY_TARGET;
  }
  prepare_target_sources(targetMap, &data->sourceOfMap);
  prepareCorpusPoints(indices, corpusMap, &data->corpusPoints);
  if (data->corpusPoints->len == 0) {
    // The sorted offsets do not exist yet here, so freePreparedData, which also frees them, cannot
    // be used.
    free_corpus_data(data);
    free_target_data(data);
    return IMAGE_SYNTH_ERROR_EMPTY_CORPUS;
  }
  prepareSortedOffsets(targetMap, corpusMap, &data->sortedOffsets);
  return IMAGE_SYNTH_SUCCESS;
}

// Valid only after prepareEngineData has succeeded, and once per success; its failure paths have
// already released their share.
void freePreparedData(TPreparedData *data)
{
  free_target_data(data);
  free_corpus_data(data);
  g_array_free(data->sortedOffsets, TRUE);
}

int engine(TImageSynthParameters parameters, TFormatIndices *indices, Map *targetMap,
           Map *corpusMap, void (*progressCallback)(int, void *), void *contextInfo,
           int *cancelFlag)
{
  TPreparedData data;
  int result = prepareEngineData(&parameters, indices, targetMap, corpusMap, &data);
  if (result != IMAGE_SYNTH_SUCCESS)
    return result;
  result = synthesisRun(parameters, indices, targetMap, corpusMap, &data, progressCallback,
                        contextInfo, cancelFlag);
  // Reached whatever synthesisRun returned, so its result is held until the working data is
  // released.
  freePreparedData(&data);
  return result;
}
