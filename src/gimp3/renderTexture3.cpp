// Render Texture in GIMP 3: a new image filled with texture from the selection's bounds (the
// whole layer without a selection), at the image's own precision. The user's image is only
// read.
#include "renderTexture3.h"

#include <cstring>

#include <initializer_list>

#include <glib/gi18n.h>

#include "filterProcedure3.h"
#include "filterRun3.h"

// Shared by the size arguments and the computed default, so the limit used for the default and the
// range the arguments accept change together.
static constexpr gint RENDER_MAX_SIZE = 10000;

// The part of the drawable the texture comes from: the selection's bounds, or all of it without
// a selection. FALSE when a selection misses the drawable.
static gboolean sample_bounds(GimpImage *image, GimpDrawable *drawable, FilterRect *bounds)
{
  if (gimp_selection_is_empty(image)) {
    *bounds =
        FilterRect{0, 0, gimp_drawable_get_width(drawable), gimp_drawable_get_height(drawable)};
    return TRUE;
  }
  // The box is clipped to the drawable and given in its own coordinates. For a layer 200 wide
  // placed at x 50 and a selection from 100 to 300, x becomes 50 and width 150.
  return gimp_drawable_mask_intersect(drawable, &bounds->x, &bounds->y, &bounds->width,
                                      &bounds->height);
}

// A new image of the drawable's kind, precision and colour profile, with one layer without
// alpha and no undo history.
static GimpImage *texture_image(GimpImage *image, GimpDrawable *drawable, gint width, gint height,
                                GimpLayer **layer)
{
  const gboolean rgb = gimp_drawable_is_rgb(drawable);
  GimpImage *texture = gimp_image_new_with_precision(width, height, rgb ? GIMP_RGB : GIMP_GRAY,
                                                     gimp_image_get_precision(image));
  if (texture == nullptr)
    return nullptr;
  // Stays off until render has written the pixels and turns it on again; every path that returns
  // an image from here has to be followed by that call.
  gimp_image_undo_disable(texture);
  if (GimpColorProfile *profile = gimp_image_get_color_profile(image)) {
    gimp_image_set_color_profile(texture, profile);
    g_object_unref(profile);
  }
  *layer = gimp_layer_new(texture, _("Texture"), width, height,
                          rgb ? GIMP_RGB_IMAGE : GIMP_GRAY_IMAGE, 100.0, GIMP_LAYER_MODE_NORMAL);
  // A null parent and position 0 put the layer at the top level. It has to be part of the image
  // before render writes to it and shows the image.
  gimp_image_insert_layer(texture, *layer, nullptr, 0);
  return texture;
}

// Returns null on success and a message otherwise; *new_image is set only on success. The work
// runs in two stages: the engine picks a source position for each pixel from 8-bit copies, then
// the pixels at those positions are copied at the image's precision.
static gchar *render(GimpImage *image, GimpDrawable *drawable, gint width, gint height,
                     gboolean tileable, FilterMethod method, GimpRunMode run_mode,
                     GimpImage **new_image)
{
  FilterRect bounds;
  if (!sample_bounds(image, drawable, &bounds))
    return g_strdup(_("The selection does not cover any of the layer."));
  const gboolean alpha = gimp_drawable_has_alpha(drawable);
  guchar *sample_eight = read_rect(drawable, bounds, engine_format(drawable, alpha));
  // One byte per pixel of the sample, in the same row order as sample_eight. The engine takes 255
  // as usable, so the memset stands in for a selection covering everything.
  guchar *usable = g_new(guchar, cells(bounds));
  if (gimp_selection_is_empty(image))
    std::memset(usable, 255, cells(bounds));
  else
    read_selection(drawable, bounds, usable);
  const FilterRect whole{0, 0, width, height};
  // Zeroed because there is no earlier content to match against. At the largest size, 10000 ×
  // 10000 in RGB, this buffer alone takes 300000000 bytes.
  guchar *target_eight = g_new0(guchar, cells(whole) * colour_channels(drawable));
  guchar *selected = g_new(guchar, cells(whole));
  std::memset(selected, 255, cells(whole));
  SynthesisResult result;
  // Both sides are filled in field order: width, height, pixels, has_alpha, mask, map. The null
  // maps mean no texture transfer.
  gchar *failure = run_filter_method(
      drawable, SynthesisSide{width, height, target_eight, FALSE, selected, nullptr},
      SynthesisSide{bounds.width, bounds.height, sample_eight, alpha, usable, nullptr},
      ORDER_RANDOM_WITHOUT_CONTEXT, tileable, method, TONES_RENDER, _("Rendering texture..."),
      &result);
  g_free(selected);
  g_free(target_eight);
  g_free(usable);
  g_free(sample_eight);
  if (failure != nullptr)
    return failure;

  GimpLayer *layer = nullptr;
  GimpImage *texture = texture_image(image, drawable, width, height, &layer);
  if (texture == nullptr) {
    // The result still owns its map of sources at this point, so this early return has to free it.
    free_synthesis_result(&result);
    return g_strdup(_("GIMP could not make the images the texture is rendered with."));
  }
  const NativeLayout layout = native_layout(GIMP_DRAWABLE(layer));
  // Zeroed since copy_sources skips pixels without a source, which would otherwise show
  // uninitialised memory.
  guchar *pixels = g_new0(guchar, cells(whole) * layout.bpp);
  // Reads the same bounds as sample_eight, so a position found in the 8-bit copy names the same
  // pixel here. The format is the new layer's, without alpha.
  guchar *sample = read_rect(drawable, bounds, layout.format);
  // The null amount means full strength for every pixel, so nothing is blended with the zeroed
  // buffer.
  copy_sources(&result, layout, sample, bounds.width, nullptr, pixels);
  free_synthesis_result(&result);
  write_rect(GIMP_DRAWABLE(layer), whole, pixels);
  g_free(sample);
  g_free(pixels);
  gimp_image_undo_enable(texture);
  gimp_image_clean_all(texture);
  // A non-interactive caller gets the image only through the return value; the other run modes
  // also open a window on it.
  if (run_mode != GIMP_RUN_NONINTERACTIVE)
    gimp_display_new(texture);
  gimp_progress_end();
  *new_image = texture;
  return nullptr;
}

