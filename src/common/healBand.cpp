// A heal's source: its region from the settings, and the band around the hole by dilating the
// hole along rows and then columns with running counts, so the cost does not grow with the
// sampling width.
#include "healBand.h"

#include <vector>

// near[i] ← 1 when some in[j] is set with |i - j| <= reach, along one line of n cells that lie
// stride apart. A reach past the line's length reaches all of it.
static void dilate_line(const guchar *in, guchar *near, gint n, gsize stride, gint reach)
{
  reach = MIN(reach, n);
  gint count = 0; // set cells in the window [i - reach, i + reach]
  for (gint i = 0; i < reach; i++)
    count += in[i * stride] != 0;
  for (gint i = 0; i < n; i++) {
    if (i + reach < n)
      count += in[(i + reach) * stride] != 0;
    if (i - reach - 1 >= 0)
      count -= in[(i - reach - 1) * stride] != 0;
    near[i * stride] = count > 0;
  }
}

static void dilate_rows(const guchar *in, guchar *out, gint width, gint height, gint reach)
{
  for (gint y = 0; y < height; y++)
    dilate_line(in + (gsize)y * width, out + (gsize)y * width, width, 1, reach);
}

static void dilate_columns(const guchar *in, guchar *out, gint width, gint height, gint reach)
{
  for (gint x = 0; x < width; x++)
    dilate_line(in + x, out + x, height, width, reach);
}

HealSource plan_heal_source(FilterRect hole_bounds, gint sampling_width, SampleFrom from,
                            gint neighbours, gint layer_width, gint layer_height)
{
  // At the hole's edge only about half of the window around a pixel is known.
  const gint neighbourhood = neighbourhood_reach(2 * neighbours);
  const HealReach reach = heal_reach(sampling_width, from, neighbourhood);
  return HealSource{heal_region(hole_bounds, reach, neighbourhood, layer_width, layer_height),
                    reach};
}

void heal_band(const guchar *hole, gint width, gint height, HealReach reach, guchar *band)
{
  const gsize size = (gsize)width * height;
  std::vector<guchar> rows(size), near(size);
  dilate_rows(hole, rows.data(), width, height, reach.x);
  dilate_columns(rows.data(), near.data(), width, height, reach.y);
  for (gsize i = 0; i < size; i++)
    band[i] = near[i] && !hole[i] ? 255 : 0;
}
