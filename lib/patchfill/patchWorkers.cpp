// The threads of the patch fill's steps and their progress reports.
#include <atomic>

#include <glib.h>

#include "lockAnnotations.h"
#include "patchWorkers.h"

namespace
{

// A step's tasks are handed out through one word: the step's number, its task count and the
// next task to take. A thread takes a task only while the word still names the step it woke
// for, so a thread that comes late to a step that has ended takes nothing of the next one, and
// the caller waits only for the tasks, never for a thread that the system has put aside.
constexpr guint TASK_BITS = 20;
constexpr guint64 TASK_MASK = (1u << TASK_BITS) - 1;
constexpr guint MAX_TASKS = (1u << TASK_BITS) - 1;

guint64 claim_word(guint64 generation, guint count, guint next)
{
  return generation << (2 * TASK_BITS) | (guint64)count << TASK_BITS | next;
}

// What a step's tasks read: written by the caller before it publishes the step, unchanged until
// its last task has ended.
struct Step {
  PatchWork *work;
  guint taskCount;
  PatchTask task;
  void *data;
  guint64 units;
};

guint64 units_of(const Step *step, guint task)
{
  return step->units * (task + 1) / step->taskCount - step->units * task / step->taskCount;
}

// Hands the caller a percentage only when it is above every one handed before; the test under
// the lock is the one that counts. Most tasks end within a percentage already reported, and
// take the lock only when the percentage read without it has risen.
void report(PatchProgress *progress, guint64 units)
{
  if (progress->callback == nullptr || progress->total == 0)
    return;
  const guint64 done = std::atomic_ref<guint64>(progress->done).fetch_add(units) + units;
  const int percent = (int)MIN((guint64)100, done * 100 / progress->total);
  std::atomic_ref<int> reported(progress->reported);
  if (percent <= reported.load(std::memory_order_relaxed))
    return;
  lockMutex(&progress->mutex);
  if (percent > reported.load(std::memory_order_relaxed)) {
    reported.store(percent, std::memory_order_relaxed);
    progress->callback(percent, progress->context);
  }
  unlockMutex(&progress->mutex);
}

// A hint to the processor that this thread only watches a value.
inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

} // namespace

// A step of a small fill lasts microseconds, less than putting threads to sleep and waking them
// takes: both sides first watch the counters for a while, and sleep on the conditions only when
// nothing comes.
struct PatchPool {
  GMutex mutex;
  GCond wake; // a new step, or the end
  GCond done; // the step's last task has ended
  GThread *threads[64];
  guint threadCount;
  Step step;
  guint64 claim;      // atomic: claim_word of the current step
  guint64 generation; // atomic: how many steps have begun
  guint finished;     // atomic: the current step's tasks that have ended
  gboolean quit;      // atomic
};

namespace
{

// About a few tens of microseconds of watching.
constexpr guint WATCH_ROUNDS = 2000;

// Waits until test() turns TRUE, under pool->mutex and condition once watching gave up.
template <typename Test> void wait_for(PatchPool *pool, GCond *condition, Test test)
{
  for (guint round = 0; round < WATCH_ROUNDS; round++) {
    if (test())
      return;
    relax();
  }
  lockMutex(&pool->mutex);
  while (!test())
    waitCondition(condition, &pool->mutex);
  unlockMutex(&pool->mutex);
}

// Signals a condition that a waiter tests under the mutex, so that the change is not missed
// between its test and its sleep.
void announce(PatchPool *pool, GCond *condition)
{
  lockMutex(&pool->mutex);
  g_cond_broadcast(condition);
  unlockMutex(&pool->mutex);
}

// Takes the next task of step `generation`; FALSE once it has none left or has ended.
gboolean take_task(PatchPool *pool, guint64 generation, guint *task, guint *count)
{
  std::atomic_ref<guint64> claim(pool->claim);
  guint64 word = claim.load(std::memory_order_acquire);
  for (;;) {
    const guint next = (guint)(word & TASK_MASK);
    *count = (guint)(word >> TASK_BITS & TASK_MASK);
    if (word >> (2 * TASK_BITS) != generation || next >= *count)
      return FALSE;
    if (claim.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel)) {
      *task = next;
      return TRUE;
    }
  }
}

void run_tasks(PatchPool *pool, guint64 generation)
{
  guint task, count;
  while (take_task(pool, generation, &task, &count)) {
    const Step *step = &pool->step;
    if (!patchCancelled(step->work)) {
      step->task(task, step->data);
      report(step->work->progress, units_of(step, task));
    }
    if (std::atomic_ref<guint>(pool->finished).fetch_add(1, std::memory_order_acq_rel) + 1 == count)
      announce(pool, &pool->done);
  }
}

