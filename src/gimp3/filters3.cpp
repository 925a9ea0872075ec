// The filters in GIMP 3. Each works on plain buffers in this process: the engine matches on
// 8-bit copies and every filled pixel is written as an exact copy of its source at the image's
// own precision, so no temporary image is ever made. Heal Selection samples the same band as
// in 2.10 (filterGeometry, healBand); each filter runs the method its "method" argument names
// (filterMethod), with the same default as in 2.10.
#include "filters3.h"

#include <cstring>

#include <initializer_list>

#include <glib/gi18n.h>
#include <libgimp/gimpui.h>

#include "engineCall3.h"
#include "engineMessages.h"
#include "engineTypes.h"
#include "filterGeometry.h"
#include "filterMethod.h"
#include "healBand.h"
#include "synthesis3.h"

namespace
{

// The engine's fill orders the filters use: its "use-context" values.
enum EngineOrder {
  ORDER_RANDOM_WITHOUT_CONTEXT = 0,
  ORDER_RANDOM = 1,
  ORDER_INWARDS = 2,
  ORDER_OUTWARDS = 5,
};

// The engine's order for each filling order of Heal Selection.
constexpr EngineOrder heal_orders[] = {ORDER_RANDOM, ORDER_INWARDS, ORDER_OUTWARDS};

constexpr gint RENDER_MAX_SIZE = 10000;

TImageSynthParameters engine_defaults(EngineOrder order, gboolean tileable)
{
  return TImageSynthParameters{tileable,
                               tileable,
                               order,
                               TEXLOOM_DEFAULT_MAP_WEIGHT,
                               TEXLOOM_DEFAULT_AUTISM,
                               TEXLOOM_DEFAULT_NEIGHBOURHOOD,
                               TEXLOOM_DEFAULT_TRYS};
}

gchar *check_drawable(GimpImage *image, GimpDrawable *drawable, gboolean writes)
{
  if (gimp_item_get_image(GIMP_ITEM(drawable)) != image)
    return g_strdup(_("The drawable does not belong to the image."));
  if (gimp_item_is_group(GIMP_ITEM(drawable)))
    return g_strdup(_("Texloom cannot work on a layer group; choose one of its layers."));
  if (!gimp_drawable_is_rgb(drawable) && !gimp_drawable_is_gray(drawable))
    return g_strdup(_("Texloom works on RGB and grey images only."));
  if (writes && gimp_item_get_lock_content(GIMP_ITEM(drawable)))
    return g_strdup(_("The layer's pixels are locked."));
  return nullptr;
}

guint colour_channels(GimpDrawable *drawable)
{
  return gimp_drawable_is_rgb(drawable) ? 3 : 1;
}

gsize cells(FilterRect rect)
{
  return (gsize)rect.width * rect.height;
}

// ---- Heal Selection

// The region around the hole and the band of it that texture is taken from. NULL on success,
// else the translated message (g_free).
gchar *heal(GimpImage *image, GimpDrawable *drawable, gint sampling_width, gint sample_from,
            gint fill_order, FilterMethod method)
{
  FilterRect hole;
  if (gimp_selection_is_empty(image) ||
      !gimp_drawable_mask_intersect(drawable, &hole.x, &hole.y, &hole.width, &hole.height))
    return g_strdup(_("Heal Selection needs a selection that covers part of the layer."));
  // At the hole's edge only about half of the window around a pixel is known.
  const gint neighbourhood = neighbourhood_reach(2 * TEXLOOM_DEFAULT_NEIGHBOURHOOD);
  const HealReach reach = heal_reach(sampling_width, (SampleFrom)sample_from, neighbourhood);
  const FilterRect region =
      heal_region(hole, reach, neighbourhood, gimp_drawable_get_width(drawable),
                  gimp_drawable_get_height(drawable));

  guchar *hole_mask = g_new(guchar, cells(region));
  guchar *band = g_new(guchar, cells(region));
  read_selection(drawable, region, hole_mask);
  heal_band(hole_mask, region.width, region.height, reach, band);
  const gboolean alpha = gimp_drawable_has_alpha(drawable);
  guchar *eight = read_rect(drawable, region, engine_format(drawable, alpha));
  SynthesisCall call;
  call.target = SynthesisSide{region.width, region.height, eight, alpha, hole_mask, nullptr};
  call.corpus = SynthesisSide{region.width, region.height, eight, alpha, band, nullptr};
  call.colour_channels = colour_channels(drawable);
  call.map_channels = 0;
  call.parameters = engine_defaults(heal_orders[fill_order], FALSE);
  call.method = method;
  gimp_progress_init(_("Healing..."));
  Map sources;
  const int result = synthesize_sources(&call, &sources);
  g_free(eight);
  g_free(band);
  g_free(hole_mask);
  if (result != IMAGE_SYNTH_SUCCESS)
    return g_strdup(gettext(texloom_engine_failure_message(result)));

  const NativeLayout layout = native_layout(drawable);
  guchar *pixels = read_rect(drawable, region, layout.format);
  guchar *source_pixels = (guchar *)g_memdup2(pixels, cells(region) * layout.bpp);
  const gboolean host_blends = merge_blends_exactly(drawable);
  gfloat *amount = host_blends ? nullptr : read_selection_amount(drawable, region);
  copy_sources(&sources, layout, source_pixels, region.width, amount, pixels);
  g_free(amount);
  free_map(&sources);
  gimp_image_undo_group_start(image);
  const gboolean written = merge_rect(drawable, region, pixels, host_blends);
  gimp_image_undo_group_end(image);
  g_free(source_pixels);
  g_free(pixels);
  gimp_progress_end();
  gimp_displays_flush();
  return written ? nullptr : g_strdup(_("The healed pixels could not be written into the layer."));
}

// ---- Uncrop

gchar *plan_uncrop(GimpImage *image, GimpDrawable *drawable, gint percent, UncropPlan *plan)
{
  if (!gimp_item_is_layer(GIMP_ITEM(drawable)) || gimp_layer_is_floating_sel(GIMP_LAYER(drawable)))
    return g_strdup(_("Uncrop works on a layer; anchor a floating selection first."));
  if (gimp_item_get_lock_position(GIMP_ITEM(drawable)))
    return g_strdup(_("The layer's position and size are locked."));
  return plan_uncrop_geometry(gimp_image_get_width(image), gimp_image_get_height(image),
                              gimp_drawable_get_width(drawable), gimp_drawable_get_height(drawable),
                              percent, GIMP_MAX_IMAGE_SIZE, plan);
}

// Puts the old layer's pixels (bpp bytes each) into the middle of the enlarged ones.
void paste_middle(const UncropPlan *plan, gint bpp, const guchar *old_pixels, guchar *pixels)
{
  const gsize row = (gsize)plan->new_width * bpp, old_row = (gsize)plan->old_layer.width * bpp;
  for (gint y = 0; y < plan->old_layer.height; y++)
    std::memcpy(pixels + (plan->old_layer.y + y) * row + (gsize)plan->old_layer.x * bpp,
                old_pixels + y * old_row, old_row);
}

// The enlarged layer before synthesis, in format: the old layer in the middle of an opaque
// black border. The engine fills colour only, so the border's alpha is what it starts with.
guchar *enlarged_pixels(GimpDrawable *drawable, const UncropPlan *plan, const Babl *format)
{
  const gboolean alpha = gimp_drawable_has_alpha(drawable);
  const Babl *eight_format = engine_format(drawable, alpha);
  const gint eight_bpp = babl_format_get_bytes_per_pixel(eight_format);
  const gsize count = (gsize)plan->new_width * plan->new_height;
  guchar *eight = g_new0(guchar, count * eight_bpp);
  if (alpha)
    for (gsize i = eight_bpp - 1; i < count * eight_bpp; i += eight_bpp)
      eight[i] = 255;
  const gint bpp = babl_format_get_bytes_per_pixel(format);
  guchar *pixels = g_new(guchar, count * bpp);
  babl_process(babl_fish(eight_format, format), eight, pixels, (long)count);
  g_free(eight);
  guchar *old_pixels =
      read_rect(drawable, FilterRect{0, 0, plan->old_layer.width, plan->old_layer.height}, format);
  paste_middle(plan, bpp, old_pixels, pixels);
  g_free(old_pixels);
  return pixels;
}

// Enlarges the canvas and the layer by the margins and writes the filled layer, one undo step.
// The user's selection must not mask the write, so it is set aside and put back.
gboolean apply_uncrop(GimpImage *image, GimpDrawable *drawable, const UncropPlan *plan,
                      const guchar *pixels)
{
  const gint margin_x = plan->old_layer.x, margin_y = plan->old_layer.y;
  gimp_image_undo_group_start(image);
  GimpChannel *saved = nullptr;
  if (!gimp_selection_is_empty(image)) {
    saved = gimp_selection_save(image);
    gimp_selection_none(image);
  }
  gimp_image_resize(image, gimp_image_get_width(image) + 2 * margin_x,
                    gimp_image_get_height(image) + 2 * margin_y, margin_x, margin_y);
  const gboolean written =
      gimp_layer_resize(GIMP_LAYER(drawable), plan->new_width, plan->new_height, margin_x,
                        margin_y) &&
      merge_rect(drawable, FilterRect{0, 0, plan->new_width, plan->new_height}, pixels, TRUE);
  if (saved != nullptr) {
    gimp_image_select_item(image, GIMP_CHANNEL_OP_REPLACE, GIMP_ITEM(saved));
    gimp_image_remove_channel(image, saved);
  }
  gimp_image_undo_group_end(image);
  gimp_displays_flush();
  return written;
}

gchar *uncrop(GimpImage *image, GimpDrawable *drawable, gint percent, FilterMethod method)
{
  UncropPlan plan{};
  if (gchar *message = plan_uncrop(image, drawable, percent, &plan))
    return message;
  const gboolean alpha = gimp_drawable_has_alpha(drawable);
  const FilterRect enlarged{0, 0, plan.new_width, plan.new_height};
  const FilterRect old{0, 0, plan.old_layer.width, plan.old_layer.height};
  guchar *target_eight = enlarged_pixels(drawable, &plan, engine_format(drawable, alpha));
  guchar *corpus_eight = read_rect(drawable, old, engine_format(drawable, alpha));
  guchar *border = g_new(guchar, cells(enlarged));
  std::memset(border, 255, cells(enlarged));
  for (gint y = 0; y < plan.old_layer.height; y++)
    std::memset(border + (gsize)(plan.old_layer.y + y) * plan.new_width + plan.old_layer.x, 0,
                plan.old_layer.width);
  guchar *usable = g_new(guchar, cells(old));
  std::memset(usable, 255, cells(old));
  SynthesisCall call;
  call.target =
      SynthesisSide{plan.new_width, plan.new_height, target_eight, alpha, border, nullptr};
  call.corpus = SynthesisSide{old.width, old.height, corpus_eight, alpha, usable, nullptr};
  call.colour_channels = colour_channels(drawable);
  call.map_channels = 0;
  call.parameters = engine_defaults(ORDER_OUTWARDS, FALSE);
  call.method = method;
  gimp_progress_init(_("Uncropping..."));
  Map sources;
  const int result = synthesize_sources(&call, &sources);
  g_free(usable);
  g_free(border);
  g_free(corpus_eight);
  g_free(target_eight);
  if (result != IMAGE_SYNTH_SUCCESS)
    return g_strdup(gettext(texloom_engine_failure_message(result)));

  const NativeLayout layout = native_layout(drawable);
  guchar *pixels = enlarged_pixels(drawable, &plan, layout.format);
  guchar *old_pixels = read_rect(drawable, old, layout.format);
  copy_sources(&sources, layout, old_pixels, old.width, nullptr, pixels);
  free_map(&sources);
  const gboolean written = apply_uncrop(image, drawable, &plan, pixels);
  g_free(old_pixels);
  g_free(pixels);
  gimp_progress_end();
  return written ? nullptr
                 : g_strdup(_("The uncropped layer could not be written; undo the change."));
}

// ---- Render Texture

// The part of the drawable the texture comes from: the selection's bounds, or all of it without
// a selection. FALSE when a selection misses the drawable.
gboolean sample_bounds(GimpImage *image, GimpDrawable *drawable, FilterRect *bounds)
{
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
GimpImage *texture_image(GimpImage *image, GimpDrawable *drawable, gint width, gint height,
                         GimpLayer **layer)
{
  const gboolean rgb = gimp_drawable_is_rgb(drawable);
  GimpImage *texture = gimp_image_new_with_precision(width, height, rgb ? GIMP_RGB : GIMP_GRAY,
                                                     gimp_image_get_precision(image));
  if (texture == nullptr)
    return nullptr;
  gimp_image_undo_disable(texture);
  if (GimpColorProfile *profile = gimp_image_get_color_profile(image)) {
    gimp_image_set_color_profile(texture, profile);
    g_object_unref(profile);
  }
  *layer = gimp_layer_new(texture, _("Texture"), width, height,
                          rgb ? GIMP_RGB_IMAGE : GIMP_GRAY_IMAGE, 100.0, GIMP_LAYER_MODE_NORMAL);
  gimp_image_insert_layer(texture, *layer, nullptr, 0);
  return texture;
}

gchar *render(GimpImage *image, GimpDrawable *drawable, gint width, gint height, gboolean tileable,
              FilterMethod method, GimpRunMode run_mode, GimpImage **new_image)
{
  FilterRect bounds;
  if (!sample_bounds(image, drawable, &bounds))
    return g_strdup(_("The selection does not cover any of the layer."));
  const gboolean alpha = gimp_drawable_has_alpha(drawable);
  guchar *sample_eight = read_rect(drawable, bounds, engine_format(drawable, alpha));
  guchar *usable = g_new(guchar, cells(bounds));
  if (gimp_selection_is_empty(image))
    std::memset(usable, 255, cells(bounds));
  else
    read_selection(drawable, bounds, usable);
  const FilterRect whole{0, 0, width, height};
  guchar *target_eight = g_new0(guchar, cells(whole) * colour_channels(drawable));
  guchar *selected = g_new(guchar, cells(whole));
  std::memset(selected, 255, cells(whole));
  SynthesisCall call;
  call.target = SynthesisSide{width, height, target_eight, FALSE, selected, nullptr};
  call.corpus = SynthesisSide{bounds.width, bounds.height, sample_eight, alpha, usable, nullptr};
  call.colour_channels = colour_channels(drawable);
  call.map_channels = 0;
  call.parameters = engine_defaults(ORDER_RANDOM_WITHOUT_CONTEXT, tileable);
  call.method = method;
  gimp_progress_init(_("Rendering texture..."));
  Map sources;
  const int result = synthesize_sources(&call, &sources);
  g_free(selected);
  g_free(target_eight);
  g_free(usable);
  g_free(sample_eight);
  if (result != IMAGE_SYNTH_SUCCESS)
    return g_strdup(gettext(texloom_engine_failure_message(result)));

  GimpLayer *layer = nullptr;
  GimpImage *texture = texture_image(image, drawable, width, height, &layer);
  if (texture == nullptr) {
    free_map(&sources);
    return g_strdup(_("GIMP could not make the images the texture is rendered with."));
  }
  const NativeLayout layout = native_layout(GIMP_DRAWABLE(layer));
  guchar *pixels = g_new0(guchar, cells(whole) * layout.bpp);
  guchar *sample = read_rect(drawable, bounds, layout.format);
  copy_sources(&sources, layout, sample, bounds.width, nullptr, pixels);
  free_map(&sources);
  write_rect(GIMP_DRAWABLE(layer), whole, pixels);
  g_free(sample);
  g_free(pixels);
  gimp_image_undo_enable(texture);
  gimp_image_clean_all(texture);
  if (run_mode != GIMP_RUN_NONINTERACTIVE)
    gimp_display_new(texture);
  gimp_progress_end();
  *new_image = texture;
  return nullptr;
}

// ---- Make Seamless

// The band along the edges made again, wrapping, from the middle it keeps: the band's own pixels
// would put the seam back. As with GIMP's own filters, a selection limits what changes.
gchar *make_seamless(GimpImage *image, GimpDrawable *drawable, gint band, FilterMethod method)
{
  const gint width = gimp_drawable_get_width(drawable);
  const gint height = gimp_drawable_get_height(drawable);
  if (!seamless_band_fits(width, height, band))
    return g_strdup_printf(_("A band of %d pixels leaves no middle of this %d × %d layer to keep."),
                           band, width, height);
  const FilterRect whole{0, 0, width, height};
  guchar *band_mask = g_new(guchar, cells(whole));
  guchar *middle_mask = g_new(guchar, cells(whole));
  seamless_band_masks(width, height, band, band_mask, middle_mask);
  const gboolean alpha = gimp_drawable_has_alpha(drawable);
  guchar *eight = read_rect(drawable, whole, engine_format(drawable, alpha));
  SynthesisCall call;
  call.target = SynthesisSide{width, height, eight, alpha, band_mask, nullptr};
  call.corpus = SynthesisSide{width, height, eight, alpha, middle_mask, nullptr};
  call.colour_channels = colour_channels(drawable);
  call.map_channels = 0;
  call.parameters = engine_defaults(ORDER_INWARDS, TRUE);
  call.method = method;
  gimp_progress_init(_("Making seamless..."));
  Map sources;
  const int result = synthesize_sources(&call, &sources);
  g_free(eight);
  g_free(middle_mask);
  g_free(band_mask);
  if (result != IMAGE_SYNTH_SUCCESS)
    return g_strdup(gettext(texloom_engine_failure_message(result)));

  const NativeLayout layout = native_layout(drawable);
  guchar *pixels = read_rect(drawable, whole, layout.format);
  guchar *source_pixels = (guchar *)g_memdup2(pixels, cells(whole) * layout.bpp);
  const gboolean selection = !gimp_selection_is_empty(image);
  const gboolean host_blends = selection && merge_blends_exactly(drawable);
  gfloat *amount = selection && !host_blends ? read_selection_amount(drawable, whole) : nullptr;
  copy_sources(&sources, layout, source_pixels, width, amount, pixels);
  g_free(amount);
  free_map(&sources);
  gimp_image_undo_group_start(image);
  const gboolean written = merge_rect(drawable, whole, pixels, host_blends);
  gimp_image_undo_group_end(image);
  g_free(source_pixels);
  g_free(pixels);
  gimp_progress_end();
  gimp_displays_flush();
  return written ? nullptr : g_strdup(_("The seamless layer could not be written into the layer."));
}

// ---- Procedures

GimpValueArray *finish(GimpProcedure *procedure, gchar *message)
{
  if (message == nullptr)
    return gimp_procedure_new_return_values(procedure, GIMP_PDB_SUCCESS, nullptr);
  GimpValueArray *values = fail_with(procedure, message);
  g_free(message);
  return values;
}

// The method's choice, labelled as in 2.10.
void method_combo(GimpProcedureDialog *dialog)
{
  GtkListStore *store = gimp_int_store_new(
      gettext(filter_method_choices[FILTER_METHOD_PIXEL]), FILTER_METHOD_PIXEL,
      gettext(filter_method_choices[FILTER_METHOD_PATCH]), FILTER_METHOD_PATCH, nullptr);
  gimp_procedure_dialog_get_int_combo(dialog, "method", GIMP_INT_STORE(store));
}

GtkWidget *choice_combo(GimpProcedureDialog *dialog, const gchar *property, const gchar *first,
                        const gchar *second, const gchar *third)
{
  GtkListStore *store = gimp_int_store_new(first, 0, second, 1, third, 2, nullptr);
  return gimp_procedure_dialog_get_int_combo(dialog, property, GIMP_INT_STORE(store));
}

const gchar *filter_title(const gchar *name)
{
  if (g_strcmp0(name, HEAL_SELECTION_PROC) == 0)
    return _("Heal Selection");
  if (g_strcmp0(name, UNCROP_PROC) == 0)
    return _("Uncrop");
  if (g_strcmp0(name, MAKE_SEAMLESS_PROC) == 0)
    return _("Make Seamless");
  return _("Render Texture");
}

// The filter's dialog over all of its arguments; TRUE for OK.
gboolean filter_dialog(GimpProcedure *procedure, GimpProcedureConfig *config, const gchar *title)
{
  gimp_ui_init("texloom");
  GtkWidget *window = gimp_procedure_dialog_new(procedure, config, title);
  GimpProcedureDialog *dialog = GIMP_PROCEDURE_DIALOG(window);
  const gchar *name = gimp_procedure_get_name(procedure);
  if (g_strcmp0(name, HEAL_SELECTION_PROC) == 0) {
    GtkWidget *width = gimp_procedure_dialog_get_scale_entry(dialog, "sampling-width", 1.0);
    gimp_scale_entry_set_bounds(GIMP_SCALE_ENTRY(width), 1, 200, TRUE);
    choice_combo(dialog, "sample-from", _("all around"), _("the sides only"),
                 _("above and below only"));
    choice_combo(dialog, "fill-order", _("random"), _("inwards from the edge"),
                 _("outwards from the centre"));
  } else if (g_strcmp0(name, RENDER_TEXTURE_PROC) == 0) {
    for (const gchar *size : {"width", "height"}) {
      GtkWidget *entry = gimp_procedure_dialog_get_scale_entry(dialog, size, 1.0);
      gimp_scale_entry_set_bounds(GIMP_SCALE_ENTRY(entry), 1, 2000, TRUE);
    }
  } else if (g_strcmp0(name, MAKE_SEAMLESS_PROC) == 0) {
    GtkWidget *band = gimp_procedure_dialog_get_scale_entry(dialog, "band-width", 1.0);
    gimp_scale_entry_set_bounds(GIMP_SCALE_ENTRY(band), 1, 200, TRUE);
  }
  method_combo(dialog);
  gimp_procedure_dialog_fill(dialog, nullptr);
  const gboolean ok = gimp_procedure_dialog_run(dialog);
  gtk_widget_destroy(window);
  return ok;
}

GimpValueArray *run_filter(GimpProcedure *procedure, GimpRunMode run_mode, GimpImage *image,
                           GimpDrawable **drawables, GimpProcedureConfig *config, gpointer)
{
  GimpDrawable *drawable = nullptr;
  if (gchar *message = check_one_drawable(drawables, &drawable))
    return finish(procedure, message);
  const gchar *name = gimp_procedure_get_name(procedure);
  const gboolean is_render = g_strcmp0(name, RENDER_TEXTURE_PROC) == 0;
  if (gchar *message = check_drawable(image, drawable, !is_render))
    return finish(procedure, message);
  if (run_mode == GIMP_RUN_INTERACTIVE) {
    // What follows the image (a rendered texture's size) follows it here too.
    FilterRect bounds;
    if (is_render && sample_bounds(image, drawable, &bounds)) {
      gint width, height;
      render_default_size(bounds.width, bounds.height, RENDER_MAX_SIZE, &width, &height);
      g_object_set(config, "width", width, "height", height, nullptr);
    }
    if (!gtk_init_check(nullptr, nullptr))
      return finish(procedure,
                    g_strdup(_("Texloom cannot show its dialog: no display is available.")));
    if (!filter_dialog(procedure, config, filter_title(name)))
      return gimp_procedure_new_return_values(procedure, GIMP_PDB_CANCEL, nullptr);
  }
  gint method;
  g_object_get(config, "method", &method, nullptr);
  if (g_strcmp0(name, HEAL_SELECTION_PROC) == 0) {
    gint width, from, order;
    g_object_get(config, "sampling-width", &width, "sample-from", &from, "fill-order", &order,
                 nullptr);
    return finish(procedure, heal(image, drawable, width, from, order, (FilterMethod)method));
  }
  if (g_strcmp0(name, UNCROP_PROC) == 0) {
    gint percent;
    g_object_get(config, "percent", &percent, nullptr);
    return finish(procedure, uncrop(image, drawable, percent, (FilterMethod)method));
  }
  if (g_strcmp0(name, MAKE_SEAMLESS_PROC) == 0) {
    gint band;
    g_object_get(config, "band-width", &band, nullptr);
    return finish(procedure, make_seamless(image, drawable, band, (FilterMethod)method));
  }
  gint width, height;
  gboolean tileable;
  g_object_get(config, "width", &width, "height", &height, "tileable", &tileable, nullptr);
  GimpImage *texture = nullptr;
  if (gchar *message = render(image, drawable, width, height, tileable, (FilterMethod)method,
                              run_mode, &texture))
    return finish(procedure, message);
  GimpValueArray *values = gimp_procedure_new_return_values(procedure, GIMP_PDB_SUCCESS, nullptr);
  GIMP_VALUES_SET_IMAGE(values, 1, texture);
  return values;
}

// The method argument, the last of every filter's, with the filter's default.
void add_method_argument(GimpProcedure *procedure, FilterMethod fallback)
{
  gimp_procedure_add_int_argument(procedure, "method", _("_Method"),
                                  "How the texture is made { pixel by pixel (0), patch by patch, "
                                  "keeping structure (1) }",
                                  FILTER_METHOD_PIXEL, FILTER_METHOD_PATCH, fallback,
                                  G_PARAM_READWRITE);
}

} // namespace

GimpProcedure *filter_procedure(GimpPlugIn *plug_in, const gchar *name)
{
  const gboolean heal_proc = g_strcmp0(name, HEAL_SELECTION_PROC) == 0;
  const gboolean uncrop_proc = g_strcmp0(name, UNCROP_PROC) == 0;
  const gboolean render_proc = g_strcmp0(name, RENDER_TEXTURE_PROC) == 0;
  const gboolean seamless_proc = g_strcmp0(name, MAKE_SEAMLESS_PROC) == 0;
  if (!heal_proc && !uncrop_proc && !render_proc && !seamless_proc)
    return nullptr;
  GimpProcedure *procedure = gimp_image_procedure_new(plug_in, name, GIMP_PDB_PROC_TYPE_PLUGIN,
                                                      run_filter, nullptr, nullptr);
  gimp_procedure_set_image_types(procedure, "RGB*, GRAY*");
  gimp_procedure_set_sensitivity_mask(procedure, GIMP_PROCEDURE_SENSITIVE_DRAWABLE);
  if (heal_proc) {
    gimp_procedure_set_menu_label(procedure, _("_Heal Selection..."));
    gimp_procedure_add_menu_path(procedure, "<Image>/Filters/Enhance");
    gimp_procedure_set_documentation(
        procedure, _("Remove what the selection covers by filling it from its surroundings"),
        "Fills the selection with texture taken from a band around it, so that the result "
        "matches what surrounds it. Only the region around the selection is worked on, so a "
        "small spot in a large photo heals quickly.",
        name);
    gimp_procedure_add_int_argument(procedure, "sampling-width", _("Sampling _width"),
                                    "Width in pixels of the band the texture is taken from", 1,
                                    10000, 50, G_PARAM_READWRITE);
    gimp_procedure_add_int_argument(
        procedure, "sample-from", _("Sample _from"),
        "Where to sample from { all around (0), the sides only (1), above and below only (2) }", 0,
        2, 0, G_PARAM_READWRITE);
    gimp_procedure_add_int_argument(
        procedure, "fill-order", _("Fill_ing order"),
        "Filling order { random (0), inwards from the edge (1), outwards from the centre (2) }", 0,
        2, 0, G_PARAM_READWRITE);
    add_method_argument(procedure, FILTER_METHOD_PATCH);
  } else if (uncrop_proc) {
    gimp_procedure_set_menu_label(procedure, _("_Uncrop..."));
    gimp_procedure_add_menu_path(procedure, "<Image>/Filters/Enhance");
    gimp_procedure_set_documentation(
        procedure, _("Enlarge the canvas and fill the new border from the image's own edge"),
        "Adds a border of the given percentage of the layer's width and height on every side of "
        "the canvas and the layer, and fills it with texture continued outwards from the "
        "layer's edge.",
        name);
    gimp_procedure_add_int_argument(procedure, "percent", _("_Enlarge each side by (%)"),
                                    "How much to add on each side, in percent of the layer's "
                                    "size",
                                    1, 100, 20, G_PARAM_READWRITE);
    add_method_argument(procedure, FILTER_METHOD_PATCH);
  } else if (seamless_proc) {
    gimp_procedure_set_menu_label(procedure, _("Make _Seamless (Keep the Middle)..."));
    gimp_procedure_add_menu_path(procedure, "<Image>/Filters/Map");
    gimp_procedure_set_documentation(
        procedure, _("Make the layer tileable while keeping its middle"),
        "Makes the band of the given width along the layer's edges again, continuing across the "
        "opposite edge, so that the layer tiles without a seam; everything inside the band stays "
        "as it was.",
        name);
    gimp_procedure_add_int_argument(procedure, "band-width", _("_Band width"),
                                    "Width in pixels of the band along the edges that is made "
                                    "again",
                                    1, 5000, 32, G_PARAM_READWRITE);
    // The pixel method joins the wrapped edges more cleanly in the measurements.
    add_method_argument(procedure, FILTER_METHOD_PIXEL);
  } else {
    gimp_procedure_set_menu_label(procedure, _("Render _Texture..."));
    gimp_procedure_add_menu_path(procedure, "<Image>/Filters/Render/Pattern");
    gimp_procedure_set_documentation(
        procedure, _("Make a new image filled with texture like the selection or the whole layer"),
        "Renders a new image of the given size with texture like the selected part of the "
        "layer, or the whole layer without a selection, optionally seamlessly tileable both "
        "ways. Run interactively, the new image is shown; a script receives it as the return "
        "value.",
        name);
    gimp_procedure_add_int_argument(procedure, "width", _("_Width"),
                                    "Width of the new image in pixels", 1, RENDER_MAX_SIZE, 256,
                                    G_PARAM_READWRITE);
    gimp_procedure_add_int_argument(procedure, "height", _("H_eight"),
                                    "Height of the new image in pixels", 1, RENDER_MAX_SIZE, 256,
                                    G_PARAM_READWRITE);
    gimp_procedure_add_boolean_argument(procedure, "tileable", _("_Tileable"),
                                        "Make the texture seamlessly tileable both ways", FALSE,
                                        G_PARAM_READWRITE);
    // The pixel method's renders stay within a few times G'MIC's distance on every measured
    // sample; the patch method's come closer on most, but seam a smooth photograph.
    add_method_argument(procedure, FILTER_METHOD_PIXEL);
    gimp_procedure_add_image_return_value(procedure, "new-image", "New image", "The new image",
                                          FALSE, G_PARAM_READWRITE);
  }
  return procedure;
}
