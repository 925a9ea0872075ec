// Mean gradient magnitude over a pixel set.
#include <cmath>

#include "gradientDetail.h"

double mean_gradient(const RgbImage &image, const std::vector<uint8_t> &use, gboolean wrap,
                     size_t *count)
{
  const int w = image.width;
  const int h = image.height;
  g_assert(use.size() == (size_t)w * h);
  double sum = 0;
  *count = 0;
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      if (!use[(size_t)y * w + x])
        continue;
      if (!wrap && (x == 0 || y == 0 || x == w - 1 || y == h - 1))
        continue;
      const double gx =
          (luminance(image, (x + 1) % w, y) - luminance(image, (x + w - 1) % w, y)) / 2;
      const double gy =
          (luminance(image, x, (y + 1) % h) - luminance(image, x, (y + h - 1) % h)) / 2;
      sum += std::sqrt(gx * gx + gy * gy);
      ++*count;
    }
  }
  return *count > 0 ? sum / (double)*count : 0.0;
}
