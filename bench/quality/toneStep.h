// Tone steps of a fill in a smooth area (a sky): on a blurred copy of the luminance, so that
// grain and noise are no steps, the largest difference between neighbouring pixels where the
// fill reaches, against the largest in the unfilled surroundings.
#pragma once

#include "rgbImage.h"

// The blur's standard deviation in pixels, and how far it reaches.
constexpr double TONE_BLUR_SIGMA = 2.0;
constexpr int TONE_BLUR_RADIUS = 6;

struct ToneSteps {
  double fill;   // pairs of 4-neighbours of which one lies within the blur's reach of the fill
  double around; // pairs inside the region, both beyond that reach
};

// The largest |B(p) - B(q)| over pairs of horizontal or vertical neighbours inside region,
// where B is the luminance (0 to 255) blurred with a Gaussian of TONE_BLUR_SIGMA (edges
// repeated), split by whether a filled pixel lies within TONE_BLUR_RADIUS of either pixel.
// A side without pairs gets 0. image and mask have one size.
void tone_steps(const RgbImage &image, const FillMask &mask, const Box &region, ToneSteps *steps);
