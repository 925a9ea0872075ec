// The nearest-neighbour field of one level: for every target patch (a patch whose square
// touches a hole cell) the centre of the source patch that resembles it most so far, and
// their distance.
#pragma once

#include <glib.h>

#include "patchDistance.h"
#include "patchLevel.h"
#include "patchRandom.h"
#include "patchWorkers.h"

// The rows of one task of a step that works band by band: set by the level's height alone,
// whatever the thread count, so that the bands, and with them the results, do not depend on it.
// A level of a few dozen rows still gives the workers a dozen tasks; measured, the narrower bands
// of a small level also lay out a new texture better: a match spreads through a band along its
// rows in one pass, but between bands only from pass to pass, so fewer regions settle on their
// own alignment before they meet.
constexpr gint SMALL_LEVEL_ROWS = 128;

inline gint fieldBandRows(gint height)
{
  return height <= SMALL_LEVEL_ROWS ? 4 : 16;
}

inline guint fieldBandCount(gint height)
{
  const gint rows = fieldBandRows(height);
  return (guint)((height + rows - 1) / rows);
}

struct FieldCell {
  gint32 x; // source centre
  gint32 y;
  guint32 distance;
};

struct NNField {
  gint width; // the target level's
  gint height;
  FieldCell *cells; // only the active ones hold a value
  guint8 *active;   // per target cell: its patch touches a hole cell, so it has a match
  guint activeCount;
};

// A field for the level with every active cell's match unset.
void newField(const TargetLevel *target, NNField *field);
void freeField(NNField *field);

// Each active cell matched to a usable source centre drawn from a hash of its position.
void randomField(const SourceLevel *source, guint step, NNField *field);
// Each active cell takes the coarser field's match of the cell above it, doubled and offset
// by the cell's place in its 2 x 2 block, or a drawn centre when that is not usable here.
void inheritField(const NNField *coarse, const SourceLevel *source, guint step, NNField *field);
// Recomputes the distance of every active cell to its match, in bands of rows on the workers.
gboolean measureField(PatchWork *work, const PatchPair *pair, NNField *field, guint64 units);

// A usable source centre drawn from random; the source holds at least one usable cell.
void drawUsableCentre(const SourceLevel *source, PatchRandom *random, gint32 *x, gint32 *y);
