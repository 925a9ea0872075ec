// Taking and releasing a GMutex so that ThreadSanitizer sees the ordering it creates: GLib's
// futex-based mutex is not intercepted by the sanitizer, so its lock and unlock are announced
// explicitly in the ThreadSanitizer build and cost nothing elsewhere.
#pragma once

#include <glib.h>

#ifdef TEXLOOM_TSAN
#include <sanitizer/tsan_interface.h>
#endif

inline void lockMutex(GMutex *lock)
{
  g_mutex_lock(lock);
#ifdef TEXLOOM_TSAN
  __tsan_acquire(lock);
#endif
}

inline void unlockMutex(GMutex *lock)
{
#ifdef TEXLOOM_TSAN
  __tsan_release(lock);
#endif
  g_mutex_unlock(lock);
}

// Waits on condition with lock held, as g_cond_wait does: the lock is released while waiting and
// held again on return.
inline void waitCondition(GCond *condition, GMutex *lock)
{
#ifdef TEXLOOM_TSAN
  __tsan_release(lock);
#endif
  g_cond_wait(condition, lock);
#ifdef TEXLOOM_TSAN
  __tsan_acquire(lock);
#endif
}
