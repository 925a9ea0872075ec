// The band a heal samples from: the pixels near the hole in the chosen directions, the hole
// itself left out. No host calls.
#pragma once

#include <glib.h>

#include "filterGeometry.h"

// hole: width × height selection values, row by row, non-zero where the engine will synthesize.
// band (same size, the caller's): 255 where a pixel outside the hole lies within sampling_width
// pixels of a hole pixel, horizontally for SAMPLE_SIDES, vertically for SAMPLE_ABOVE_BELOW, and
// within a square of that half side for SAMPLE_ALL_AROUND; 0 elsewhere.
void heal_band(const guchar *hole, gint width, gint height, gint sampling_width, SampleFrom from,
               guchar *band);
