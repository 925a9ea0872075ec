// The threads of the patch fill's steps and their progress reports.
#include <atomic>

#include <glib.h>

#include "lockAnnotations.h"
#include "patchWorkers.h"

namespace
{

// What the workers of one step share: the next task to take, read and advanced atomically;
// everything else is read-only while they run.
struct Step {
  PatchWork *work;
  guint taskCount;
  PatchTask task;
  void *data;
  guint64 units;
  guint next;
};

guint64 units_of(const Step *step, guint task)
{
  return step->units * (task + 1) / step->taskCount - step->units * task / step->taskCount;
}

// Hands the caller a percentage only when it is above every one handed before; the test under
// the lock is the one that counts.
void report(PatchProgress *progress, guint64 units)
{
  if (progress->callback == nullptr || progress->total == 0)
    return;
  const guint64 done = std::atomic_ref<guint64>(progress->done).fetch_add(units) + units;
  const int percent = (int)MIN((guint64)100, done * 100 / progress->total);
  lockMutex(&progress->mutex);
  if (percent > progress->reported) {
    progress->reported = percent;
    progress->callback(percent, progress->context);
  }
  unlockMutex(&progress->mutex);
}

gpointer worker(gpointer data)
{
  Step *step = (Step *)data;
  std::atomic_ref<guint> next(step->next);
  for (guint task = next.fetch_add(1); task < step->taskCount; task = next.fetch_add(1)) {
    if (patchCancelled(step->work))
      return nullptr;
    step->task(task, step->data);
    report(step->work->progress, units_of(step, task));
  }
  return nullptr;
}

} // namespace

gboolean patchCancelled(const PatchWork *work)
{
  return std::atomic_ref<int>(*work->cancelFlag).load(std::memory_order_relaxed) != 0;
}

gboolean runPatchTasks(PatchWork *work, guint taskCount, PatchTask task, void *data, guint64 units)
{
  if (patchCancelled(work))
    return FALSE;
  if (taskCount == 0)
    return TRUE;
  Step step = {work, taskCount, task, data, units, 0};
  const guint threads = CLAMP(work->threadCount, 1u, taskCount);
  GThread *workers[64];
  const guint count = MIN(threads, (guint)G_N_ELEMENTS(workers));
  for (guint t = 0; t < count; t++)
    workers[t] = g_thread_new("texloom-patch", worker, &step);
  for (guint t = 0; t < count; t++)
    g_thread_join(workers[t]);
  return !patchCancelled(work);
}

void initPatchProgress(PatchProgress *progress, guint64 total, void (*callback)(int, void *),
                       void *context)
{
  progress->total = total;
  progress->done = 0;
  progress->reported = 0;
  g_mutex_init(&progress->mutex);
  progress->callback = callback;
  progress->context = context;
}

void clearPatchProgress(PatchProgress *progress)
{
  g_mutex_clear(&progress->mutex);
}
