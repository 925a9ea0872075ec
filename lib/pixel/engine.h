// The pixel method's entry: fills the selected cells of a target map pixel by pixel, each from
// the corpus pixel whose neighbourhood best matches the already filled one.
#pragma once

#include "engineParams.h"
#include "engineTypes.h"
#include "imageFormatIndicies.h"
#include "map.h"

// Fills the selected cells of targetMap with colours copied from the usable cells of
// corpusMap. Both maps are pixmaps of depth indices->total_bpp and belong to the caller; only
// the colour pixelels of selected target cells change. progressCallback (may be null)
// receives whole percentages and contextInfo, on a worker thread only. A non-zero *cancelFlag
// asks the workers to stop: set it from any thread with g_atomic_int_set; every worker stops
// at its next target point, no further pass starts, and the result is still
// IMAGE_SYNTH_SUCCESS. Set during the preparation or the random fill order, it ends them within a
// few rows, before any pixel changes; a call that cannot be done is refused all the same. Returns
// an ImageSynthError: 0, 3, 4, 5, 6 or 7 (the call would need more memory than the process can be
// given, checked before any work); on any failure the target map is unchanged. Not re-entrant: one
// call per process at a time. Everything the call allocates is freed before it returns.
int engine(TImageSynthParameters parameters, TFormatIndices *indices, Map *targetMap,
           Map *corpusMap, void (*progressCallback)(int, void *), void *contextInfo,
           int *cancelFlag);

// As engine, computing exactly the same, and on success also creates *sources, a coordmap of
// the target's size (the caller frees it): for every target cell the call filled, the corpus
// position its colour pixelels were copied from; {-1, -1} in every other cell (unselected, or
// not reached before a cancel). A host that keeps pixels at a higher precision than the maps'
// copies the source pixels themselves from it. On failure *sources is not created.
int engineWithSources(TImageSynthParameters parameters, TFormatIndices *indices, Map *targetMap,
                      Map *corpusMap, void (*progressCallback)(int, void *), void *contextInfo,
                      int *cancelFlag, Map *sources);

// The usable corpus points (fully selected and not transparent) in raster order.
void prepareCorpusPoints(TFormatIndices *indices, Map *corpusMap, pointVector *corpusPoints);
