// The engine's result codes.
#pragma once

enum ImageSynthError {
  IMAGE_SYNTH_SUCCESS = 0,
  IMAGE_SYNTH_ERROR_INVALID_IMAGE_FORMAT = 1,
  IMAGE_SYNTH_ERROR_IMAGE_MASK_MISMATCH = 2, // reserved, so that later codes keep their values
  IMAGE_SYNTH_ERROR_PATCH_SIZE_EXCEEDED = 3,
  IMAGE_SYNTH_ERROR_MATCH_CONTEXT_TYPE_RANGE = 4,
  IMAGE_SYNTH_ERROR_EMPTY_TARGET = 5,
  IMAGE_SYNTH_ERROR_EMPTY_CORPUS = 6,
  // The call would need more memory than the process can be given (memoryNeed.h); nothing
  // was done.
  IMAGE_SYNTH_ERROR_OUT_OF_MEMORY = 7,
};
