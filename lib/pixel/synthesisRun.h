// The synthesis run: the second half of an engine call, from the cost tables and the fill
// order to the passes on worker threads.
#pragma once

#include <glib.h>

#include "engineParams.h"
#include "enginePrepare.h"
#include "imageFormatIndicies.h"
#include "map.h"

// The seed of every engine call's generator: the fill order is the same on every run.
constexpr guint32 SYNTHESIS_SEED = 1198472;

// Fills the cost tables, orders data->targetPoints with a generator seeded SYNTHESIS_SEED
// and runs the passes (refiner) on the prepared data. Returns IMAGE_SYNTH_SUCCESS, also after
// a cancelled run, or IMAGE_SYNTH_ERROR_MATCH_CONTEXT_TYPE_RANGE for a matchContextType
// outside 0 to 8, in which case the target map is unchanged and progressCallback never
// called. progressCallback may be null. Frees everything it makes; *data stays the caller's to
// free. Calling thread only; not re-entrant.
int synthesisRun(TImageSynthParameters parameters, TFormatIndices *indices, Map *targetMap,
                 Map *corpusMap, TPreparedData *data, void (*progressCallback)(int, void *),
                 void *contextInfo, int *cancelFlag);
