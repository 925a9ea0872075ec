// 8-bit RGB images and selection masks as the quality measures read them, loaded with
// gdk-pixbuf; alpha is dropped.
#pragma once

#include <cstdint>
#include <vector>

#include <glib.h>

struct RgbImage {
  int width;
  int height;
  std::vector<uint8_t> pixels; // row-major, three bytes a pixel
};

// One byte a pixel: TRUE where the pixel was filled (any mask value above 0).
struct FillMask {
  int width;
  int height;
  std::vector<uint8_t> filled;
};

// A rectangle of pixels; x1 and y1 are exclusive.
struct Box {
  int x0, y0, x1, y1;
};

inline const uint8_t *pixel_at(const RgbImage &image, int x, int y)
{
  return &image.pixels[((size_t)y * image.width + x) * 3];
}

// The luminance of a pixel, 0 to 255.
inline double luminance(const RgbImage &image, int x, int y)
{
  const uint8_t *rgb = pixel_at(image, x, y);
  return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
}

inline gboolean is_filled(const FillMask &mask, int x, int y)
{
  return mask.filled[(size_t)y * mask.width + x] != 0;
}

// The bounding box of the filled pixels into *box; FALSE when none is filled.
gboolean filled_box(const FillMask &mask, Box *box);

// The box grown by the given number of pixels on every side, clipped to width x height.
Box grown(const Box &box, int by, int width, int height);

// Reads an image file into *image. Returns FALSE after a message on standard error naming
// the file.
gboolean load_rgb_image(const char *path, RgbImage *image);

// Reads a mask file (grey or RGB; a pixel is filled where any channel is above 0).
gboolean load_fill_mask(const char *path, FillMask *mask);
