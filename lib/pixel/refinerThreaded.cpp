// The refiner: the table of passes, the eight workers of each pass, and the rule that ends
// the passes once a pass changes too little.
#include <glib.h>
#include <glib/gprintf.h>

#include "passes.h"
#include "refinerThreaded.h"
#include "synthesisLocks.h"
#include "synthesize.h"

// Only its address is handed on, to the progress record, for reports from several threads.
static GMutex mutexProgress;

namespace
{

// The random probes draw about 200 numbers per target point, so one shared generator would
// either race or, locked, serialise the workers: each worker gets its own. They are seeded
// from the engine's generator after the fill order has been drawn from it, so that order is
// untouched and the seeds are the same on every run with the same input. A worker's
// generator runs on from one pass to the next.
void newWorkerGenerators(GRand *prng, GRand *workerPrngs[])
{
  for (guint threadIndex = 0; threadIndex < SYNTH_THREAD_COUNT; threadIndex++) {
    workerPrngs[threadIndex] = g_rand_new_with_seed(g_rand_int(prng));
  }
}

void freeWorkerGenerators(GRand *workerPrngs[])
{
  for (guint threadIndex = 0; threadIndex < SYNTH_THREAD_COUNT; threadIndex++) {
    g_rand_free(workerPrngs[threadIndex]);
  }
}

// One pass over the indices from startTargetIndex to endTargetIndex (excluded); returns how
// many target points changed.
//
// Threads: worker k owns synthArgs[k], its generator and the target points that it takes from
// the pass's share (their colour, source and has-value cells); the share hands each index to
// one worker. Shared among the workers: the colour pixelels and sources of the target points,
// changed together under the cell's synthesis lock and read as one pair by the workers that
// gather them as neighbours, against the lock's count of changes (cells outside the selection
// never change and are read as they stand); the has-value and recent-prober cells and the
// share, used only atomically; the corpus map, the point lists, the tables and the settings,
// which nothing writes during a pass; the progress record, which only worker 0 reports to.
// The join of all eight publishes a pass's changes to the next one.
gulong runPass(const SynthArgs *run, GRand *workerPrngs[], guint startTargetIndex,
               guint endTargetIndex)
{
  TPassShare share;
  startPassShare(&share);
  SynthArgs synthArgs[SYNTH_THREAD_COUNT];
  GThread *threads[SYNTH_THREAD_COUNT];
  for (guint threadIndex = 0; threadIndex < SYNTH_THREAD_COUNT; threadIndex++) {
    startThread(&synthArgs[threadIndex], &threads[threadIndex], threadIndex, startTargetIndex,
                endTargetIndex, run->parameters, run->indices, run->targetMap, run->corpusMap,
                run->recentProberMap, run->hasValueMap, run->sourceOfMap, run->targetPoints,
                run->corpusPoints, run->sortedOffsets, workerPrngs[threadIndex],
                run->corpusTargetMetric, run->mapsMetric, run->deepProgressCallback,
                run->progressRecord, run->cancelFlag, &share);
  }
  gulong betters = 0;
  for (guint threadIndex = 0; threadIndex < SYNTH_THREAD_COUNT; threadIndex++) {
    if (threads[threadIndex] != nullptr) {
      betters += GPOINTER_TO_UINT(g_thread_join(threads[threadIndex]));
    }
  }
  return betters;
}

} // namespace

void refiner(TImageSynthParameters parameters, TFormatIndices *indices, Map *targetMap,
             Map *corpusMap, TRecentProber *recentProberMap, Map *hasValueMap,
             TSourceMap *sourceOfMap, pointVector targetPoints, TCorpusPoints *corpusPoints,
             TSortedOffsets *sortedOffsets, GRand *prng, gushort *corpusTargetMetric,
             guint *mapsMetric, void (*progressCallback)(int, void *), void *contextInfo,
             int *cancelFlag)
{
  initSynthesisLocks();
  g_mutex_init(&mutexProgress);
  TRepetionParameters repetition_params;
  prepare_repetition_parameters(repetition_params, targetPoints->len);
  ProgressRecordT progressRecord;
  initializeThreadedProgressRecord(&progressRecord, repetition_params, progressCallback,
                                   contextInfo, &mutexProgress);
  GRand *workerPrngs[SYNTH_THREAD_COUNT];
  newWorkerGenerators(prng, workerPrngs);
  // What every worker of every pass shares; each worker draws from its own generator.
  SynthArgs run;
  newSynthesisArgs(&run, &parameters, 0, 0, 0, indices, targetMap, corpusMap, recentProberMap,
                   hasValueMap, sourceOfMap, targetPoints, corpusPoints, sortedOffsets, nullptr,
                   corpusTargetMetric, mapsMetric, deepProgressCallback, &progressRecord,
                   cancelFlag, nullptr);
  for (guint pass = 0; pass < PASS_COUNT; pass++) {
    const gulong betters =
        runPass(&run, workerPrngs, repetition_params[pass][0], repetition_params[pass][1]);
    if (isLastPassByChanges(betters, targetPoints->len) || isCancelRequested(cancelFlag)) {
      break;
    }
  }
  freeWorkerGenerators(workerPrngs);
}

