// The mean gradient magnitude of an image's luminance over a set of its pixels, and the share
// of the set where it is smooth: the detail measures compare a filled area's with those of the
// pixels it should resemble.
#pragma once

#include <cstdint>
#include <vector>

#include "rgbImage.h"

// The neighbourhood of smooth_share: a square of 2 * radius + 1 pixels a side.
constexpr int SMOOTH_WINDOW_RADIUS = 4;

// The mean of |grad L| (central differences of the luminance, 0 to 255) over the pixels
// whose entry in use is not 0 (use holds one byte a pixel). With wrap, neighbours past an
// edge are taken from the opposite edge; without it, pixels on the image's border are left
// out. *count receives the number of pixels averaged; the mean is 0 when there are none.
double mean_gradient(const RgbImage &image, const std::vector<uint8_t> &use, gboolean wrap,
                     size_t *count);

// The share (0 to 1) of the pixels that mean_gradient averages whose own neighbourhood (the
// pixels of the set within SMOOTH_WINDOW_RADIUS on both axes) has a mean gradient below
// threshold: how much of the set is a smooth blot. 0 for an empty set.
double smooth_share(const RgbImage &image, const std::vector<uint8_t> &use, gboolean wrap,
                    double threshold);
