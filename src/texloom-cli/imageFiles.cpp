// Reading images with gdk-pixbuf, and mask images as selection values.
#include <cerrno>
#include <cstdio>
#include <vector>

#include "exitStatus.h"
#include "imageFiles.h"
#include "interrupt.h"
#include "mapIndex.h"
#include "memoryNeed.h"
#include "messages.h"
#include "streamEnd.h"

// The largest image read: every side within what the fill orders support, and few enough
// pixels that the engine's maps of up to 8 bytes a cell stay below 4 GiB. A file's header can
// claim any size; a larger one is refused before gdk-pixbuf allocates it.
constexpr gint LARGEST_SIDE = 65535;
constexpr gint64 LARGEST_PIXEL_COUNT = (gint64)1 << 29;
// gdk-pixbuf decodes into 8-bit RGBA at most; a decoder that cannot allocate its image ends the
// process, so the size is checked against the memory the process may use before it starts.
constexpr guint64 DECODED_PIXEL_BYTES = 4;

// What a load went through, beyond gdk-pixbuf's own verdict.
struct LoadWatch {
  gboolean sized;
  gint width, height;
  gboolean tooLarge;
  guint64 decodedBytes;           // what the decoded image takes, when that cannot be had; else 0
  std::vector<gboolean> rowsRead; // rows that the decoder delivered
  gboolean rowsCounted;           // whether the decoder's row reports tell what it read
  StreamEnd end;
};

// Some decoders announce the size more than once; the first time counts.
static void on_size_prepared(GdkPixbufLoader *loader, gint width, gint height, gpointer data)
{
  LoadWatch *watch = (LoadWatch *)data;
  if (watch->sized)
    return;
  watch->sized = TRUE;
  watch->width = width;
  watch->height = height;
  watch->tooLarge =
      width > LARGEST_SIDE || height > LARGEST_SIDE || (gint64)width * height > LARGEST_PIXEL_COUNT;
  const guint64 decoded = watch->tooLarge ? 0 : (guint64)width * height * DECODED_PIXEL_BYTES;
  if (!watch->tooLarge && !memoryCanHold(decoded, 0)) {
    watch->tooLarge = TRUE;
    watch->decodedBytes = decoded;
  }
  if (watch->tooLarge)
    gdk_pixbuf_loader_set_size(loader, 0, 0); // the loaders stop at a size of 0
  else
    watch->rowsRead.assign(MAX(height, 0), FALSE);
}

static void on_area_updated(GdkPixbufLoader *, gint, gint y, gint, gint height, gpointer data)
{
  LoadWatch *watch = (LoadWatch *)data;
  for (gint row = MAX(y, 0); row < y + height && row < (gint)watch->rowsRead.size(); row++)
    watch->rowsRead[row] = TRUE;
}

static guint count_missing_rows(const LoadWatch *watch)
{
  guint missing = 0;
  for (gboolean read : watch->rowsRead)
    missing += read ? 0 : 1;
  return missing;
}

// The file is opened and read here rather than by gdk-pixbuf, so that a missing or
// unreadable file is told apart from one that is not an image. An interrupt ends the reading.
static gboolean feed_loader(FILE *file, GdkPixbufLoader *loader, LoadWatch *watch, GError **error)
{
  guchar buffer[65536];
  size_t count;
  while (interrupt_signal() == 0 && (count = fread(buffer, 1, sizeof buffer, file)) > 0) {
    stream_end_feed(&watch->end, buffer, count);
    if (!gdk_pixbuf_loader_write(loader, buffer, count, error))
      return FALSE;
  }
  return TRUE;
}

static void report_not_an_image(const char *path, const GError *error)
{
  report("%s: not an image that can be read (%s)", path, error ? error->message : "no image data");
}

// gdk-pixbuf accepts a file cut short and hands back an image whose missing rows hold
// whatever memory held, or rows its decoder made up: both are refused.
static gboolean check_whole(const char *path, const LoadWatch *watch)
{
  if (watch->decodedBytes > 0) {
    char *size = g_format_size(watch->decodedBytes);
    report("%s: the image is %dx%d, too large for the memory this process may use: decoding it "
           "needs %s",
           path, watch->width, watch->height, size);
    g_free(size);
    return FALSE;
  }
  if (watch->tooLarge) {
    report("%s: the image is %dx%d, larger than texloom-cli reads (%d on a side, %" G_GINT64_FORMAT
           " pixels)",
           path, watch->width, watch->height, LARGEST_SIDE, LARGEST_PIXEL_COUNT);
    return FALSE;
  }
  if (stream_end_is_cut_short(&watch->end)) {
    report("%s: the file is cut short: it ends before the image does", path);
    return FALSE;
  }
  const guint missing = watch->rowsCounted ? count_missing_rows(watch) : 0;
  if (missing > 0) {
    report("%s: the image is incomplete: %u of its %d rows could not be read", path, missing,
           watch->height);
    return FALSE;
  }
  if (stream_end_is_data_short(&watch->end)) {
    report("%s: the image is incomplete: its image data ends before its last rows", path);
    return FALSE;
  }
  return TRUE;
}

