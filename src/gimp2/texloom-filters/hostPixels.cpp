// Whole-rectangle transfers through pixel regions, one host call each way.
#include "hostPixels.h"

#include <cstring>

// Copies rectangles between drawables and plain buffers, with transfer_rect doing the pixel work
// for reads, direct writes and shadow writes. Direct writes change the drawable at once, while
// merge_drawable_rect fills the shadow tiles and then has the host merge them. read_selection_rect
// reads the selection as a drawable of its own and clips to the image first, which the other
// transfers leave to their callers.
guchar *new_rect_buffer(gint32 drawable, FilterRect rect)
{
  // Casting the first factor makes the whole product gsize, so a large layer does not overflow
  // int.
  return g_new(guchar, (gsize)rect.width * rect.height * gimp_drawable_bpp(drawable));
}

static void transfer_rect(gint32 drawable_id, FilterRect rect, guchar *pixels, gboolean write,
                          gboolean shadow)
{
  GimpDrawable *drawable = gimp_drawable_get(drawable_id);
  GimpPixelRgn region;
  gimp_pixel_rgn_init(&region, drawable, rect.x, rect.y, rect.width, rect.height, write, shadow);
  if (write)
    gimp_pixel_rgn_set_rect(&region, pixels, rect.x, rect.y, rect.width, rect.height);
  else
    gimp_pixel_rgn_get_rect(&region, pixels, rect.x, rect.y, rect.width, rect.height);
  // Written tiles must reach the host before the detach, and before merge_drawable_rect asks for
  // the merge.
  if (write)
    gimp_drawable_flush(drawable);
  gimp_drawable_detach(drawable);
}

void read_drawable_rect(gint32 drawable, FilterRect rect, guchar *pixels)
{
  transfer_rect(drawable, rect, pixels, FALSE, FALSE);
}

void write_drawable_rect(gint32 drawable, FilterRect rect, const guchar *pixels)
{
  // The region only reads from the buffer when it writes.
  transfer_rect(drawable, rect, const_cast<guchar *>(pixels), TRUE, FALSE);
  gimp_drawable_update(drawable, rect.x, rect.y, rect.width, rect.height);
}

gboolean merge_drawable_rect(gint32 drawable, FilterRect rect, const guchar *pixels)
{
  transfer_rect(drawable, rect, const_cast<guchar *>(pixels), TRUE, TRUE);
  if (!gimp_drawable_merge_shadow(drawable, TRUE))
    return FALSE;
  gimp_drawable_update(drawable, rect.x, rect.y, rect.width, rect.height);
  return TRUE;
}

gboolean merge_as_undo_step(gint32 image, gint32 drawable, FilterRect rect, const guchar *pixels)
{
  // The group is closed whether or not the merge succeeded, so starts and ends stay paired.
  gimp_image_undo_group_start(image);
  const gboolean written = merge_drawable_rect(drawable, rect, pixels);
  gimp_image_undo_group_end(image);
  gimp_displays_flush();
  return written;
}

void read_selection_rect(gint32 image, FilterRect rect, guchar *mask)
{
  // Clearing first leaves 0 wherever the clipped copy below does not reach, including when the
  // rectangles do not meet.
  std::memset(mask, 0, (gsize)rect.width * rect.height);
  const gint x0 = MAX(rect.x, 0), y0 = MAX(rect.y, 0);
  const gint x1 = MIN(rect.x + rect.width, gimp_image_width(image));
  const gint y1 = MIN(rect.y + rect.height, gimp_image_height(image));
  if (x1 <= x0 || y1 <= y0)
    return;
  const FilterRect inside{x0, y0, x1 - x0, y1 - y0};
  const gint32 selection = gimp_image_get_selection(image);
  // The row offsets below count one byte per pixel.
  g_assert(gimp_drawable_bpp(selection) == 1);
  guchar *values = new_rect_buffer(selection, inside);
  read_drawable_rect(selection, inside, values);
  // With rect.x = -2 and width 5 on an image 10 wide, x0 is 0 and x1 is 3, so three bytes land in
  // columns 2 to 4 of each mask row.
  for (gint y = 0; y < inside.height; y++)
    std::memcpy(mask + (gsize)(y + y0 - rect.y) * rect.width + (x0 - rect.x),
                values + (gsize)y * inside.width, inside.width);
  g_free(values);
}
