// Progress reporting: workers report in fixed steps to a shared record, which hands the caller
// a whole percentage of an estimate of the work whenever that percentage has grown.
#pragma once

#include <glib.h>

#include "passes.h"

// The pixels counted per report: a worker reports once per 4096 target indices.
constexpr guint PIXELS_PER_REPORT = 4095;

struct ProgressRecord {
  guint estimatedPixelCountToCompletion; // target-point visits of all passes together
  guint completedPixelCount;             // PIXELS_PER_REPORT per report so far
  guint priorReportedPercentComplete;    // last percentage handed to progressCallback
  void (*progressCallback)(int, void *);
  void *context;         // handed unchanged to progressCallback
  GMutex *mutexProgress; // serialises the reports of deepProgressCallbackThreaded
};
typedef struct ProgressRecord ProgressRecordT;

// The sum of the end indices of all passes of the table.
guint estimatePixelsToSynth(const guint repetition_params[][2]);

// Starts a record for one engine call: nothing counted, nothing reported, the estimate taken
// from the table of passes. Leaves mutexProgress as it was.
void initializeProgressRecord(ProgressRecordT *progressRecord, const guint repetitionParams[][2],
                              void (*progressCallback)(int, void *), void *contextInfo);
// As initializeProgressRecord, and stores mutexProgress, which the caller owns and has
// initialised.
void initializeThreadedProgressRecord(ProgressRecordT *progressRecord,
                                      const guint repetitionParams[][2],
                                      void (*progressCallback)(int, void *), void *contextInfo,
                                      GMutex *mutexProgress);

// One report: counts PIXELS_PER_REPORT more pixels and calls progressCallback, on the calling
// thread, when the whole percentage exceeds the last one reported. The percentage is not
// clamped to 100. Only one thread at a time may report to the record.
void deepProgressCallback(ProgressRecordT *progressRecord);
// The same for a record that several threads report to at once. progressCallback is called
// with mutexProgress held, so never by two threads at once, and each call receives a larger
// percentage than every call before it.
void deepProgressCallbackThreaded(ProgressRecordT *progressRecord);
