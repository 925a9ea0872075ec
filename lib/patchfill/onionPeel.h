// The start of a fill at its coarsest level: the hole is filled ring by ring from its edge
// inwards, each cell taking the centre of the source patch that best continues the known and
// already filled cells around it.
#pragma once

#include "nnField.h"

// Fills the colour of every hole cell of pair->target (whose pair->filled must be null) and
// sets those cells' matches in field; the other active cells keep theirs. Hole cells that no
// known cell reaches take a drawn source cell. The cells go in order of depth, each seeing the
// ones before it (the order is what makes it work): a cell that tries every source centre spreads
// that search over the workers, a sampled peel runs as one task. FALSE when cancelled.
gboolean peelOnion(PatchWork *work, const PatchPair *pair, guint step, NNField *field,
                   guint64 units);

// Whether the peel of a level with holeCells hole cells tries every one of usableCells source
// centres for each of them, rather than a sample.
gboolean peelTriesEveryCentre(guint64 holeCells, guint64 usableCells);
