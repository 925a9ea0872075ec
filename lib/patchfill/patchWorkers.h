// The workers of the patch fill: each step of the fill is a list of independent tasks (bands
// of rows, mostly) that a fixed set of threads, started once for the whole fill, take one at a
// time, with the cancel flag polled before every task and progress counted as tasks end.
#pragma once

#include <glib.h>

// The share of the whole run that the calls so far have done, reported to the caller as rising
// whole percentages.
struct PatchProgress {
  guint64 total; // units of the whole run
  guint64 done;  // atomic
  int reported;  // atomic: the last percentage handed on; written under mutex
  GMutex mutex;
  void (*callback)(int, void *);
  void *context;
};

struct PatchPool;

// What the steps of a fill share. A work whose pool is null runs each step's tasks in order on
// the thread that calls: for a sequence of steps that is itself one task on the pool's threads.
struct PatchWork {
  PatchPool *pool;
  int *cancelFlag;
  PatchProgress *progress;
};

// One task of a step: task index, the step's data.
typedef void (*PatchTask)(guint task, void *data);

// Starts threadCount threads (1 to 64) that wait for steps; stopPatchPool ends and joins them.
// A fill makes one pool and hands it to every step: a fill of a small hole takes thousands of
// steps, and starting threads for each would cost more than their work.
PatchPool *startPatchPool(guint threadCount);
void stopPatchPool(PatchPool *pool);

// Runs task(0 .. taskCount - 1, data) on the pool's threads, never on the calling thread, and
// returns once all have ended: every task writes only what its index owns, so the tasks may run
// in any order and on any thread. The step counts as `units` of progress, spread over its tasks.
// FALSE when the cancel flag stopped it: tasks not yet started are then skipped. One step at a
// time: only the thread that started the pool calls it; a work without a pool may be used by
// any thread, each with its own.
gboolean runPatchTasks(PatchWork *work, guint taskCount, PatchTask task, void *data, guint64 units);
// The rows first .. end - 1 of a level, one task of a runPatchRows step.
typedef void (*PatchRows)(gint first, gint end, void *data);
// Runs rows over [0, height) in bands of a few rows, as runPatchTasks runs tasks, with no progress
// of its own: for the work of building a level, which grows with a whole layer's cells.
gboolean runPatchRows(PatchWork *work, gint height, PatchRows rows, void *data);
// Runs rows over [0, height) in bands of one to a few rows, counted as `units` of progress: for a
// step whose cells do not depend on each other, so that the bands may be as narrow as balances
// the workers. Where the cells that cost lie in a few rows (the border of an uncrop), wide bands
// leave the workers that took the others waiting for the last of them.
gboolean runPatchCellRows(PatchWork *work, gint height, PatchRows rows, void *data, guint64 units);
// TRUE once the caller has asked to stop.
gboolean patchCancelled(const PatchWork *work);

void initPatchProgress(PatchProgress *progress, guint64 total, void (*callback)(int, void *),
                       void *context);
void clearPatchProgress(PatchProgress *progress);
