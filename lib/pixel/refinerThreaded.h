// The refiner: runs the synthesis passes over the ordered target points, each pass on eight
// worker threads that take its indices one at a time.
#pragma once

#include <glib.h>

#include "corpusPoints.h"
#include "engineCells.h"
#include "engineParams.h"
#include "imageFormatIndicies.h"
#include "map.h"
#include "passShare.h"
#include "progress.h"
#include "recentProber.h"
#include "sortedOffsets.h"

// The arguments of one worker for one pass, in the order synthesize takes them.
struct synthArgsStruct {
  TImageSynthParameters *parameters;
  guint threadIndex;
  guint startTargetIndex;
  guint endTargetIndex;
  TFormatIndices *indices;
  Map *targetMap;
  Map *corpusMap;
  TRecentProber *recentProberMap;
  Map *hasValueMap;
  TSourceMap *sourceOfMap;
  pointVector targetPoints;
  TCorpusPoints *corpusPoints;
  TSortedOffsets *sortedOffsets;
  GRand *prng; // the worker's own generator
  gushort *corpusTargetMetric;
  guint *mapsMetric;
  void (*deepProgressCallback)(ProgressRecordT *);
  ProgressRecordT *progressRecord;
  int *cancelFlag;
  TPassShare *share; // the pass's indices, shared by its workers
};
typedef struct synthArgsStruct SynthArgs;

// Runs up to six passes and returns when every worker has ended. Called on the engine's
// thread after all preparation; it initialises the synthesis locks and draws from prng only to
// seed one generator per worker, after the fill order has been drawn.
// progressCallback is called on worker 0's thread. A non-zero *cancelFlag (set atomically by any
// thread) stops the workers at their next target point and starts no further pass.
void refiner(TImageSynthParameters parameters, TFormatIndices *indices, Map *targetMap,
             Map *corpusMap, TRecentProber *recentProberMap, Map *hasValueMap,
             TSourceMap *sourceOfMap, pointVector targetPoints, TCorpusPoints *corpusPoints,
             TSortedOffsets *sortedOffsets, GRand *prng, gushort *corpusTargetMetric,
             guint *mapsMetric, void (*progressCallback)(int, void *), void *contextInfo,
             int *cancelFlag);

// Fills *args and starts a worker on it; *thread is the worker's handle, or nullptr when the
// thread could not be started (reported on standard output).
void startThread(SynthArgs *args, GThread **thread, guint threadIndex, guint start, guint end,
                 TImageSynthParameters *parameters, TFormatIndices *indices, Map *targetMap,
                 Map *corpusMap, TRecentProber *recentProberMap, Map *hasValueMap,
                 TSourceMap *sourceOfMap, pointVector targetPoints, TCorpusPoints *corpusPoints,
                 TSortedOffsets *sortedOffsets, GRand *prng, gushort *corpusTargetMetric,
                 guint *mapsMetric, void (*deepProgressCallback)(ProgressRecordT *),
                 ProgressRecordT *progressRecord, int *cancelFlag, TPassShare *share);

// Stores every argument in the field of the same name.
void newSynthesisArgs(SynthArgs *args, TImageSynthParameters *parameters, guint threadIndex,
                      guint startTargetIndex, guint endTargetIndex, TFormatIndices *indices,
                      Map *targetMap, Map *corpusMap, TRecentProber *recentProberMap,
                      Map *hasValueMap, TSourceMap *sourceOfMap, pointVector targetPoints,
                      TCorpusPoints *corpusPoints, TSortedOffsets *sortedOffsets, GRand *prng,
                      gushort *corpusTargetMetric, guint *mapsMetric,
                      void (*deepProgressCallback)(ProgressRecordT *),
                      ProgressRecordT *progressRecord, int *cancelFlag, TPassShare *share);

// A worker's thread body: synthesize on the SynthArgs at uncastArgs; the count of changed
// target points comes back as the thread's result (GUINT_TO_POINTER).
gpointer synthesisThread(gpointer uncastArgs);
