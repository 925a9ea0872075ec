// The engine's entry: checks the settings, prepares the working data of one call and hands it
// to the synthesis run.
#include <cstring>

#include <glib.h>

#include "engine.h"
#include "engineCells.h"
#include "enginePrepare.h"
#include "mapIndex.h"
#include "memoryNeed.h"
#include "orderTarget.h"
#include "synthesisRun.h"
#include "synthesize.h"

static pointVector new_point_vector(guint reserved)
{
  return g_array_sized_new(FALSE, TRUE, sizeof(Coordinates), reserved);
}

static void append_point(pointVector points, Coordinates point)
{
  g_array_append_vals(points, &point, 1);
}

// A null flag is never set.
static gboolean cancelled(int *cancelFlag)
{
  return cancelFlag != nullptr && isCancelRequested(cancelFlag);
}

// The rows of a large target take seconds to read: the cancel flag is looked at on every row.
static guint count_selected_target(Map *targetMap, int *cancelFlag)
{
  guint count = 0;
  for (gint y = 0; y < (gint)targetMap->height && !cancelled(cancelFlag); y++)
    for (gint x = 0; x < (gint)targetMap->width; x++)
      count += isSelectedTarget(Coordinates{x, y}, targetMap) ? 1 : 0;
  return count;
}

// The context bits of one row, written a byte at a time: the workers have not started yet.
static void prepare_row(gboolean is_use_context, TFormatIndices *indices, Map *targetMap,
                        Map *hasValueMap, gint y, pointVector targetPoints)
{
  guchar *bits = bytemap_index(hasValueMap, Coordinates{0, y});
  for (gint x = 0; x < (gint)targetMap->width; x++) {
    Coordinates point = {x, y};
    const gboolean selected = isSelectedTarget(point, targetMap);
    // A selected pixel is to be replaced, so whatever it holds is never context.
    const gboolean context =
        is_use_context && !selected && not_transparent_image(point, indices, targetMap);
    if (context)
      bits[x / 8] |= hasValueBit(point);
    if (selected)
      append_point(targetPoints, point);
  }
}

void prepareTargetPoints(gboolean is_use_context, TFormatIndices *indices, Map *targetMap,
                         Map *hasValueMap, pointVector *targetPoints, int *cancelFlag)
{
  // Counted first so that appending never reallocates.
  *targetPoints = new_point_vector(count_selected_target(targetMap, cancelFlag));
  prepareHasValue(targetMap, hasValueMap);
  for (gint y = 0; y < (gint)targetMap->height && !cancelled(cancelFlag); y++)
    prepare_row(is_use_context, indices, targetMap, hasValueMap, y, *targetPoints);
}

void prepareHasValue(Map *targetMap, Map *hasValueMap)
{
  new_bytemap(hasValueMap, (targetMap->width + 7) / 8, targetMap->height);
  if (hasValueMap->width * hasValueMap->height > 0)
    memset(hasValueMap->data->data, 0, (size_t)hasValueMap->width * hasValueMap->height);
}

// Only the target points ever get a source, so the map need not reach beyond them.
void prepare_target_sources(pointVector targetPoints, TSourceMap *sourceOfMap, int *cancelFlag)
{
  const Bounds box = get_bounds(targetPoints, targetPoints->len);
  sourceOfMap->origin = Coordinates{box.ulx, box.uly};
  new_coordmap(&sourceOfMap->cells, (guint)(box.lrx - box.ulx + 1), (guint)(box.lry - box.uly + 1));
  for (gint y = box.uly; y <= box.lry && !cancelled(cancelFlag); y++)
    for (gint x = box.ulx; x <= box.lrx; x++)
      setSourceOf(Coordinates{x, y}, null_coords, sourceOfMap);
}

void prepareCorpusPoints(TFormatIndices *indices, Map *corpusMap, pointVector *corpusPoints)
{
  TCorpusPoints runs;
  prepareCorpusRuns(indices, corpusMap, &runs);
  *corpusPoints = new_point_vector(runs.count);
  for (guint index = 0; index < runs.count; index++)
    append_point(*corpusPoints, corpusPointAt(&runs, index));
  freeCorpusPoints(&runs);
}

static void free_target_data(TPreparedData *data)
{
  g_array_free(data->targetPoints, TRUE);
  free_map(&data->hasValueMap);
}

static void free_corpus_data(TPreparedData *data)
{
  free_map(&data->sourceOfMap.cells);
  freeCorpusPoints(&data->corpusPoints);
}

int prepareEngineData(const TImageSynthParameters *parameters, TFormatIndices *indices,
                      Map *targetMap, Map *corpusMap, TPreparedData *data, int *cancelFlag)
{
  if (parameters->patchSize > MAX_PATCH_NEIGHBOURS)
    return IMAGE_SYNTH_ERROR_PATCH_SIZE_EXCEEDED;
  prepareTargetPoints(parameters->matchContextType != 0, indices, targetMap, &data->hasValueMap,
                      &data->targetPoints, cancelFlag);
  if (cancelled(cancelFlag)) {
    free_target_data(data);
    return PREPARATION_CANCELLED;
  }
  if (data->targetPoints->len == 0) {
    free_target_data(data);
    return IMAGE_SYNTH_ERROR_EMPTY_TARGET;
  }
  prepare_target_sources(data->targetPoints, &data->sourceOfMap, cancelFlag);
  prepareCorpusRuns(indices, corpusMap, &data->corpusPoints);
  if (cancelled(cancelFlag)) {
    free_corpus_data(data);
    free_target_data(data);
    return PREPARATION_CANCELLED;
  }
  if (data->corpusPoints.count == 0) {
    free_corpus_data(data);
    free_target_data(data);
    return IMAGE_SYNTH_ERROR_EMPTY_CORPUS;
  }
  prepareSortedOffsets(targetMap, corpusMap, &data->sortedOffsets);
  return IMAGE_SYNTH_SUCCESS;
}

