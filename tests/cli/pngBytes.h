// PNG files made byte by byte, for the cases gdk-pixbuf will not write: an interlaced image
// holding only its first passes, an image far larger than its file.
#pragma once

#include <string>

#include <zlib.h>

// Adam7's passes: first column and row, steps across and down.
struct PngPass {
  int x0, y0, dx, dy;
};
inline constexpr PngPass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

inline std::string png_u32(unsigned long v)
{
  return std::string{(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v};
}

inline std::string png_chunk(const std::string &type, const std::string &body)
{
  const std::string typed = type + body;
  const unsigned long crc = crc32(0, (const Bytef *)typed.data(), (uInt)typed.size());
  return png_u32(body.size()) + typed + png_u32(crc);
}

// A whole PNG of the size and colour type (0 grey, 2 RGB; 8 bits) around the filtered rows.
inline std::string png_file(int width, int height, int colourType, bool interlaced,
                            const std::string &rows)
{
  std::string header = png_u32(width) + png_u32(height);
  header += std::string{8, (char)colourType, 0, 0, (char)(interlaced ? 1 : 0)};
  uLongf size = compressBound(rows.size());
  std::string packed(size, '\0');
  compress2((Bytef *)packed.data(), &size, (const Bytef *)rows.data(), rows.size(), 9);
  packed.resize(size);
  return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", header) +
         png_chunk("IDAT", packed) + png_chunk("IEND", "");
}

// The filtered rows of an interlaced RGB image with only its first `passes` passes.
inline std::string interlaced_rows(int width, int height, int passes)
{
  std::string rows;
  for (int p = 0; p < passes; p++) {
    const PngPass &pass = kAdam7[p];
    const int across = width > pass.x0 ? (width - pass.x0 + pass.dx - 1) / pass.dx : 0;
    const int down = height > pass.y0 ? (height - pass.y0 + pass.dy - 1) / pass.dy : 0;
    for (int y = 0; across > 0 && y < down; y++) {
      rows += '\0';
      for (int x = 0; x < across; x++)
        rows += std::string{(char)(40 * p), (char)(x * 9), (char)(y * 9)};
    }
  }
  return rows;
}

// A black grey image of any size, which compresses to about a thousandth of its pixels.
inline std::string black_grey_png(int width, int height)
{
  std::string rows;
  const std::string row((size_t)width + 1, '\0');
  rows.reserve(row.size() * height);
  for (int y = 0; y < height; y++)
    rows += row;
  return png_file(width, height, 0, false, rows);
}
