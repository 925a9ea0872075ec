// Pixel transfer between GIMP drawables and the engine's maps. Every transfer moves one whole
// rectangle through one temporary buffer: the host's pixel regions are slow per call, not per
// byte.
#include "adaptGimp.h"

#include "mapIndex.h"
#include "mapOps.h"

// The buffer size in gsize: width x height x bpp overflows 32 bits for large layers.
static gsize rectangle_size(const Map &map, guint bpp)
{
  // The cast on the first factor widens the whole product: 40000 x 40000 x 4 is 6,400,000,000,
  // beyond the 4,294,967,295 that 32 bits can hold.
  return (gsize)map.width * map.height * bpp;
}

// Copies the first bytes of each drawable pixel into the map's cells from pixelel_offset on and
// leaves the other pixelels alone. The map gives the rectangle's size, x and y its corner in the
// drawable; it must not be empty.
void pixmap_from_drawable(Map map, GimpDrawable *drawable, gint x, gint y, gint pixelel_offset,
                          guint pixelel_count_to_copy)
{
  const guint bpp = drawable->bpp;
  const gsize drawable_size = rectangle_size(map, bpp);
  g_assert(drawable_size > 0);
  g_assert(pixelel_count_to_copy + pixelel_offset <= map.depth);
  g_assert(pixelel_count_to_copy <= drawable->bpp);

  GimpPixelRgn region;
  gimp_pixel_rgn_init(&region, drawable, x, y, map.width, map.height, FALSE, FALSE);
  guchar *buffer = (guchar *)g_malloc(drawable_size);
  gimp_pixel_rgn_get_rect(&region, buffer, x, y, map.width, map.height);

  const gsize cells = (gsize)map.width * map.height;
  // Stepping by depth relies on the cells lying row after row without gaps, in the same order as
  // the buffer.
  Pixelel *cell = pixmap_index(&map, Coordinates{0, 0}) + pixelel_offset;
  for (gsize i = 0; i < cells; i++, cell += map.depth)
    for (guint j = 0; j < pixelel_count_to_copy; j++)
      cell[j] = buffer[i * bpp + j];
  g_free(buffer);
}

void pixmap_to_drawable(Map map, GimpDrawable *drawable, guint pixelel_offset)
{
  const guint pixelel_count = drawable->bpp;
  g_assert(pixelel_offset + pixelel_count <= map.depth);

  GimpPixelRgn region;
  // The two TRUE flags send the writes to the shadow tiles, so the drawable itself changes only
  // when post_results_to_gimp merges them.
  gimp_pixel_rgn_init(&region, drawable, 0, 0, map.width, map.height, TRUE, TRUE);
  guchar *buffer = (guchar *)g_malloc(rectangle_size(map, pixelel_count));

  const gsize cells = (gsize)map.width * map.height;
  const Pixelel *cell = pixmap_index(&map, Coordinates{0, 0}) + pixelel_offset;
  for (gsize i = 0; i < cells; i++, cell += map.depth)
    for (guint j = 0; j < pixelel_count; j++)
      buffer[i * pixelel_count + j] = cell[j];
  gimp_pixel_rgn_set_rect(&region, buffer, 0, 0, map.width, map.height);
  g_free(buffer);
}

// Copies the first pixelel of each cell, which is all a mask has. The source, moved by the offset,
// must lie inside dest_map.
void blit_map(Map *dest_map, Map *source_map, gint offset_x, gint offset_y)
{
  for (gint y = 0; y < (gint)source_map->height; y++)
    for (gint x = 0; x < (gint)source_map->width; x++) {
      const Coordinates from = {x, y};
      const Coordinates to = {offset_x + x, offset_y + y};
      *pixmap_index(dest_map, to) = *pixmap_index(source_map, from);
    }
}

