// Uncrop. The engine fills the border of a scratch image of the enlarged size, outwards from the
// old layer, with texture from a second scratch image holding the old layer alone. Only then is
// the user's image touched: canvas, layer and pixels change inside one undo group.
#include "uncrop.h"

#include <glib/gi18n.h>

#include "engineCall.h"
#include "hostPixels.h"
#include "scratchImage.h"

static gchar *plan_uncrop(gint32 image, gint32 drawable, const FilterValues *values,
                          UncropPlan *plan)
{
  if (!gimp_item_is_layer(drawable) || gimp_layer_is_floating_sel(drawable))
    return g_strdup(_("Uncrop works on a layer; anchor a floating selection first."));
  if (gimp_item_get_lock_position(drawable))
    return g_strdup(_("The layer's position and size are locked."));
  return plan_uncrop_geometry(gimp_image_width(image), gimp_image_height(image),
                              gimp_drawable_width(drawable), gimp_drawable_height(drawable),
                              values->value[UNCROP_PERCENT], GIMP_MAX_IMAGE_SIZE, plan);
}

// The enlarged layer before synthesis: the old layer in the middle of an opaque border. The
// engine fills colour only, so the border's alpha is what it starts with.
static guchar *enlarged_pixels(gint32 drawable, const UncropPlan *plan, const guchar *old_pixels)
{
  const gint bpp = gimp_drawable_bpp(drawable);
  const gsize count = (gsize)plan->new_width * plan->new_height;
  guchar *pixels = g_new0(guchar, count * bpp);
  if (gimp_drawable_has_alpha(drawable)) {
    for (gsize i = bpp - 1; i < count * bpp; i += bpp)
      pixels[i] = 255;
  }
  uncrop_paste_middle(plan, bpp, old_pixels, pixels);
  return pixels;
}

// The enlarged scratch image with the old layer inside and the border selected, and the old
// layer alone as texture source. FALSE when the host refused one; both are then gone.
static gboolean make_scratch_images(gint32 drawable, const UncropPlan *plan,
                                    const guchar *old_pixels, ScratchImage *target,
                                    ScratchImage *corpus)
{
  guchar *pixels = enlarged_pixels(drawable, plan, old_pixels);
  guchar *border = g_new(guchar, (gsize)plan->new_width * plan->new_height);
  uncrop_border_mask(plan, border);
  const gboolean made = scratch_pair_new(
      drawable, ScratchContent{plan->new_width, plan->new_height, pixels, border},
      ScratchContent{plan->old_layer.width, plan->old_layer.height, old_pixels, nullptr}, target,
      corpus);
  g_free(border);
  g_free(pixels);
  return made;
}

// Enlarges the canvas and the layer by the margins and writes the filled layer, one undo step.
// The user's selection must not mask the write, so it is set aside and put back. FALSE when the
// host refused to grow or write the layer.
static gboolean apply_uncrop(gint32 image, gint32 drawable, const UncropPlan *plan,
                             const guchar *new_pixels)
{
  const gint margin_x = plan->old_layer.x, margin_y = plan->old_layer.y;
  gimp_image_undo_group_start(image);
  gint32 saved_selection = -1;
  if (!gimp_selection_is_empty(image)) {
    saved_selection = gimp_selection_save(image);
    gimp_selection_none(image);
  }
  gimp_image_resize(image, gimp_image_width(image) + 2 * margin_x,
                    gimp_image_height(image) + 2 * margin_y, margin_x, margin_y);
  const gboolean written =
      gimp_layer_resize(drawable, plan->new_width, plan->new_height, margin_x, margin_y) &&
      merge_drawable_rect(drawable, FilterRect{0, 0, plan->new_width, plan->new_height},
                          new_pixels);
  if (saved_selection != -1) {
    gimp_image_select_item(image, GIMP_CHANNEL_OP_REPLACE, saved_selection);
    gimp_image_remove_channel(image, saved_selection);
  }
  gimp_image_undo_group_end(image);
  gimp_displays_flush();
  return written;
}

static void uncrop(gint32 image, gint32 drawable, GimpRunMode, const FilterValues *values,
                   FilterOutcome *outcome)
{
  UncropPlan plan{};
  if (gchar *message = plan_uncrop(image, drawable, values, &plan)) {
    filter_fail(outcome, message);
    g_free(message);
    return;
  }
  guchar *old_pixels = new_rect_buffer(drawable, plan.old_layer);
  read_drawable_rect(drawable, FilterRect{0, 0, plan.old_layer.width, plan.old_layer.height},
                     old_pixels);
  ScratchImage target, corpus;
  if (!make_scratch_images(drawable, &plan, old_pixels, &target, &corpus)) {
    g_free(old_pixels);
    filter_fail(outcome, _("GIMP could not make the temporary images the uncrop works on."));
    return;
  }
  // The filled layer comes back here; its pages are first touched then, after the engine's run.
  guchar *pixels = new_rect_buffer(drawable, FilterRect{0, 0, plan.new_width, plan.new_height});
  if (run_engine_on_scratch(&target, &corpus, ORDER_OUTWARDS, FALSE,
                            (FilterMethod)values->value[UNCROP_METHOD], TONES_UNCROP,
                            progress_text(UNCROP_PROC), pixels, outcome)) {
    if (apply_uncrop(image, drawable, &plan, pixels))
      *outcome = FILTER_SUCCESS;
    else
      filter_fail(outcome, _("The uncropped layer could not be written; undo the change."));
  }
  g_free(pixels);
  g_free(old_pixels);
}

const FilterProcedure uncrop_procedure = {
    PROCEDURE_UNCROP, TRUE, UNCROP_METHOD, nullptr, uncrop,
};
