// GeglBuffer transfers of whole rectangles: one gegl_buffer_get or _set per transfer.
#include "hostPixels.h"

#include <cstring>

const Babl *engine_format(GimpDrawable *drawable, gboolean with_alpha)
{
  const gboolean rgb = gimp_drawable_is_rgb(drawable);
  const char *name =
      rgb ? (with_alpha ? "R'G'B'A u8" : "R'G'B' u8") : (with_alpha ? "Y'A u8" : "Y' u8");
  // Passing the drawable's own format as the space keeps its colour space: only the encoding and
  // the depth change, and no colours are converted between profiles.
  return babl_format_with_space(name, gimp_drawable_get_format(drawable));
}

NativeLayout native_layout(GimpDrawable *drawable)
{
  NativeLayout layout;
  layout.format = gimp_drawable_get_format(drawable);
  layout.bpp = babl_format_get_bytes_per_pixel(layout.format);
  const gint components = babl_format_get_n_components(layout.format);
  // Takes one component off for alpha, counting all components as equally wide. RGBA in 32-bit
  // float has 16 bytes and 4 components, so 16 - 16 / 4 leaves 12 colour bytes.
  layout.colour_bytes =
      babl_format_has_alpha(layout.format) ? layout.bpp - layout.bpp / components : layout.bpp;
  return layout;
}

static GeglRectangle gegl_rect(FilterRect rect)
{
  return GeglRectangle{rect.x, rect.y, rect.width, rect.height};
}

