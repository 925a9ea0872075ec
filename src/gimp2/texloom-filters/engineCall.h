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
};

// Fills the selection of the request's image in its drawable from the corpus: by the pixel
// method, the engine procedure with its default settings apart from the request; by the patch
// method, the patch fill in this process on the drawables' pixels and their images' selections
// (order aside), with its tone step when correct_tones, written straight into the drawable. TRUE
// when it succeeded; otherwise *outcome carries the engine procedure's status and values (message
// included) or the filter's message.
gboolean run_engine(const EngineRequest *request, FilterOutcome *outcome);

// Runs the engine from corpus's layer into target's (the target image's selection is what is
// filled) with order, tiling, method and tone step as run_engine does, then, when it succeeded,
// reads the
// target's layer into pixels (its size, the layer's bytes per pixel). Deletes both scratch
// images either way. TRUE when it succeeded; otherwise *outcome is as run_engine sets it.
gboolean run_engine_on_scratch(ScratchImage *target, ScratchImage *corpus, EngineOrder order,
                               gboolean tileable, FilterMethod method, gboolean correct_tones,
                               guchar *pixels, FilterOutcome *outcome);
