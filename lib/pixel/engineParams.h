// The engine's settings record.
#pragma once

struct ImageSynthParametersStruct {
  int isMakeSeamlesslyTileableHorizontally; // neighbourhoods wrap left and right
  int isMakeSeamlesslyTileableVertically;   // neighbourhoods wrap top and bottom
  int matchContextType;                     // 0: no context; 1 to 8: context, and the fill order
  double mapWeight;                         // weight of the map channels in the match cost
  double sensitivityToOutliers;             // shape of the colour cost
  unsigned int patchSize;                   // known neighbours per patch, at most 64
  unsigned int maxProbeCount;               // random corpus probes per target point
};
typedef struct ImageSynthParametersStruct TImageSynthParameters;

// The most neighbours a patch holds: the largest patchSize the engine accepts; the hosts run a
// larger neighbourhood as this.
constexpr unsigned MAX_PATCH_NEIGHBOURS = 64;

// The largest matchContextType; every value from 0 to it names a fill order.
constexpr unsigned MAX_MATCH_CONTEXT_TYPE = 8;

// The workers of one pass. They take its indices one at a time from the pass's share
// (passShare.h); without one, worker t takes the indices t, t + 8, t + 16, ... of the pass.
constexpr unsigned SYNTH_THREAD_COUNT = 8;
