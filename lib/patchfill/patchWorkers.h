// The workers of the patch fill: each step of the fill is a list of independent tasks (bands
// of rows, mostly) that a fixed number of threads take one at a time, with the cancel flag
// polled before every task and progress counted as tasks end.
#pragma once

#include <glib.h>

// The share of the whole run that the calls so far have done, reported to the caller as rising
// whole percentages.
struct PatchProgress {
  guint64 total; // units of the whole run
  guint64 done;  // atomic
  int reported;  // the last percentage handed on; guarded by mutex
  GMutex mutex;
  void (*callback)(int, void *);
  void *context;
};

struct PatchWork {
  guint threadCount;
  int *cancelFlag;
  PatchProgress *progress;
};

// One task of a step: task index, the step's data.
typedef void (*PatchTask)(guint task, void *data);

// Runs task(0 .. taskCount - 1, data) on min(threadCount, taskCount) new threads, never on the
// calling thread, and returns once all have ended: every task writes only what its index owns,
// so the tasks may run in any order and on any thread. The step counts as `units` of progress,
// spread over its tasks. FALSE when the cancel flag stopped it: tasks not yet started are
// then skipped.
gboolean runPatchTasks(PatchWork *work, guint taskCount, PatchTask task, void *data, guint64 units);
// TRUE once the caller has asked to stop.
gboolean patchCancelled(const PatchWork *work);

void initPatchProgress(PatchProgress *progress, guint64 total, void (*callback)(int, void *),
                       void *context);
void clearPatchProgress(PatchProgress *progress);
