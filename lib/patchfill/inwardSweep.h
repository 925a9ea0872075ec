// The sweep that ties an inherited fill to the hole's edge: ring by ring from the known cells
// inwards, each hole cell keeps its match or takes a neighbour's from the ring before, whichever
// continues the known and already swept cells best. A coarser level only places structure to
// within a coarse pixel; without the sweep a pattern can come down a pixel off its phase and stay
// so, the whole hole agreeing with itself but not with its edge.
#pragma once

#include "nnField.h"

// Sweeps the hole cells of pair->target (pair->filled must be null) that a known cell reaches,
// setting their colour to their match's centre; the rings run one after another, the cells of
// a ring in bands on the workers. FALSE when cancelled.
gboolean sweepInwards(PatchWork *work, const PatchPair *pair, NNField *field, guint64 units);
