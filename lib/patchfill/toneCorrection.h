// The tone step after the patch fill's copy: every copied cell keeps its detail, and a smooth
// correction, solved in the gradient domain, takes away the steps in tone where pieces copied
// from lighter and darker places meet one another or the known cells around the hole.
#pragma once

#include "patchLevel.h"
#include "patchVote.h"
#include "patchWorkers.h"

// The correction of the copy that copyBestMatches made of level 0's hole into targetMap, whose
// sources (a coordmap of the target map's size) name every copied cell's corpus cell: for each
// hole cell of target, colourCount values in 8-bit units, into tones (target's cells times
// colourCount; other cells' values are left as they are). The corrected fill f = copy + tones
// is the weighted least-squares fit of its neighbours' differences to the copy's, less how far
// the copy's step is off the corpus's own where two copied pieces meet, and of the corrections
// of the cells beside known ones to how much lighter those known cells are than the cells'
// sources continued (the lesser of that and of the same difference over a window); the edges
// of a target
// that wraps wrap, other edges and transparent cells bind nothing. Only differences of tone
// bind in full (a difference of up to 16 levels that is about the same across a 5 x 5 window);
// grain, structure out of phase and large differences bind little or not at all, so that a
// missed edge is not smeared. Within a region copied from one place the correction is thus
// harmonic. It runs to its end whatever the cancel flag says, and its result does not depend on
// the number of workers.
void solveTones(PatchWork *work, const TargetLevel *target, const SourceLevel *source,
                const PatchChannels *channels, PatchWindows windows, const Map *sources,
                gfloat *tones);

// The most bytes the tone step holds at once for a target window of these many cells, at most
// all of them hole cells, with colours channels: the system, its coarser levels and the solve's
// vectors, and the corrections of the window; with targetMapCells (0 for none) the
// corrections handed out and the sources the step needs.
guint64 toneMemoryNeed(guint64 targetWindowCells, guint colours, guint64 targetMapCells);

// Adds the tones of level 0's hole cells to their colour in targetMap, rounded and clamped to
// 0 .. 255; the step counts units of progress.
void applyTones(PatchWork *work, const TargetLevel *target, const PatchChannels *channels,
                PatchWindows windows, const gfloat *tones, Map *targetMap, guint64 units);
