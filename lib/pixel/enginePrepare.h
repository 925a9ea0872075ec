// The preparation of one engine call: the checks, and the lists and working maps that the
// synthesis run starts from. Internal to the engine; tests observe the working data here.
#pragma once

#include "corpusPoints.h"
#include "engineCells.h"
#include "engineParams.h"
#include "imageFormatIndicies.h"
#include "map.h"
#include "sortedOffsets.h"

// prepareEngineData's result when a cancel cut it short; never an engine() result.
constexpr int PREPARATION_CANCELLED = -1;

// The working data that the preparation builds, in the order it is built.
struct TPreparedData {
  Map hasValueMap;              // bits: 1 in every context pixel at the start, 0 elsewhere
  pointVector targetPoints;     // the selected target pixels, raster order
  TSourceMap sourceOfMap;       // null_coords for every pixel of the box of the target points
  TCorpusPoints corpusPoints;   // the usable corpus pixels, raster order
  TSortedOffsets sortedOffsets; // the offsets of the neighbourhood window, nearest first
};

// Checks the settings and builds all of *data. Returns IMAGE_SYNTH_SUCCESS, and the caller
// then releases *data with freePreparedData; or IMAGE_SYNTH_ERROR_PATCH_SIZE_EXCEEDED,
// IMAGE_SYNTH_ERROR_EMPTY_TARGET or IMAGE_SYNTH_ERROR_EMPTY_CORPUS (checked in this order),
// with nothing left allocated. Reads the maps, never changes them.
// A non-null cancelFlag that is set while the target is read ends the preparation early with
// PREPARATION_CANCELLED, nothing left allocated.
int prepareEngineData(const TImageSynthParameters *parameters, TFormatIndices *indices,
                      Map *targetMap, Map *corpusMap, TPreparedData *data,
                      int *cancelFlag = nullptr);
void freePreparedData(TPreparedData *data);

// Creates *targetPoints (the selected target pixels, raster order) and hasValueMap. With
// is_use_context non-zero, every unselected opaque pixel starts with a value. A non-null
// cancelFlag, once set, stops the reading of rows: the list then holds only those read.
void prepareTargetPoints(gboolean is_use_context, TFormatIndices *indices, Map *targetMap,
                         Map *hasValueMap, pointVector *targetPoints, int *cancelFlag = nullptr);
// Creates hasValueMap for the target's size, one bit per pixel (engineCells.h), all 0.
void prepareHasValue(Map *targetMap, Map *hasValueMap);
// Creates sourceOfMap over the bounding box of targetPoints (not empty), every cell null_coords;
// a non-null cancelFlag, once set, stops the filling of rows, for a map of no use but to be
// freed.
void prepare_target_sources(pointVector targetPoints, TSourceMap *sourceOfMap,
                            int *cancelFlag = nullptr);
