// A target patch's compared cells gathered once, for a search that measures it against many
// source centres: the distance to a whole source patch then reads only the source, with none of
// the tests for wrapping, roles and missing cells that the general distance makes per cell.
#pragma once

#include <glib.h>

#include "patchDistance.h"

struct TargetPatch {
  guint count; // compared cells, row by row
  gint16 dx[MAX_PATCH_AREA];
  gint16 dy[MAX_PATCH_AREA];
  guint8 first[MAX_PATCH_AREA]; // the first channel compared
  guint8 value[MAX_PATCH_AREA][MAX_PATCH_CHANNELS];
};

// The cells of the patch at (tx, ty) that patchDistanceGeneral compares, in its order.
inline void gatherTargetPatch(const PatchPair *pair, gint tx, gint ty, TargetPatch *patch)
{
  const TargetLevel *target = pair->target;
  const guint count = pair->channels->count;
  const gint radius = target->radius;
  patch->count = 0;
  for (gint dy = -radius; dy <= radius; dy++) {
    gint y = ty + dy;
    if (wrapCoordinate(&y, target->height, target->wrapY)) {
      for (gint dx = -radius; dx <= radius; dx++) {
        gint x = tx + dx;
        if (!wrapCoordinate(&x, target->width, target->wrapX))
          continue;
        const gsize t = cellIndex(target->width, x, y);
        const guint first = firstCompared(pair, t);
        if (first == count)
          continue;
        const guint k = patch->count++;
        patch->dx[k] = (gint16)dx;
        patch->dy[k] = (gint16)dy;
        patch->first[k] = (guint8)first;
        for (guint c = 0; c < count; c++)
          patch->value[k][c] = target->pixels[t * count + c];
      }
    }
  }
}

// The distance of the gathered patch to the source patch at (sx, sy), or some value of at least
// limit once it is certain to reach it: the same as patchDistanceGeneral gives. A source patch
// that may reach outside the source or hold unusable cells (Whole false) is charged for each such
// cell as patchDistanceGeneral charges; a whole one (source->full) needs no such test.
template <bool Whole>
inline guint32 targetPatchDistance(const PatchPair *pair, const TargetPatch *patch, gint sx,
                                   gint sy, guint32 limit)
{
  const SourceLevel *source = pair->source;
  const guint count = pair->channels->count;
  guint32 sum = 0;
  for (guint k = 0; k < patch->count; k++) {
    const gint u = sx + patch->dx[k], v = sy + patch->dy[k];
    if (!Whole && (u < 0 || v < 0 || u >= source->width || v >= source->height ||
                   !source->usable[cellIndex(source->width, u, v)]))
      sum += missingCost(pair->channels, patch->first[k]);
    else
      sum += cellDistance(pair->channels, patch->first[k], patch->value[k],
                          source->pixels + cellIndex(source->width, u, v) * count);
    if (sum >= limit)
      return sum;
  }
  return sum;
}
