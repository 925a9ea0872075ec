// The synthesis locks: a fixed set of them, each guarding the colour pixelels and the source of
// the target cells whose number picks it. A change of a cell takes its lock's mutex; a read of a
// cell takes nothing as long as no change of the same lock is under way, so that the many reads
// of neighbours write nothing that the other workers share.
#pragma once

#include <atomic>

#include <glib.h>

#include "engineCells.h"
#include "lockAnnotations.h"
#include "map.h"
#include "mapIndex.h"

// A power of two, far more than the workers: two of them meet on one lock only by chance.
constexpr guint SYNTHESIS_LOCK_COUNT = 256;

// Each lock on a cache line of its own, so that using one never slows a worker using another.
struct alignas(64) SynthesisLock {
  GMutex writers;             // one change at a time among the cells of this lock
  std::atomic<guint> changes; // odd while a change is under way, then one more
};

// Process-wide, like the engine itself: one engine call at a time.
extern SynthesisLock synthesisLocks[SYNTHESIS_LOCK_COUNT];

// Readies every lock; called before the first worker of an engine call starts.
void initSynthesisLocks();

// The lock of the target cell at point. Neighbouring cells get unrelated locks, so the
// neighbourhoods of points that different workers make at the same time seldom share one.
inline SynthesisLock *cellLock(const Map *targetMap, Coordinates point)
{
  const guint cell = (guint)point.x + (guint)point.y * targetMap->width;
  return &synthesisLocks[(cell * 2654435761u) >> 24];
}

// Copies pixelels [0, count) of the target cell at point (inside the box of sourceOfMap) and
// the cell's source. The acquire loads keep the copy before the second look at the count of
// changes, so an unchanged count means that no change overlapped the copy.
inline gboolean copyIfUnchanged(const SynthesisLock *lock, guint before, Pixelel *cell,
                                Coordinates *sourceCell, guint count, Pixelel *pixel,
                                Coordinates *source)
{
  for (guint k = 0; k < count; k++)
    pixel[k] = std::atomic_ref<Pixelel>(cell[k]).load(std::memory_order_acquire);
  source->x = std::atomic_ref<gint>(sourceCell->x).load(std::memory_order_acquire);
  source->y = std::atomic_ref<gint>(sourceCell->y).load(std::memory_order_acquire);
  return lock->changes.load(std::memory_order_relaxed) == before;
}

// Reads the colour and source of a target point (a selected cell) as one consistent pair,
// with pixelels [0, count) of its cell. When a change is under way the read waits for it on
// the mutex rather than spinning, since the changing worker may have been put to sleep.
inline void readTargetCell(Map *targetMap, TSourceMap *sourceOfMap, Coordinates point, guint count,
                           Pixelel *pixel, Coordinates *source)
{
  SynthesisLock *lock = cellLock(targetMap, point);
  Pixelel *cell = pixmap_index(targetMap, point);
  Coordinates *sourceCell = sourceCellOf(sourceOfMap, point);
  const guint before = lock->changes.load(std::memory_order_acquire);
  if (before % 2 == 0 && copyIfUnchanged(lock, before, cell, sourceCell, count, pixel, source))
    return;
  lockMutex(&lock->writers);
  copyIfUnchanged(lock, 0, cell, sourceCell, count, pixel, source);
  unlockMutex(&lock->writers);
}

// Changes the colour pixelels [first, end) of a target point and its source together. The
// release stores keep the odd count before the new values and the new values before the even
// count, for the readers of copyIfUnchanged.
inline void writeTargetCell(Map *targetMap, TSourceMap *sourceOfMap, Coordinates point,
                            const Pixelel *colour, guint first, guint end, Coordinates source)
{
  SynthesisLock *lock = cellLock(targetMap, point);
  Pixelel *cell = pixmap_index(targetMap, point);
  Coordinates *sourceCell = sourceCellOf(sourceOfMap, point);
  lockMutex(&lock->writers);
  const guint count = lock->changes.load(std::memory_order_relaxed);
  lock->changes.store(count + 1, std::memory_order_relaxed);
  for (guint k = first; k < end; k++)
    std::atomic_ref<Pixelel>(cell[k]).store(colour[k], std::memory_order_release);
  std::atomic_ref<gint>(sourceCell->x).store(source.x, std::memory_order_release);
  std::atomic_ref<gint>(sourceCell->y).store(source.y, std::memory_order_release);
  lock->changes.store(count + 2, std::memory_order_release);
  unlockMutex(&lock->writers);
}
