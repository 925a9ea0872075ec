// Random numbers of the patch fill drawn from a hash of where they are used (level, step,
// position), not from a generator a thread owns, so that any split of the work over threads
// draws the same numbers.
#pragma once

#include <glib.h>

// SplitMix64's finaliser: every bit of the key moves about half of the result's bits.
inline guint64 mixBits(guint64 key)
{
  key += 0x9e3779b97f4a7c15ull;
  key = (key ^ (key >> 30)) * 0xbf58476d1ce4e5b9ull;
  key = (key ^ (key >> 27)) * 0x94d049bb133111ebull;
  return key ^ (key >> 31);
}

// A stream of numbers for one pixel of one step.
struct PatchRandom {
  guint64 state;
};

inline PatchRandom randomAt(guint step, gint x, gint y)
{
  const guint64 key = (guint64)step << 40 ^ (guint64)(guint32)y << 20 ^ (guint64)(guint32)x;
  return PatchRandom{mixBits(key)};
}

// A whole number in [0, bound), bound > 0.
inline guint randomBelow(PatchRandom *random, guint bound)
{
  random->state = mixBits(random->state);
  return (guint)((random->state >> 32) * bound >> 32);
}