// gdk-pixbuf's GIF decoder reports only the first frame's rows, as if the frame lay at the
// canvas's top, while the image it hands back is the whole canvas, transparent around the
// frame; it refuses a GIF whose frames were not all read on its own.
static gboolean rows_are_reported(GdkPixbufLoader *loader)
{
  GdkPixbufFormat *format = gdk_pixbuf_loader_get_format(loader);
  if (format == nullptr)
    return TRUE;
  char *name = gdk_pixbuf_format_get_name(format);
  const gboolean reported = g_strcmp0(name, "gif") != 0;
  g_free(name);
  return reported;
}

// The image that the loader made, or null after a message saying why it is refused.
static GdkPixbuf *judged_image(const char *path, const LoadWatch *watch, GdkPixbufLoader *loader,
                               gboolean decoded, int readError, const GError *error)
{
  if (readError != 0)
    report("%s: %s", path, g_strerror(readError));
  else if (watch->tooLarge)
    check_whole(path, watch);
  else if (!decoded || gdk_pixbuf_loader_get_pixbuf(loader) == nullptr)
    report_not_an_image(path, error);
  else if (check_whole(path, watch))
    return GDK_PIXBUF(g_object_ref(gdk_pixbuf_loader_get_pixbuf(loader)));
  return nullptr;
}

static GdkPixbufLoader *new_watched_loader(LoadWatch *watch)
{
  GdkPixbufLoader *loader = gdk_pixbuf_loader_new();
  g_signal_connect(loader, "size-prepared", G_CALLBACK(on_size_prepared), watch);
  g_signal_connect(loader, "area-updated", G_CALLBACK(on_area_updated), watch);
  return loader;
}

int load_image(const char *path, GdkPixbuf **pixbuf)
{
  *pixbuf = nullptr;
  FILE *file = fopen(path, "rb");
  if (file == nullptr) {
    report("%s: %s", path, g_strerror(errno));
    return EXIT_STATUS_FAILURE;
  }
  LoadWatch watch = {FALSE, 0, 0, FALSE, 0, {}, TRUE, {}};
  stream_end_init(&watch.end);
  GdkPixbufLoader *loader = new_watched_loader(&watch);
  GError *error = nullptr;
  gboolean ok = feed_loader(file, loader, &watch, &error);
  const int readError = ferror(file) ? errno : 0;
  fclose(file);
  const gboolean closed = gdk_pixbuf_loader_close(loader, ok ? &error : nullptr);
  watch.rowsCounted = rows_are_reported(loader);
  // An interrupt is reported by the caller, not what it left of the image.
  if (interrupt_signal() == 0)
    *pixbuf = judged_image(path, &watch, loader, ok && closed, readError, error);
  g_clear_error(&error);
  g_object_unref(loader);
  stream_end_clear(&watch.end);
  return *pixbuf ? EXIT_STATUS_OK : EXIT_STATUS_FAILURE;
}

// Rec. 601 weights in thousandths, rounded: equal channels give back their own value.
static guchar luminance(const guchar *rgb)
{
  return (guchar)((299u * rgb[0] + 587u * rgb[1] + 114u * rgb[2] + 500u) / 1000u);
}

void luminance_bytemap(GdkPixbuf *pixbuf, Map *bytemap)
{
  const guint width = (guint)gdk_pixbuf_get_width(pixbuf);
  const guint height = (guint)gdk_pixbuf_get_height(pixbuf);
  const guint channels = (guint)gdk_pixbuf_get_n_channels(pixbuf);
  const size_t rowstride = (size_t)gdk_pixbuf_get_rowstride(pixbuf);
  const guchar *pixels = gdk_pixbuf_read_pixels(pixbuf);
  new_bytemap(bytemap, width, height);
  for (guint y = 0; y < height; y++) {
    const guchar *row = pixels + y * rowstride;
    for (guint x = 0; x < width; x++)
      *bytemap_index(bytemap, Coordinates{(gint)x, (gint)y}) = luminance(row + x * channels);
  }
}

gboolean is_grey_image(GdkPixbuf *pixbuf)
{
  const guint width = (guint)gdk_pixbuf_get_width(pixbuf);
  const guint height = (guint)gdk_pixbuf_get_height(pixbuf);
  const guint channels = (guint)gdk_pixbuf_get_n_channels(pixbuf);
  const size_t rowstride = (size_t)gdk_pixbuf_get_rowstride(pixbuf);
  const guchar *pixels = gdk_pixbuf_read_pixels(pixbuf);
  for (guint y = 0; y < height; y++) {
    for (const guchar *p = pixels + y * rowstride; p < pixels + y * rowstride + width * channels;
         p += channels) {
      if (p[0] != p[1] || p[1] != p[2])
        return FALSE;
    }
  }
  return TRUE;
}
