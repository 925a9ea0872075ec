// The amount of image data a PNG holds against what its header promises: gdk-pixbuf hands
// back an interlaced PNG whose later passes are missing with those rows made up, and reports
// every row as read.
#pragma once

#include <cstddef>

#include <glib.h>

struct PngData {
  guchar header[13];  // the IHDR chunk's body
  guint headerSize;   // how many of its bytes have been read
  guint64 promised;   // the filtered rows' bytes that the header promises; 0 until known
  guint64 inflated;   // the bytes the IDAT chunks have inflated to so far
  void *inflater;     // the zlib stream, once the first IDAT chunk has come
  gboolean undecided; // the data is not what zlib reads, or the header is unusual: the
                      // decoder judges it
};

void png_data_init(PngData *data);
void png_data_clear(PngData *data);
// Takes count bytes of the body of the chunk of the given type (its 4 letters, big-endian).
void png_data_feed(PngData *data, guint32 chunkType, const guchar *bytes, size_t count);
// TRUE when the header's image needs more data than the IDAT chunks inflated to.
gboolean png_data_is_short(const PngData *data);
