// The plug-in's settings record turned into the engine's settings record.
#pragma once

#include "pixel/engineParams.h"
#include "engineArguments.h"

// Fills every field of p2 from p1. Negative sizes become huge unsigned ones: callers check
// them first.
void adaptPluginToLibraryParameters(const TGimpAdapterParameters *p1, TImageSynthParameters *p2);
