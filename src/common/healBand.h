// The band a heal samples from: the pixels near the hole in the chosen directions, the hole
// itself left out. No host calls.
#pragma once

#include <glib.h>

#include "filterGeometry.h"

// hole: width × height selection values, row by row, non-zero where the engine will synthesize.
// band (same size, the caller's): 255 where a pixel outside the hole lies within reach.x columns
// and reach.y rows of a hole pixel, 0 elsewhere.
void heal_band(const guchar *hole, gint width, gint height, HealReach reach, guchar *band);
