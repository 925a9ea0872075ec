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
