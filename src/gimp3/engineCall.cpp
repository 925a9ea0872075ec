// The engine procedure in GIMP 3: the same checks and messages as in 2.10, pixels through
// GeglBuffer, and every fully selected pixel an exact copy of its source at the image's own
// precision.
#include "engineCall.h"

#include <glib/gi18n.h>

#include "engineMessages.h"
#include "engineTypes.h"
#include "procedureCall.h"
#include "synthesis.h"

// The three drawables arrive as new references that settings then owns, null where the argument is
// unset; engine_settings_clear releases them. The target of each pointer must have the type of its
// property, as g_object_get cannot check it.
void engine_settings_from_config(GimpProcedureConfig *config, EngineSettings3 *settings)
{
  g_object_get(config, "vtile", &settings->vtile, "htile", &settings->htile, "use-context",
               &settings->use_context, "corpus", &settings->corpus, "inmask", &settings->inmask,
               "outmask", &settings->outmask, "map-weight", &settings->map_weight, "autism",
               &settings->autism, "neighbourhood", &settings->neighbourhood, "trys",
               &settings->trys, nullptr);
}

// Also sets the pointers to null, so a second call does nothing. The plain numbers stay as they
// are.
void engine_settings_clear(EngineSettings3 *settings)
{
  g_clear_object(&settings->corpus);
  g_clear_object(&settings->inmask);
  g_clear_object(&settings->outmask);
}

static gboolean is_rgb_or_gray(GimpDrawable *drawable)
{
  return gimp_drawable_is_rgb(drawable) || gimp_drawable_is_gray(drawable);
}

// Alpha is not counted. Everything that is not RGB counts as 1, so is_rgb_or_gray has to come
// first, or an indexed drawable would pass for gray.
static guint colour_channels(GimpDrawable *drawable)
{
  return gimp_drawable_is_rgb(drawable) ? 3 : 1;
}

static gboolean equal_sizes(GimpDrawable *a, GimpDrawable *b)
{
  return gimp_drawable_get_width(a) == gimp_drawable_get_width(b) &&
         gimp_drawable_get_height(a) == gimp_drawable_get_height(b);
}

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

// Modes are checked before the channel counts that rely on them. The input map belongs to the
// corpus and the output map to the target: a 64 x 64 corpus and a 512 x 300 target need maps of
// exactly those sizes. A lone map is ignored, even one of a wrong mode.
static const gchar *check_drawables(GimpDrawable *target, GimpDrawable *corpus,
                                    const EngineSettings3 *settings)
{
  if (!is_rgb_or_gray(corpus))
    return TEXLOOM_CORPUS_ROLE.bad_mode;
  if (colour_channels(corpus) != colour_channels(target))
    return TEXLOOM_MSG_CHANNEL_COUNTS;
  if (!with_maps(settings))
    return nullptr;
  if (!is_rgb_or_gray(settings->inmask))
    return TEXLOOM_INPUT_MAP_ROLE.bad_mode;
  if (!is_rgb_or_gray(settings->outmask))
    return TEXLOOM_OUTPUT_MAP_ROLE.bad_mode;
  if (colour_channels(settings->inmask) != colour_channels(settings->outmask))
    return TEXLOOM_MSG_MAP_MODES;
  if (!equal_sizes(settings->inmask, corpus))
    return TEXLOOM_MSG_INPUT_MAP_SIZE;
  if (!equal_sizes(settings->outmask, target))
    return TEXLOOM_MSG_OUTPUT_MAP_SIZE;
  return nullptr;
}

// The values are positional and must keep the field order of TImageSynthParameters. Both counts
// must not be negative here: MIN limits only the upper end, and the cast would turn -1 into
// 4294967295.
static TImageSynthParameters engine_parameters(const EngineSettings3 *settings)
{
  return TImageSynthParameters{
      settings->htile,       settings->vtile,
      settings->use_context, settings->map_weight,
      settings->autism,      (guint)MIN(settings->neighbourhood, (gint32)MAX_PATCH_NEIGHBOURS),
      (guint)settings->trys,
  };
}

// In the drawable's own coordinates, so a layer's offset within the image plays no part.
static FilterRect whole(GimpDrawable *drawable)
{
  return FilterRect{0, 0, gimp_drawable_get_width(drawable), gimp_drawable_get_height(drawable)};
}