// Reads the selection of the drawable's image over the given rectangle, in the drawable's own
// coordinates, into mask, whose other cells are 0.
static void fetch_selection_rectangle(GimpDrawable *drawable, Map *mask, gint x, gint y, gint width,
                                      gint height)
{
  set_bytemap(mask, 0);
  Map temp_mask;
  new_bytemap(&temp_mask, width, height);

  const gint32 image_id = gimp_drawable_get_image(drawable->drawable_id);
  GimpDrawable *mask_drawable = gimp_drawable_get(gimp_image_get_selection(image_id));
  gint xoff = 0;
  gint yoff = 0;
  gimp_drawable_offsets(drawable->drawable_id, &xoff, &yoff);
  g_assert(mask_drawable->bpp == 1);
  // The selection covers the image, so the layer's offsets are added for reading: with a layer at
  // (100, 50), its pixel (10, 5) is read at (110, 55) but stored in mask at (10, 5).
  pixmap_from_drawable(temp_mask, mask_drawable, x + xoff, y + yoff, 0, 1);
  gimp_drawable_detach(mask_drawable);

  blit_map(mask, &temp_mask, x, y);
  free_map(&temp_mask);
}

void fetch_mask(GimpDrawable *drawable, Map *mask, Pixelel default_mask_value)
{
  new_bytemap(mask, drawable->width, drawable->height);

  gint x1, y1, x2, y2;
  const gboolean has_selection =
      gimp_drawable_mask_bounds(drawable->drawable_id, &x1, &y1, &x2, &y2);
  gint x, y, width, height;
  const gboolean intersects =
      gimp_drawable_mask_intersect(drawable->drawable_id, &x, &y, &width, &height);
  // Both answers are needed: the intersection also succeeds when nothing is selected, and a
  // selection can exist yet miss the drawable. In either case the default value fills the mask.
  if (has_selection && intersects) {
    fetch_selection_rectangle(drawable, mask, x, y, width, height);
    return;
  }
  set_bytemap(mask, default_mask_value);
  g_debug("Drawable without intersecting selection, using entire drawable.");
}

void fetch_image_and_mask(GimpDrawable *drawable, Map *pixmap, guint pixelel_count, Map *mask,
                          Pixelel default_mask_value)
{
  new_pixmap(pixmap, drawable->width, drawable->height, pixelel_count);
  // Colour starts at pixelel 1, leaving pixelel 0 free, so an RGBA drawable needs a pixelel_count
  // of at least 5.
  pixmap_from_drawable(*pixmap, drawable, 0, 0, 1, drawable->bpp);
  fetch_mask(drawable, mask, default_mask_value);
  interleave_mask(pixmap, mask);
}

void fetch_image_mask_map(GimpDrawable *image_drawable, Map *pixmap, guint pixelel_count, Map *mask,
                          Pixelel default_mask_value, GimpDrawable *map_drawable, guint map_offset)
{
  fetch_image_and_mask(image_drawable, pixmap, pixelel_count, mask, default_mask_value);
  if (map_drawable == nullptr)
    return;
  // Alpha is a pixel's last byte, so copying one byte fewer leaves it out: an RGBA map gives 3
  // pixelels. The map drawable must cover the image drawable's size.
  guint pixelels_to_copy = map_drawable->bpp;
  if (gimp_drawable_has_alpha(map_drawable->drawable_id))
    pixelels_to_copy--;
  pixmap_from_drawable(*pixmap, map_drawable, 0, 0, map_offset, pixelels_to_copy);
}

gboolean post_results_to_gimp(GimpDrawable *drawable, Map targetMap)
{
  pixmap_to_drawable(targetMap, drawable, 1);
  // The written tiles must reach the host before the merge, which applies them within the
  // selection and records an undo step.
  gimp_drawable_flush(drawable);
  if (!gimp_drawable_merge_shadow(drawable->drawable_id, TRUE))
    return FALSE;
  gimp_drawable_update(drawable->drawable_id, 0, 0, targetMap.width, targetMap.height);
  gimp_displays_flush();
  return TRUE;
}
