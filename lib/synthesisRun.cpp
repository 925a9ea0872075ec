// The synthesis run of an engine call: cost tables, the seeded fill order, the recent-prober
// map and the passes.
#include <glib.h>

#include "engineTypes.h"
#include "matchWeighting.h"
#include "orderTarget.h"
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
  const int result = orderTargetPoints(&parameters, data->targetPoints, prng);
  if (result == IMAGE_SYNTH_SUCCESS) {
    Map recentProberMap;
    prepareRecentProber(corpusMap, &recentProberMap);
    refiner(parameters, indices, targetMap, corpusMap, &recentProberMap, &data->hasValueMap,
            &data->sourceOfMap, data->targetPoints, data->corpusPoints, data->sortedOffsets, prng,
            corpusTargetMetric, mapMetric, progressCallback ? progressCallback : ignoreProgress,
            contextInfo, cancelFlag);
    free_map(&recentProberMap);
  }
  g_rand_free(prng);
  return result;
}

void prepareRecentProber(Map *corpusMap, Map *recentProberMap)
{
  new_intmap(recentProberMap, corpusMap->width, corpusMap->height);
  guint *cells = (guint *)recentProberMap->data->data;
  const size_t count = (size_t)corpusMap->width * corpusMap->height;
  for (size_t cell = 0; cell < count; cell++) {
    cells[cell] = G_MAXUINT;
  }
}
