// Heal Selection. The fill works on a copy of the region that the heal's source needs (the whole
// layer, or the region around the hole), with the hole to fill and the source to take texture
// from as two selections of it: the patch fill here, the pixel method in the engine's plug-in on
// two scratch images. The filled pixels then go back into the user's layer, blended through the
// user's own selection, as one undo step.
#include "healSelection.h"

#include <glib/gi18n.h>

#include "engineCall.h"
#include "healBand.h"
#include "hostPixels.h"
#include "scratchImage.h"
#include "engineArguments.h"

// Where the engine works (copied into the scratch images) and where it may take texture from,
// in the layer's coordinates. FALSE when the selection misses the layer.
static gboolean plan_heal(gint32 image, gint32 drawable, const FilterValues *values,
                          HealSource *plan)
{
  FilterRect hole;
  if (gimp_selection_is_empty(image) ||
      !gimp_drawable_mask_intersect(drawable, &hole.x, &hole.y, &hole.width, &hole.height))
    return FALSE;
  TGimpAdapterParameters engine_defaults;
  setDefaultPluginParams(&engine_defaults);
  *plan = plan_heal_source(hole, values->value[HEAL_SAMPLING_WIDTH],
                           (SampleFrom)values->value[HEAL_SAMPLE_FROM], engine_defaults.neighbours,
                           gimp_drawable_width(drawable), gimp_drawable_height(drawable));
  return TRUE;
}

// The hole's selection values over the region, and the band of it that texture is taken from;
// the caller frees both.
static void read_hole_and_band(gint32 image, gint32 drawable, const HealSource *plan, guchar **hole,
                               guchar **band)
{
  const FilterRect region = plan->region;
  gint offset_x, offset_y;
  gimp_drawable_offsets(drawable, &offset_x, &offset_y);
  const gsize cells = (gsize)region.width * region.height;
  *hole = g_new(guchar, cells);
  *band = g_new(guchar, cells);
  read_selection_rect(
      image, FilterRect{region.x + offset_x, region.y + offset_y, region.width, region.height},
      *hole);
  heal_band(*hole, region.width, region.height, plan->reach, *band);
}

// The pixel method, in the engine's own plug-in: on two scratch images, the region with the hole
// selected and the region with the band selected. The engine's progress is the one shown.
static gboolean fill_by_engine(gint32 drawable, const FilterRect region, EngineOrder order,
                               guchar *pixels, const guchar *hole, const guchar *band,
                               FilterOutcome *outcome)
{
  ScratchImage target, corpus;
  if (!scratch_pair_new(drawable, ScratchContent{region.width, region.height, pixels, hole},
                        ScratchContent{region.width, region.height, pixels, band}, &target,
                        &corpus)) {
    filter_fail(outcome, _("GIMP could not make the temporary images the heal works on."));
    return FALSE;
  }
  return run_engine_on_scratch(&target, &corpus, order, FALSE, FILTER_METHOD_PIXEL, FALSE,
                               progress_text(HEAL_SELECTION_PROC), pixels, outcome);
}

// The patch fill, in this process on the pixels already read: scratch images would only hand
// them back, a whole layer's worth twice over.
static gboolean fill_here(gint32 drawable, const FilterRect region, guchar *pixels,
                          const guchar *hole, const guchar *band, FilterOutcome *outcome)
{
  const gint bpp = gimp_drawable_bpp(drawable);
  const gboolean alpha = gimp_drawable_has_alpha(drawable);
  MethodLayer target = {pixels, hole, region.width, region.height, bpp, alpha};
  const MethodLayer corpus = {pixels, band, region.width, region.height, bpp, alpha};
  return run_patch_method_here(&target, &corpus, TONES_HEAL, progress_text(HEAL_SELECTION_PROC),
                               outcome);
}

static void heal(gint32 image, gint32 drawable, GimpRunMode, const FilterValues *values,
                 FilterOutcome *outcome)
{
  HealSource plan;
  if (!plan_heal(image, drawable, values, &plan)) {
    filter_fail(outcome, _("Heal Selection needs a selection that covers part of the layer."));
    return;
  }
  const FilterRect region = plan.region;
  const gboolean here = values->value[HEAL_METHOD] == FILTER_METHOD_PATCH;
  if (here && !patch_method_fits_here(region.width, region.height, outcome))
    return;
  guchar *pixels = new_rect_buffer(drawable, region);
  read_drawable_rect(drawable, region, pixels);
  guchar *hole, *band;
  read_hole_and_band(image, drawable, &plan, &hole, &band);
  const gboolean filled =
      here ? fill_here(drawable, region, pixels, hole, band, outcome)
           : fill_by_engine(drawable, region, heal_engine_orders[values->value[HEAL_FILL_ORDER]],
                            pixels, hole, band, outcome);
  g_free(band);
  g_free(hole);
  if (filled) {
    if (merge_as_undo_step(image, drawable, region, pixels))
      *outcome = FILTER_SUCCESS;
    else
      filter_fail(outcome, _("The healed pixels could not be written into the layer."));
  }
  g_free(pixels);
}

const FilterProcedure heal_selection_procedure = {
    PROCEDURE_HEAL_SELECTION, TRUE, HEAL_METHOD, nullptr, heal,
};