void freePreparedData(TPreparedData *data)
{
  free_target_data(data);
  free_corpus_data(data);
  freeSortedOffsets(&data->sortedOffsets);
}

// The working source map covers only the box of the target points; the caller's covers the
// whole target.
static void copy_sources(TSourceMap *sourceOfMap, Map *targetMap, Map *sources)
{
  new_coordmap(sources, targetMap->width, targetMap->height);
  for (gint y = 0; y < (gint)targetMap->height; y++)
    for (gint x = 0; x < (gint)targetMap->width; x++)
      *coordmap_index(sources, Coordinates{x, y}) = getSourceOf(Coordinates{x, y}, sourceOfMap);
}

// The verdict of the checks that a cancelled preparation did not finish, in the order the
// preparation and the fill order make them: a cancel stops the work, never the refusal of a
// call that cannot be done. Each scan ends at the first cell that passes.
static int unfinished_checks(const TImageSynthParameters *parameters, TFormatIndices *indices,
                             Map *targetMap, Map *corpusMap)
{
  const auto any = [](Map *map, auto test) -> gboolean {
    for (gint y = 0; y < (gint)map->height; y++)
      for (gint x = 0; x < (gint)map->width; x++)
        if (test(Coordinates{x, y}))
          return TRUE;
    return FALSE;
  };
  if (!any(targetMap, [&](Coordinates at) { return isSelectedTarget(at, targetMap); }))
    return IMAGE_SYNTH_ERROR_EMPTY_TARGET;
  if (!any(corpusMap, [&](Coordinates at) { return isUsableCorpus(at, indices, corpusMap); }))
    return IMAGE_SYNTH_ERROR_EMPTY_CORPUS;
  if ((guint)parameters->matchContextType > MAX_MATCH_CONTEXT_TYPE)
    return IMAGE_SYNTH_ERROR_MATCH_CONTEXT_TYPE_RANGE;
  return IMAGE_SYNTH_SUCCESS;
}

static void no_sources(Map *targetMap, Map *sources)
{
  new_coordmap(sources, targetMap->width, targetMap->height);
  for (gint y = 0; y < (gint)targetMap->height; y++)
    for (gint x = 0; x < (gint)targetMap->width; x++)
      *coordmap_index(sources, Coordinates{x, y}) = null_coords;
}

static int run_engine(TImageSynthParameters parameters, TFormatIndices *indices, Map *targetMap,
                      Map *corpusMap, void (*progressCallback)(int, void *), void *contextInfo,
                      int *cancelFlag, Map *sources)
{
  // A neighbourhood that is too large is refused first, as the preparation refuses it.
  if (parameters.patchSize <= MAX_PATCH_NEIGHBOURS &&
      !memoryCanHold(pixelMethodMemoryNeed(targetMap, corpusMap, parameters.matchContextType,
                                           sources != nullptr),
                     SYNTH_THREAD_COUNT))
    return IMAGE_SYNTH_ERROR_OUT_OF_MEMORY;
  TPreparedData data;
  int result = prepareEngineData(&parameters, indices, targetMap, corpusMap, &data, cancelFlag);
  if (result == PREPARATION_CANCELLED) {
    // Stopped before any pixel changed, as a cancel may: a success without sources, unless the
    // call could not have been done.
    result = unfinished_checks(&parameters, indices, targetMap, corpusMap);
    if (result == IMAGE_SYNTH_SUCCESS && sources != nullptr)
      no_sources(targetMap, sources);
    return result;
  }
  if (result != IMAGE_SYNTH_SUCCESS)
    return result;
  result = synthesisRun(parameters, indices, targetMap, corpusMap, &data, progressCallback,
                        contextInfo, cancelFlag);
  if (result == IMAGE_SYNTH_SUCCESS && sources != nullptr)
    copy_sources(&data.sourceOfMap, targetMap, sources);
  freePreparedData(&data);
  return result;
}

int engine(TImageSynthParameters parameters, TFormatIndices *indices, Map *targetMap,
           Map *corpusMap, void (*progressCallback)(int, void *), void *contextInfo,
           int *cancelFlag)
{
  return run_engine(parameters, indices, targetMap, corpusMap, progressCallback, contextInfo,
                    cancelFlag, nullptr);
}

int engineWithSources(TImageSynthParameters parameters, TFormatIndices *indices, Map *targetMap,
                      Map *corpusMap, void (*progressCallback)(int, void *), void *contextInfo,
                      int *cancelFlag, Map *sources)
{
  return run_engine(parameters, indices, targetMap, corpusMap, progressCallback, contextInfo,
                    cancelFlag, sources);
}
