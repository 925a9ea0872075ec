// The preparation of one engine call: the checks, and the lists and working maps that the
// synthesis run starts from. Internal to the engine; tests observe the working data here.
#pragma once

#include "engineParams.h"
#include "imageFormatIndicies.h"
#include "map.h"

// The working data that the preparation builds, in the order it is built.
struct TPreparedData {
  Map hasValueMap;           // 1 in every context pixel at the start, 0 elsewhere
  pointVector targetPoints;  // the selected target pixels, raster order
  Map sourceOfMap;           // null_coords in every cell
  pointVector corpusPoints;  // the usable corpus pixels, raster order
  pointVector sortedOffsets; // every offset of the neighbourhood window, nearest first
};

// Checks the settings and builds all of *data. Returns IMAGE_SYNTH_SUCCESS, and the caller
// then releases *data with freePreparedData; or IMAGE_SYNTH_ERROR_PATCH_SIZE_EXCEEDED,
// IMAGE_SYNTH_ERROR_EMPTY_TARGET or IMAGE_SYNTH_ERROR_EMPTY_CORPUS (checked in this order),
// with nothing left allocated. Reads the maps, never changes them.
int prepareEngineData(const TImageSynthParameters *parameters, TFormatIndices *indices,
                      Map *targetMap, Map *corpusMap, TPreparedData *data);
void freePreparedData(TPreparedData *data);

// Creates *targetPoints (the selected target pixels, raster order) and hasValueMap. With
// is_use_context non-zero, every unselected opaque pixel starts with a value.
void prepareTargetPoints(gboolean is_use_context, TFormatIndices *indices, Map *targetMap,
                         Map *hasValueMap, pointVector *targetPoints);
// Creates hasValueMap with the target's size; its cells are left for the caller to write.
void prepareHasValue(Map *targetMap, Map *hasValueMap);
// Creates sourceOfMap with the target's size, every cell null_coords.
void prepare_target_sources(Map *targetMap, Map *sourceOfMap);
// Creates *sortedOffsets: every offset of the window that the smaller of the two maps allows
// around (0, 0), by ascending x^2 + y^2, then descending y, then descending x. Both maps
// must have at least one cell.
void prepareSortedOffsets(Map *targetMap, Map *corpusMap, pointVector *sortedOffsets);
