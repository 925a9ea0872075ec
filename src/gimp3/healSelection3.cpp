// Heal Selection in GIMP 3: the hole is filled from the band around it that 2.10 samples
// (filterGeometry, healBand), on 8-bit copies of just the region around the hole.
#include "healSelection3.h"

#include <glib/gi18n.h>

#include "engineMessages.h"
#include "filterProcedure3.h"
#include "filterRun3.h"
#include "healBand.h"

// The region around the hole and the band of it that texture is taken from. NULL on success,
// else the translated message (g_free).
static gchar *heal(GimpImage *image, GimpDrawable *drawable, gint sampling_width, gint sample_from,
                   gint fill_order, FilterMethod method)
{
  FilterRect hole;
  // gimp_drawable_mask_intersect reports the whole layer when nothing is selected, so the empty
  // selection has to be ruled out first; otherwise the entire layer would become the hole. The
  // second test catches a selection that lies wholly beside the layer.
  if (gimp_selection_is_empty(image) ||
      !gimp_drawable_mask_intersect(drawable, &hole.x, &hole.y, &hole.width, &hole.height))
    return g_strdup(_("Heal Selection needs a selection that covers part of the layer."));
  // At the hole's edge only about half of the window around a pixel is known.
  const gint neighbourhood = neighbourhood_reach(2 * TEXLOOM_DEFAULT_NEIGHBOURHOOD);
  // The same reach goes to heal_region and to heal_band, so the pixels read and the band marked
  // among them follow from the same distances. Change it here, not in one of the two calls.
  const HealReach reach = heal_reach(sampling_width, (SampleFrom)sample_from, neighbourhood);
  const FilterRect region =
      heal_region(hole, reach, neighbourhood, gimp_drawable_get_width(drawable),
                  gimp_drawable_get_height(drawable));

  // g_new leaves the bytes unset, so both masks must be filled before the engine runs:
  // read_selection writes hole_mask, and heal_band then derives band from it, which fixes their
  // order.
  guchar *hole_mask = g_new(guchar, cells(region));
  guchar *band = g_new(guchar, cells(region));
  read_selection(drawable, region, hole_mask);
  heal_band(hole_mask, region.width, region.height, reach, band);
  const gboolean alpha = gimp_drawable_has_alpha(drawable);
  // The alpha flag picks the byte layout here and is repeated in both sides below, so they must
  // agree: an RGB layer gives 4 bytes a pixel with alpha and 3 without.
  guchar *eight = read_rect(drawable, region, engine_format(drawable, alpha));
  SynthesisResult result;
  // Target and source share one copy of the pixels and differ only in their mask. fill_order is
  // used as an index without a check; the argument's declared range of 0 to 2 is what bounds it.
  gchar *failure = run_filter_method(
      drawable, SynthesisSide{region.width, region.height, eight, alpha, hole_mask, nullptr},
      SynthesisSide{region.width, region.height, eight, alpha, band, nullptr},
      heal_engine_orders[fill_order], FALSE, method, TONES_HEAL, _("Healing..."), &result);
  // Freed before the outcome is looked at, so that success and failure both release them; the
  // write back needs only result.
  g_free(eight);
  g_free(band);
  g_free(hole_mask);
  if (failure != nullptr)
    return failure;
  if (!write_back_sources(image, drawable, region, &result))
    return g_strdup(_("The healed pixels could not be written into the layer."));
  return nullptr;
}

static void heal_widgets(GimpProcedureDialog *dialog)
{
  // The bounds narrow just the slider to 1 to 200; a width such as 500 can still be typed, as the
  // argument allows up to 10000.
  GtkWidget *width = gimp_procedure_dialog_get_scale_entry(dialog, "sampling-width", 1.0);
  gimp_scale_entry_set_bounds(GIMP_SCALE_ENTRY(width), 1, 200, TRUE);
  // The labels stand in the order of the values 0, 1 and 2 that the argument's description lists,
  // and have to keep it.
  choice_combo(dialog, "sample-from", _("all around"), _("the sides only"),
               _("above and below only"));
  choice_combo(dialog, "fill-order", _("random"), _("inwards from the edge"),
               _("outwards from the centre"));
}

static GimpValueArray *run_heal(GimpProcedure *procedure, GimpRunMode, GimpImage *image,
                                GimpDrawable *drawable, GimpProcedureConfig *config)
{
  gint width, from, order, method;
  g_object_get(config, "sampling-width", &width, "sample-from", &from, "fill-order", &order,
               "method", &method, nullptr);
  return finish(procedure, heal(image, drawable, width, from, order, (FilterMethod)method));
}

// N_ only marks these texts for the catalogue, since a static initializer cannot call gettext;
// they are translated where they are used.
static const FilterProcedure3 heal_filter = {
    HEAL_SELECTION_PROC,
    N_("Heal Selection"),
    N_("Remove what the selection covers by filling it from its surroundings"),
    "Fills the selection with texture taken from a band around it, so that the result "
    "matches what surrounds it. Only the region around the selection is worked on, so a "
    "small spot in a large photo heals quickly.",
    N_("_Heal Selection..."),
    "<Image>/Filters/Enhance",
    TRUE,
    nullptr,
    heal_widgets,
    run_heal,
};

GimpProcedure *heal_selection_procedure(GimpPlugIn *plug_in)
{
  GimpProcedure *procedure = new_filter_procedure(plug_in, &heal_filter);
  // The names given here are the keys that heal_widgets and run_heal look the values up by, so a
  // renamed argument must be renamed in all three places.
  gimp_procedure_add_int_argument(procedure, "sampling-width", _("Sampling _width"),
                                  "Width in pixels of the band the texture is taken from", 1, 10000,
                                  50, G_PARAM_READWRITE);
  gimp_procedure_add_int_argument(
      procedure, "sample-from", _("Sample _from"),
      "Where to sample from { all around (0), the sides only (1), above and below only (2) }", 0, 2,
      0, G_PARAM_READWRITE);
  gimp_procedure_add_int_argument(
      procedure, "fill-order", _("Fill_ing order"),
      "Filling order { random (0), inwards from the edge (1), outwards from the centre (2) }", 0, 2,
      0, G_PARAM_READWRITE);
  add_method_argument(procedure, DEFAULT_METHOD_HEAL);
  return procedure;
}
