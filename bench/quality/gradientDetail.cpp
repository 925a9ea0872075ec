// Mean gradient magnitude over a pixel set, and the share of the set whose neighbourhood is
// smooth.
#include <algorithm>
#include <cmath>

#include "gradientDetail.h"

namespace
{

// |grad L| at (x, y) by central differences; neighbours past an edge wrap around.
inline double gradient_at(const RgbImage &image, int x, int y)
{
  const int w = image.width, h = image.height;
  const double gx = (luminance(image, (x + 1) % w, y) - luminance(image, (x + w - 1) % w, y)) / 2;
  const double gy = (luminance(image, x, (y + 1) % h) - luminance(image, x, (y + h - 1) % h)) / 2;
  return std::sqrt(gx * gx + gy * gy);
}

// Whether (x, y) is one of the pixels the measures average: in use and, without wrap, not on
// the image's border.
inline gboolean measured_pixel(const RgbImage &image, const std::vector<uint8_t> &use, int x, int y,
                               gboolean wrap)
{
  if (!use[(size_t)y * image.width + x])
    return FALSE;
  return wrap || (x > 0 && y > 0 && x < image.width - 1 && y < image.height - 1);
}

// Summed-area tables of the gradient and of the count of the measured pixels, one row and
// column larger than the image.
struct Sums {
  int stride;
  std::vector<double> gradient;
  std::vector<double> count;
};

Sums summed_gradients(const RgbImage &image, const std::vector<uint8_t> &use, gboolean wrap)
{
  const int w = image.width, h = image.height, stride = w + 1;
  Sums sums = {stride, std::vector<double>((size_t)stride * (h + 1), 0.0),
               std::vector<double>((size_t)stride * (h + 1), 0.0)};
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      const gboolean measured = measured_pixel(image, use, x, y, wrap);
      const size_t at = (size_t)(y + 1) * stride + x + 1;
      const size_t up = at - stride, left = at - 1, corner = up - 1;
      sums.gradient[at] = (measured ? gradient_at(image, x, y) : 0.0) + sums.gradient[up] +
                          sums.gradient[left] - sums.gradient[corner];
      sums.count[at] =
          (measured ? 1.0 : 0.0) + sums.count[up] + sums.count[left] - sums.count[corner];
    }
  }
  return sums;
}

inline double box_sum(const std::vector<double> &table, int stride, int x0, int y0, int x1, int y1)
{
  return table[(size_t)y1 * stride + x1] - table[(size_t)y0 * stride + x1] -
         table[(size_t)y1 * stride + x0] + table[(size_t)y0 * stride + x0];
}

} // namespace

double mean_gradient(const RgbImage &image, const std::vector<uint8_t> &use, gboolean wrap,
                     size_t *count)
{
  g_assert(use.size() == (size_t)image.width * image.height);
  double sum = 0;
  *count = 0;
  for (int y = 0; y < image.height; y++) {
    for (int x = 0; x < image.width; x++) {
      if (!measured_pixel(image, use, x, y, wrap))
        continue;
      sum += gradient_at(image, x, y);
      ++*count;
    }
  }
  return *count > 0 ? sum / (double)*count : 0.0;
}

double smooth_share(const RgbImage &image, const std::vector<uint8_t> &use, gboolean wrap,
                    double threshold)
{
  g_assert(use.size() == (size_t)image.width * image.height);
  const Sums sums = summed_gradients(image, use, wrap);
  const int w = image.width, h = image.height, r = SMOOTH_WINDOW_RADIUS;
  size_t smooth = 0, measured = 0;
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      if (!measured_pixel(image, use, x, y, wrap))
        continue;
      const int x0 = std::max(0, x - r), y0 = std::max(0, y - r);
      const int x1 = std::min(w, x + r + 1), y1 = std::min(h, y + r + 1);
      const double count = box_sum(sums.count, sums.stride, x0, y0, x1, y1);
      const double mean = box_sum(sums.gradient, sums.stride, x0, y0, x1, y1) / count;
      smooth += mean < threshold;
      measured++;
    }
  }
  return measured > 0 ? (double)smooth / (double)measured : 0.0;
}
