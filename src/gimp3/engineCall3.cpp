// The engine procedure in GIMP 3: the same checks and messages as in 2.10, pixels through
// GeglBuffer, and every fully selected pixel an exact copy of its source at the image's own
// precision.
#include "engineCall3.h"

#include <initializer_list>

#include <glib/gi18n.h>

#include "engineMessages.h"
#include "engineTypes.h"
#include "synthesis3.h"

// Declares the arguments that engine_settings_from_config later reads back by name. A name or type
// changed here has to change there too, because that call looks properties up by string and writes
// through untyped pointers. The ranges given here are also what keeps negative counts away from
// the unsigned casts in engine_parameters.
void add_engine_arguments(GimpProcedure *procedure)
{
  gimp_procedure_add_boolean_argument(procedure, "vtile", _("Make _vertically tileable"),
                                      "Make tilable vertically", TEXLOOM_DEFAULT_VTILE != 0,
                                      G_PARAM_READWRITE);
  gimp_procedure_add_boolean_argument(procedure, "htile", _("Make _horizontally tileable"),
                                      "Make tilable horizontally", TEXLOOM_DEFAULT_HTILE != 0,
                                      G_PARAM_READWRITE);
  gimp_procedure_add_int_argument(procedure, "use-context", _("Conte_xt"),
                                  "Make edges match context 0,1,2,...", 0, 8,
                                  TEXLOOM_DEFAULT_USE_CONTEXT, G_PARAM_READWRITE);
  // The TRUE lets the argument be none. The config then yields null, which run_engine_call
  // replaces with the target itself; for the two maps below, null means that no map was given.
  gimp_procedure_add_drawable_argument(procedure, "corpus", _("Texture so_urce"),
                                       "Layer to use as corpus, none for the layer itself", TRUE,
                                       G_PARAM_READWRITE);
  gimp_procedure_add_drawable_argument(procedure, "inmask", _("_Input map"),
                                       "Layer to use as input mask, none for none", TRUE,
                                       G_PARAM_READWRITE);
  gimp_procedure_add_drawable_argument(procedure, "outmask", _("Output m_ap"),
                                       "Layer to use as output mask, none for none", TRUE,
                                       G_PARAM_READWRITE);
  gimp_procedure_add_double_argument(procedure, "map-weight", _("_Map importance"),
                                     "Weight to give to map, if map is used", -G_MAXDOUBLE,
                                     G_MAXDOUBLE, TEXLOOM_DEFAULT_MAP_WEIGHT, G_PARAM_READWRITE);
  gimp_procedure_add_double_argument(procedure, "autism", _("Sensitivit_y to outliers"),
                                     "Sensitivity to outliers", -G_MAXDOUBLE, G_MAXDOUBLE,
                                     TEXLOOM_DEFAULT_AUTISM, G_PARAM_READWRITE);
  // No practical upper limit is declared, so a large value is accepted here and lowered to
  // TEXLOOM_MAX_NEIGHBOURS in engine_parameters.
  gimp_procedure_add_int_argument(procedure, "neighbourhood", _("_Neighbourhood size"),
                                  "Neighbourhood size", 0, G_MAXINT, TEXLOOM_DEFAULT_NEIGHBOURHOOD,
                                  G_PARAM_READWRITE);
  gimp_procedure_add_int_argument(procedure, "trys", _("Search _thoroughness"),
                                  "Search thoroughness", 0, G_MAXINT, TEXLOOM_DEFAULT_TRYS,
                                  G_PARAM_READWRITE);
}

// Fills every field, overwriting the drawable pointers without releasing what they held. Each
// filled struct therefore needs one engine_settings_clear before it is filled again or dropped.
void engine_settings_from_config(GimpProcedureConfig *config, EngineSettings3 *settings)
{
  // The list is variadic: each name must be followed by a pointer to a field of exactly that
  // property's type, and the closing nullptr ends the list. The compiler checks neither.
  g_object_get(config, "vtile", &settings->vtile, "htile", &settings->htile, "use-context",
               &settings->use_context, "corpus", &settings->corpus, "inmask", &settings->inmask,
               "outmask", &settings->outmask, "map-weight", &settings->map_weight, "autism",
               &settings->autism, "neighbourhood", &settings->neighbourhood, "trys",
               &settings->trys, nullptr);
}

// g_clear_object skips a null field and sets a released one to null, so clearing twice does no
// harm. The fields must have been filled or set to null first.
void engine_settings_clear(EngineSettings3 *settings)
{
  g_clear_object(&settings->corpus);
  g_clear_object(&settings->inmask);
  g_clear_object(&settings->outmask);
}

