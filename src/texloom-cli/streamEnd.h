// Follows the structure of a PNG or JPEG file as it is read, to tell a whole file from one
// that was cut short or holds too little image data: gdk-pixbuf hands back a truncated JPEG
// with its missing rows made up, and an interlaced PNG with rows only partly written, without a
// word.
#pragma once

#include <cstddef>

#include <glib.h>

#include "pngData.h"

enum StreamKind { STREAM_UNKNOWN, STREAM_PNG, STREAM_JPEG };

struct StreamEnd {
  StreamKind kind;
  int state;
  guchar lead[8];    // the first bytes, which tell the kind
  guint leadSize;    // how many of them have been read
  guint64 toSkip;    // bytes of the current chunk or segment still to pass over
  guint32 header;    // the bytes of a length field or chunk header read so far
  guint headerSize;  // how many
  guint8 marker;     // the JPEG marker whose segment is being read
  guint32 chunkType; // the PNG chunk being read
  PngData pngData;   // a PNG's image data, counted
  gboolean lastPart; // the PNG chunk being read is the end chunk
  gboolean ended;    // the end chunk or marker has been read whole
  gboolean lost;     // the bytes stopped making sense; the decoder will say why
};

void stream_end_init(StreamEnd *stream);
// Frees what the walk holds; call once the walk is done with.
void stream_end_clear(StreamEnd *stream);
// Takes the next count bytes of the file.
void stream_end_feed(StreamEnd *stream, const guchar *data, size_t count);
// TRUE when the file was a PNG or JPEG that stopped before its end chunk or end marker.
gboolean stream_end_is_cut_short(const StreamEnd *stream);
// TRUE when the file was a PNG whose chunks are whole but whose image data is less than its
// header promises, such as an interlaced one without its last passes.
gboolean stream_end_is_data_short(const StreamEnd *stream);
