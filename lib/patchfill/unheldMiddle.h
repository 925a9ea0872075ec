// The known middle of a fill that no patch touching its hole reaches at any level, such as the
// old layer inside an uncrop's new border: the fill's levels leave it out.
#pragma once

#include <glib.h>

#include "imageFormatIndicies.h"
#include "map.h"

// A middle and the coarsest level it allows for: it lies more than a patch side and a patch
// radius of that level's cells from every cell that is not known.
struct UnheldMiddle {
  Bounds cells; // in the window's coordinates, inclusive; empty when lrx < ulx
  guint coarsest;
};

// The middle of the window of targetMap from origin, width x height cells, for a fill of
// holeCells cells from usableCells corpus cells: the known cells' bounds shrunk by the reach of
// the level that a hole as deep as the border between them and the window's edge foresees, and
// kept only when all of its cells and those within that reach are known; empty otherwise.
void chooseUnheldMiddle(const TFormatIndices *indices, const Map *targetMap, Coordinates origin,
                        gint width, gint height, guint64 holeCells, guint64 usableCells,
                        UnheldMiddle *middle);
