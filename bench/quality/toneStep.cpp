// Largest neighbour differences of a blurred luminance, in and around a fill.
#include <algorithm>
#include <cmath>

#include "toneStep.h"

namespace
{

// One pass of a separable filter along x or y, with the edges repeated.
std::vector<double> convolved(const std::vector<double> &plane, int width, int height,
                              const std::vector<double> &kernel, gboolean alongX)
{
  // The kernel length must be odd so that it has a centre: 13 weights give radius 6.
  const int radius = (int)kernel.size() / 2;
  std::vector<double> out(plane.size(), 0.0);
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      double sum = 0;
      for (int k = -radius; k <= radius; k++) {
        // Clamping instead of skipping keeps the full kernel weight at the borders, so a flat
        // plane stays flat there and shows no false step.
        const int px = alongX ? std::clamp(x + k, 0, width - 1) : x;
        const int py = alongX ? y : std::clamp(y + k, 0, height - 1);
        sum += kernel[k + radius] * plane[(size_t)py * width + px];
      }
      out[(size_t)y * width + x] = sum;
    }
  }
  return out;
}

std::vector<double> blurred_luminance(const RgbImage &image)
{
  std::vector<double> kernel(2 * TONE_BLUR_RADIUS + 1);
  double total = 0;
  for (int k = -TONE_BLUR_RADIUS; k <= TONE_BLUR_RADIUS; k++) {
    // With sigma 2 the divisor is 8: the weight is 1 at the centre, about 0.61 at k = 2 and about
    // 0.01 at k = 6, where the kernel is cut off.
    kernel[k + TONE_BLUR_RADIUS] = std::exp(-k * k / (2 * TONE_BLUR_SIGMA * TONE_BLUR_SIGMA));
    total += kernel[k + TONE_BLUR_RADIUS];
  }
  // Weights that sum to 1 keep the blurred plane on the 0 to 255 scale of the luminance.
  for (double &weight : kernel)
    weight /= total;
  std::vector<double> plane((size_t)image.width * image.height);
  for (int y = 0; y < image.height; y++)
    for (int x = 0; x < image.width; x++)
      plane[(size_t)y * image.width + x] = luminance(image, x, y);
  // A Gaussian separates by axis, so two passes of 13 weights equal one 13 x 13 blur of 169.
  return convolved(convolved(plane, image.width, image.height, kernel, TRUE), image.width,
                   image.height, kernel, FALSE);
}

// TRUE for the pixels with a filled pixel within TONE_BLUR_RADIUS on both axes: a square
// dilation, done as a row pass and a column pass.
std::vector<uint8_t> reached_by_fill(const FillMask &mask)
{
  const int w = mask.width, h = mask.height, r = TONE_BLUR_RADIUS;
  std::vector<uint8_t> rows(mask.filled.size(), 0), reached(mask.filled.size(), 0);
  // Each scan stops at its first hit, and its window is clipped to the row.
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      for (int k = std::max(0, x - r); k <= std::min(w - 1, x + r) && !rows[(size_t)y * w + x]; k++)
        rows[(size_t)y * w + x] = is_filled(mask, k, y);
  // Reading the row pass here completes the square: a filled pixel at (10, 10) reaches (16, 4) but
  // not (17, 10).
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      for (int k = std::max(0, y - r); k <= std::min(h - 1, y + r) && !reached[(size_t)y * w + x];
           k++)
        reached[(size_t)y * w + x] = rows[(size_t)k * w + x];
  return reached;
}

} // namespace

void tone_steps(const RgbImage &image, const FillMask &mask, const Box &region, ToneSteps *steps)
{
  g_assert(image.width == mask.width && image.height == mask.height);
  const std::vector<double> blurred = blurred_luminance(image);
  const std::vector<uint8_t> reached = reached_by_fill(mask);
  const int w = image.width;
  *steps = {0.0, 0.0};
  for (int y = region.y0; y < region.y1; y++) {
    for (int x = region.x0; x < region.x1; x++) {
      const size_t p = (size_t)y * w + x;
      // Looking only right and down visits each pair of neighbours once.
      for (const size_t q : {p + 1, p + (size_t)w}) {
        // This must precede the read of blurred[q]: past the last column p + 1 is the next row's
        // first pixel, and below the last row p + w is outside the plane.
        if ((q == p + 1 && x + 1 >= region.x1) || (q != p + 1 && y + 1 >= region.y1))
          continue;
        const double step = std::fabs(blurred[p] - blurred[q]);
        // One reached pixel puts the pair on the fill side, so the around value comes only from
        // blurred pixels to which no filled pixel contributed.
        double &largest = reached[p] || reached[q] ? steps->fill : steps->around;
        largest = std::max(largest, step);
      }
    }
  }
}
