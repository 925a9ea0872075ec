// The plug-in's settings record turned into the engine's settings record.
#include "adaptParameters.h"

void adaptPluginToLibraryParameters(const TGimpAdapterParameters *p1, TImageSynthParameters *p2)
{
  p2->isMakeSeamlesslyTileableHorizontally = p1->h_tile;
  p2->isMakeSeamlesslyTileableVertically = p1->v_tile;
  p2->matchContextType = p1->use_border;
  p2->mapWeight = p1->map_weight;
  p2->sensitivityToOutliers = p1->autism;
  p2->patchSize = (unsigned int)p1->neighbours;
  p2->maxProbeCount = (unsigned int)p1->trys;
}