// The size's default follows the sample: twice its size.
static void render_image_defaults(GimpImage *image, GimpDrawable *drawable,
                                  GimpProcedureConfig *config)
{
  FilterRect bounds;
  // On FALSE the size is left alone, so the dialog can still open; render reports the missed
  // selection when it is run.
  if (sample_bounds(image, drawable, &bounds)) {
    gint width, height;
    render_default_size(bounds.width, bounds.height, RENDER_MAX_SIZE, &width, &height);
    g_object_set(config, "width", width, "height", height, nullptr);
  }
}

static void render_widgets(GimpProcedureDialog *dialog)
{
  for (const gchar *size : {"width", "height"}) {
    GtkWidget *entry = gimp_procedure_dialog_get_scale_entry(dialog, size, 1.0);
    // The final TRUE limits the slider alone: it moves between 1 and 2000 for finer control, while
    // a size such as 5000 can still be typed, up to the argument's own maximum.
    gimp_scale_entry_set_bounds(GIMP_SCALE_ENTRY(entry), 1, 2000, TRUE);
  }
}

static GimpValueArray *run_render(GimpProcedure *procedure, GimpRunMode run_mode, GimpImage *image,
                                  GimpDrawable *drawable, GimpProcedureConfig *config)
{
  gint width, height, method;
  gboolean tileable;
  g_object_get(config, "width", &width, "height", &height, "tileable", &tileable, "method", &method,
               nullptr);
  GimpImage *texture = nullptr;
  // A non-null message ends the run before texture is used, as it is still null then.
  if (gchar *message = render(image, drawable, width, height, tileable, (FilterMethod)method,
                              run_mode, &texture))
    return finish(procedure, message);
  // Slot 0 of the array holds the status, so the first declared return value, the new image, is
  // slot 1.
  GimpValueArray *values = gimp_procedure_new_return_values(procedure, GIMP_PDB_SUCCESS, nullptr);
  GIMP_VALUES_SET_IMAGE(values, 1, texture);
  return values;
}

// N_ only marks the strings for extraction, because this table is initialised before any catalogue
// is bound; the translation has to be looked up when they are used.
static const FilterProcedure3 render_filter = {
    RENDER_TEXTURE_PROC,
    N_("Render Texture"),
    N_("Make a new image filled with texture like the selection or the whole layer"),
    "Renders a new image of the given size with texture like the selected part of the "
    "layer, or the whole layer without a selection, optionally seamlessly tileable both "
    "ways. Run interactively, the new image is shown; a script receives it as the return "
    "value.",
    N_("Render _Texture..."),
    "<Image>/Filters/Render/Pattern",
    FALSE,
    render_image_defaults,
    render_widgets,
    run_render,
};

GimpProcedure *render_texture_procedure(GimpPlugIn *plug_in)
{
  GimpProcedure *procedure = new_filter_procedure(plug_in, &render_filter);
  // The argument names are the property names that run_render, render_image_defaults and
  // render_widgets use, so a rename has to reach all of them. The default of 256 holds until
  // render_image_defaults sets a size from the sample.
  gimp_procedure_add_int_argument(procedure, "width", _("_Width"),
                                  "Width of the new image in pixels", 1, RENDER_MAX_SIZE, 256,
                                  G_PARAM_READWRITE);
  gimp_procedure_add_int_argument(procedure, "height", _("H_eight"),
                                  "Height of the new image in pixels", 1, RENDER_MAX_SIZE, 256,
                                  G_PARAM_READWRITE);
  gimp_procedure_add_boolean_argument(procedure, "tileable", _("_Tileable"),
                                      "Make the texture seamlessly tileable both ways", FALSE,
                                      G_PARAM_READWRITE);
  add_method_argument(procedure, DEFAULT_METHOD_RENDER);
  // Being the first return value added, it matches index 1 in run_render; another one added before
  // it would shift that index.
  gimp_procedure_add_image_return_value(procedure, "new-image", "New image", "The new image", FALSE,
                                        G_PARAM_READWRITE);
  return procedure;
}