// Returns null and sets *drawable only when the array holds exactly one entry; otherwise *drawable
// stays as it was. The pointer is borrowed from the array, with no reference added.
gchar *check_one_drawable(GimpDrawable **drawables, GimpDrawable **drawable)
{
  gint count = 0;
  // The array ends with a null entry. A null array is tested for first and counts as empty, so it
  // gets the "none is selected" message.
  while (drawables != nullptr && drawables[count] != nullptr)
    count++;
  if (count == 1) {
    *drawable = drawables[0];
    return nullptr;
  }
  if (count == 0)
    return g_strdup(_("Texloom needs a layer to work on; none is selected."));
  // The count is at least 2 here, yet ngettext still needs both forms, since languages differ in
  // how they group plural numbers. Three layers give "3 are selected" in English.
  return g_strdup_printf(ngettext("Texloom works on one layer at a time; %d is selected.",
                                  "Texloom works on one layer at a time; %d are selected.", count),
                         count);
}

// The message is copied into the GError, so the caller still owns its string, and it is taken
// literally, so a percent sign in it is harmless. The return values take over the error, which
// must not be freed here.
GimpValueArray *fail_with(GimpProcedure *procedure, const gchar *message)
{
  GError *error = g_error_new_literal(GIMP_PLUG_IN_ERROR, 0, message);
  return gimp_procedure_new_return_values(procedure, GIMP_PDB_EXECUTION_ERROR, error);
}

static gboolean is_rgb_or_gray(GimpDrawable *drawable)
{
  return gimp_drawable_is_rgb(drawable) || gimp_drawable_is_gray(drawable);
}

// Alpha is not counted: RGB with or without alpha gives 3. Whatever is not RGB gives 1, so the
// answer means something only after is_rgb_or_gray has accepted the drawable.
static guint colour_channels(GimpDrawable *drawable)
{
  return gimp_drawable_is_rgb(drawable) ? 3 : 1;
}

static gboolean equal_sizes(GimpDrawable *a, GimpDrawable *b)
{
  return gimp_drawable_get_width(a) == gimp_drawable_get_width(b) &&
         gimp_drawable_get_height(a) == gimp_drawable_get_height(b);
}

// Returns the first refusal, or null when the target passes. The group and lock tests apply to the
// target alone because it is the drawable that gets written; the corpus and maps are only read.
static const gchar *check_target(GimpDrawable *target)
{
  if (!is_rgb_or_gray(target))
    return TEXLOOM_MSG_INCOMPATIBLE_MODE;
  if (gimp_item_is_group(GIMP_ITEM(target)))
    return TEXLOOM_MSG_GROUP_TARGET;
  if (gimp_item_get_lock_content(GIMP_ITEM(target)))
    return TEXLOOM_MSG_LOCKED_TARGET;
  return nullptr;
}

// Texture transfer needs both maps; with only one of them given, neither is used.
static gboolean with_maps(const EngineSettings3 *settings)
{
  return settings->inmask != nullptr && settings->outmask != nullptr;
}

// Expects a target that check_target has accepted. Modes are tested before channel counts, because
// colour_channels would report 1 for an indexed drawable and let it pass as grey.
static const gchar *check_drawables(GimpDrawable *target, GimpDrawable *corpus,
                                    const EngineSettings3 *settings)
{
  if (!is_rgb_or_gray(corpus))
    return TEXLOOM_CORPUS_ROLE.bad_mode;
  if (colour_channels(corpus) != colour_channels(target))
    return TEXLOOM_MSG_CHANNEL_COUNTS;
  // A lone map is not examined at all, so its mode or size cannot cause a refusal.
  if (!with_maps(settings))
    return nullptr;
  if (!is_rgb_or_gray(settings->inmask))
    return TEXLOOM_INPUT_MAP_ROLE.bad_mode;
  if (!is_rgb_or_gray(settings->outmask))
    return TEXLOOM_OUTPUT_MAP_ROLE.bad_mode;
  if (colour_channels(settings->inmask) != colour_channels(settings->outmask))
    return TEXLOOM_MSG_MAP_MODES;
  // The input map belongs to the corpus and the output map to the target. With a 64 by 64 corpus
  // and a 300 by 200 target, the maps must be 64 by 64 and 300 by 200. read_side relies on this,
  // as it reads a map with its drawable's rectangle.
  if (!equal_sizes(settings->inmask, corpus))
    return TEXLOOM_MSG_INPUT_MAP_SIZE;
  if (!equal_sizes(settings->outmask, target))
    return TEXLOOM_MSG_OUTPUT_MAP_SIZE;
  return nullptr;
}

// The initializer goes by position and puts htile before vtile, the reverse of EngineSettings3.
// Both are gboolean, so a swap would compile and tile the wrong way.
static TImageSynthParameters engine_parameters(const EngineSettings3 *settings)
{
  return TImageSynthParameters{
      settings->htile,       settings->vtile,
      settings->use_context, settings->map_weight,
      settings->autism,      (guint)MIN(settings->neighbourhood, TEXLOOM_MAX_NEIGHBOURS),
      (guint)settings->trys,
  };
}

// Starts at 0, 0 wherever the layer lies in the image: the rectangle is in the drawable's own
// coordinates.
static FilterRect whole(GimpDrawable *drawable)
{
  return FilterRect{0, 0, gimp_drawable_get_width(drawable), gimp_drawable_get_height(drawable)};
}

