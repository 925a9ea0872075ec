// The mean gradient magnitude of an image's luminance over a set of its pixels: the detail
// measure compares a filled area's with that of the pixels it should resemble.
#pragma once

#include <cstdint>
#include <vector>

#include "rgbImage.h"

// The mean of |grad L| (central differences of the luminance, 0 to 255) over the pixels
// whose entry in use is not 0 (use holds one byte a pixel). With wrap, neighbours past an
// edge are taken from the opposite edge; without it, pixels on the image's border are left
// out. *count receives the number of pixels averaged; the mean is 0 when there are none.
double mean_gradient(const RgbImage &image, const std::vector<uint8_t> &use, gboolean wrap,
                     size_t *count);
