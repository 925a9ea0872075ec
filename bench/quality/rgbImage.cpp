// Loading the images and masks that the quality measures compare, and the box of a mask.
#include <algorithm>
#include <cstdio>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "rgbImage.h"

// Decodes image files through gdk-pixbuf into tightly packed RGB rows, derives masks of 0 and 1
// bytes from such images, and finds and enlarges the box around a mask's filled pixels. A mask
// file takes the same path as an image, so both meet the same format checks and messages.
// load_pixbuf leaves the caller a reference to release only when it returns TRUE; on FALSE there
// is nothing to free.
static gboolean load_pixbuf(const char *path, GdkPixbuf **pixbuf)
{
  GError *error = nullptr;
  *pixbuf = gdk_pixbuf_new_from_file(path, &error);
  if (*pixbuf == nullptr) {
    fprintf(stderr, "texloom-quality: %s: %s\n", path, error->message);
    g_error_free(error);
    return FALSE;
  }
  if (gdk_pixbuf_get_bits_per_sample(*pixbuf) != 8 || gdk_pixbuf_get_n_channels(*pixbuf) < 3) {
    fprintf(stderr, "texloom-quality: %s: not an 8-bit RGB image\n", path);
    g_object_unref(*pixbuf);
    return FALSE;
  }
  return TRUE;
}

gboolean load_rgb_image(const char *path, RgbImage *image)
{
  GdkPixbuf *pixbuf = nullptr;
  if (!load_pixbuf(path, &pixbuf))
    return FALSE;
  image->width = gdk_pixbuf_get_width(pixbuf);
  image->height = gdk_pixbuf_get_height(pixbuf);
  image->pixels.assign((size_t)image->width * image->height * 3, 0);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar *data = gdk_pixbuf_read_pixels(pixbuf);
  for (int y = 0; y < image->height; y++) {
    for (int x = 0; x < image->width; x++) {
      // Pixbuf rows may end in padding and pixels may carry a fourth byte, so the read steps by
      // stride and channels while the write is packed: at width 5, pixel (2, 1) lands at byte (5 +
      // 2) * 3 = 21.
      const guchar *from = data + (size_t)y * stride + (size_t)x * channels;
      uint8_t *to = &image->pixels[((size_t)y * image->width + x) * 3];
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
  g_object_unref(pixbuf);
  return TRUE;
}

gboolean load_fill_mask(const char *path, FillMask *mask)
{
  RgbImage image;
  if (!load_rgb_image(path, &image))
    return FALSE;
  mask->width = image.width;
  mask->height = image.height;
  mask->filled.assign((size_t)image.width * image.height, 0);
  for (size_t i = 0; i < mask->filled.size(); i++) {
    const uint8_t *rgb = &image.pixels[i * 3];
    mask->filled[i] = rgb[0] > 0 || rgb[1] > 0 || rgb[2] > 0;
  }
  return TRUE;
}

gboolean filled_box(const FillMask &mask, Box *box)
{
  *box = {mask.width, mask.height, 0, 0};
  // The box starts inside out, so the first filled pixel sets all four sides; a lone one at (4, 2)
  // gives {4, 2, 5, 3}.
  for (int y = 0; y < mask.height; y++) {
    for (int x = 0; x < mask.width; x++) {
      if (is_filled(mask, x, y)) {
        box->x0 = std::min(box->x0, x);
        box->y0 = std::min(box->y0, y);
        box->x1 = std::max(box->x1, x + 1);
        box->y1 = std::max(box->y1, y + 1);
      }
    }
  }
  // With nothing filled, x0 is still the width and x1 still 0. Testing x is enough because both
  // axes are updated together.
  return box->x0 < box->x1;
}

Box grown(const Box &box, int by, int width, int height)
{
  return {std::max(0, box.x0 - by), std::max(0, box.y0 - by), std::min(width, box.x1 + by),
          std::min(height, box.y1 + by)};
}