void startThread(SynthArgs *args, GThread **thread, guint threadIndex, guint start, guint end,
                 TImageSynthParameters *parameters, TFormatIndices *indices, Map *targetMap,
                 Map *corpusMap, TRecentProber *recentProberMap, Map *hasValueMap,
                 TSourceMap *sourceOfMap, pointVector targetPoints, TCorpusPoints *corpusPoints,
                 TSortedOffsets *sortedOffsets, GRand *prng, gushort *corpusTargetMetric,
                 guint *mapsMetric, void (*deepProgressCallback)(ProgressRecordT *),
                 ProgressRecordT *progressRecord, int *cancelFlag, TPassShare *share)
{
  newSynthesisArgs(args, parameters, threadIndex, start, end, indices, targetMap, corpusMap,
                   recentProberMap, hasValueMap, sourceOfMap, targetPoints, corpusPoints,
                   sortedOffsets, prng, corpusTargetMetric, mapsMetric, deepProgressCallback,
                   progressRecord, cancelFlag, share);
  GError *error = nullptr;
  *thread = g_thread_try_new(nullptr, synthesisThread, args, &error);
  if (*thread == nullptr) {
    // The pass goes on without this worker: the others take the indices it would have taken.
    g_printf("Error creating thread: %s\n", error->message);
    g_error_free(error);
  }
}

void newSynthesisArgs(SynthArgs *args, TImageSynthParameters *parameters, guint threadIndex,
                      guint startTargetIndex, guint endTargetIndex, TFormatIndices *indices,
                      Map *targetMap, Map *corpusMap, TRecentProber *recentProberMap,
                      Map *hasValueMap, TSourceMap *sourceOfMap, pointVector targetPoints,
                      TCorpusPoints *corpusPoints, TSortedOffsets *sortedOffsets, GRand *prng,
                      gushort *corpusTargetMetric, guint *mapsMetric,
                      void (*deepProgressCallback)(ProgressRecordT *),
                      ProgressRecordT *progressRecord, int *cancelFlag, TPassShare *share)
{
  args->parameters = parameters;
  args->threadIndex = threadIndex;
  args->startTargetIndex = startTargetIndex;
  args->endTargetIndex = endTargetIndex;
  args->indices = indices;
  args->targetMap = targetMap;
  args->corpusMap = corpusMap;
  args->recentProberMap = recentProberMap;
  args->hasValueMap = hasValueMap;
  args->sourceOfMap = sourceOfMap;
  args->targetPoints = targetPoints;
  args->corpusPoints = corpusPoints;
  args->sortedOffsets = sortedOffsets;
  args->prng = prng;
  args->corpusTargetMetric = corpusTargetMetric;
  args->mapsMetric = mapsMetric;
  args->deepProgressCallback = deepProgressCallback;
  args->progressRecord = progressRecord;
  args->cancelFlag = cancelFlag;
  args->share = share;
}

gpointer synthesisThread(gpointer uncastArgs)
{
  const SynthArgs *args = (const SynthArgs *)uncastArgs;
  const guint betters =
      synthesize(args->parameters, args->threadIndex, args->startTargetIndex, args->endTargetIndex,
                 args->indices, args->targetMap, args->corpusMap, args->recentProberMap,
                 args->hasValueMap, args->sourceOfMap, args->targetPoints, args->corpusPoints,
                 args->sortedOffsets, args->prng, args->corpusTargetMetric, args->mapsMetric,
                 args->deepProgressCallback, args->progressRecord, args->cancelFlag, args->share);
  return GUINT_TO_POINTER(betters);
}
