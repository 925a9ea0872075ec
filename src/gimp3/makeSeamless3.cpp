// Make Seamless (Keep the Middle) in GIMP 3: the band along the edges made again, wrapping,
// from the middle it keeps: the band's own pixels would put the seam back. As with GIMP's own
// filters, a selection limits what changes.
#include "makeSeamless3.h"

#include <glib/gi18n.h>

#include "filterProcedure3.h"
#include "filterRun3.h"

// Returns null on success, otherwise a newly allocated, translated message. Every failing path
// must return memory that g_free can release, hence g_strdup even for fixed texts.
static gchar *make_seamless(GimpImage *image, GimpDrawable *drawable, gint band,
                            FilterMethod method)
{
  const gint width = gimp_drawable_get_width(drawable);
  const gint height = gimp_drawable_get_height(drawable);
  // A band that leaves no middle would leave no source either, so it is refused before the masks
  // and the pixel copy are allocated.
  if (!seamless_band_fits(width, height, band))
    return g_strdup_printf(_("A band of %d pixels leaves no middle of this %d × %d layer to keep."),
                           band, width, height);
  const FilterRect whole{0, 0, width, height};
  guchar *band_mask = g_new(guchar, cells(whole));
  guchar *middle_mask = g_new(guchar, cells(whole));
  // The two masks are written together from one band width, so what is remade and what is sampled
  // always follow the same border. Until this call their contents are undefined.
  seamless_band_masks(width, height, band, band_mask, middle_mask);
  const gboolean alpha = gimp_drawable_has_alpha(drawable);
  // The whole layer is copied, not just the band, because the middle is the source. The format and
  // the alpha flag in both sides below must describe the same layout.
  guchar *eight = read_rect(drawable, whole, engine_format(drawable, alpha));
  SynthesisResult result;
  gchar *failure = run_filter_method(
      drawable, SynthesisSide{width, height, eight, alpha, band_mask, nullptr},
      SynthesisSide{width, height, eight, alpha, middle_mask, nullptr}, ORDER_INWARDS, TRUE, method,
      TONES_TILE_BAND, _("Making seamless..."), &result);
  // These are released ahead of the failure test to cover both outcomes; from here on only result
  // is needed.
  g_free(eight);
  g_free(middle_mask);
  g_free(band_mask);
  if (failure != nullptr)
    return failure;
  if (!write_back_sources(image, drawable, whole, &result))
    return g_strdup(_("The seamless layer could not be written into the layer."));
  return nullptr;
}

static void seamless_widgets(GimpProcedureDialog *dialog)
{
  GtkWidget *band = gimp_procedure_dialog_get_scale_entry(dialog, "band-width", 1.0);
  // Limits the slider alone: widths up to the argument's 5000 can still be typed in the entry.
  gimp_scale_entry_set_bounds(GIMP_SCALE_ENTRY(band), 1, 200, TRUE);
}

static GimpValueArray *run_seamless(GimpProcedure *procedure, GimpRunMode, GimpImage *image,
                                    GimpDrawable *drawable, GimpProcedureConfig *config)
{
  gint band, method;
  // Both properties are integers and are read into gint; method is cast to the enum only
  // afterwards, so that g_object_get writes to a variable of the type it expects.
  g_object_get(config, "band-width", &band, "method", &method, nullptr);
  return finish(procedure, make_seamless(image, drawable, band, (FilterMethod)method));
}

// The entries are positional, so their order must match the struct's fields. The N_ texts are
// stored untranslated.
static const FilterProcedure3 seamless_filter = {
    MAKE_SEAMLESS_PROC,
    N_("Make Seamless"),
    N_("Make the layer tileable while keeping its middle"),
    "Makes the band of the given width along the layer's edges again, continuing across the "
    "opposite edge, so that the layer tiles without a seam; everything inside the band stays "
    "as it was.",
    N_("Make _Seamless (Keep the Middle)..."),
    "<Image>/Filters/Map",
    TRUE,
    nullptr,
    seamless_widgets,
    run_seamless,
};

GimpProcedure *make_seamless_procedure(GimpPlugIn *plug_in)
{
  GimpProcedure *procedure = new_filter_procedure(plug_in, &seamless_filter);
  // The name is also the key used in seamless_widgets and run_seamless. The default of 32 lies
  // within both the argument's range and the slider's.
  gimp_procedure_add_int_argument(procedure, "band-width", _("_Band width"),
                                  "Width in pixels of the band along the edges that is made "
                                  "again",
                                  1, 5000, 32, G_PARAM_READWRITE);
  add_method_argument(procedure, DEFAULT_METHOD_TILE_BAND);
  return procedure;
}
