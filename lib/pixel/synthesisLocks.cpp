// The synthesis locks of the target cells.
#include <glib.h>

#include "synthesisLocks.h"

// The shift by 24 leaves 0 to 255, so every hash picks a lock inside the array.
static_assert(SYNTHESIS_LOCK_COUNT == 1u << 8, "cellLock keeps the top 8 bits of the hash");
static_assert(std::atomic<guint>::is_always_lock_free &&
              std::atomic_ref<gint>::is_always_lock_free);
static_assert(std::atomic_ref<gint>::required_alignment == alignof(gint),
              "source cells are gint-aligned, so each coordinate can be used atomically in place");

SynthesisLock synthesisLocks[SYNTHESIS_LOCK_COUNT];

void initSynthesisLocks()
{
  for (SynthesisLock &lock : synthesisLocks) {
    g_mutex_init(&lock.writers);
    // Even means no change is under way, so reads skip the mutex; the first write makes it 1, then
    // 2.
    lock.changes.store(0, std::memory_order_relaxed);
  }
}
