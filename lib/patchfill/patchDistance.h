// The distance between a target patch and a source patch: the weighted sum of squared
// differences of 8-bit values over the cells both hold, with a fixed cost for each compared
// cell the source cannot supply, abandoned as soon as it passes the best distance so far.
#pragma once

#include <glib.h>

#include "patchLevel.h"
#include "patchOccurrence.h"

// What a source cell outside the corpus, or not usable, costs per unit of channel weight: as
// much as a difference of 64. Such a patch can still win where the source is too thin for
// whole patches, but loses to a whole patch that matches about as well.
constexpr guint32 MISSING_CELL_COST = 64 * 64;

struct PatchPair {
  const TargetLevel *target;
  const SourceLevel *source;
  const PatchChannels *channels;
  const guint8 *filled; // per target cell: a hole cell whose colour counts; null: all of them
  const OccurrenceCost *occurrence; // what taking each source patch adds; null: nothing
};

inline guint32 cellDistance(const PatchChannels *channels, guint first, const guint8 *a,
                            const guint8 *b)
{
  guint32 sum = 0;
  for (guint c = first; c < channels->count; c++) {
    const gint d = (gint)a[c] - (gint)b[c];
    sum += (guint32)(d * d) * channels->weight[c];
  }
  return sum;
}

inline guint32 missingCost(const PatchChannels *channels, guint first)
{
  guint32 weights = 0;
  for (guint c = first; c < channels->count; c++)
    weights += channels->weight[c];
  return weights * MISSING_CELL_COST;
}

// The first channel that a distance compares of target cell t, or the channel count when it
// compares none: a cell that is neither known nor to fill has nothing to compare, and an
// unfilled hole cell only its map channels, which say what belongs there.
inline guint firstCompared(const PatchPair *pair, gsize t)
{
  const TargetLevel *target = pair->target;
  if (target->role[t] == CELL_NONE)
    return pair->channels->count;
  return target->role[t] == CELL_HOLE && pair->filled != nullptr && !pair->filled[t]
             ? pair->channels->appearanceCount
             : 0;
}

// Every case: wrapping, cells outside, unknown target cells and missing source cells.
inline guint32 patchDistanceGeneral(const PatchPair *pair, gint tx, gint ty, gint sx, gint sy,
                                    guint32 limit)
{
  const TargetLevel *target = pair->target;
  const SourceLevel *source = pair->source;
  const guint count = pair->channels->count;
  const gint radius = target->radius;
  guint32 sum = 0;
  for (gint dy = -radius; dy <= radius; dy++) {
    gint y = ty + dy;
    if (!wrapCoordinate(&y, target->height, target->wrapY))
      continue;
    const gint v = sy + dy;
    for (gint dx = -radius; dx <= radius; dx++) {
      gint x = tx + dx;
      if (!wrapCoordinate(&x, target->width, target->wrapX))
        continue;
      const gsize t = cellIndex(target->width, x, y);
      const guint first = firstCompared(pair, t);
      if (first == count)
        continue;
      const gint u = sx + dx;
      if (u < 0 || v < 0 || u >= source->width || v >= source->height ||
          !source->usable[cellIndex(source->width, u, v)]) {
        sum += missingCost(pair->channels, first);
        continue;
      }
      sum += cellDistance(pair->channels, first, target->pixels + t * count,
                          source->pixels + cellIndex(source->width, u, v) * count);
    }
    if (sum >= limit)
      return sum;
  }
  return sum;
}

// Both patches whole and inside, every cell compared: rows of contiguous bytes.
inline guint32 patchDistanceWhole(const PatchPair *pair, gint tx, gint ty, gint sx, gint sy,
                                  guint32 limit)
{
  const guint count = pair->channels->count;
  const gint radius = pair->target->radius;
  const gint rowBytes = (2 * radius + 1) * (gint)count;
  const guint8 *a =
      pair->target->pixels + cellIndex(pair->target->width, tx - radius, ty - radius) * count;
  const guint8 *b =
      pair->source->pixels + cellIndex(pair->source->width, sx - radius, sy - radius) * count;
  const gsize aStride = (gsize)pair->target->width * count;
  const gsize bStride = (gsize)pair->source->width * count;
  guint32 sum = 0;
  for (gint row = 0; row <= 2 * radius; row++, a += aStride, b += bStride) {
    if (pair->channels->uniform) {
      guint32 rowSum = 0;
      for (gint k = 0; k < rowBytes; k++) {
        const gint d = (gint)a[k] - (gint)b[k];
        rowSum += (guint32)(d * d);
      }
      sum += rowSum * pair->channels->weight[0];
    } else {
      for (gint k = 0; k < rowBytes; k += (gint)count)
        sum += cellDistance(pair->channels, 0, a + k, b + k);
    }
    if (sum >= limit)
      return sum;
  }
  return sum;
}

// The distance of the target patch at (tx, ty) to the source patch at (sx, sy), or some value
// of at least limit once it is certain to reach limit.
inline guint32 patchDistance(const PatchPair *pair, gint tx, gint ty, gint sx, gint sy,
                             guint32 limit)
{
  if (pair->filled == nullptr && pair->target->clean[cellIndex(pair->target->width, tx, ty)] &&
      pair->source->full[cellIndex(pair->source->width, sx, sy)])
    return patchDistanceWhole(pair, tx, ty, sx, sy, limit);
  return patchDistanceGeneral(pair, tx, ty, sx, sy, limit);
}
