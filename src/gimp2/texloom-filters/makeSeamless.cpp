// Make Seamless. The engine, wrapping at the edges, fills the band along the edges of a scratch
// copy of the layer from a second copy whose selection is the middle: the band's own pixels
// would put the seam back. The result goes into the layer as one undo step, through the user's
// selection if there is one.
#include "makeSeamless.h"

#include <glib/gi18n.h>

#include "engineCall.h"
#include "hostPixels.h"
#include "scratchImage.h"

// The copy of the layer with the band selected, and the copy with the middle selected. FALSE
// when the host refused one; both are then gone.
static gboolean make_scratch_images(gint32 drawable, gint band, const guchar *pixels,
                                    ScratchImage *target, ScratchImage *corpus)
{
  const gint width = gimp_drawable_width(drawable), height = gimp_drawable_height(drawable);
  guchar *band_mask = g_new(guchar, (gsize)width * height);
  guchar *middle_mask = g_new(guchar, (gsize)width * height);
  seamless_band_masks(width, height, band, band_mask, middle_mask);
  const gboolean made =
      scratch_pair_new(drawable, ScratchContent{width, height, pixels, band_mask},
                       ScratchContent{width, height, pixels, middle_mask}, target, corpus);
  g_free(middle_mask);
  g_free(band_mask);
  return made;
}

static void make_seamless(gint32 image, gint32 drawable, GimpRunMode, const FilterValues *values,
                          FilterOutcome *outcome)
{
  const gint width = gimp_drawable_width(drawable), height = gimp_drawable_height(drawable);
  const gint band = values->value[SEAMLESS_BAND];
  if (!seamless_band_fits(width, height, band)) {
    gchar *message =
        g_strdup_printf(_("A band of %d pixels leaves no middle of this %d × %d layer to keep."),
                        band, width, height);
    filter_fail(outcome, message);
    g_free(message);
    return;
  }
  const FilterRect whole{0, 0, width, height};
  guchar *pixels = new_rect_buffer(drawable, whole);
  read_drawable_rect(drawable, whole, pixels);
  ScratchImage target, corpus;
  if (!make_scratch_images(drawable, band, pixels, &target, &corpus)) {
    g_free(pixels);
    filter_fail(outcome, _("GIMP could not make the temporary images the filter works on."));
    return;
  }
  // One undo step; as with the host's own filters, a selection limits what changes.
  if (run_engine_on_scratch(&target, &corpus, ORDER_INWARDS, TRUE,
                            (FilterMethod)values->value[SEAMLESS_METHOD], TONES_TILE_BAND,
                            progress_text(MAKE_SEAMLESS_PROC), pixels, outcome)) {
    if (merge_as_undo_step(image, drawable, whole, pixels))
      *outcome = FILTER_SUCCESS;
    else
      filter_fail(outcome, _("The seamless layer could not be written into the layer."));
  }
  g_free(pixels);
}

const FilterProcedure make_seamless_procedure = {
    PROCEDURE_MAKE_SEAMLESS, TRUE, 0, nullptr, make_seamless,
};
