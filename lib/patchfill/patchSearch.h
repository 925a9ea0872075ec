// PatchMatch: improves the nearest-neighbour field by propagating good matches from a cell's
// neighbours and by random tries in windows halving around the current best.
#pragma once

#include "nnField.h"

// One pass over the field, in bands of fieldBandRows rows on the workers: forward (left to
// right, top to bottom) on even passIndex, backward on odd. Within its band a task propagates
// what it has just found; across a band's edge it reads the field as it stood before the pass
// (a copy of the bands' first and last rows), so the result does not depend on which band ran
// first. step keys the random tries. FALSE when cancelled.
gboolean searchField(PatchWork *work, const PatchPair *pair, guint passIndex, guint step,
                     NNField *field, guint64 units);
