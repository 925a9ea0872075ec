// The region that healing works on and the band around the mask that feeds it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "healRegion.h"
#include "mapIndex.h"

static guchar cell(const Map *map, guint x, guint y)
{
  return *bytemap_index(const_cast<Map *>(map), Coordinates{(gint)x, (gint)y});
}

gboolean mask_bounds(const Map *mask, Bounds *bounds)
{
  *bounds = {G_MAXINT, G_MAXINT, -1, -1};
  for (guint y = 0; y < mask->height; y++) {
    for (guint x = 0; x < mask->width; x++) {
      if (cell(mask, x, y) == 0)
        continue;
      bounds->ulx = std::min(bounds->ulx, (gint)x);
      bounds->uly = std::min(bounds->uly, (gint)y);
      bounds->lrx = std::max(bounds->lrx, (gint)x);
      bounds->lry = std::max(bounds->lry, (gint)y);
    }
  }
  return bounds->lrx >= 0;
}

CropWindow grow_bounds(Bounds bounds, guint margin, guint width, guint height)
{
  const gint64 left = std::max<gint64>(0, (gint64)bounds.ulx - margin);
  const gint64 top = std::max<gint64>(0, (gint64)bounds.uly - margin);
  const gint64 right = std::min<gint64>((gint64)width - 1, (gint64)bounds.lrx + margin);
  const gint64 bottom = std::min<gint64>((gint64)height - 1, (gint64)bounds.lry + margin);
  return CropWindow{(guint)left, (guint)top, (guint)(right - left + 1), (guint)(bottom - top + 1)};
}

void crop_bytemap(const Map *mask, CropWindow window, Map *cropped)
{
  g_assert(window.x + window.width <= mask->width && window.y + window.height <= mask->height);
  new_bytemap(cropped, window.width, window.height);
  for (guint y = 0; y < window.height; y++) {
    for (guint x = 0; x < window.width; x++)
      *bytemap_index(cropped, Coordinates{(gint)x, (gint)y}) =
          cell(mask, window.x + x, window.y + y);
  }
}

// The squared distance of a cell with no selected cell in its row, far beyond any image
// side but finite, so that differences of two such values stay numbers.
constexpr double FAR_AWAY = 1e20;

static double intersection(const std::vector<double> &in, size_t q, size_t p)
{
  const double dq = (double)q;
  const double dp = (double)p;
  return ((in[q] + dq * dq) - (in[p] + dp * dp)) / (2.0 * dq - 2.0 * dp);
}

// One dimension of the exact squared Euclidean distance transform (Felzenszwalb and
// Huttenlocher): out[q] = min over p of (q - p)^2 + in[p], through the lower envelope of the
// parabolas rooted at every p. roots and bounds are scratch of in.size() and in.size() + 1.
static void distance_transform_1d(const std::vector<double> &in, std::vector<double> &out,
                                  std::vector<size_t> &roots, std::vector<double> &bounds)
{
  size_t k = 0;
  roots[0] = 0;
  bounds[0] = -INFINITY;
  bounds[1] = INFINITY;
  for (size_t q = 1; q < in.size(); q++) {
    double s = intersection(in, q, roots[k]);
    while (s <= bounds[k]) {
      k--;
      s = intersection(in, q, roots[k]);
    }
    k++;
    roots[k] = q;
    bounds[k] = s;
    bounds[k + 1] = INFINITY;
  }
  k = 0;
  for (size_t q = 0; q < in.size(); q++) {
    while (bounds[k + 1] < (double)q)
      k++;
    const double d = (double)q - (double)roots[k];
    out[q] = d * d + in[roots[k]];
  }
}

// Squared distance of every cell to the nearest selected cell, rows first, then columns.
static std::vector<double> squared_distances(const Map *mask)
{
  const size_t width = mask->width;
  const size_t height = mask->height;
  const size_t longest = std::max(width, height);
  std::vector<double> grid(width * height);
  std::vector<double> in(longest), out(longest), bounds(longest + 1);
  std::vector<size_t> roots(longest);
  in.resize(width);
  out.resize(width);
  for (size_t y = 0; y < height; y++) {
    for (size_t x = 0; x < width; x++)
      in[x] = cell(mask, (guint)x, (guint)y) != 0 ? 0.0 : FAR_AWAY;
    distance_transform_1d(in, out, roots, bounds);
    std::copy(out.begin(), out.end(), grid.begin() + (ptrdiff_t)(y * width));
  }
  in.resize(height);
  out.resize(height);
  for (size_t x = 0; x < width; x++) {
    for (size_t y = 0; y < height; y++)
      in[y] = grid[y * width + x];
    distance_transform_1d(in, out, roots, bounds);
    for (size_t y = 0; y < height; y++)
      grid[y * width + x] = out[y];
  }
  return grid;
}

void band_around_mask(const Map *mask, guint radius, Map *band)
{
  const std::vector<double> distances = squared_distances(mask);
  const double reach = (double)radius * radius;
  new_bytemap(band, mask->width, mask->height);
  for (guint y = 0; y < mask->height; y++) {
    for (guint x = 0; x < mask->width; x++) {
      const double d = distances[(size_t)y * mask->width + x];
      const gboolean usable = cell(mask, x, y) == 0 && d <= reach;
      *bytemap_index(band, Coordinates{(gint)x, (gint)y}) = usable ? 255 : 0;
    }
  }
}