guchar *read_rect(GimpDrawable *drawable, FilterRect rect, const Babl *format)
{
  const gint bpp = babl_format_get_bytes_per_pixel(format);
  // The cast makes the whole product a gsize: 30000 × 30000 pixels of 4 bytes come to 3.6 billion,
  // more than a gint holds.
  guchar *pixels = g_new0(guchar, (gsize)rect.width * rect.height * bpp);
  GeglBuffer *buffer = gimp_drawable_get_buffer(drawable);
  const GeglRectangle area = gegl_rect(rect);
  gegl_buffer_get(buffer, &area, 1.0, format, pixels, GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
  // gimp_drawable_get_buffer hands out a reference that the caller owns, so each function here
  // drops it once the transfer is done.
  g_object_unref(buffer);
  return pixels;
}

void read_selection(GimpDrawable *drawable, FilterRect rect, guchar *mask)
{
  GimpImage *image = gimp_item_get_image(GIMP_ITEM(drawable));
  GimpSelection *selection = gimp_image_get_selection(image);
  gint offset_x = 0, offset_y = 0;
  gimp_drawable_get_offsets(drawable, &offset_x, &offset_y);
  GeglBuffer *buffer = gimp_drawable_get_buffer(GIMP_DRAWABLE(selection));
  // The selection is a channel in image coordinates while rect counts from the layer's corner, so
  // the layer's offset is added. For a layer at (100, 40), a rect at (5, 10) is read from (105,
  // 50).
  const GeglRectangle area{rect.x + offset_x, rect.y + offset_y, rect.width, rect.height};
  // Linear Y carries coverage as a plain proportion; the perceptual Y' would bend partly selected
  // values along its curve.
  gegl_buffer_get(buffer, &area, 1.0, babl_format("Y u8"), mask, GEGL_AUTO_ROWSTRIDE,
                  GEGL_ABYSS_NONE);
  g_object_unref(buffer);
}

gfloat *read_selection_amount(GimpDrawable *drawable, FilterRect rect)
{
  gfloat *amount = g_new(gfloat, (gsize)rect.width * rect.height);
  GimpImage *image = gimp_item_get_image(GIMP_ITEM(drawable));
  gint offset_x = 0, offset_y = 0;
  gimp_drawable_get_offsets(drawable, &offset_x, &offset_y);
  GeglBuffer *buffer = gimp_drawable_get_buffer(GIMP_DRAWABLE(gimp_image_get_selection(image)));
  // Shifted into image coordinates in the same way as in read_selection; the two must stay in
  // step, or the byte mask and the amounts would describe different pixels.
  const GeglRectangle area{rect.x + offset_x, rect.y + offset_y, rect.width, rect.height};
  gegl_buffer_get(buffer, &area, 1.0, babl_format("Y float"), amount, GEGL_AUTO_ROWSTRIDE,
                  GEGL_ABYSS_NONE);
  g_object_unref(buffer);
  return amount;
}

guchar *read_drawable_mask(GimpDrawable *drawable, guchar default_value)
{
  const FilterRect whole{0, 0, gimp_drawable_get_width(drawable),
                         gimp_drawable_get_height(drawable)};
  const gsize cells = (gsize)whole.width * whole.height;
  guchar *mask = g_new(guchar, cells);
  GimpImage *image = gimp_item_get_image(GIMP_ITEM(drawable));
  gint x, y, width, height;
  // The bounds are not used, only the answer whether selection and drawable meet. A layer wholly
  // outside the selection thus falls through and is filled with default_value, rather than coming
  // back as all zeros.
  if (!gimp_selection_is_empty(image) &&
      gimp_drawable_mask_intersect(drawable, &x, &y, &width, &height)) {
    read_selection(drawable, whole, mask);
    return mask;
  }
  std::memset(mask, default_value, cells);
  return mask;
}

gboolean merge_blends_exactly(GimpDrawable *drawable)
{
  switch (gimp_image_get_precision(gimp_item_get_image(GIMP_ITEM(drawable)))) {
  case GIMP_PRECISION_U8_LINEAR:
  case GIMP_PRECISION_U8_NON_LINEAR:
  case GIMP_PRECISION_U8_PERCEPTUAL:
  case GIMP_PRECISION_U16_LINEAR:
  case GIMP_PRECISION_U16_NON_LINEAR:
  case GIMP_PRECISION_U16_PERCEPTUAL:
    return TRUE;
  default:
    return FALSE;
  }
}

gboolean merge_rect(GimpDrawable *drawable, FilterRect rect, const guchar *pixels,
                    gboolean through_selection)
{
  GimpImage *image = gimp_item_get_image(GIMP_ITEM(drawable));
  GimpChannel *saved = nullptr;
  GeglBuffer *shadow = gimp_drawable_get_shadow_buffer(drawable);
  if (!through_selection && !gimp_selection_is_empty(image)) {
    // The selection is kept in a temporary channel because gimp_selection_none discards it.
    saved = gimp_selection_save(image);
    gimp_selection_none(image);
    // Without a selection the whole drawable is merged.
    GeglBuffer *buffer = gimp_drawable_get_buffer(drawable);
    // Has to come before the new pixels are set below, or it would overwrite them with the old
    // ones.
    gegl_buffer_copy(buffer, nullptr, GEGL_ABYSS_NONE, shadow, nullptr);
    g_object_unref(buffer);
  }
  const GeglRectangle area = gegl_rect(rect);
  gegl_buffer_set(shadow, &area, 0, gimp_drawable_get_format(drawable), pixels,
                  GEGL_AUTO_ROWSTRIDE);
  // The merge is done by GIMP's own process, so the tiles changed here must be flushed to it
  // first.
  gegl_buffer_flush(shadow);
  g_object_unref(shadow);
  const gboolean merged = gimp_drawable_merge_shadow(drawable, TRUE);
  // Runs whether or not the merge succeeded, so a refusal does not cost the user the selection.
  // The channel can go only after the selection has been replaced from it.
  if (saved != nullptr) {
    gimp_image_select_item(image, GIMP_CHANNEL_OP_REPLACE, GIMP_ITEM(saved));
    gimp_image_remove_channel(image, saved);
  }
  if (merged)
    gimp_drawable_update(drawable, rect.x, rect.y, rect.width, rect.height);
  return merged;
}

void write_rect(GimpDrawable *drawable, FilterRect rect, const guchar *pixels)
{
  GeglBuffer *buffer = gimp_drawable_get_buffer(drawable);
  const GeglRectangle area = gegl_rect(rect);
  gegl_buffer_set(buffer, &area, 0, gimp_drawable_get_format(drawable), pixels,
                  GEGL_AUTO_ROWSTRIDE);
  // Flushed before the update, so that GIMP redraws the area from the new pixels.
  gegl_buffer_flush(buffer);
  g_object_unref(buffer);
  gimp_drawable_update(drawable, rect.x, rect.y, rect.width, rect.height);
}
