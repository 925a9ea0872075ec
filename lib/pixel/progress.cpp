// Progress reporting in fixed steps against an estimate made before the passes.
#include <atomic>

#include <glib.h>

#include "lockAnnotations.h"
#include "progress.h"

// Single precision, truncated toward zero, as the caller's progress bar has always seen it.
static guint percent_of(const ProgressRecordT *record, guint count)
{
  return (guint)((gfloat)count / (gfloat)record->estimatedPixelCountToCompletion * 100.0f);
}

guint estimatePixelsToSynth(const guint repetition_params[][2])
{
  guint sum = 0;
  for (guint pass = 0; pass < PASS_COUNT; pass++)
    sum += repetition_params[pass][1];
  return sum;
}

void initializeProgressRecord(ProgressRecordT *progressRecord, const guint repetitionParams[][2],
                              void (*progressCallback)(int, void *), void *contextInfo)
{
  progressRecord->completedPixelCount = 0;
  progressRecord->priorReportedPercentComplete = 0;
  progressRecord->estimatedPixelCountToCompletion = estimatePixelsToSynth(repetitionParams);
  progressRecord->progressCallback = progressCallback;
  progressRecord->context = contextInfo;
}

void initializeThreadedProgressRecord(ProgressRecordT *progressRecord,
                                      const guint repetitionParams[][2],
                                      void (*progressCallback)(int, void *), void *contextInfo,
                                      GMutex *mutexProgress)
{
  initializeProgressRecord(progressRecord, repetitionParams, progressCallback, contextInfo);
  progressRecord->mutexProgress = mutexProgress;
}

void deepProgressCallback(ProgressRecordT *progressRecord)
{
  progressRecord->completedPixelCount += PIXELS_PER_REPORT;
  const guint percentComplete = percent_of(progressRecord, progressRecord->completedPixelCount);
  if (percentComplete > progressRecord->priorReportedPercentComplete) {
    progressRecord->progressCallback((int)percentComplete, progressRecord->context);
    progressRecord->priorReportedPercentComplete = percentComplete;
  }
}

// The unlocked test only spares the lock when nothing has grown; the test under the lock is
// the one that counts, so that a report overtaken by a faster thread hands the caller nothing
// rather than a smaller percentage than it has already shown.
void deepProgressCallbackThreaded(ProgressRecordT *progressRecord)
{
  std::atomic_ref<guint> completed(progressRecord->completedPixelCount);
  std::atomic_ref<guint> prior(progressRecord->priorReportedPercentComplete);
  const guint count = completed.fetch_add(PIXELS_PER_REPORT) + PIXELS_PER_REPORT;
  const guint percentComplete = percent_of(progressRecord, count);
  if (percentComplete <= prior.load())
    return;
  lockMutex(progressRecord->mutexProgress);
  if (percentComplete > prior.load()) {
    progressRecord->progressCallback((int)percentComplete, progressRecord->context);
    prior.store(percentComplete);
  }
  unlockMutex(progressRecord->mutexProgress);
}
