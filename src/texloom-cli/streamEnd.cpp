// The chunk walk of PNG and the marker walk of JPEG, a byte at a time, with the bodies of
// chunks and segments skipped whole. Bytes after the end are ignored: some cameras append
// data to a JPEG.
#include <cstring>

#include "streamEnd.h"

namespace
{

const guchar PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr guint PNG_LENGTH_SIZE = 4;
constexpr guint PNG_CHUNK_HEADER_SIZE = 8; // length, then type
constexpr guint PNG_CRC_SIZE = 4;
constexpr guint32 PNG_IEND = 0x49454e44;

constexpr guint8 JPEG_SOI = 0xd8, JPEG_EOI = 0xd9, JPEG_SOS = 0xda, JPEG_TEM = 0x01;

enum PngState { PNG_CHUNK, PNG_BODY };
enum JpegState { JPEG_MARK, JPEG_CODE, JPEG_LENGTH, JPEG_SEGMENT, JPEG_ENTROPY, JPEG_ENTROPY_FF };

gboolean is_restart(guint8 code)
{
  return code >= 0xd0 && code <= 0xd7;
}

void start_header(StreamEnd *s, int state)
{
  s->state = state;
  s->header = 0;
  s->headerSize = 0;
}

void start_kind(StreamEnd *s, StreamKind kind, int state)
{
  s->kind = kind;
  start_header(s, state);
}

void start_segment(StreamEnd *s, guint8 marker)
{
  s->marker = marker;
  start_header(s, JPEG_LENGTH);
}

// The kind is known after FF D8 (JPEG) or the whole 8-byte signature (PNG).
void identify_byte(StreamEnd *s, guchar byte)
{
  s->lead[s->leadSize++] = byte;
  if (s->lead[0] == 0xff) {
    if (s->leadSize == 2 && byte != JPEG_SOI)
      s->lost = TRUE;
    else if (s->leadSize == 2)
      start_kind(s, STREAM_JPEG, JPEG_MARK);
    return;
  }
  if (memcmp(s->lead, PNG_SIGNATURE, s->leadSize) != 0)
    s->lost = TRUE;
  else if (s->leadSize == sizeof PNG_SIGNATURE)
    start_kind(s, STREAM_PNG, PNG_CHUNK);
}

// A chunk header is a 4-byte length and a 4-byte type; the body and its CRC are skipped.
void png_byte(StreamEnd *s, guchar byte)
{
  s->header = s->header << 8 | byte;
  if (++s->headerSize == PNG_LENGTH_SIZE)
    s->toSkip = s->header;
  if (s->headerSize < PNG_CHUNK_HEADER_SIZE)
    return;
  s->chunkType = s->header;
  s->lastPart = s->header == PNG_IEND;
  s->toSkip += PNG_CRC_SIZE;
  s->state = PNG_BODY;
}

void jpeg_code(StreamEnd *s, guint8 code)
{
  if (code == 0xff)
    return; // a fill byte before the marker
  if (code == JPEG_EOI)
    s->ended = TRUE;
  else if (is_restart(code) || code == JPEG_TEM || code == JPEG_SOI)
    s->state = JPEG_MARK;
  else
    start_segment(s, code);
}

void jpeg_length_byte(StreamEnd *s, guchar byte)
{
  s->header = s->header << 8 | byte;
  if (++s->headerSize < 2)
    return;
  if (s->header < 2)
    s->lost = TRUE;
  s->toSkip = s->header - 2; // the length counts its own two bytes
  s->state = JPEG_SEGMENT;
}

void jpeg_byte(StreamEnd *s, guchar byte)
{
  switch (s->state) {
  case JPEG_MARK:
    if (byte == 0xff)
      s->state = JPEG_CODE;
    else
      s->lost = TRUE;
    break;
  case JPEG_CODE:
    jpeg_code(s, byte);
    break;
  case JPEG_LENGTH:
    jpeg_length_byte(s, byte);
    break;
  case JPEG_ENTROPY:
    if (byte == 0xff)
      s->state = JPEG_ENTROPY_FF;
    break;
  case JPEG_ENTROPY_FF:
    // A stuffed zero or a restart marker belongs to the scan; any other marker ends it.
    if (byte == 0x00 || is_restart(byte))
      s->state = JPEG_ENTROPY;
    else
      jpeg_code(s, byte);
    break;
  default:
    break;
  }
}

gboolean in_body(const StreamEnd *s)
{
  return (s->kind == STREAM_PNG && s->state == PNG_BODY) ||
         (s->kind == STREAM_JPEG && s->state == JPEG_SEGMENT);
}

// After a skipped body: the next PNG chunk, or what follows a JPEG segment.
void body_done(StreamEnd *s)
{
  if (s->kind == STREAM_PNG) {
    s->ended = s->lastPart;
    start_header(s, PNG_CHUNK);
  } else {
    s->state = s->marker == JPEG_SOS ? JPEG_ENTROPY : JPEG_MARK;
  }
}

// A PNG chunk's body, without its CRC, goes to the data count.
void count_png_body(StreamEnd *s, const guchar *bytes, size_t count)
{
  const guint64 body = s->toSkip > PNG_CRC_SIZE ? s->toSkip - PNG_CRC_SIZE : 0;
  png_data_feed(&s->pngData, s->chunkType, bytes, (size_t)MIN((guint64)count, body));
}

void skip_body(StreamEnd *s, const guchar *data, size_t available, size_t *at)
{
  const size_t skip = (size_t)MIN(s->toSkip, (guint64)available);
  if (s->kind == STREAM_PNG)
    count_png_body(s, data + *at, skip);
  *at += skip;
  s->toSkip -= skip;
  if (s->toSkip == 0)
    body_done(s);
}

} // namespace

void stream_end_init(StreamEnd *stream)
{
  memset(stream, 0, sizeof *stream);
  png_data_init(&stream->pngData);
}

void stream_end_clear(StreamEnd *stream)
{
  png_data_clear(&stream->pngData);
}

void stream_end_feed(StreamEnd *s, const guchar *data, size_t count)
{
  size_t at = 0;
  while (at < count && !s->ended && !s->lost) {
    if (s->kind == STREAM_UNKNOWN)
      identify_byte(s, data[at++]);
    else if (in_body(s))
      skip_body(s, data, count - at, &at);
    else if (s->kind == STREAM_PNG)
      png_byte(s, data[at++]);
    else
      jpeg_byte(s, data[at++]);
  }
}

gboolean stream_end_is_cut_short(const StreamEnd *s)
{
  return s->kind != STREAM_UNKNOWN && !s->lost && !s->ended;
}

gboolean stream_end_is_data_short(const StreamEnd *s)
{
  return s->kind == STREAM_PNG && !s->lost && s->ended && png_data_is_short(&s->pngData);
}