// The buffers one side of the call owns.
struct SideBuffers {
  // The null defaults let the destructor run whether or not read_side filled a buffer. A copy of
  // this struct would free the same memory twice, so it is passed by pointer.
  guchar *eight = nullptr;
  guchar *mask = nullptr;
  guchar *map = nullptr;
  ~SideBuffers()
  {
    g_free(eight);
    g_free(mask);
    g_free(map);
  }
};

// The returned side only points into buffers, which must outlive every use of it. The map pointer
// stays null when no map is passed.
static SynthesisSide read_side(GimpDrawable *drawable, GimpDrawable *map, SideBuffers *buffers)
{
  const FilterRect rect = whole(drawable);
  const gboolean alpha = gimp_drawable_has_alpha(drawable);
  buffers->eight = read_rect(drawable, rect, engine_format(drawable, alpha));
  buffers->mask = read_drawable_mask(drawable, 255);
  if (map != nullptr)
    buffers->map = read_rect(map, rect, engine_format(map, FALSE));
  return SynthesisSide{rect.width, rect.height, buffers->eight, alpha, buffers->mask, buffers->map};
}

// The target's pixels at its own precision with every filled pixel's source copied in, blended
// through the selection by GIMP where that keeps a fully selected pixel exact, else here; one
// undo step.
static gboolean write_result(GimpDrawable *target, GimpDrawable *corpus,
                             const SynthesisResult *result)
{
  const NativeLayout layout = native_layout(target);
  guchar *pixels = read_rect(target, whole(target), layout.format);
  // The corpus is read in the target's format, not its own, so that copy_sources can move pixels
  // between the two arrays under one layout. When the corpus is the target, this second read also
  // keeps the sources apart from the pixels being overwritten.
  guchar *corpus_pixels = read_rect(corpus, whole(corpus), layout.format);
  GimpImage *image = gimp_item_get_image(GIMP_ITEM(target));
  // An empty selection in GIMP restricts nothing, so there is nothing to blend. In the remaining
  // case the amounts are read and copy_sources blends, and merge_rect is told so through
  // host_blends, which keeps the selection from being applied twice.
  const gboolean host_blends = gimp_selection_is_empty(image) || merge_blends_exactly(target);
  gfloat *amount = host_blends ? nullptr : read_selection_amount(target, whole(target));
  copy_sources(result, layout, corpus_pixels, gimp_drawable_get_width(corpus), amount, pixels);
  g_free(amount);
  gimp_image_undo_group_start(image);
  const gboolean written = merge_rect(target, whole(target), pixels, host_blends);
  // The group is closed before the result is looked at, so a refused write does not leave it open.
  gimp_image_undo_group_end(image);
  g_free(corpus_pixels);
  g_free(pixels);
  return written;
}

// Runs in stages: refusals first, then the reads, the synthesis and the write. Nothing is written
// to the target before write_result, so an earlier return leaves its pixels alone.
const gchar *run_engine_call(GimpDrawable *target, const EngineSettings3 *settings)
{
  if (const gchar *m = check_target(target))
    return m;
  GimpDrawable *corpus = settings->corpus != nullptr ? settings->corpus : target;
  if (const gchar *m = check_drawables(target, corpus, settings))
    return m;
  // Decided from the sizes alone, before any pixel buffer is allocated or the progress is shown.
  if (!method_fits_in_memory(FILTER_METHOD_PIXEL, gimp_drawable_get_width(target),
                             gimp_drawable_get_height(target), gimp_drawable_get_width(corpus),
                             gimp_drawable_get_height(corpus)))
    return texloom_engine_failure_message(IMAGE_SYNTH_ERROR_OUT_OF_MEMORY);
  gimp_progress_init(_("Initializing..."));
  const gboolean maps = with_maps(settings);
  // Declared in this scope so that the buffers last through the synthesis and are freed on each
  // return below, including the failure one.
  SideBuffers target_buffers, corpus_buffers;
  SynthesisCall call;
  // The pairing crosses over: the target goes with outmask and the corpus with inmask, as
  // check_drawables sized them.
  call.target = read_side(target, maps ? settings->outmask : nullptr, &target_buffers);
  call.corpus = read_side(corpus, maps ? settings->inmask : nullptr, &corpus_buffers);
  call.colour_channels = colour_channels(target);
  // check_drawables has made sure that both maps have the same count, so either could be asked.
  call.map_channels = maps ? colour_channels(settings->inmask) : 0;
  call.parameters = engine_parameters(settings);
  // The engine procedure makes exact copies: its pixel method has no tone step.
  call.method = FILTER_METHOD_PIXEL;
  call.correct_tones = FALSE;
  gimp_progress_set_text(_("synthesizing..."));
  SynthesisResult synthesis;
  const int result = synthesize_sources(&call, &synthesis);
  if (result != IMAGE_SYNTH_SUCCESS)
    return texloom_engine_failure_message(result);
  const gboolean written = write_result(target, corpus, &synthesis);
  // Comes after write_result, which still reads the sources from it.
  free_synthesis_result(&synthesis);
  gimp_progress_end();
  gimp_displays_flush();
  return written ? nullptr : TEXLOOM_MSG_NOT_WRITTEN;
}
