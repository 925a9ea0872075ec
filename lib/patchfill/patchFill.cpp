// The patch fill's entry: checks the maps, chooses the windows of the target and corpus that
// the fill can reach, builds the levels and runs the coarse-to-fine loop on the workers.
#include <atomic>
#include <cstring>

#include <glib.h>

#include "engineCells.h"
#include "mapIndex.h"
#include "memoryNeed.h"
#include "patchDriver.h"
#include "patchFeatures.h"
#include "patchFill.h"
#include "pyramid.h"
#include "toneCorrection.h"
#include "unheldMiddle.h"

namespace
{

gboolean cancelled(int *cancelFlag)
{
  return cancelFlag != nullptr &&
         std::atomic_ref<int>(*cancelFlag).load(std::memory_order_relaxed) != 0;
}

// The bounds and the number of the cells that pass the test; FALSE when none does. A whole
// layer's scan takes a while, so once it has found a cell it stops when cancelled, its bounds
// then meaning nothing: whether there is any such cell is still known.
template <typename Test>
gboolean bounds_of(const Map *map, Test test, int *cancelFlag, Bounds *bounds, guint64 *count)
{
  *bounds = {G_MAXINT, G_MAXINT, -1, -1};
  *count = 0;
  for (gint y = 0; y < (gint)map->height && (*count == 0 || !cancelled(cancelFlag)); y++)
    for (gint x = 0; x < (gint)map->width; x++)
      if (test(Coordinates{x, y})) {
        *bounds = {MIN(bounds->ulx, x), MIN(bounds->uly, y), MAX(bounds->lrx, x),
                   MAX(bounds->lry, y)};
        ++*count;
      }
  return bounds->lrx >= 0;
}

// One axis of a window: [first, end) grown by margin, its start moved down to a multiple of
// align, and clipped; or the whole axis when it wraps.
void grow_axis(gint low, gint high, gint margin, gint align, gint size, gboolean wraps, gint *first,
               gint *end)
{
  *first = wraps ? 0 : MAX(0, (low - margin) / align * align);
  *end = wraps ? size : MIN(size, high + margin + 1);
}

struct Window {
  Coordinates origin;
  gint width;
  gint height;
};

Window grow_window(Bounds bounds, gint margin, gint align, const Map *map, gboolean wrapX,
                   gboolean wrapY)
{
  gint x0, x1, y0, y1;
  grow_axis(bounds.ulx, bounds.lrx, margin, align, (gint)map->width, wrapX, &x0, &x1);
  grow_axis(bounds.uly, bounds.lry, margin, align, (gint)map->height, wrapY, &y0, &y1);
  return Window{{x0, y0}, x1 - x0, y1 - y0};
}

guint thread_count(const TPatchFillParameters *parameters)
{
  return parameters->threadCount != 0 ? parameters->threadCount : (guint)g_get_num_processors();
}

// The most cells of a fill's window that takes the texture features into its distance: they add
// two channels to every cell of every level and a third to the time of a search.
constexpr guint64 FEATURE_FILL_CELLS = 1u << 20;

// Whether the distance takes the texture features: for a heal, a fill that continues known cells
// without wrapping. Measured on the heals, they keep more of the grain of stochastic textures
// (cracks, burlap, bark) for the same coherence; on renders they showed more of the sample but
// made smooth samples less coherent, and they cost time (README).
gboolean wants_features(const TFormatIndices *indices, const Map *targetMap, Window target,
                        gboolean wraps)
{
  if (wraps || (guint64)target.width * (guint64)target.height > FEATURE_FILL_CELLS)
    return FALSE;
  for (gint y = 0; y < target.height; y++)
    for (gint x = 0; x < target.width; x++) {
      const Coordinates at = {target.origin.x + x, target.origin.y + y};
      if (!isSelectedTarget(at, targetMap) && not_transparent_image(at, indices, targetMap))
        return TRUE;
    }
  return FALSE;
}

// The tone step on a run whose copy is made: the correction of the window's hole cells added to
// targetMap and, when tones is not null, handed out in a new array of the target map's cells.
void correct_tones(PatchWork *work, const PatchRun *run, const Map *targetMap, float **tones)
{
  const TargetLevel *level = &run->pyramid.target[0];
  const guint colours = run->channels->colourCount;
  gfloat *window = g_new0(gfloat, (gsize)level->width * level->height * colours);
  solveTones(work, level, &run->pyramid.source[0], run->channels, run->windows, run->sources,
             window);
  applyTones(work, level, run->channels, run->windows, window, run->targetMap,
             (guint64)level->width * (guint64)level->height);
  if (tones != nullptr) {
    *tones = g_new0(gfloat, (gsize)targetMap->width * targetMap->height * colours);
    for (gint y = 0; y < level->height; y++)
      memcpy(*tones +
                 ((gsize)(run->windows.target.y + y) * targetMap->width + run->windows.target.x) *
                     colours,
             window + (gsize)y * level->width * colours, sizeof(gfloat) * level->width * colours);
  }
  g_free(window);
}

// Builds the run's levels, the target's without the cells of unheld; FALSE when cancelled, the
// levels made so far then for freePyramid only.
gboolean build_levels(const TPatchFillParameters *parameters, const TFormatIndices *indices,
                      const Map *targetMap, const Map *corpusMap, Window target, Window corpus,
                      Bounds unheld, PatchWork *work, PatchRun *run)
{
  const PatchChannels *channels = run->channels;
  run->pyramid.levelCount = 1;
  // The steps before the workers' first are long on a large fill: each runs on the workers,
  // which look at the cancel flag, and a cancelled fill drops what was built.
  gboolean going =
      targetLevelFromMap(work, indices, channels, targetMap, target.origin, target.width,
                         target.height, parameters->isMakeSeamlesslyTileableHorizontally != 0,
                         parameters->isMakeSeamlesslyTileableVertically != 0, unheld,
                         &run->pyramid.target[0]) &&
      sourceLevelFromMap(work, indices, channels, corpusMap, corpus.origin, corpus.width,
                         corpus.height, run->pyramid.target[0].radius, &run->pyramid.source[0]) &&
      buildPyramid(work, channels, &run->pyramid);
  for (guint level = 0; going && level < run->pyramid.levelCount; level++)
    going = sourceFeatures(work, channels, &run->pyramid.source[level]) &&
            targetFeatures(work, channels, &run->pyramid.target[level]);
  return going;
}

// The fill proper, on checked maps and their windows; sources, whose first cell is the target
// map's sourcesOrigin, is not null when the tones are corrected.
void fill(const TPatchFillParameters *parameters, const TFormatIndices *indices, Map *targetMap,
          const Map *corpusMap, Map *sources, Coordinates sourcesOrigin, Window target,
          Window corpus, const UnheldMiddle *middle, PatchWork *work, float **tones)
{
  PatchChannels channels;
  const gboolean features = wants_features(indices, targetMap, target,
                                           parameters->isMakeSeamlesslyTileableHorizontally != 0 ||
                                               parameters->isMakeSeamlesslyTileableVertically != 0);
  preparePatchChannels(indices, parameters->mapWeight, features, &channels);
  PatchRun run = {{},        &channels, indices, {target.origin, corpus.origin, sourcesOrigin},
                  targetMap, corpusMap, sources};
  // The texture features are computed over whole levels, so a fill that takes them holds its
  // middle too. A pyramid deeper than the middle allows for would reach into it: it is built
  // again whole.
  const Bounds none = {0, 0, -1, -1};
  const gboolean leavesMiddle = !features && middle->cells.lrx >= middle->cells.ulx;
  gboolean going = build_levels(parameters, indices, targetMap, corpusMap, target, corpus,
                                leavesMiddle ? middle->cells : none, work, &run);
  if (going && leavesMiddle && run.pyramid.levelCount - 1 > middle->coarsest) {
    freePyramid(&run.pyramid);
    going =
        build_levels(parameters, indices, targetMap, corpusMap, target, corpus, none, work, &run);
  }
  if (going) {
    work->progress->total = patchRunUnits(&run.pyramid) +
                            (parameters->correctTones ? (guint64)target.width * target.height : 0);
    if (runPatchLevels(work, &run) && parameters->correctTones)
      correct_tones(work, &run, targetMap, tones);
  }
  freePyramid(&run.pyramid);
}

// Every cell of a sources map of width × height without a source yet.
void new_sources(guint width, guint height, Map *sources)
{
  new_coordmap(sources, width, height);
  for (gint y = 0; y < (gint)height; y++)
    for (gint x = 0; x < (gint)width; x++)
      *coordmap_index(sources, Coordinates{x, y}) = Coordinates{-1, -1};
}

} // namespace

