// The filters' two methods, shared by every host: their names, and the patch fill run on plain
// pixel buffers in the filter's own process.
#pragma once

#include <glib.h>

// The values of every filter's "method" argument.
enum FilterMethod {
  FILTER_METHOD_PIXEL = 0, // the engine procedure, pixel by pixel
  FILTER_METHOD_PATCH = 1, // the multi-scale patch fill
};

// The methods' labels by value, untranslated.
extern const char *const filter_method_choices[2];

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
// corpus with the patch fill, wrapping both ways when tileable. Only the colour bytes of
// selected target pixels change, to the full new colour: the caller blends partial selections in
// as the host's merge does. Both layers have the same number of colour channels. progress (may be
// NULL) receives rising whole percentages on one worker thread at a time, while this call waits.
// Returns the engine's ImageSynthError: 0, 5 (nothing selected) or 6 (no usable source pixel);
// the target is unchanged on a failure.
int run_patch_method(MethodLayer *target, const MethodLayer *corpus, gboolean tileable,
                     void (*progress)(int, void *), void *context);
