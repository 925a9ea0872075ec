// Heal Selection in GIMP 3: the hole is filled from the whole layer or the band around it, as
// 2.10 samples them (healBand), on 8-bit copies of the region that source needs.
#include "healSelection.h"

#include <glib/gi18n.h>

#include "engineMessages.h"
#include "filterProcedure.h"
#include "filterRun.h"
#include "healBand.h"

// The region around the hole and the band of it that texture is taken from. FALSE with error
// set when the heal failed.
static gboolean heal(GimpImage *image, GimpDrawable *drawable, gint sampling_width,
                     gint sample_from, gint fill_order, FilterMethod method, GError **error)
{
  FilterRect hole;
  if (gimp_selection_is_empty(image) ||
      !gimp_drawable_mask_intersect(drawable, &hole.x, &hole.y, &hole.width, &hole.height)) {
    g_set_error_literal(error, GIMP_PLUG_IN_ERROR, 0,
                        _("Heal Selection needs a selection that covers part of the layer."));
    return FALSE;
  }
  const HealSource source =
      plan_heal_source(hole, sampling_width, (SampleFrom)sample_from, TEXLOOM_DEFAULT_NEIGHBOURHOOD,
                       gimp_drawable_get_width(drawable), gimp_drawable_get_height(drawable));
  const FilterRect region = source.region;

  guchar *hole_mask = g_new(guchar, cells(region));
  guchar *band = g_new(guchar, cells(region));
  read_selection(drawable, region, hole_mask);
  heal_band(hole_mask, region.width, region.height, source.reach, band);
  const gboolean alpha = gimp_drawable_has_alpha(drawable);
  guchar *eight = read_rect(drawable, region, engine_format(drawable, alpha));
  SynthesisResult result;
  const gboolean filled = run_filter_method(
      drawable, SynthesisSide{region.width, region.height, eight, alpha, hole_mask, nullptr},
      SynthesisSide{region.width, region.height, eight, alpha, band, nullptr},
      heal_engine_orders[fill_order], FALSE, method, TONES_HEAL, progress_text(HEAL_SELECTION_PROC),
      &result, error);
  g_free(eight);
  g_free(band);
  g_free(hole_mask);
  if (!filled)
    return FALSE;
  if (write_back_sources(image, drawable, region, &result))
    return TRUE;
  g_set_error_literal(error, GIMP_PLUG_IN_ERROR, 0,
                      _("The healed pixels could not be written into the layer."));
  return FALSE;
}

static gboolean run_heal(GimpImage *image, GimpDrawable *drawable, GimpRunMode,
                         GimpProcedureConfig *config, GimpImage **, GError **error)
{
  gint width;
  g_object_get(config, "sampling-width", &width, nullptr);
  return heal(image, drawable, width, gimp_procedure_config_get_choice_id(config, "sample-from"),
              gimp_procedure_config_get_choice_id(config, "fill-order"), config_method(config),
              error);
}

const FilterProcedure3 heal_filter = {
    PROCEDURE_HEAL_SELECTION, TRUE, nullptr, nullptr, run_heal,
};
