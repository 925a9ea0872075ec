// How often the field takes each source patch, as a cost added to the distance of a patch that
// is taken far more often than an even use of the source would take it: without it a fill takes
// a plain patch wherever one matches about as well as the texture around it, so that a hole
// fills from one smooth spot and a render repeats its sample's commonest piece.
#pragma once

#include <glib.h>

#include "patchLevel.h"

struct NNField;

// The cost of every source centre of a level in a box of it; 0 outside the box.
struct OccurrenceCost {
  gint x0; // the box's first column and row in the source level
  gint y0;
  gint width;
  gint height;
  guint32 *cost; // width * height; null: nothing costs anything
};

// The cost of each source centre from how often field's active cells take the cells of its
// patch: their mean use (one use being one target cell that a patch puts there) beyond a fair
// use, a share of what an even spread of the field over the source's whole patches gives and at
// least one. Replaces *cost; the caller frees it with freeOccurrences.
void measureOccurrences(const NNField *field, const SourceLevel *source,
                        const PatchChannels *channels, OccurrenceCost *cost);
void freeOccurrences(OccurrenceCost *cost);

inline guint32 occurrenceCost(const OccurrenceCost *cost, gint sx, gint sy)
{
  if (cost == nullptr || cost->cost == nullptr)
    return 0;
  const gint x = sx - cost->x0, y = sy - cost->y0;
  if (x < 0 || y < 0 || x >= cost->width || y >= cost->height)
    return 0;
  return cost->cost[cellIndex(cost->width, x, y)];
}
