// One engine call of the GIMP 3 plug-ins: the engine matches on 8-bit copies of the pixels and
// names each filled pixel's source, and the host copies those sources at the image's own
// precision.
#pragma once

#include <libgimp/gimp.h>

#include "engineParams.h"
#include "filterMethod.h"
#include "hostPixels3.h"
#include "map.h"

// The target or the texture source of a call: width × height pixels in the engine's 8-bit
// layout (engine_format), their selection values, and the map's colour channels if any.
struct SynthesisSide {
  gint width;
  gint height;
  const guchar *eight; // colour channels, then alpha when has_alpha
  gboolean has_alpha;
  const guchar *mask; // non-zero: synthesize (target); 255: usable (texture source)
  const guchar *map;  // map_channels per pixel, or null without texture transfer
};

struct SynthesisCall {
  SynthesisSide target;
  SynthesisSide corpus;
  guint colour_channels;            // 3 or 1, the same on both sides
  guint map_channels;               // 0 without texture transfer
  TImageSynthParameters parameters; // the pixel method's; the patch fill takes their tiling
  FilterMethod method;
};

// Runs the call's method with GIMP's progress bar; on success (IMAGE_SYNTH_SUCCESS) *sources is a
// coordmap of the target's size (free_map) naming every filled pixel's source, {-1, -1} for the
// others. Any other result is the method's failure.
int synthesize_sources(const SynthesisCall *call, Map *sources);

// Writes the source of every target pixel that has one, from corpus (corpus_width pixels a
// row, in layout) into target (the target's size, the same layout): where amount (the target's
// selection, 0 to 1, one per pixel; null for all 1) is 1, the source's colour bytes exactly;
// where it is less, the colour blended that far towards the source's, at full precision.
// Alpha and the pixels without a source stay as they are.
void copy_sources(const Map *sources, NativeLayout layout, const guchar *corpus, gint corpus_width,
                  const gfloat *amount, guchar *target);
