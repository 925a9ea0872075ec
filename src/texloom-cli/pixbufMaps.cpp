// Moving pixels between gdk-pixbuf images and the engine's pixmaps.
#include <cstring>

#include "interrupt.h"
#include "mapIndex.h"
#include "pixbufMaps.h"

constexpr guint RGB_CHANNELS = 3;
constexpr guint FIRST_COLOUR_PIXELEL = 1;

// An image's pixels, its layout read once rather than for every pixel.
struct PixelRows {
  guchar *pixels;
  size_t rowstride;
  size_t channels;
};

static PixelRows rows_of(GdkPixbuf *image)
{
  return PixelRows{gdk_pixbuf_get_pixels(image), (size_t)gdk_pixbuf_get_rowstride(image),
                   (size_t)gdk_pixbuf_get_n_channels(image)};
}

static guchar *pixel_at(const PixelRows *rows, guint x, guint y)
{
  return rows->pixels + (size_t)y * rows->rowstride + (size_t)x * rows->channels;
}

static void check_same_size(GdkPixbuf *image, const Map *pixmap)
{
  g_assert((guint)gdk_pixbuf_get_width(image) == pixmap->width);
  g_assert((guint)gdk_pixbuf_get_height(image) == pixmap->height);
}

// Copies count channels of every pixel, from the image's channel first, to pixelel start on.
// A large image takes seconds: an interrupt stops it, the job being dropped then.
static void copy_channels(GdkPixbuf *image, guint first, guint count, Map *pixmap, guint start)
{
  check_same_size(image, pixmap);
  g_assert(start + count <= pixmap->depth);
  g_assert(first + count <= (guint)gdk_pixbuf_get_n_channels(image));
  const PixelRows rows = rows_of(image);
  for (guint y = 0; y < pixmap->height && interrupt_signal() == 0; y++) {
    for (guint x = 0; x < pixmap->width; x++) {
      Pixelel *cell = pixmap_index(pixmap, Coordinates{(gint)x, (gint)y});
      memcpy(cell + start, pixel_at(&rows, x, y) + first, count);
    }
  }
}

void pixbuf_to_pixelels(GdkPixbuf *image, const TFormatIndices *indices, Map *pixmap)
{
  g_assert(indices->colorEndBip == FIRST_COLOUR_PIXELEL + RGB_CHANNELS);
  copy_channels(image, 0, RGB_CHANNELS, pixmap, FIRST_COLOUR_PIXELEL);
  if (gdk_pixbuf_get_has_alpha(image))
    copy_channels(image, RGB_CHANNELS, 1, pixmap, indices->alpha_bip);
}

void map_pixbuf_to_pixelels(GdkPixbuf *map, const TFormatIndices *indices, Map *pixmap)
{
  copy_channels(map, 0, indices->map_match_bpp, pixmap, indices->map_start_bip);
}

// GIMP merges a change into a layer through its selection: a pixel selected at s of 255
// takes s/255 of the new colour.
static guchar blend(guchar old, guchar synthesized, guint selection)
{
  return (guchar)((old * (255u - selection) + synthesized * selection + 127u) / 255u);
}

void pixelels_to_pixbuf(const Map *pixmap, GdkPixbuf *image)
{
  check_same_size(image, pixmap);
  const PixelRows rows = rows_of(image);
  for (guint y = 0; y < pixmap->height && interrupt_signal() == 0; y++) {
    for (guint x = 0; x < pixmap->width; x++) {
      const Pixelel *cell = pixmap_index(pixmap, Coordinates{(gint)x, (gint)y});
      guchar *pixel = pixel_at(&rows, x, y);
      for (guint c = 0; c < RGB_CHANNELS; c++)
        pixel[c] = blend(pixel[c], cell[FIRST_COLOUR_PIXELEL + c], cell[0]);
    }
  }
}
