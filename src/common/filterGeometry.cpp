// Rectangles and derived sizes of the filters.
#include "filterGeometry.h"

#include <cstring>

#include <glib/gi18n.h>

// Computes the rectangles, sizes and byte masks of the heal, uncrop, render and seamless filters
// from plain numbers and buffers that the caller allocates. For healing, the reach chosen here
// feeds heal_region, which grows the hole by it. For uncropping, plan_uncrop_geometry must fill
// the plan first, since the border mask and the pasting both take their offsets and row lengths
// from it.
HealReach heal_reach(gint sampling_width, SampleFrom from, gint neighbourhood)
{
  switch (from) {
  case SAMPLE_SIDES:
    return HealReach{sampling_width, neighbourhood};
  case SAMPLE_ABOVE_BELOW:
    return HealReach{neighbourhood, sampling_width};
  case SAMPLE_WHOLE_LAYER:
    return HealReach{G_MAXINT, G_MAXINT};
  case SAMPLE_ALL_AROUND:
    break;
  }
  return HealReach{sampling_width, sampling_width};
}

FilterRect heal_region(FilterRect hole_bounds, HealReach band, gint neighbourhood, gint layer_width,
                       gint layer_height)
{
  // Each side grows by at least the neighbourhood, even where the band is narrower. A hole at x
  // 10, 20 wide, grown by 50 in a layer 100 wide, spans 0 to 80.
  const gint grow_x = MAX(band.x, neighbourhood), grow_y = MAX(band.y, neighbourhood);
  // 64-bit sums: the whole layer's reach, or a layer near the host's size limit.
  const gint64 x0 = MAX((gint64)hole_bounds.x - grow_x, 0);
  const gint64 y0 = MAX((gint64)hole_bounds.y - grow_y, 0);
  const gint64 x1 = MIN((gint64)hole_bounds.x + hole_bounds.width + grow_x, layer_width);
  const gint64 y1 = MIN((gint64)hole_bounds.y + hole_bounds.height + grow_y, layer_height);
  return FilterRect{(gint)x0, (gint)y0, (gint)(x1 - x0), (gint)(y1 - y0)};
}

gint uncrop_margin(gint length, gint percent)
{
  // Adding 50 rounds halves up: 25 percent of 10 gives 300 / 100 = 3. The minimum of 1 keeps a
  // border on tiny layers.
  const gint64 margin = ((gint64)length * percent + 50) / 100;
  return (gint)MAX(margin, 1);
}

gchar *plan_uncrop_geometry(gint image_width, gint image_height, gint width, gint height,
                            gint percent, gint max_size, UncropPlan *plan)
{
  const gint margin_x = uncrop_margin(width, percent), margin_y = uncrop_margin(height, percent);
  *plan =
      UncropPlan{{margin_x, margin_y, width, height}, width + 2 * margin_x, height + 2 * margin_y};
  // The plan is already filled when this refuses. The message is newly allocated; nullptr means
  // the sizes fit.
  if ((gint64)image_width + 2 * margin_x > max_size ||
      (gint64)image_height + 2 * margin_y > max_size || plan->new_width > max_size ||
      plan->new_height > max_size)
    return g_strdup_printf(_("The enlarged image would be larger than GIMP's limit of %d pixels."),
                           max_size);
  return nullptr;
}

void uncrop_border_mask(const UncropPlan *plan, guchar *mask)
{
  std::memset(mask, 255, (gsize)plan->new_width * plan->new_height);
  for (gint y = 0; y < plan->old_layer.height; y++)
    std::memset(mask + (gsize)(plan->old_layer.y + y) * plan->new_width + plan->old_layer.x, 0,
                plan->old_layer.width);
}

void uncrop_paste_middle(const UncropPlan *plan, gint bpp, const guchar *old_pixels, guchar *pixels)
{
  // Both buffers are packed without row padding; pixels outside the old layer's rectangle stay as
  // they were.
  const gsize row = (gsize)plan->new_width * bpp, old_row = (gsize)plan->old_layer.width * bpp;
  for (gint y = 0; y < plan->old_layer.height; y++)
    std::memcpy(pixels + (plan->old_layer.y + y) * row + (gsize)plan->old_layer.x * bpp,
                old_pixels + y * old_row, old_row);
}

void render_default_size(gint selection_width, gint selection_height, gint upper, gint *width,
                         gint *height)
{
  *width = (gint)CLAMP(2 * (gint64)selection_width, 1, upper);
  *height = (gint)CLAMP(2 * (gint64)selection_height, 1, upper);
}

gboolean seamless_band_fits(gint width, gint height, gint band)
{
  // Strict, so a middle remains: width 100 accepts band 49 but not 50.
  return 2 * band < width && 2 * band < height;
}

void seamless_band_masks(gint width, gint height, gint band, guchar *band_mask, guchar *middle_mask)
{
  for (gint y = 0; y < height; y++) {
    for (gint x = 0; x < width; x++) {
      // With width 10 and band 3, columns 0 to 2 and 7 to 9 are band in every row.
      const gboolean in_band = x < band || x >= width - band || y < band || y >= height - band;
      band_mask[(gsize)y * width + x] = in_band ? 255 : 0;
      middle_mask[(gsize)y * width + x] = in_band ? 0 : 255;
    }
  }
}
