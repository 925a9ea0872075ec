// Reading images with gdk-pixbuf, and mask images as selection values.
#include <cerrno>
#include <cstdio>

#include "exitStatus.h"
#include "imageFiles.h"
#include "mapIndex.h"
#include "messages.h"

// The file is opened and read here rather than by gdk-pixbuf, so that a missing or
// unreadable file is told apart from one that is not an image.
static gboolean feed_loader(FILE *file, GdkPixbufLoader *loader, GError **error)
{
  guchar buffer[65536];
  size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (!gdk_pixbuf_loader_write(loader, buffer, count, error))
      return FALSE;
  }
  return TRUE;
}

static void report_not_an_image(const char *path, const GError *error)
{
  report("%s: not an image that can be read (%s)", path, error ? error->message : "no image data");
}

int load_image(const char *path, GdkPixbuf **pixbuf)
{
  *pixbuf = nullptr;
  FILE *file = fopen(path, "rb");
  if (file == nullptr) {
    report("%s: %s", path, g_strerror(errno));
    return EXIT_STATUS_FAILURE;
  }
  GdkPixbufLoader *loader = gdk_pixbuf_loader_new();
  GError *error = nullptr;
  gboolean ok = feed_loader(file, loader, &error);
  const int readError = ferror(file) ? errno : 0;
  fclose(file);
  const gboolean closed = gdk_pixbuf_loader_close(loader, ok ? &error : nullptr);
  if (readError != 0)
    report("%s: %s", path, g_strerror(readError));
  else if (!ok || !closed || gdk_pixbuf_loader_get_pixbuf(loader) == nullptr)
    report_not_an_image(path, error);
  else
    *pixbuf = GDK_PIXBUF(g_object_ref(gdk_pixbuf_loader_get_pixbuf(loader)));
  g_clear_error(&error);
  g_object_unref(loader);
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
