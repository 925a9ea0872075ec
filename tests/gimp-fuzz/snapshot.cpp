// Reads the open images through GEGL buffers and compares two readings.
#include <cstring>

#include <libgimp/gimp.h>

#include "snapshot.h"

// Copies the pixels of the open images into memory and checks two such copies against each other.
// take_snapshot reads each image with its selection and drawables, and the comparisons then work
// on the copies alone, without calling GIMP. Both public checks go through compare, which matches
// images by id, then compare_image, which matches drawables by id and looks for the first pixel
// that was not allowed to change. What was selected is judged by the earlier snapshot, so a call
// that alters the selection cannot widen its own permission. The first difference ends the
// comparison and is the one reported in *why.
static std::vector<guint8> read_pixels(gint32 drawable, const Babl *format, gint width, gint height)
{
  // The cast comes first so that the product is computed in size_t and not in gint. Rows are
  // packed without padding, which the pixel indexing further down relies on.
  std::vector<guint8> bytes((size_t)width * height * babl_format_get_bytes_per_pixel(format));
  GeglBuffer *buffer = gimp_drawable_get_buffer(drawable);
  gegl_buffer_get(buffer, GEGL_RECTANGLE(0, 0, width, height), 1.0, format, bytes.data(),
                  GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
  // gimp_drawable_get_buffer hands over a reference, which has to be released here.
  g_object_unref(buffer);
  return bytes;
}

// One byte per image pixel, non-zero where the selection is. Read in the selection's own
// format: converted to 8 bits, a faint feathered edge would round to nothing.
static std::vector<guint8> read_selection(gint32 image, gint width, gint height)
{
  const gint32 selection = gimp_image_get_selection(image);
  const Babl *format = gimp_drawable_get_format(selection);
  const size_t bpp = babl_format_get_bytes_per_pixel(format);
  const std::vector<guint8> bytes = read_pixels(selection, format, width, height);
  std::vector<guint8> selected((size_t)width * height, 0);
  // Joins all bytes of a pixel with OR, so one non-zero byte is enough. A 16-bit value of 1 has
  // the bytes 1 and 0 and still counts as selected.
  for (size_t i = 0; i < selected.size(); i++)
    for (size_t k = 0; k < bpp; k++)
      selected[i] |= bytes[i * bpp + k];
  return selected;
}

// The pixels are read in the drawable's own format, so that no conversion can round a small
// difference away.
static DrawableState read_drawable(gint32 image, gint32 id)
{
  DrawableState d = {id, image, gimp_drawable_width(id), gimp_drawable_height(id), 0, 0, 0, {}};
  gimp_drawable_offsets(id, &d.offsetX, &d.offsetY);
  const Babl *format = gimp_drawable_get_format(id);
  d.bpp = babl_format_get_bytes_per_pixel(format);
  d.bytes = read_pixels(id, format, d.width, d.height);
  return d;
}

// Each mask directly follows its layer, and drawable_ids passes this order on. The array of ids
// belongs to the caller and is freed after each loop.
static void add_drawables(ImageState *image)
{
  gint count = 0;
  gint *layers = gimp_image_get_layers(image->id, &count);
  for (gint i = 0; i < count; i++) {
    image->drawables.push_back(read_drawable(image->id, layers[i]));
    const gint32 mask = gimp_layer_get_mask(layers[i]);
    if (mask != -1)
      image->drawables.push_back(read_drawable(image->id, mask));
  }
  g_free(layers);
  gint *channels = gimp_image_get_channels(image->id, &count);
  for (gint i = 0; i < count; i++)
    image->drawables.push_back(read_drawable(image->id, channels[i]));
  g_free(channels);
  // The selection is stored as a drawable as well, so a change to it is caught like a change to
  // any channel.
  image->drawables.push_back(read_drawable(image->id, gimp_image_get_selection(image->id)));
}

static ImageState read_image(gint32 id)
{
  ImageState image = {
      id, gimp_image_width(id), gimp_image_height(id), gimp_image_get_selection(id), TRUE, {}, {}};
  image.selectionEmpty = gimp_selection_is_empty(id);
  image.selection = read_selection(id, image.width, image.height);
  add_drawables(&image);
  return image;
}

void take_snapshot(Snapshot *snapshot)
{
  // Lets the caller reuse one Snapshot for several readings.
  snapshot->images.clear();
  gint count = 0;
  gint *ids = gimp_image_list(&count);
  for (gint i = 0; i < count; i++)
    snapshot->images.push_back(read_image(ids[i]));
  g_free(ids);
}

// The pointer leads into the snapshot's own vector and holds only until that snapshot is changed
// or taken again.
static const ImageState *find_image(const Snapshot *snapshot, gint32 id)
{
  for (const ImageState &image : snapshot->images)
    if (image.id == id)
      return &image;
  return nullptr;
}

static const DrawableState *find_drawable(const ImageState *image, gint32 id)
{
  for (const DrawableState &d : image->drawables)
    if (d.id == id)
      return &d;
  return nullptr;
}

// Must hold before pixels are compared: first_forbidden_change indexes both byte arrays with the
// size and bpp of the earlier state.
static gboolean same_geometry(const DrawableState *a, const DrawableState *b)
{
  return a->width == b->width && a->height == b->height && a->offsetX == b->offsetX &&
         a->offsetY == b->offsetY && a->bpp == b->bpp;
}

// x and y count from the drawable's own corner, and the offsets turn them into image coordinates.
// With offsetX 10, pixel 3 is looked up in image column 13. With offsetX -5 it falls at column -2,
// outside the canvas, and counts as unselected.
static gboolean was_selected(const ImageState *image, const DrawableState *d, gint x, gint y)
{
  if (image->selectionEmpty || d->id == image->selectionId)
    return TRUE;
  const gint ix = x + d->offsetX, iy = y + d->offsetY;
  if (ix < 0 || iy < 0 || ix >= image->width || iy >= image->height)
    return FALSE;
  return image->selection[(size_t)iy * image->width + ix] != 0;
}

// The first pixel of d that differs in now and may not, or -1.
static glong first_forbidden_change(const ImageState *image, const DrawableState *was,
                                    const DrawableState *now, gboolean mayChangeSelected)
{
  const size_t bpp = was->bpp;
  for (gint y = 0; y < was->height; y++)
    for (gint x = 0; x < was->width; x++) {
      const size_t at = ((size_t)y * was->width + x) * bpp;
      // Compares whole pixels, so a change in one component is enough. Equal pixels are skipped
      // before the selection is looked up.
      if (memcmp(&was->bytes[at], &now->bytes[at], bpp) == 0)
        continue;
      // Without mayChangeSelected any difference is forbidden, otherwise only one at an unselected
      // pixel.
      if (!mayChangeSelected || !was_selected(image, was, x, y))
        return (glong)y * was->width + x;
    }
  return -1;
}

// Lists the raw bytes in memory order, not component values: a 16-bit component shows as two
// numbers.
static std::string pixel_bytes(const DrawableState *d, glong pixel)
{
  std::string text;
  for (gint k = 0; k < d->bpp; k++)
    text += (k ? " " : "") + std::to_string(d->bytes[(size_t)pixel * d->bpp + k]);
  return "(" + text + ")";
}

static std::string describe_change(const ImageState *image, const DrawableState *d,
                                   const DrawableState *now, gint32 target, glong pixel)
{
  // Undoes the index from first_forbidden_change: in a drawable 10 wide, pixel (3, 2) has index
  // 23, and 23 % 10 is 3 while 23 / 10 is 2.
  const gint x = (gint)(pixel % d->width), y = (gint)(pixel / d->width);
  std::string text = "drawable " + std::to_string(d->id) +
                     (d->id == target ? " (the target)" : "") + " of image " +
                     std::to_string(image->id) + ", " + std::to_string(d->width) + "x" +
                     std::to_string(d->height) + " at (" + std::to_string(d->offsetX) + ", " +
                     std::to_string(d->offsetY) + "), changed at pixel (" + std::to_string(x) +
                     ", " + std::to_string(y) + ")";
  if (image->selectionEmpty)
    return text + "; the image had no selection";
  text += " from " + pixel_bytes(d, pixel) + " to " + pixel_bytes(now, pixel);
  return text + (was_selected(image, d, x, y) ? ", selected" : ", unselected");
}

// Looks only within the same image, so a drawable that moved to another image is reported as gone.
static gboolean compare_image(const ImageState *was, const ImageState *now, gint32 target,
                              std::string *why)
{
  for (const DrawableState &d : was->drawables) {
    const DrawableState *n = find_drawable(now, d.id);
    if (!n) {
      *why = "drawable " + std::to_string(d.id) + " is gone";
      return FALSE;
    }
    if (!same_geometry(&d, n)) {
      *why = "drawable " + std::to_string(d.id) + " changed size, offset or format";
      return FALSE;
    }
    const glong pixel = first_forbidden_change(was, &d, n, d.id == target);
    if (pixel >= 0) {
      *why = describe_change(was, &d, n, target, pixel);
      return FALSE;
    }
  }
  // Every earlier drawable has been found by now, so a different count can only mean additions.
  if (now->drawables.size() != was->drawables.size()) {
    *why = "image " + std::to_string(was->id) + " gained a layer or channel";
    return FALSE;
  }
  return TRUE;
}

static void list_added(const Snapshot *before, const Snapshot *after, std::vector<gint32> *added)
{
  added->clear();
  for (const ImageState &image : after->images)
    if (!find_image(before, image.id))
      added->push_back(image.id);
}

static gboolean compare(const Snapshot *before, const Snapshot *after, gint32 target,
                        gboolean skipResized, std::vector<gint32> *added, std::string *why)
{
  // Done before any check can return, so *added is filled in even when the comparison fails.
  list_added(before, after, added);
  for (const ImageState &was : before->images) {
    const ImageState *now = find_image(after, was.id);
    if (!now) {
      *why = "image " + std::to_string(was.id) + " is gone";
      return FALSE;
    }
    const gboolean resized = now->width != was.width || now->height != was.height;
    // Skips everything about a resized image, its drawables included. An image that is gone has
    // already been reported above, whichever check is running.
    if (resized && skipResized)
      continue;
    if (resized) {
      *why = "image " + std::to_string(was.id) + " changed size";
      return FALSE;
    }
    if (!compare_image(&was, now, target, why))
      return FALSE;
  }
  return TRUE;
}

gboolean is_unchanged(const Snapshot *before, const Snapshot *after, std::vector<gint32> *added,
                      std::string *why)
{
  // No drawable has the id -1, so none is allowed to change, selected or not.
  return compare(before, after, -1, FALSE, added, why);
}

gboolean changed_only_selected(const Snapshot *before, const Snapshot *after, gint32 target,
                               std::vector<gint32> *added, std::string *why)
{
  // With a target of -1 no drawable may change either, and only the leniency towards resized
  // images remains.
  return compare(before, after, target, TRUE, added, why);
}

std::vector<gint32> drawable_ids(const Snapshot *snapshot)
{
  std::vector<gint32> ids;
  for (const ImageState &image : snapshot->images)
    for (const DrawableState &d : image.drawables)
      ids.push_back(d.id);
  return ids;
}
