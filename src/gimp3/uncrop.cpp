// Uncrop in GIMP 3: the border of the enlarged layer is filled outwards from the old layer,
// with texture from the old layer alone; only then do the canvas, the layer and its pixels
// change, as one undo step.
#include "uncrop.h"

#include <cstring>

#include <glib/gi18n.h>

#include "filterProcedure.h"
#include "filterRun.h"

// Only a layer whose size may change can be uncropped.
static gboolean check_uncrop(GimpImage *, GimpDrawable *drawable, GError **error)
{
  const gchar *refusal = nullptr;
  if (!gimp_item_is_layer(GIMP_ITEM(drawable)) || gimp_layer_is_floating_sel(GIMP_LAYER(drawable)))
    refusal = _("Uncrop works on a layer; anchor a floating selection first.");
  else if (gimp_item_get_lock_position(GIMP_ITEM(drawable)))
    refusal = _("The layer's position and size are locked.");
  if (refusal != nullptr)
    g_set_error_literal(error, GIMP_PLUG_IN_ERROR, 0, refusal);
  return refusal == nullptr;
}

static gboolean plan_uncrop(GimpImage *image, GimpDrawable *drawable, gint percent,
                            UncropPlan *plan, GError **error)
{
  gchar *message = plan_uncrop_geometry(
      gimp_image_get_width(image), gimp_image_get_height(image), gimp_drawable_get_width(drawable),
      gimp_drawable_get_height(drawable), percent, GIMP_MAX_IMAGE_SIZE, plan);
  if (message == nullptr)
    return TRUE;
  g_set_error_literal(error, GIMP_PLUG_IN_ERROR, 0, message);
  g_free(message);
  return FALSE;
}

// The enlarged layer before synthesis, in format: the old layer in the middle of an opaque
// black border. The engine fills colour only, so the border's alpha is what it starts with.
static guchar *enlarged_pixels(GimpDrawable *drawable, const UncropPlan *plan, const Babl *format)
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
  uncrop_paste_middle(plan, bpp, old_pixels, pixels);
  g_free(old_pixels);
  return pixels;
}

// Enlarges the canvas and the layer by the margins and writes the filled layer, one undo step.
// The user's selection must not mask the write, so it is set aside and put back.
static gboolean apply_uncrop(GimpImage *image, GimpDrawable *drawable, const UncropPlan *plan,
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

static gboolean uncrop(GimpImage *image, GimpDrawable *drawable, gint percent, FilterMethod method,
                       GError **error)
{
  UncropPlan plan{};
  if (!plan_uncrop(image, drawable, percent, &plan, error))
    return FALSE;
  const gboolean alpha = gimp_drawable_has_alpha(drawable);
  const FilterRect enlarged{0, 0, plan.new_width, plan.new_height};
  const FilterRect old{0, 0, plan.old_layer.width, plan.old_layer.height};
  guchar *target_eight = enlarged_pixels(drawable, &plan, engine_format(drawable, alpha));
  guchar *corpus_eight = read_rect(drawable, old, engine_format(drawable, alpha));
  guchar *border = g_new(guchar, cells(enlarged));
  uncrop_border_mask(&plan, border);
  guchar *usable = g_new(guchar, cells(old));
  std::memset(usable, 255, cells(old));
  SynthesisResult result;
  const gboolean filled = run_filter_method(
      drawable,
      SynthesisSide{plan.new_width, plan.new_height, target_eight, alpha, border, nullptr},
      SynthesisSide{old.width, old.height, corpus_eight, alpha, usable, nullptr}, ORDER_OUTWARDS,
      FALSE, method, TONES_UNCROP, progress_text(UNCROP_PROC), &result, error);
  g_free(usable);
  g_free(border);
  g_free(corpus_eight);
  g_free(target_eight);
  if (!filled)
    return FALSE;

  const NativeLayout layout = native_layout(drawable);
  guchar *pixels = enlarged_pixels(drawable, &plan, layout.format);
  guchar *old_pixels = read_rect(drawable, old, layout.format);
  copy_sources(&result, layout, old_pixels, old.width, nullptr, pixels);
  free_synthesis_result(&result);
  const gboolean written = apply_uncrop(image, drawable, &plan, pixels);
  g_free(old_pixels);
  g_free(pixels);
  gimp_progress_end();
  if (!written)
    g_set_error_literal(error, GIMP_PLUG_IN_ERROR, 0,
                        _("The uncropped layer could not be written; undo the change."));
  return written;
}

static gboolean run_uncrop(GimpImage *image, GimpDrawable *drawable, GimpRunMode,
                           GimpProcedureConfig *config, GimpImage **, GError **error)
{
  gint percent;
  g_object_get(config, "percent", &percent, nullptr);
  return uncrop(image, drawable, percent, config_method(config), error);
}

const FilterProcedure3 uncrop_filter = {
    PROCEDURE_UNCROP, TRUE, check_uncrop, nullptr, run_uncrop,
};
