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

inline const uint8_t *pixel_at(const RgbImage &image, int x, int y)
{
  return &image.pixels[((size_t)y * image.width + x) * 3];
}

inline gboolean is_filled(const FillMask &mask, int x, int y)
{
  return mask.filled[(size_t)y * mask.width + x] != 0;
}

// Reads an image file into *image. Returns FALSE after a message on standard error naming
// the file.
gboolean load_rgb_image(const char *path, RgbImage *image);

// Reads a mask file (grey or RGB; a pixel is filled where any channel is above 0).
gboolean load_fill_mask(const char *path, FillMask *mask);
