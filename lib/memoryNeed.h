// How much memory a call of either method holds at once, and whether the process can have that
// much: a job too large for the memory it may use is refused before its long work begins,
// rather than ended by a failed allocation halfway through.
#pragma once

#include <glib.h>

#include "map.h"

// The most bytes engine() holds at once on these maps, besides the maps themselves: the target
// points, their sources, the has-value bits, the fill order (for a matchContextType that orders
// by distance) and the corpus's runs and prober stamps; withSources adds engineWithSources'
// coordmap.
guint64 pixelMethodMemoryNeed(const Map *targetMap, const Map *corpusMap, int matchContextType,
                              gboolean withSources);
// The most bytes patchFill() holds at once for windows of these many cells, besides the maps
// themselves: every level of both pyramids, the fields, the votes and the last step's work;
// targetMapCells is the target map's own count, for patchFillWithSources' coordmap (0 without).
guint64 patchFillMemoryNeed(guint64 targetWindowCells, guint64 corpusWindowCells,
                            guint64 targetMapCells);
// Whether the process can be given bytes more, with room for workers threads: the address space
// is reserved and given back at once, without being touched. Any thread may call it.
gboolean memoryCanHold(guint64 bytes, guint workers);
