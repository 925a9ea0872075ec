// The filters' two methods, shared by every host: their names, each job's default, the patch
// fill run on plain pixel buffers in the filter's own process, and either method run on engine
// maps with the sources of what it filled.
#pragma once

#include <glib.h>

#include "pixel/engineParams.h"
#include "imageFormatIndicies.h"
#include "map.h"

// The values of every filter's "method" argument.
enum FilterMethod {
  FILTER_METHOD_PIXEL = 0, // the engine procedure, pixel by pixel
  FILTER_METHOD_PATCH = 1, // the multi-scale patch fill
};

// Each job's default method, in every host and in texloom-cli: the one that won the comparison
// with G'MIC (README, "Choosing a method", has the figures). The patch fill continues structure
// wider than a pixel's neighbourhood through a heal or an uncrop, and its renders and tiling
// bands come closer to their sample than the pixel method's. The engine's own jobs, a fill from
// a texture source and texture transfer, keep the pixel method.
constexpr FilterMethod DEFAULT_METHOD_HEAL = FILTER_METHOD_PATCH;
constexpr FilterMethod DEFAULT_METHOD_UNCROP = FILTER_METHOD_PATCH;
constexpr FilterMethod DEFAULT_METHOD_RENDER = FILTER_METHOD_PATCH;    // tileable or not
constexpr FilterMethod DEFAULT_METHOD_TILE_BAND = FILTER_METHOD_PATCH; // Make Seamless
constexpr FilterMethod DEFAULT_METHOD_FILL = FILTER_METHOD_PIXEL;      // of a mask, any source
constexpr FilterMethod DEFAULT_METHOD_TRANSFER = FILTER_METHOD_PIXEL;  // guided by maps

// Whether each job's patch fill corrects the tones of its copies (patchFill.h, correctTones):
// the filled pixels keep their copied detail, and a smooth correction takes away the steps in
// tone where pieces copied from lighter and darker places meet one another, the layer around
// them or, in a tiling band, their partners across the wrapped edge (README, "Choosing a
// method", has the figures). A render has no edge to meet, and measured the step only moved its
// coherence, mostly for the worse, so renders keep exact copies. The pixel method, and the
// engine procedure, always make exact copies.
constexpr gboolean TONES_HEAL = TRUE;
constexpr gboolean TONES_UNCROP = TRUE;
constexpr gboolean TONES_TILE_BAND = TRUE;
constexpr gboolean TONES_RENDER = FALSE; // tileable or not

// One layer as the filters hold it: width × height pixels of bpp interleaved bytes (colour,
// then alpha when alpha is set), and a selection value per pixel (NULL: every pixel fully
// selected).
struct MethodLayer {
  guchar *pixels;
  const guchar *selection;
  gint width;
  gint height;
  gint bpp;
  gboolean alpha;
};

// Fills the selected pixels of target from the fully selected, non-transparent pixels of
// corpus with the patch fill, wrapping both ways when tileable, correcting the tones of its
// copies when correct_tones. Only the colour bytes of selected target pixels change, to the full
// new colour: the caller blends partial selections in as the host's merge does. Both layers have
// the same number of colour channels. progress (may be NULL) receives rising whole percentages on
// one worker thread at a time, while this call waits. Returns the engine's ImageSynthError: 0, 5
// (nothing selected) or 6 (no usable source pixel); the target is unchanged on a failure.
int run_patch_method(MethodLayer *target, const MethodLayer *corpus, gboolean tileable,
                     gboolean correct_tones, void (*progress)(int, void *), void *context);

// Runs method on engine maps for a host that copies the sources itself: the pixel method with
// parameters, or the patch fill with their tiling and map weight and one worker per processor,
// correcting its tones when correct_tones. On IMAGE_SYNTH_SUCCESS *sources is created as
// engineWithSources and patchFillWithSources create it, and *tones as patchFillWithTones does
// (null for the pixel method and without correct_tones); the caller frees both. Any other result
// is the method's failure, with the target map unchanged and neither created. progress, context
// and cancel as both methods take them. A host that copies only the maps' pixels (texloom-cli)
// passes null for sources and tones.
int run_method_with_sources(FilterMethod method, gboolean correct_tones,
                            TImageSynthParameters parameters, TFormatIndices *indices, Map *target,
                            Map *corpus, void (*progress)(int, void *), void *context, int *cancel,
                            Map *sources, float **tones);

// Whether a host can run method on a target and a corpus of these sizes within the memory the
// plug-in's process may use: its own copies of both drawables, the engine's maps and the
// method's working data with sources. Call before reading the drawables: an allocation that
// fails later ends the process. On FALSE the host reports
// texloom_engine_failure_message(IMAGE_SYNTH_ERROR_OUT_OF_MEMORY) and changes nothing.
gboolean method_fits_in_memory(FilterMethod method, gint target_width, gint target_height,
                               gint corpus_width, gint corpus_height);
