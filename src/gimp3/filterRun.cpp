// The filters' shared run in GIMP 3: the engine call with its defaults and progress, and the
// write-back of its sources at the layer's own precision.
#include "filterRun.h"

#include <glib/gi18n.h>

#include "engineMessages.h"
#include "engineTypes.h"
#include "procedureCall.h"

// The values go by position: the first two are the horizontal and vertical tiling, both set from
// tileable, and order takes the place that use_context has in the engine procedure's call.
static TImageSynthParameters engine_defaults(EngineOrder order, gboolean tileable)
{
  return TImageSynthParameters{tileable,
                               tileable,
                               order,
                               TEXLOOM_DEFAULT_MAP_WEIGHT,
                               TEXLOOM_DEFAULT_AUTISM,
                               TEXLOOM_DEFAULT_NEIGHBOURHOOD,
                               TEXLOOM_DEFAULT_TRYS};
}

// Returns the first refusal, already translated, or null. The image test matters because
// write_back_sources takes the selection and the undo group from image, not from the drawable.
static const gchar *filter_refusal(GimpImage *image, GimpDrawable *drawable, gboolean writes)
{
  if (gimp_item_get_image(GIMP_ITEM(drawable)) != image)
    return _("The drawable does not belong to the image.");
  if (gimp_item_is_group(GIMP_ITEM(drawable)))
    return _("Texloom cannot work on a layer group; choose one of its layers.");
  if (!gimp_drawable_is_rgb(drawable) && !gimp_drawable_is_gray(drawable))
    return _("Texloom works on RGB and grey images only.");
  // The lock counts only for a filter that writes; a locked layer can still be read as a source.
  if (writes && gimp_item_get_lock_content(GIMP_ITEM(drawable)))
    return _("The layer's pixels are locked.");
  return nullptr;
}

gboolean check_filter_drawable(GimpImage *image, GimpDrawable *drawable, gboolean writes,
                               GError **error)
{
  const gchar *refusal = filter_refusal(image, drawable, writes);
  if (refusal != nullptr)
    g_set_error_literal(error, GIMP_PLUG_IN_ERROR, 0, refusal);
  return refusal == nullptr;
}

guint colour_channels(GimpDrawable *drawable)
{
  return gimp_drawable_is_rgb(drawable) ? 3 : 1;
}

// The cast comes first so that the product is made in gsize. 50000 by 50000 is 2,500,000,000, more
// than a 32-bit gint holds.
gsize cells(FilterRect rect)
{
  return (gsize)rect.width * rect.height;
}

gboolean run_filter_method(GimpDrawable *drawable, SynthesisSide target, SynthesisSide corpus,
                           EngineOrder order, gboolean tileable, FilterMethod method,
                           gboolean correct_tones, const gchar *progress_title,
                           SynthesisResult *result, GError **error)
{
  SynthesisCall call;
  call.target = target;
  call.corpus = corpus;
  call.colour_channels = colour_channels(drawable);
  call.map_channels = 0;
  call.parameters = engine_defaults(order, tileable);
  call.method = method;
  call.correct_tones = correct_tones;
  // Tested before the progress starts, so this refusal leaves no progress showing.
  if (!method_fits_in_memory(method, target.width, target.height, corpus.width, corpus.height)) {
    set_error(error, texloom_engine_failure_message(IMAGE_SYNTH_ERROR_OUT_OF_MEMORY));
    return FALSE;
  }
  gimp_progress_init(progress_title);
  const int status = synthesize_sources(&call, result);
  if (status != IMAGE_SYNTH_SUCCESS) {
    set_error(error, texloom_engine_failure_message(status));
    return FALSE;
  }
  return TRUE;
}

// Expects the result of a successful run_filter_method and uses it up; the caller must not read or
// free it afterwards.
gboolean write_back_sources(GimpImage *image, GimpDrawable *drawable, FilterRect rect,
                            SynthesisResult *result)
{
  const NativeLayout layout = native_layout(drawable);
  guchar *pixels = read_rect(drawable, rect, layout.format);
  // The sources lie in the same rectangle that is being overwritten. If one pixel copies from a
  // second and the second from a third, working in place could hand the first the third's value;
  // the untouched copy prevents that.
  guchar *source_pixels = (guchar *)g_memdup2(pixels, cells(rect) * layout.bpp);
  // GIMP's merge through the selection blends exactly where it can; elsewhere the blend is
  // made here and the merge writes it as it is.
  const gboolean selection = !gimp_selection_is_empty(image);
  const gboolean host_blends = selection && merge_blends_exactly(drawable);
  // Without a selection, nobody blends. With one, either GIMP's merge does or copy_sources does by
  // these amounts, but not both, which would weaken partly selected pixels twice.
  gfloat *amount = selection && !host_blends ? read_selection_amount(drawable, rect) : nullptr;
  copy_sources(result, layout, source_pixels, rect.width, amount, pixels);
  g_free(amount);
  free_synthesis_result(result);
  gimp_image_undo_group_start(image);
  const gboolean written = merge_rect(drawable, rect, pixels, host_blends);
  gimp_image_undo_group_end(image);
  g_free(source_pixels);
  g_free(pixels);
  // Ends the progress that run_filter_method began, also when the write was refused.
  gimp_progress_end();
  gimp_displays_flush();
  return written;
}
