// The hole cells in rings from the known cells inwards: ring r holds the cells whose shortest
// 8-connected path from a known cell takes r + 1 steps through the hole. A fill that takes one
// ring at a time lets each cell see the rings before its own and nothing of its own ring, so the
// cells of a ring can be filled in any order, on any number of workers, with the same result.
#pragma once

#include <glib.h>

#include "patchLevel.h"

// Cell indices take 32 bits, so a large level's rings cost four bytes a cell.
struct HoleRings {
  guint32 *queue; // the known cells beside the hole, then the rings in order
  guint32 *cells; // the rings: queue from the first hole cell on
  GArray *starts; // gsize: ring r is cells[starts[r] .. starts[r + 1])
};

// The rings of every hole cell that a known cell reaches.
void findHoleRings(const TargetLevel *target, HoleRings *rings);
void freeHoleRings(HoleRings *rings);

inline guint holeRingCount(const HoleRings *rings)
{
  return rings->starts->len - 1;
}

inline gsize holeRingStart(const HoleRings *rings, guint ring)
{
  return g_array_index(rings->starts, gsize, ring);
}

// Calls visit(n) for the 8 neighbours of cell i that lie inside or wrap.
template <typename Visit> void eachNeighbour(const TargetLevel *target, gsize i, Visit visit)
{
  const gint x = (gint)(i % (gsize)target->width), y = (gint)(i / (gsize)target->width);
  for (gint dy = -1; dy <= 1; dy++)
    for (gint dx = -1; dx <= 1; dx++) {
      gint nx = x + dx, ny = y + dy;
      if ((dx != 0 || dy != 0) && wrapCoordinate(&nx, target->width, target->wrapX) &&
          wrapCoordinate(&ny, target->height, target->wrapY))
        visit(cellIndex(target->width, nx, ny));
    }
}
