// The engine procedure "plug-in-texloom": checks a call, reads the target layer and the texture
// source out of GIMP into maps, runs the engine on them and writes the synthesized pixels back.
#include <cstdio>
#include <initializer_list>

#include <glib/gi18n.h>
#include <libgimp/gimp.h>

#include "pixel/engine.h"
#include "imageFormatIndicies.h"
#include "adaptGimp.h"
#include "adaptParameters.h"
#include "engineMessages.h"
#include "engineTypes.h"
#include "filterMethod.h"
#include "catalogue.h"
#include "engineArguments.h"
#include "engineProcedure.h"
#include "engineRun.h"

static constexpr const gchar *NO_PARAMETERS = N_("Texloom failed to get parameters.");

// The host reads the return values after run() has returned.
static GimpParam return_values[2];

// The host checks only the target; the other drawable ids of the list are plain integers.
using DrawableRole = TexloomDrawableRole;
static constexpr const DrawableRole &CORPUS_ROLE = TEXLOOM_CORPUS_ROLE;
static constexpr const DrawableRole &INPUT_MAP_ROLE = TEXLOOM_INPUT_MAP_ROLE;
static constexpr const DrawableRole &OUTPUT_MAP_ROLE = TEXLOOM_OUTPUT_MAP_ROLE;

// The engine may report a little over 100 percent.
void progressUpdate(int percent, void *)
{
  const float fraction = (float)percent / 100.0f;
  gimp_progress_update(CLAMP((double)fraction, 0.0, 1.0));
}

static guint count_color_channels(GimpDrawable *drawable)
{
  g_assert(drawable);
  switch (gimp_drawable_type(drawable->drawable_id)) {
  case GIMP_RGB_IMAGE:
  case GIMP_RGBA_IMAGE:
    return 3;
  case GIMP_GRAY_IMAGE:
  case GIMP_GRAYA_IMAGE:
    return 1;
  default:
    g_assert(FALSE);
    return 0;
  }
}

static gboolean equal_basetypes(GimpDrawable *first_drawable, GimpDrawable *second_drawable)
{
  return count_color_channels(first_drawable) == count_color_channels(second_drawable);
}

static gboolean equal_sizes(GimpDrawable *first_drawable, GimpDrawable *second_drawable)
{
  return first_drawable->width == second_drawable->width &&
         first_drawable->height == second_drawable->height;
}

static void progressStart(const gchar *message)
{
  gimp_progress_init(message);
  gimp_progress_update(0.0);
}

static void detach_drawables(GimpDrawable *out, GimpDrawable *in, GimpDrawable *out_map,
                             GimpDrawable *in_map)
{
  for (GimpDrawable *drawable : {out, in, out_map, in_map})
    if (drawable)
      gimp_drawable_detach(drawable);
}

static gboolean names_drawable(gint32 id)
{
  return gimp_item_is_valid(id) && gimp_item_is_drawable(id);
}

static gboolean is_rgb_or_gray(gint32 id)
{
  return gimp_drawable_is_rgb(id) || gimp_drawable_is_gray(id);
}

// Gets a handle on the drawable id, or returns the message that refuses it.
static const gchar *get_checked_drawable(gint32 id, const DrawableRole &role, GimpDrawable **handle)
{
  if (!names_drawable(id))
    return role.no_drawable;
  if (!is_rgb_or_gray(id))
    return role.bad_mode;
  *handle = gimp_drawable_get(id);
  return nullptr;
}

// GIMP refuses to merge pixels into these, and the call would otherwise end as a success
// that changed nothing.
static const gchar *check_writable(gint32 drawable_id)
{
  if (gimp_item_is_group(drawable_id))
    return TEXLOOM_MSG_GROUP_TARGET;
  if (gimp_item_get_lock_content(drawable_id))
    return TEXLOOM_MSG_LOCKED_TARGET;
  return nullptr;
}

static gboolean get_settings(gint nparams, const GimpParam *param, gint32 drawable_id,
                             TGimpAdapterParameters *settings)
{
  switch (param[ARG_RUN_MODE].data.d_int32) {
  case GIMP_RUN_INTERACTIVE:
    get_last_parameters(settings, drawable_id, TEXLOOM_ENGINE_PROC);
    gimp_message("Texloom engine should not be called interactively");
    return TRUE;
  case GIMP_RUN_NONINTERACTIVE:
    return get_parameters_from_list(settings, nparams, param);
  case GIMP_RUN_WITH_LAST_VALS:
    return get_last_parameters(settings, drawable_id, TEXLOOM_ENGINE_PROC);
  default:
    return FALSE;
  }
}

// Negative sizes would reach the engine as huge unsigned counts.
static const gchar *check_settings(TGimpAdapterParameters *settings)
{
  if (settings->neighbours < 0)
    return TEXLOOM_MSG_NEGATIVE_NEIGHBOURHOOD;
  if (settings->trys < 0)
    return TEXLOOM_MSG_NEGATIVE_TRYS;
  if (settings->neighbours > (gint32)MAX_PATCH_NEIGHBOURS)
    settings->neighbours = (gint32)MAX_PATCH_NEIGHBOURS;
  return nullptr;
}

// Texture transfer needs both maps; with only one of them given, neither is used.
static gboolean with_map(const TGimpAdapterParameters *settings)
{
  return settings->input_map_id != -1 && settings->output_map_id != -1;
}

