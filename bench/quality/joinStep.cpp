// Mean steps across the wrap-around join and between inner neighbours.
#include <algorithm>
#include <cstdlib>

#include "joinStep.h"

namespace
{

// The mean |a - b| per value between the pixels (x0, y0 + i) and (x1, y1 + i) for the pixels
// of one column (alongY) or (x0 + i, y0) and (x1 + i, y1) of one row.
double line_step(const RgbImage &image, int x0, int y0, int x1, int y1, gboolean alongY)
{
  const int length = alongY ? image.height : image.width;
  long sum = 0;
  for (int i = 0; i < length; i++) {
    const uint8_t *a = alongY ? pixel_at(image, x0, y0 + i) : pixel_at(image, x0 + i, y0);
    const uint8_t *b = alongY ? pixel_at(image, x1, y1 + i) : pixel_at(image, x1 + i, y1);
    for (int c = 0; c < 3; c++)
      sum += std::abs((int)a[c] - (int)b[c]);
  }
  return (double)sum / (3.0 * length);
}

double ratio(double join, double inner)
{
  if (inner > 0)
    return join / inner;
  return join > 0 ? G_MAXDOUBLE : 1.0;
}

} // namespace

void join_steps(const RgbImage &image, JoinSteps *steps)
{
  g_assert(image.width >= 2 && image.height >= 2);
  const int w = image.width, h = image.height;
  double columns = 0, rows = 0;
  for (int x = 0; x + 1 < w; x++)
    columns += line_step(image, x, 0, x + 1, 0, TRUE);
  for (int y = 0; y + 1 < h; y++)
    rows += line_step(image, 0, y, 0, y + 1, FALSE);
  steps->joinColumns = line_step(image, w - 1, 0, 0, 0, TRUE);
  steps->innerColumns = columns / (w - 1);
  steps->joinRows = line_step(image, 0, h - 1, 0, 0, FALSE);
  steps->innerRows = rows / (h - 1);
}

double join_ratio(const JoinSteps &steps)
{
  return std::max(ratio(steps.joinColumns, steps.innerColumns),
                  ratio(steps.joinRows, steps.innerRows));
}
