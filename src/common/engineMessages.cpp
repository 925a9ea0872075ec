// The messages of the engine's failures.
#include "engineMessages.h"

#include "engineTypes.h"

// Turns a failed engine result into a constant text, which the caller must not free. The limits 64
// and 8 are spelled out in the texts, so they have to change together with the engine's own.
const char *texloom_engine_failure_message(int result)
{
  switch (result) {
  case IMAGE_SYNTH_ERROR_EMPTY_CORPUS:
    return N_("The texture source is empty. Does any selection include non-transparent pixels?");
  case IMAGE_SYNTH_ERROR_EMPTY_TARGET:
    return N_("The output layer is empty. Does any selection have visible pixels in the active "
              "layer?");
  case IMAGE_SYNTH_ERROR_PATCH_SIZE_EXCEEDED:
    return N_("The neighbourhood size (neighbourhood) must lie between 0 and 64.");
  case IMAGE_SYNTH_ERROR_OUT_OF_MEMORY:
    return N_("There is not enough memory for this job: select a smaller area, or work on a "
              "smaller image.");
  case IMAGE_SYNTH_ERROR_MATCH_CONTEXT_TYPE_RANGE:
    return N_("The context type (use_context) must lie between 0 and 8.");
  // Success lands here too, so a caller must test for it before asking for a message.
  default:
    return N_("The texture synthesis failed.");
  }
}