static const gchar *open_maps(const TGimpAdapterParameters *settings, GimpDrawable *drawable,
                              GimpDrawable *corpus_drawable, GimpDrawable **map_in_drawable,
                              GimpDrawable **map_out_drawable)
{
  if (const gchar *m =
          get_checked_drawable(settings->input_map_id, INPUT_MAP_ROLE, map_in_drawable))
    return m;
  if (const gchar *m =
          get_checked_drawable(settings->output_map_id, OUTPUT_MAP_ROLE, map_out_drawable))
    return m;
  if (!equal_basetypes(*map_in_drawable, *map_out_drawable))
    return TEXLOOM_MSG_MAP_MODES;
  if (!equal_sizes(*map_in_drawable, corpus_drawable))
    return TEXLOOM_MSG_INPUT_MAP_SIZE;
  if (!equal_sizes(*map_out_drawable, drawable))
    return TEXLOOM_MSG_OUTPUT_MAP_SIZE;
  return nullptr;
}

// Reads both drawables into maps, runs the engine and, on success only, writes the target back.
static const gchar *synthesize(const TGimpAdapterParameters *settings, GimpDrawable *drawable,
                               GimpDrawable *corpus_drawable, GimpDrawable *map_in_drawable,
                               GimpDrawable *map_out_drawable)
{
  if (!method_fits_in_memory(FILTER_METHOD_PIXEL, drawable->width, drawable->height,
                             corpus_drawable->width, corpus_drawable->height))
    return texloom_engine_failure_message(IMAGE_SYNTH_ERROR_OUT_OF_MEMORY);
  progressStart("Initializing...");
  const gboolean is_map = map_in_drawable != nullptr;
  TFormatIndices formatIndices;
  prepareImageFormatIndices(&formatIndices, count_color_channels(drawable),
                            is_map ? count_color_channels(map_in_drawable) : 0,
                            gimp_drawable_has_alpha(drawable->drawable_id),
                            gimp_drawable_has_alpha(corpus_drawable->drawable_id), is_map);
  printf("Gimp adaption\n");
  fflush(stdout);

  Map targetMap, corpusMap, targetMaskMap, corpusMaskMap;
  fetch_image_mask_map(drawable, &targetMap, formatIndices.total_bpp, &targetMaskMap, 255,
                       map_out_drawable, formatIndices.map_start_bip);
  fetch_image_mask_map(corpus_drawable, &corpusMap, formatIndices.total_bpp, &corpusMaskMap, 255,
                       map_in_drawable, formatIndices.map_start_bip);
  free_map(&corpusMaskMap);
  free_map(&targetMaskMap);

  TImageSynthParameters engineParameters;
  adaptPluginToLibraryParameters(settings, &engineParameters);
  g_assert(targetMap.width > 0 && targetMap.height > 0);
  g_assert(corpusMap.width > 0 && corpusMap.height > 0);

  progressStart("synthesizing...");
  int cancelFlag = 0;
  const int result = engine(engineParameters, &formatIndices, &targetMap, &corpusMap,
                            progressUpdate, nullptr, &cancelFlag);
  const gboolean written =
      result == IMAGE_SYNTH_SUCCESS && post_results_to_gimp(drawable, targetMap);
  free_map(&targetMap);
  free_map(&corpusMap);
  if (result != IMAGE_SYNTH_SUCCESS)
    return texloom_engine_failure_message(result);
  if (!written)
    return TEXLOOM_MSG_NOT_WRITTEN;
  gimp_progress_end();
  return nullptr;
}

// The whole call after its argument count is known to reach the drawable; returns the
// untranslated message of a failure, or null on success.
static const gchar *run_checked(gint nparams, const GimpParam *param)
{
  const gint32 drawable_id = param[ARG_DRAWABLE].data.d_drawable;
  if (!names_drawable(drawable_id) || !is_rgb_or_gray(drawable_id))
    return TEXLOOM_MSG_INCOMPATIBLE_MODE;
  if (const gchar *m = check_writable(drawable_id))
    return m;
  TGimpAdapterParameters settings;
  if (!get_settings(nparams, param, drawable_id, &settings))
    return NO_PARAMETERS;
  if (const gchar *m = check_settings(&settings))
    return m;

  GimpDrawable *drawable = gimp_drawable_get(drawable_id);
  GimpDrawable *corpus_drawable = nullptr;
  GimpDrawable *map_in_drawable = nullptr;
  GimpDrawable *map_out_drawable = nullptr;
  const gchar *message = get_checked_drawable(settings.corpus_id, CORPUS_ROLE, &corpus_drawable);
  if (!message && !equal_basetypes(drawable, corpus_drawable))
    message = TEXLOOM_MSG_CHANNEL_COUNTS;
  if (!message && with_map(&settings))
    message = open_maps(&settings, drawable, corpus_drawable, &map_in_drawable, &map_out_drawable);
  if (!message)
    message = synthesize(&settings, drawable, corpus_drawable, map_in_drawable, map_out_drawable);
  detach_drawables(drawable, corpus_drawable, map_out_drawable, map_in_drawable);
  return message;
}

static void fail(gint *nreturn_vals, const gchar *message)
{
  gchar *translated = gettext(message);
  *nreturn_vals = 2;
  return_values[1].type = GIMP_PDB_STRING;
  return_values[1].data.d_string = translated;
  g_debug("%s", translated);
}

void run(const gchar *, gint nparams, const GimpParam *param, gint *nreturn_vals,
         GimpParam **return_vals)
{
  bind_texloom_catalogue();

  *nreturn_vals = 1;
  *return_vals = return_values;
  return_values[0].type = GIMP_PDB_STATUS;
  return_values[0].data.d_status = GIMP_PDB_EXECUTION_ERROR;

  // A list too short to hold a drawable is never read past its end.
  const gchar *failure = nparams <= ARG_DRAWABLE ? NO_PARAMETERS : run_checked(nparams, param);
  if (failure) {
    fail(nreturn_vals, failure);
    return;
  }
  return_values[0].data.d_status = GIMP_PDB_SUCCESS;
}
