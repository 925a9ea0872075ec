// What a heal samples from: the region of the layer it works on and the band in it that texture
// is taken from, the pixels near the hole in the chosen directions or every pixel of the layer
// outside the hole. One rule for both GIMPs' Heal Selection and texloom-cli's --heal. No host
// calls.
#pragma once

#include <glib.h>

#include "filterGeometry.h"

// A heal's settings when the user gives none, in every host: the whole layer, searched coarse
// to fine, which finds a pattern's phase however wide its period, where a band around the hole
// misses the periods wider than it reaches (README, "Choosing a method", has the figures). The
// width is the band's when the user picks one.
constexpr SampleFrom DEFAULT_SAMPLE_FROM = SAMPLE_WHOLE_LAYER;
constexpr gint DEFAULT_SAMPLING_WIDTH = 50;

// A heal's source in the layer's coordinates: the region that the host hands to the engine, and
// how far the band reaches from the hole inside it.
struct HealSource {
  FilterRect region;
  HealReach reach;
};

// The source of a heal of the hole with these bounds in a layer of layer_width × layer_height,
// sampling as sampling_width and from say, for an engine that compares `neighbours` pixels
// around each one.
HealSource plan_heal_source(FilterRect hole_bounds, gint sampling_width, SampleFrom from,
                            gint neighbours, gint layer_width, gint layer_height);

// hole: width × height selection values, row by row, non-zero where the engine will synthesize.
// band (same size, the caller's): 255 where a pixel outside the hole lies within reach.x columns
// and reach.y rows of a hole pixel, 0 elsewhere.
void heal_band(const guchar *hole, gint width, gint height, HealReach reach, guchar *band);
