// The synthesis locks of the target cells.
#include <glib.h>

#include "synthesisLocks.h"

static_assert(SYNTHESIS_LOCK_COUNT == 1u << 8, "cellLock keeps the top 8 bits of the hash");

SynthesisLock synthesisLocks[SYNTHESIS_LOCK_COUNT];

void initSynthesisLocks()
{
  for (SynthesisLock &lock : synthesisLocks)
    g_mutex_init(&lock.mutex);
}
