// One engine call of the GIMP 3 plug-ins: the engine matches on 8-bit copies of the pixels and
// names each filled pixel's source (and the patch method's tone correction), and the host copies
// those sources at the image's own precision, corrected there.
#pragma once

#include <libgimp/gimp.h>

#include "pixel/engineParams.h"
#include "filterMethod.h"
#include "hostPixels.h"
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
  gboolean correct_tones; // the patch method's tone step (filterMethod.h)
};

// What a call made: every filled pixel's source, and the tone correction of the patch method.
struct SynthesisResult {
  Map sources;   // a coordmap of the target's size; {-1, -1} for the pixels not filled
  gfloat *tones; // colour_channels per target pixel, in 8-bit units of the engine's encoding;
                 // null for exact copies
};

// Runs the call's method with GIMP's progress bar; on success (IMAGE_SYNTH_SUCCESS) *result
// holds what it made (free_synthesis_result). Any other result is the method's failure.
int synthesize_sources(const SynthesisCall *call, SynthesisResult *result);
void free_synthesis_result(SynthesisResult *result);

// Writes the source of every target pixel that has one, from corpus (corpus_width pixels a
// row, in layout) into target (the target's size, the same layout), with its tone correction
// added at full precision in the engine's encoding, never pushing a value beyond 0 to 1 where
// the source was within: where amount (the target's selection, 0 to 1, one per pixel; null for
// all 1) is 1, the source's colour (without a correction, its colour bytes exactly); where it
// is less, the colour blended that far towards it, at full precision. Alpha and the pixels
// without a source stay as they are.
void copy_sources(const SynthesisResult *result, NativeLayout layout, const guchar *corpus,
                  gint corpus_width, const gfloat *amount, guchar *target);
