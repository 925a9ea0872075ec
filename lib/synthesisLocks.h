// The synthesis locks: a fixed set of mutexes, each guarding the colour pixelels and the source
// of the target cells whose number picks it, so that workers touching different cells rarely
// wait for each other.
#pragma once

#include <glib.h>

#include "map.h"

// A power of two, far more than the workers: two of them meet on one lock only by chance.
constexpr guint SYNTHESIS_LOCK_COUNT = 256;

// Each lock on a cache line of its own, so that taking one never slows a worker holding another.
struct alignas(64) SynthesisLock {
  GMutex mutex;
};

// Process-wide, like the engine itself: one engine call at a time.
extern SynthesisLock synthesisLocks[SYNTHESIS_LOCK_COUNT];

// Readies every lock; called before the first worker of an engine call starts.
void initSynthesisLocks();

// The lock of the target cell at point. Neighbouring cells get unrelated locks, so the
// neighbourhoods of points that different workers make at the same time seldom share one.
inline GMutex *cellLock(const Map *targetMap, Coordinates point)
{
  const guint cell = (guint)point.x + (guint)point.y * targetMap->width;
  return &synthesisLocks[(cell * 2654435761u) >> 24].mutex;
}
