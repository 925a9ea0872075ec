// Heal Selection. The engine works on a copy of just the region around the hole, in a scratch
// image whose selection is the hole, taking its texture from a second scratch image whose
// selection is the band around the hole; the filled pixels then go back into the user's layer,
// blended through the user's own selection, as one undo step.
#include "healSelection.h"

#include <glib/gi18n.h>

#include "engineCall.h"
#include "methodSetting.h"
#include "healBand.h"
#include "hostPixels.h"
#include "scratchImage.h"
#include "texloom-parameters.h"

enum HealSetting {
  HEAL_SAMPLING_WIDTH,
  HEAL_SAMPLE_FROM,
  HEAL_FILL_ORDER,
  HEAL_METHOD,
  HEAL_SETTING_COUNT
};

static const char *const sample_from_choices[] = {N_("all around"), N_("the sides only"),
                                                  N_("above and below only")};
static const char *const fill_order_choices[] = {N_("random"), N_("inwards from the edge"),
                                                 N_("outwards from the centre")};

static const FilterSetting heal_rows[HEAL_SETTING_COUNT] = {
    {SETTING_NUMBER, "sampling-width", "Width in pixels of the band the texture is taken from",
     N_("Sampling _width:"), 1, 10000, 50, 200, nullptr},
    {SETTING_CHOICE, "sample-from",
     "Where to sample from { all around (0), the sides only (1), above and below only (2) }",
     N_("Sample _from:"), 0, 2, SAMPLE_ALL_AROUND, 0, sample_from_choices},
    {SETTING_CHOICE, "fill-order",
     "Filling order { random (0), inwards from the edge (1), outwards from the centre (2) }",
     N_("Fill_ing order:"), 0, 2, 0, 0, fill_order_choices},
    filter_method_row(DEFAULT_METHOD_HEAL),
};

static const FilterSettings heal_settings = {heal_rows, HEAL_SETTING_COUNT, HEAL_METHOD};

// Where the engine works and where it may take texture from, in the layer's coordinates.
struct HealPlan {
  FilterRect region; // copied into the scratch images
  HealReach band;    // of the band around the hole
};

// FALSE when the selection misses the layer.
static gboolean plan_heal(gint32 image, gint32 drawable, const FilterValues *values, HealPlan *plan)
{
  FilterRect hole;
  if (gimp_selection_is_empty(image) ||
      !gimp_drawable_mask_intersect(drawable, &hole.x, &hole.y, &hole.width, &hole.height))
    return FALSE;
  TGimpAdapterParameters engine_defaults;
  setDefaultPluginParams(&engine_defaults);
  // At the hole's edge only about half of the window around a pixel is known.
  const gint neighbourhood = neighbourhood_reach(2 * engine_defaults.neighbours);
  plan->band = heal_reach(values->value[HEAL_SAMPLING_WIDTH],
                          (SampleFrom)values->value[HEAL_SAMPLE_FROM], neighbourhood);
  plan->region = heal_region(hole, plan->band, neighbourhood, gimp_drawable_width(drawable),
                             gimp_drawable_height(drawable));
  return TRUE;
}

// The two scratch images: the region with the hole selected, and the region with the band
// selected. FALSE when the host refused one; both are then gone.
static gboolean make_scratch_images(gint32 image, gint32 drawable, const HealPlan *plan,
                                    const guchar *pixels, ScratchImage *target,
                                    ScratchImage *corpus)
{
  const FilterRect region = plan->region;
  gint offset_x, offset_y;
  gimp_drawable_offsets(drawable, &offset_x, &offset_y);
  const gsize cells = (gsize)region.width * region.height;
  guchar *hole = g_new(guchar, cells);
  guchar *band = g_new(guchar, cells);
  read_selection_rect(
      image, FilterRect{region.x + offset_x, region.y + offset_y, region.width, region.height},
      hole);
  heal_band(hole, region.width, region.height, plan->band, band);
  const gboolean made =
      scratch_pair_new(drawable, ScratchContent{region.width, region.height, pixels, hole},
                       ScratchContent{region.width, region.height, pixels, band}, target, corpus);
  g_free(band);
  g_free(hole);
  return made;
}

static void heal(gint32 image, gint32 drawable, GimpRunMode, const FilterValues *values,
                 FilterOutcome *outcome)
{
  HealPlan plan;
  if (!plan_heal(image, drawable, values, &plan)) {
    filter_fail(outcome, _("Heal Selection needs a selection that covers part of the layer."));
    return;
  }
  const FilterRect region = plan.region;
  guchar *pixels = new_rect_buffer(drawable, region);
  read_drawable_rect(drawable, region, pixels);
  ScratchImage target, corpus;
  if (!make_scratch_images(image, drawable, &plan, pixels, &target, &corpus)) {
    g_free(pixels);
    filter_fail(outcome, _("GIMP could not make the temporary images the heal works on."));
    return;
  }
  // No progress of our own: the engine's progress is the one shown.
  if (run_engine_on_scratch(&target, &corpus, heal_engine_orders[values->value[HEAL_FILL_ORDER]],
                            FALSE, (FilterMethod)values->value[HEAL_METHOD], TONES_HEAL, pixels,
                            outcome)) {
    if (merge_as_undo_step(image, drawable, region, pixels))
      *outcome = FILTER_SUCCESS;
    else
      filter_fail(outcome, _("The healed pixels could not be written into the layer."));
  }
  g_free(pixels);
}

const FilterProcedure heal_selection_procedure = {
    HEAL_SELECTION_PROC,
    N_("Heal Selection"),
    N_("Remove what the selection covers by filling it from its surroundings"),
    N_("Fills the selection with texture taken from a band around it, so that the result matches "
       "what surrounds it. Only the region around the selection is worked on, so a small spot in "
       "a large photo heals quickly."),
    N_("_Heal Selection..."),
    "<Image>/Filters/Enhance",
    TRUE,
    &heal_settings,
    nullptr,
    0,
    nullptr,
    heal,
};