gpointer pool_thread(gpointer data)
{
  PatchPool *pool = (PatchPool *)data;
  std::atomic_ref<guint64> generation(pool->generation);
  std::atomic_ref<gboolean> quit(pool->quit);
  guint64 seen = 0;
  for (;;) {
    wait_for(pool, &pool->wake, [&] {
      return generation.load(std::memory_order_acquire) != seen ||
             quit.load(std::memory_order_acquire);
    });
    const guint64 now = generation.load(std::memory_order_acquire);
    if (now == seen)
      return nullptr;
    seen = now;
    run_tasks(pool, seen & (G_MAXUINT64 >> (2 * TASK_BITS)));
  }
}

// Bands of this many rows at most, and so many bands at least where the level has the rows.
constexpr gint ROW_BAND_ROWS = 32;
constexpr gint ROW_BANDS = 64;
// A step of independent cells: more and narrower bands.
constexpr gint CELL_ROW_BANDS = 256;

struct RowStep {
  PatchRows rows;
  void *data;
  gint height;
  gint band; // rows per task
};

void row_task(guint task, void *data)
{
  const RowStep *step = (const RowStep *)data;
  const gint first = (gint)task * step->band;
  step->rows(first, MIN(step->height, first + step->band), step->data);
}

// A step of a work without a pool: its tasks in order on the calling thread.
gboolean run_here(PatchWork *work, const Step &step)
{
  for (guint task = 0; task < step.taskCount; task++) {
    if (patchCancelled(work))
      return FALSE;
    step.task(task, step.data);
    report(work->progress, units_of(&step, task));
  }
  return !patchCancelled(work);
}

gboolean run_row_bands(PatchWork *work, gint height, gint bands, PatchRows rows, void *data,
                       guint64 units)
{
  const gint band = CLAMP((height + bands - 1) / bands, 1, ROW_BAND_ROWS);
  RowStep step = {rows, data, height, band};
  return runPatchTasks(work, (guint)((height + band - 1) / band), row_task, &step, units);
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
  g_assert(taskCount <= MAX_TASKS);
  if (work->pool == nullptr)
    return run_here(work, Step{work, taskCount, task, data, units});
  PatchPool *pool = work->pool;
  std::atomic_ref<guint64> generation(pool->generation);
  std::atomic_ref<guint> finished(pool->finished);
  const guint64 number = generation.load(std::memory_order_relaxed) + 1;
  pool->step = Step{work, taskCount, task, data, units};
  finished.store(0, std::memory_order_relaxed);
  std::atomic_ref<guint64>(pool->claim)
      .store(claim_word(number & (G_MAXUINT64 >> (2 * TASK_BITS)), taskCount, 0),
             std::memory_order_release);
  generation.store(number, std::memory_order_release);
  announce(pool, &pool->wake);
  wait_for(pool, &pool->done,
           [&] { return finished.load(std::memory_order_acquire) == taskCount; });
  return !patchCancelled(work);
}

gboolean runPatchRows(PatchWork *work, gint height, PatchRows rows, void *data)
{
  return run_row_bands(work, height, ROW_BANDS, rows, data, 0);
}

gboolean runPatchCellRows(PatchWork *work, gint height, PatchRows rows, void *data, guint64 units)
{
  return run_row_bands(work, height, CELL_ROW_BANDS, rows, data, units);
}

PatchPool *startPatchPool(guint threadCount)
{
  PatchPool *pool = g_new0(PatchPool, 1);
  g_mutex_init(&pool->mutex);
  g_cond_init(&pool->wake);
  g_cond_init(&pool->done);
  pool->threadCount = CLAMP(threadCount, 1u, (guint)G_N_ELEMENTS(pool->threads));
  for (guint t = 0; t < pool->threadCount; t++)
    pool->threads[t] = g_thread_new("texloom-patch", pool_thread, pool);
  return pool;
}

void stopPatchPool(PatchPool *pool)
{
  std::atomic_ref<gboolean>(pool->quit).store(TRUE, std::memory_order_release);
  announce(pool, &pool->wake);
  for (guint t = 0; t < pool->threadCount; t++)
    g_thread_join(pool->threads[t]);
  g_cond_clear(&pool->done);
  g_cond_clear(&pool->wake);
  g_mutex_clear(&pool->mutex);
  g_free(pool);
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
