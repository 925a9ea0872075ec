// The filters' one way into the engine: the 13-argument list through the procedure database, or
// the patch fill in this process.
#include "engineCall.h"

#include <glib/gi18n.h>

#include "engineMessages.h"
#include "engineTypes.h"
#include "hostPixels.h"
#include "engineArguments.h"

static gboolean run_pixel_method(const EngineRequest *request, FilterOutcome *outcome)
{
  TGimpAdapterParameters settings;
  setDefaultPluginParams(&settings);
  settings.corpus_id = request->corpus;
  settings.use_border = request->order;
  settings.h_tile = request->tileable;
  settings.v_tile = request->tileable;

  GimpParam target[3];
  target[ARG_RUN_MODE].type = GIMP_PDB_INT32;
  target[ARG_RUN_MODE].data.d_int32 = GIMP_RUN_NONINTERACTIVE;
  target[ARG_IMAGE].type = GIMP_PDB_IMAGE;
  target[ARG_IMAGE].data.d_image = request->image;
  target[ARG_DRAWABLE].type = GIMP_PDB_DRAWABLE;
  target[ARG_DRAWABLE].data.d_drawable = request->drawable;
  GimpParam args[TEXLOOM_PARAMETER_COUNT];
  set_parameters_to_list(&settings, target, 3, GIMP_RUN_NONINTERACTIVE, args);

  gint n_values = 0;
  GimpParam *values =
      gimp_run_procedure2(TEXLOOM_ENGINE_PROC, &n_values, TEXLOOM_PARAMETER_COUNT, args);
  if (n_values > 0 && values[0].data.d_status == GIMP_PDB_SUCCESS) {
    gimp_destroy_params(values, n_values);
    return TRUE;
  }
  *outcome = FILTER_SUCCESS;
  outcome->status = n_values > 0 ? values[0].data.d_status : GIMP_PDB_EXECUTION_ERROR;
  outcome->engine_values = values;
  outcome->n_engine_values = n_values;
  return FALSE;
}

// The patch fill reports from its workers one at a time while the plug-in's main thread waits
// in the call, so the host hears from one thread at a time.
static void show_progress(int percent, void *)
{
  gimp_progress_update(percent / 100.0);
}

// A drawable's pixels and its image's selection (every pixel without one); free with
// free_method_layer.
static MethodLayer read_method_layer(gint32 drawable)
{
  const gint32 image = gimp_item_get_image(drawable);
  const FilterRect whole{0, 0, gimp_drawable_width(drawable), gimp_drawable_height(drawable)};
  MethodLayer layer = {new_rect_buffer(drawable, whole),
                       nullptr,
                       whole.width,
                       whole.height,
                       gimp_drawable_bpp(drawable),
                       gimp_drawable_has_alpha(drawable)};
  read_drawable_rect(drawable, whole, layer.pixels);
  if (!gimp_selection_is_empty(image)) {
    gint x, y;
    gimp_drawable_offsets(drawable, &x, &y);
    guchar *mask = g_new(guchar, (gsize)whole.width * whole.height);
    read_selection_rect(image, FilterRect{x, y, whole.width, whole.height}, mask);
    layer.selection = mask;
  }
  return layer;
}

static void free_method_layer(MethodLayer *layer)
{
  g_free(layer->pixels);
  g_free(const_cast<guchar *>(layer->selection));
}

// FALSE, after the engine's message, when a patch fill of a target and a corpus of these sizes
// would need more memory than the process can be given.
static gboolean patch_fill_fits(gint target_width, gint target_height, gint corpus_width,
                                gint corpus_height, FilterOutcome *outcome)
{
  if (method_fits_in_memory(FILTER_METHOD_PATCH, target_width, target_height, corpus_width,
                            corpus_height))
    return TRUE;
  filter_fail(outcome, gettext(texloom_engine_failure_message(IMAGE_SYNTH_ERROR_OUT_OF_MEMORY)));
  return FALSE;
}

// The patch fill under GIMP's progress; the caller ends the progress.
static gboolean patch_fill_with_progress(MethodLayer *target, const MethodLayer *corpus,
                                         gboolean tileable, gboolean correct_tones,
                                         const char *progress, FilterOutcome *outcome)
{
  gimp_progress_init(progress);
  const int result =
      run_patch_method(target, corpus, tileable, correct_tones, show_progress, nullptr);
  if (result == IMAGE_SYNTH_SUCCESS)
    return TRUE;
  filter_fail(outcome, result == IMAGE_SYNTH_ERROR_EMPTY_TARGET
                           ? _("Nothing is selected to fill.")
                           : gettext(texloom_engine_failure_message(result)));
  return FALSE;
}

static gboolean run_patch_method_on(const EngineRequest *request, FilterOutcome *outcome)
{
  if (!patch_fill_fits(
          gimp_drawable_width(request->drawable), gimp_drawable_height(request->drawable),
          gimp_drawable_width(request->corpus), gimp_drawable_height(request->corpus), outcome))
    return FALSE;
  MethodLayer target = read_method_layer(request->drawable);
  MethodLayer corpus = read_method_layer(request->corpus);
  const gboolean filled = patch_fill_with_progress(
      &target, &corpus, request->tileable, request->correct_tones, request->progress, outcome);
  if (filled)
    write_drawable_rect(request->drawable, FilterRect{0, 0, target.width, target.height},
                        target.pixels);
  gimp_progress_end();
  free_method_layer(&target);
  free_method_layer(&corpus);
  return filled;
}

gboolean run_engine(const EngineRequest *request, FilterOutcome *outcome)
{
  if (request->method == FILTER_METHOD_PATCH)
    return run_patch_method_on(request, outcome);
  return run_pixel_method(request, outcome);
}

gboolean patch_method_fits_here(gint width, gint height, FilterOutcome *outcome)
{
  return patch_fill_fits(width, height, width, height, outcome);
}

gboolean run_patch_method_here(MethodLayer *target, const MethodLayer *corpus,
                               gboolean correct_tones, const char *progress, FilterOutcome *outcome)
{
  const gboolean filled =
      patch_fill_with_progress(target, corpus, FALSE, correct_tones, progress, outcome);
  gimp_progress_end();
  return filled;
}

gboolean run_engine_on_scratch(ScratchImage *target, ScratchImage *corpus, EngineOrder order,
                               gboolean tileable, FilterMethod method, gboolean correct_tones,
                               const char *progress, guchar *pixels, FilterOutcome *outcome)
{
  // The engine's own progress is shown; cancelling it ends only the engine, so the scratch
  // images are still deleted.
  const EngineRequest request{target->image, target->layer, corpus->layer, order,
                              tileable,      method,        correct_tones, progress};
  const gboolean filled = run_engine(&request, outcome);
  if (filled)
    read_drawable_rect(
        target->layer,
        FilterRect{0, 0, gimp_drawable_width(target->layer), gimp_drawable_height(target->layer)},
        pixels);
  scratch_image_delete(corpus);
  scratch_image_delete(target);
  return filled;
}