int patchFill(TPatchFillParameters parameters, const TFormatIndices *indices, Map *targetMap,
              const Map *corpusMap, void (*progressCallback)(int, void *), void *contextInfo,
              int *cancelFlag)
{
  return patchFillWithSources(parameters, indices, targetMap, corpusMap, progressCallback,
                              contextInfo, cancelFlag, nullptr);
}

int patchFillWithSources(TPatchFillParameters parameters, const TFormatIndices *indices,
                         Map *targetMap, const Map *corpusMap,
                         void (*progressCallback)(int, void *), void *contextInfo, int *cancelFlag,
                         Map *sources)
{
  return patchFillWithTones(parameters, indices, targetMap, corpusMap, progressCallback,
                            contextInfo, cancelFlag, sources, nullptr);
}

int patchFillWithTones(TPatchFillParameters parameters, const TFormatIndices *indices,
                       Map *targetMap, const Map *corpusMap, void (*progressCallback)(int, void *),
                       void *contextInfo, int *cancelFlag, Map *sources, float **tones)
{
  if (tones != nullptr)
    *tones = nullptr;
  const gboolean wrapX = parameters.isMakeSeamlesslyTileableHorizontally != 0;
  const gboolean wrapY = parameters.isMakeSeamlesslyTileableVertically != 0;
  Bounds hole, usable;
  guint64 holeCells, usableCells;
  const gboolean anyHole = bounds_of(
      targetMap, [&](Coordinates at) { return isSelectedTarget(at, targetMap); }, cancelFlag, &hole,
      &holeCells);
  const gboolean anyUsable =
      anyHole &&
      bounds_of(
          corpusMap, [&](Coordinates at) { return isUsableCorpus(at, indices, corpusMap); },
          cancelFlag, &usable, &usableCells);
  if (!anyHole)
    return IMAGE_SYNTH_ERROR_EMPTY_TARGET;
  if (!anyUsable)
    return IMAGE_SYNTH_ERROR_EMPTY_CORPUS;
  // A cancelled fill leaves the target as it was, copied from nowhere, and its caller reads the
  // flag.
  if (cancelled(cancelFlag)) {
    if (sources != nullptr)
      new_sources(targetMap->width, targetMap->height, sources);
    return IMAGE_SYNTH_SUCCESS;
  }
  // A patch touching the hole reaches two radii beyond it, at every level down to the coarsest;
  // a source patch reaches one radius beyond the usable cells. A heal's target and corpus are one
  // layer: windows that start at multiples of the coarsest level's cell halve into cells over the
  // same pixels, so that a pattern repeating in the layer repeats between their levels too. A
  // fill that wraps keeps its corpus window where it was: measured on the tiling bands, aligned it
  // was worse on two of six (a smooth photograph's seam among them) and better on none by much.
  const guint coarsest = expectedCoarsestLevel(hole, holeCells, usableCells);
  const gint align = wrapX || wrapY ? 1 : 1 << coarsest;
  const Window target =
      grow_window(hole, (2 * MAX_PATCH_RADIUS) << coarsest, align, targetMap, wrapX, wrapY);
  const Window corpus = grow_window(usable, MAX_PATCH_RADIUS, align, corpusMap, FALSE, FALSE);
  const guint64 need =
      patchFillMemoryNeed((guint64)target.width * (guint64)target.height,
                          (guint64)corpus.width * (guint64)corpus.height,
                          sources != nullptr ? (guint64)targetMap->width * targetMap->height : 0);
  // The tone step's sources and corrections cover the target map when they are handed out, and
  // only the window otherwise.
  const guint64 windowCells = (guint64)target.width * (guint64)target.height;
  const guint64 toneNeed = parameters.correctTones
                               ? toneMemoryNeed(windowCells, indices->img_match_bpp,
                                                sources != nullptr || tones != nullptr
                                                    ? (guint64)targetMap->width * targetMap->height
                                                    : windowCells)
                               : 0;
  if (!memoryCanHold(need > G_MAXUINT64 - toneNeed ? G_MAXUINT64 : need + toneNeed,
                     thread_count(&parameters)))
    return IMAGE_SYNTH_ERROR_OUT_OF_MEMORY;
  PatchProgress progress;
  initPatchProgress(&progress, 0, progressCallback, contextInfo);
  PatchWork work = {startPatchPool(thread_count(&parameters)), cancelFlag, &progress};
  // The tone step needs every copied cell's source: the caller's map, or the fill's own over the
  // target window, which a whole layer's heal holds many times over.
  Map ownSources = {};
  Map *copied = sources != nullptr || !parameters.correctTones ? sources : &ownSources;
  if (copied == sources && sources != nullptr)
    new_sources(targetMap->width, targetMap->height, sources);
  else if (copied == &ownSources)
    new_sources((guint)target.width, (guint)target.height, &ownSources);
  UnheldMiddle middle;
  chooseUnheldMiddle(indices, targetMap, target.origin, target.width, target.height, holeCells,
                     usableCells, &middle);
  fill(&parameters, indices, targetMap, corpusMap, copied,
       copied == &ownSources ? target.origin : Coordinates{0, 0}, target, corpus, &middle, &work,
       tones);
  if (copied == &ownSources)
    free_map(&ownSources);
  stopPatchPool(work.pool);
  clearPatchProgress(&progress);
  return IMAGE_SYNTH_SUCCESS;
}
