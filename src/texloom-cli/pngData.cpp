// The PNG's image data inflated and counted, never kept, and the count its header promises:
// the rows of every interlace pass, each with its filter byte.
#include <cstring>

#include <zlib.h>

#include "pngData.h"

namespace
{

constexpr guint32 PNG_IHDR = 0x49484452;
constexpr guint32 PNG_IDAT = 0x49444154;
constexpr guint HEADER_SIZE = 13;
constexpr guint ADAM7_PASSES = 7;

// Adam7: each pass's first column and row and its steps across and down.
struct Pass {
  guint x0, y0, dx, dy;
};
constexpr Pass ADAM7[ADAM7_PASSES] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

guint32 read_u32(const guchar *p)
{
  return (guint32)p[0] << 24 | (guint32)p[1] << 16 | (guint32)p[2] << 8 | p[3];
}

// The channels of a colour type, or 0 for a type that PNG does not define.
guint channels_of(guint colourType)
{
  switch (colourType) {
  case 0:
  case 3:
    return 1;
  case 2:
    return 3;
  case 4:
    return 2;
  case 6:
    return 4;
  default:
    return 0;
  }
}

guint64 rows_bytes(guint64 width, guint64 height, guint64 bitsPerPixel)
{
  if (width == 0 || height == 0)
    return 0;
  return height * (1 + (width * bitsPerPixel + 7) / 8);
}

guint64 passes_bytes(guint64 width, guint64 height, guint64 bitsPerPixel)
{
  guint64 total = 0;
  for (const Pass &pass : ADAM7) {
    const guint64 across = width > pass.x0 ? (width - pass.x0 + pass.dx - 1) / pass.dx : 0;
    const guint64 down = height > pass.y0 ? (height - pass.y0 + pass.dy - 1) / pass.dy : 0;
    total += rows_bytes(across, down, bitsPerPixel);
  }
  return total;
}

void read_header(PngData *data)
{
  const guint32 width = read_u32(data->header), height = read_u32(data->header + 4);
  const guint bitDepth = data->header[8], channels = channels_of(data->header[9]);
  const guint interlace = data->header[12];
  if (channels == 0 || bitDepth == 0 || bitDepth > 16 || interlace > 1) {
    data->undecided = TRUE;
    return;
  }
  const guint64 bitsPerPixel = (guint64)channels * bitDepth;
  data->promised = interlace == 1 ? passes_bytes(width, height, bitsPerPixel)
                                  : rows_bytes(width, height, bitsPerPixel);
}

// Inflates into a scratch buffer that is thrown away: only the count matters.
void inflate_bytes(PngData *data, const guchar *bytes, size_t count)
{
  if (data->inflater == nullptr) {
    z_stream *zs = g_new0(z_stream, 1);
    if (inflateInit(zs) != Z_OK) {
      g_free(zs);
      data->undecided = TRUE;
      return;
    }
    data->inflater = zs;
  }
  z_stream *zs = (z_stream *)data->inflater;
  guchar scratch[65536];
  zs->next_in = const_cast<guchar *>(bytes);
  zs->avail_in = (uInt)count;
  while (zs->avail_in > 0) {
    zs->next_out = scratch;
    zs->avail_out = sizeof scratch;
    const int status = inflate(zs, Z_NO_FLUSH);
    data->inflated += sizeof scratch - zs->avail_out;
    if (status == Z_STREAM_END)
      return; // anything after the stream's end is not image data
    if (status != Z_OK) {
      data->undecided = TRUE;
      return;
    }
  }
}

} // namespace

void png_data_init(PngData *data)
{
  *data = {};
}

void png_data_clear(PngData *data)
{
  if (data->inflater != nullptr) {
    inflateEnd((z_stream *)data->inflater);
    g_free(data->inflater);
  }
  data->inflater = nullptr;
}

void png_data_feed(PngData *data, guint32 chunkType, const guchar *bytes, size_t count)
{
  if (data->undecided || count == 0)
    return;
  if (chunkType == PNG_IHDR && data->headerSize < HEADER_SIZE) {
    const size_t taken = MIN(count, (size_t)(HEADER_SIZE - data->headerSize));
    memcpy(data->header + data->headerSize, bytes, taken);
    data->headerSize += (guint)taken;
    if (data->headerSize == HEADER_SIZE)
      read_header(data);
  } else if (chunkType == PNG_IDAT && data->promised > 0) {
    inflate_bytes(data, bytes, MIN(count, (size_t)G_MAXUINT));
  }
}

gboolean png_data_is_short(const PngData *data)
{
  return !data->undecided && data->promised > 0 && data->inflated < data->promised;
}
