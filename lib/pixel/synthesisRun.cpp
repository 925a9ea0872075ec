// The synthesis run of an engine call: cost tables, the seeded fill order, the recent-prober
// map and the passes.
#include <glib.h>

#include "engineTypes.h"
#include "matchWeighting.h"
#include "orderTarget.h"
#include "recentProber.h"
#include "refinerThreaded.h"
#include "synthesisRun.h"

// Callers without a progress display, such as batch tools and tests, pass no callback.
static void ignoreProgress(int, void *) {}

int synthesisRun(TImageSynthParameters parameters, TFormatIndices *indices, Map *targetMap,
                 Map *corpusMap, TPreparedData *data, void (*progressCallback)(int, void *),
                 void *contextInfo, int *cancelFlag)
{
  // In the call's own frame: 1 KB and 2 KB, read by every worker without locking.
  TPixelelMetricFunc corpusTargetMetric;
  TMapPixelelMetricFunc mapMetric;
  quantizeMetricFuncs((gfloat)parameters.sensitivityToOutliers, (gfloat)parameters.mapWeight,
                      corpusTargetMetric, mapMetric);
  GRand *prng = g_rand_new_with_seed(SYNTHESIS_SEED);
  const int result = orderTargetPoints(&parameters, data->targetPoints, prng, cancelFlag);
  if (result == IMAGE_SYNTH_SUCCESS) {
    TRecentProber recentProberMap;
    prepareRecentProber(corpusMap, &recentProberMap);
    refiner(parameters, indices, targetMap, corpusMap, &recentProberMap, &data->hasValueMap,
            &data->sourceOfMap, data->targetPoints, &data->corpusPoints, &data->sortedOffsets, prng,
            corpusTargetMetric, mapMetric, progressCallback ? progressCallback : ignoreProgress,
            contextInfo, cancelFlag);
    freeRecentProber(&recentProberMap);
  }
  g_rand_free(prng);
  return result;
}
