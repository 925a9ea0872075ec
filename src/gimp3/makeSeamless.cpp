// Make Seamless (Keep the Middle) in GIMP 3: the band along the edges made again, wrapping,
// from the middle it keeps: the band's own pixels would put the seam back. As with GIMP's own
// filters, a selection limits what changes.
#include "makeSeamless.h"

#include <glib/gi18n.h>

#include "filterProcedure.h"
#include "filterRun.h"

static gboolean make_seamless(GimpImage *image, GimpDrawable *drawable, gint band,
                              FilterMethod method, GError **error)
{
  const gint width = gimp_drawable_get_width(drawable);
  const gint height = gimp_drawable_get_height(drawable);
  // Checked before anything is allocated, so this exit has nothing to free.
  if (!seamless_band_fits(width, height, band)) {
    g_set_error(error, GIMP_PLUG_IN_ERROR, 0,
                _("A band of %d pixels leaves no middle of this %d × %d layer to keep."), band,
                width, height);
    return FALSE;
  }
  const FilterRect whole{0, 0, width, height};
  guchar *band_mask = g_new(guchar, cells(whole));
  guchar *middle_mask = g_new(guchar, cells(whole));
  // Fills both masks, which g_new left unset. Each covers the whole layer with one byte per pixel.
  seamless_band_masks(width, height, band, band_mask, middle_mask);
  const gboolean alpha = gimp_drawable_has_alpha(drawable);
  guchar *eight = read_rect(drawable, whole, engine_format(drawable, alpha));
  SynthesisResult result;
  // Both sides see the same pixels: the first carries the band to be made again, the second the
  // middle that texture comes from. Swapping the masks would remake the middle from the band.
  const gboolean filled = run_filter_method(
      drawable, SynthesisSide{width, height, eight, alpha, band_mask, nullptr},
      SynthesisSide{width, height, eight, alpha, middle_mask, nullptr}, ORDER_INWARDS, TRUE, method,
      TONES_TILE_BAND, progress_text(MAKE_SEAMLESS_PROC), &result, error);
  g_free(eight);
  g_free(middle_mask);
  g_free(band_mask);
  // error has already been handed to run_filter_method, so nothing is set here; a GError must not
  // be set twice. The write back below takes no error, which is why its failure gets a message of
  // its own.
  if (!filled)
    return FALSE;
  if (write_back_sources(image, drawable, whole, &result))
    return TRUE;
  g_set_error_literal(error, GIMP_PLUG_IN_ERROR, 0,
                      _("The seamless layer could not be written into the layer."));
  return FALSE;
}

static gboolean run_seamless(GimpImage *image, GimpDrawable *drawable, GimpRunMode,
                             GimpProcedureConfig *config, GimpImage **, GError **error)
{
  gint band;
  // Only the width is read here; config_method gets the method from the same config.
  g_object_get(config, "band-width", &band, nullptr);
  return make_seamless(image, drawable, band, config_method(config), error);
}

const FilterProcedure3 seamless_filter = {
    PROCEDURE_MAKE_SEAMLESS, TRUE, nullptr, nullptr, run_seamless,
};
