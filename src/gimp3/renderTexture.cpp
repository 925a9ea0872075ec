// Render Texture in GIMP 3: a new image filled with texture from the selection's bounds (the
// whole layer without a selection), at the image's own precision. The user's image is only
// read.
#include "renderTexture.h"

#include <cstring>

#include <glib/gi18n.h>

#include "filterProcedure.h"
#include "filterRun.h"

// The part of the drawable the texture comes from: the selection's bounds, or all of it without
// a selection. FALSE when a selection misses the drawable.
static gboolean sample_bounds(GimpImage *image, GimpDrawable *drawable, FilterRect *bounds)
{
  // An empty selection and one that misses the layer are different cases: the first takes the
  // whole drawable, the second goes on to the intersection below and gives FALSE.
  if (gimp_selection_is_empty(image)) {
    *bounds =
        FilterRect{0, 0, gimp_drawable_get_width(drawable), gimp_drawable_get_height(drawable)};
    return TRUE;
  }
  return gimp_drawable_mask_intersect(drawable, &bounds->x, &bounds->y, &bounds->width,
                                      &bounds->height);
}

// A new image of the drawable's kind, precision and colour profile, with one layer without
// alpha and no undo history.
static GimpImage *texture_image(GimpImage *image, GimpDrawable *drawable, gint width, gint height,
                                GimpLayer **layer)
{
  const gboolean rgb = gimp_drawable_is_rgb(drawable);
  // The base type here and the layer type further down both follow rgb and have to agree, because
  // an image only takes layers of its own kind.
  GimpImage *texture = gimp_image_new_with_precision(width, height, rgb ? GIMP_RGB : GIMP_GRAY,
                                                     gimp_image_get_precision(image));
  if (texture == nullptr)
    return nullptr;
  gimp_image_undo_disable(texture);
  // The getter returns null for an image without a profile, and the new image then gets none
  // either. A profile that is returned comes with a reference, released once it is set.
  if (GimpColorProfile *profile = gimp_image_get_color_profile(image)) {
    gimp_image_set_color_profile(texture, profile);
    g_object_unref(profile);
  }
  *layer = gimp_layer_new(texture, _("Texture"), width, height,
                          rgb ? GIMP_RGB_IMAGE : GIMP_GRAY_IMAGE, 100.0, GIMP_LAYER_MODE_NORMAL);
  gimp_image_insert_layer(texture, *layer, nullptr, 0);
  return texture;
}

static gboolean render(GimpImage *image, GimpDrawable *drawable, gint width, gint height,
                       gboolean tileable, FilterMethod method, GimpRunMode run_mode,
                       GimpImage **new_image, GError **error)
{
  FilterRect bounds;
  if (!sample_bounds(image, drawable, &bounds)) {
    g_set_error_literal(error, GIMP_PLUG_IN_ERROR, 0,
                        _("The selection does not cover any of the layer."));
    return FALSE;
  }
  const gboolean alpha = gimp_drawable_has_alpha(drawable);
  // This 8-bit copy is only what the engine matches on. The pixels that end up in the new image
  // are read again below in the layer's own layout.
  guchar *sample_eight = read_rect(drawable, bounds, engine_format(drawable, alpha));
  guchar *usable = g_new(guchar, cells(bounds));
  // The bounds are a box, so a round selection leaves unselected corners inside it; the mask keeps
  // those from being used as texture. Without a selection every pixel gets 255, which means
  // usable.
  if (gimp_selection_is_empty(image))
    std::memset(usable, 255, cells(bounds));
  else
    read_selection(drawable, bounds, usable);
  const FilterRect whole{0, 0, width, height};
  // One row-packed pixel holds just the colour channels, as the target side is passed with
  // has_alpha FALSE: 256 × 256 in RGB is 196608 bytes. The mask of 255 asks for every pixel to be
  // synthesized.
  guchar *target_eight = g_new0(guchar, cells(whole) * colour_channels(drawable));
  guchar *selected = g_new(guchar, cells(whole));
  std::memset(selected, 255, cells(whole));
  SynthesisResult result;
  const gboolean filled = run_filter_method(
      drawable, SynthesisSide{width, height, target_eight, FALSE, selected, nullptr},
      SynthesisSide{bounds.width, bounds.height, sample_eight, alpha, usable, nullptr},
      ORDER_RANDOM_WITHOUT_CONTEXT, tileable, method, TONES_RENDER,
      progress_text(RENDER_TEXTURE_PROC), &result, error);
  // The buffers are released before the outcome is looked at, so both paths free them.
  g_free(selected);
  g_free(target_eight);
  g_free(usable);
  g_free(sample_eight);
  if (!filled)
    return FALSE;

  GimpLayer *layer = nullptr;
  // The image is made only after the synthesis has succeeded, so a failed run leaves no empty
  // image behind.
  GimpImage *texture = texture_image(image, drawable, width, height, &layer);
  if (texture == nullptr) {
    free_synthesis_result(&result);
    g_set_error_literal(error, GIMP_PLUG_IN_ERROR, 0,
                        _("GIMP could not make the images the texture is rendered with."));
    return FALSE;
  }
  // The layout is taken from the new layer, which has no alpha, and not from the drawable, which
  // may have it. copy_sources needs both of its buffers in one layout.
  const NativeLayout layout = native_layout(GIMP_DRAWABLE(layer));
  guchar *pixels = g_new0(guchar, cells(whole) * layout.bpp);
  guchar *sample = read_rect(drawable, bounds, layout.format);
  // The sources are named relative to bounds, so the row length is bounds.width: with 100 pixels a
  // row, source {5, 2} is pixel 205 of sample.
  copy_sources(&result, layout, sample, bounds.width, nullptr, pixels);
  free_synthesis_result(&result);
  write_rect(GIMP_DRAWABLE(layer), whole, pixels);
  g_free(sample);
  g_free(pixels);
  // Undo comes back only after the pixels are written, so the filling leaves no undo step; the
  // image is then marked as unchanged.
  gimp_image_undo_enable(texture);
  gimp_image_clean_all(texture);
  if (run_mode != GIMP_RUN_NONINTERACTIVE)
    gimp_display_new(texture);
  gimp_progress_end();
  *new_image = texture;
  return TRUE;
}

// The size's default follows the sample: twice its size.
static void render_image_defaults(GimpImage *image, GimpDrawable *drawable,
                                  GimpProcedureConfig *config)
{
  FilterRect bounds;
  // When the selection misses the layer, the configured size stays as it was.
  if (sample_bounds(image, drawable, &bounds)) {
    gint width, height;
    render_default_size(bounds.width, bounds.height, RENDER_MAX_SIZE, &width, &height);
    g_object_set(config, "width", width, "height", height, nullptr);
  }
}

static gboolean run_render(GimpImage *image, GimpDrawable *drawable, GimpRunMode run_mode,
                           GimpProcedureConfig *config, GimpImage **new_image, GError **error)
{
  gint width, height;
  gboolean tileable;
  g_object_get(config, "width", &width, "height", &height, "tileable", &tileable, nullptr);
  return render(image, drawable, width, height, tileable, config_method(config), run_mode,
                new_image, error);
}

// The header's extern declaration gives this constant external linkage; a const object at
// namespace scope would otherwise be private to its source file.
const FilterProcedure3 render_filter = {
    PROCEDURE_RENDER_TEXTURE, FALSE, nullptr, render_image_defaults, run_render,
};
