// The share-out of a pass's target indices among its workers: each worker takes the next index
// that no worker has taken yet, so that a worker on a slower or busier processor simply takes
// fewer and the pass ends when the last point is made, not when the slowest worker's fixed
// share is.
#pragma once

#include <atomic>

#include <glib.h>

// One per pass, shared by its workers; on a cache line of its own, since every worker takes from
// it once per target point.
struct alignas(64) TPassShare {
  // Indices handed out so far, counted from the pass's first. 64 bits, so that the few takes
  // after the last index cannot wrap it.
  std::atomic<guint64> taken;
};

// Readies the share for a pass; before its workers start.
inline void startPassShare(TPassShare *share)
{
  share->taken.store(0, std::memory_order_relaxed);
}

// The next untaken index of [startTargetIndex, endTargetIndex), or endTargetIndex once every
// one is taken. Each index is handed to exactly one worker, and a worker's indices grow.
inline guint takeTargetIndex(TPassShare *share, guint startTargetIndex, guint endTargetIndex)
{
  const guint64 index =
      (guint64)startTargetIndex + share->taken.fetch_add(1, std::memory_order_relaxed);
  return index < endTargetIndex ? (guint)index : endTargetIndex;
}
