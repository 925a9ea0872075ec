// Running the engine procedure on a target drawable and a texture source, as the filters do.
#pragma once

#include <libgimp/gimp.h>

#include "filterProcedure.h"

// How the engine fills the target; the values of its "use_context" argument.
enum EngineOrder {
  ORDER_RANDOM_WITHOUT_CONTEXT = 0,
  ORDER_RANDOM = 1,
  ORDER_INWARDS = 2,
  ORDER_OUTWARDS = 5,
};

struct EngineRequest {
  gint32 image;    // the target's image, whose selection marks what is synthesized
  gint32 drawable; // the target
  gint32 corpus;   // the texture source; its own image's selection marks what may be copied
  EngineOrder order;
  gboolean tileable; // seamlessly tileable both ways
};

// Runs the engine procedure with its default settings apart from the request. TRUE when it
// succeeded; otherwise *outcome carries the engine's status and values (message included).
gboolean run_engine(const EngineRequest *request, FilterOutcome *outcome);