// The buffers one side of the call owns.
struct SideBuffers {
  guchar *eight = nullptr;
  guchar *mask = nullptr;
  guchar *map = nullptr;
  // The SynthesisSide made by read_side only borrows these pointers, so this object must outlive
  // the engine's run. A copy of it would free the same memory twice.
  ~SideBuffers()
  {
    g_free(eight);
    g_free(mask);
    g_free(map);
  }
};

// Alpha is read with the drawable's pixels if it has any but left out of the map, so a map pixel
// holds just the channels that map_channels counts.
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
  // Read in the target's format, not the corpus's own, so that a source pixel can be copied over
  // unchanged. It is a separate buffer even when the corpus is the target: copies then come from
  // the original pixels, not from ones already overwritten.
  guchar *corpus_pixels = read_rect(corpus, whole(corpus), layout.format);
  GimpImage *image = gimp_item_get_image(GIMP_ITEM(target));
  // With no selection there is nothing to blend, so the host can merge directly. Otherwise the
  // host blends only if its merge is exact; if not, copy_sources gets the selection amounts and
  // the pixels reach merge_rect already blended.
  const gboolean host_blends = gimp_selection_is_empty(image) || merge_blends_exactly(target);
  gfloat *amount = host_blends ? nullptr : read_selection_amount(target, whole(target));
  copy_sources(result, layout, corpus_pixels, gimp_drawable_get_width(corpus), amount, pixels);
  g_free(amount);
  gimp_image_undo_group_start(image);
  const gboolean written = merge_rect(target, whole(target), pixels, host_blends);
  gimp_image_undo_group_end(image);
  g_free(corpus_pixels);
  g_free(pixels);
  return written;
}

// A missing corpus means that the target is its own texture source. Call this before
// run_engine_call, which repeats none of these checks.
gboolean check_engine_call(GimpDrawable *target, const EngineSettings3 *settings, GError **error)
{
  const gchar *refusal = check_target(target);
  if (refusal == nullptr)
    refusal =
        check_drawables(target, settings->corpus != nullptr ? settings->corpus : target, settings);
  if (refusal == nullptr)
    return TRUE;
  set_error(error, refusal);
  return FALSE;
}

static const gchar *synthesize(GimpDrawable *target, const EngineSettings3 *settings)
{
  GimpDrawable *corpus = settings->corpus != nullptr ? settings->corpus : target;
  // Asked before any pixels are read, so a call that is too large ends without allocating its
  // buffers.
  if (!method_fits_in_memory(FILTER_METHOD_PIXEL, gimp_drawable_get_width(target),
                             gimp_drawable_get_height(target), gimp_drawable_get_width(corpus),
                             gimp_drawable_get_height(corpus)))
    return texloom_engine_failure_message(IMAGE_SYNTH_ERROR_OUT_OF_MEMORY);
  gimp_progress_init(_("Initializing..."));
  const gboolean maps = with_maps(settings);
  // Declared at this level because call points into them until synthesize_sources returns; each
  // return below frees them.
  SideBuffers target_buffers, corpus_buffers;
  SynthesisCall call;
  call.target = read_side(target, maps ? settings->outmask : nullptr, &target_buffers);
  call.corpus = read_side(corpus, maps ? settings->inmask : nullptr, &corpus_buffers);
  call.colour_channels = colour_channels(target);
  // One count serves both maps, since check_drawables refuses maps whose channel counts differ.
  call.map_channels = maps ? colour_channels(settings->inmask) : 0;
  call.parameters = engine_parameters(settings);
  // The engine procedure makes exact copies: its pixel method has no tone step.
  call.method = FILTER_METHOD_PIXEL;
  call.correct_tones = FALSE;
  gimp_progress_set_text(_("synthesizing..."));
  SynthesisResult synthesis;
  const int result = synthesize_sources(&call, &synthesis);
  // An engine failure returns before write_result, so the target keeps its pixels.
  if (result != IMAGE_SYNTH_SUCCESS)
    return texloom_engine_failure_message(result);
  const gboolean written = write_result(target, corpus, &synthesis);
  free_synthesis_result(&synthesis);
  gimp_progress_end();
  gimp_displays_flush();
  return written ? nullptr : TEXLOOM_MSG_NOT_WRITTEN;
}

// Turns the message from synthesize into a GError; null from there means that the pixels were
// written.
gboolean run_engine_call(GimpDrawable *target, const EngineSettings3 *settings, GError **error)
{
  const gchar *failure = synthesize(target, settings);
  if (failure == nullptr)
    return TRUE;
  set_error(error, failure);
  return FALSE;
}
