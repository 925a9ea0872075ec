// Running the engine procedure on a target drawable and a texture source, as the filters do.
#pragma once

#include <libgimp/gimp.h>

#include "filterMethod.h"
#include "filterOrders.h"
#include "filterProcedure.h"
#include "scratchImage.h"

struct EngineRequest {
  gint32 image;    // the target's image, whose selection marks what is synthesized
  gint32 drawable; // the target
  gint32 corpus;   // the texture source; its own image's selection marks what may be copied
  EngineOrder order;
  gboolean tileable; // seamlessly tileable both ways
  FilterMethod method;
  gboolean correct_tones; // the patch method's tone step (filterMethod.h)
  const char *progress;   // what the patch method's progress says (the pixel method's is the
                          // engine procedure's own)
};

// Fills the selection of the request's image in its drawable from the corpus: by the pixel
// method, the engine procedure with its default settings apart from the request; by the patch
// method, the patch fill in this process on the drawables' pixels and their images' selections
// (order aside), with its tone step when correct_tones, written straight into the drawable. TRUE
// when it succeeded; otherwise *outcome carries the engine procedure's status and values (message
// included) or the filter's message.
gboolean run_engine(const EngineRequest *request, FilterOutcome *outcome);

// Whether a patch fill of a target and a corpus both of width × height fits in the memory the
// process can be given; call before reading the pixels. FALSE after the engine's message in
// *outcome.
gboolean patch_method_fits_here(gint width, gint height, FilterOutcome *outcome);
// The patch fill in this process on pixels the filter holds: target's selected pixels are filled
// from corpus's, under GIMP's progress, with the tone step when correct_tones; corpus may share
// target's pixels, which are read before any is written. TRUE when it succeeded; otherwise
// *outcome carries the filter's message and target is unchanged.
gboolean run_patch_method_here(MethodLayer *target, const MethodLayer *corpus,
                               gboolean correct_tones, const char *progress,
                               FilterOutcome *outcome);

// Runs the engine from corpus's layer into target's (the target image's selection is what is
// filled) with order, tiling, method, tone step and progress as run_engine does, then, when it
// succeeded,
// reads the
// target's layer into pixels (its size, the layer's bytes per pixel). Deletes both scratch
// images either way. TRUE when it succeeded; otherwise *outcome is as run_engine sets it.
gboolean run_engine_on_scratch(ScratchImage *target, ScratchImage *corpus, EngineOrder order,
                               gboolean tileable, FilterMethod method, gboolean correct_tones,
                               const char *progress, guchar *pixels, FilterOutcome *outcome);
