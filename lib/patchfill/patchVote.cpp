// The votes of the loop and the choice of the end, band by band on the workers.
#include <cstring>

#include <glib.h>

#include "engineCells.h"
#include "mapIndex.h"
#include "patchVote.h"

namespace
{

struct VoteStep {
  const PatchPair *pair;
  const NNField *field;
  VoteKind kind;
  gboolean blendSeams; // where the covering patches disagree, take the cell nearest their mean
  // The last step's: the maps and where the windows lie in them.
  const TFormatIndices *indices;
  PatchWindows windows;
  Map *targetMap;
  const Map *corpusMap;
  Map *sources; // null, or the target map's coordmap of where each copied cell came from
};

// The source cell that the patch at the target cell d before (x, y) puts on (x, y): its match
// moved by d. FALSE when that patch has no match there, or the cell is not usable.
gboolean matched_cell(const VoteStep *step, gint x, gint y, gint dx, gint dy, gsize *patch,
                      gsize *cell)
{
  const TargetLevel *target = step->pair->target;
  const SourceLevel *source = step->pair->source;
  gint qx = x - dx, qy = y - dy;
  if (!wrapCoordinate(&qx, target->width, target->wrapX) ||
      !wrapCoordinate(&qy, target->height, target->wrapY))
    return FALSE;
  *patch = cellIndex(target->width, qx, qy);
  if (!step->field->active[*patch])
    return FALSE;
  const gint u = step->field->cells[*patch].x + dx, v = step->field->cells[*patch].y + dy;
  if (u < 0 || v < 0 || u >= source->width || v >= source->height)
    return FALSE;
  *cell = cellIndex(source->width, u, v);
  return source->usable[*cell];
}

// One covering patch's say on a cell: the source cell it puts there, as an offset from the
// cell, and the patch's distance.
struct Say {
  gint32 dx;
  gint32 dy;
  guint32 distance;
};

// The says of the patches covering (x, y) on it, into says (MAX_PATCH_AREA of them); how many.
guint says_on(const VoteStep *step, gint x, gint y, Say *says)
{
  const gint radius = step->pair->target->radius;
  guint count = 0;
  for (gint dy = -radius; dy <= radius; dy++)
    for (gint dx = -radius; dx <= radius; dx++) {
      gsize patch, cell;
      if (!matched_cell(step, x, y, dx, dy, &patch, &cell))
        continue;
      const FieldCell match = step->field->cells[patch];
      says[count++] = Say{match.x + dx - x, match.y + dy - y, match.distance};
    }
  return count;
}

// The says that share one offset: how many, their least distance, and the first of them.
struct Tally {
  gint32 dx;
  gint32 dy;
  guint agree;
  guint32 least;
  guint first;
};

// Slots of a small open-addressed table of the offsets of one cell's says, at least twice as
// many as a cell has says, so that a probe ends soon.
constexpr guint TALLY_SLOTS = 256;
static_assert(TALLY_SLOTS >= 2 * MAX_PATCH_AREA && MAX_PATCH_AREA < 255);

guint tally_slot(gint32 dx, gint32 dy)
{
  return ((guint)dx * 73856093u ^ (guint)dy * 19349663u) % TALLY_SLOTS;
}

// The says' offsets, each counted once, in the order of their first say; how many.
guint tally_says(const Say *says, guint count, Tally *tallies)
{
  guint8 slots[TALLY_SLOTS] = {}; // 1 + the tally in a slot, 0 where none is
  guint distinct = 0;
  for (guint i = 0; i < count; i++) {
    guint slot = tally_slot(says[i].dx, says[i].dy);
    while (slots[slot] != 0 &&
           (tallies[slots[slot] - 1].dx != says[i].dx || tallies[slots[slot] - 1].dy != says[i].dy))
      slot = (slot + 1) % TALLY_SLOTS;
    if (slots[slot] == 0) {
      tallies[distinct] = Tally{says[i].dx, says[i].dy, 0, G_MAXUINT32, i};
      slots[slot] = (guint8)++distinct;
    }
    Tally *tally = &tallies[slots[slot] - 1];
    tally->agree++;
    tally->least = MIN(tally->least, says[i].distance);
  }
  return distinct;
}

// The say whose offset most says agree on, the least distance among them breaking ties, then the
// first in scan order; *votes is how many agree. The offsets are counted in one sweep: in a
// region where pieces of the sample meet, a cell's says hold dozens of offsets, and comparing
// each with every other cost more than all the rest of a render.
guint most_said(const Say *says, guint count, guint *votes)
{
  // In a coherent region the first say's offset holds more than half the says, and none can
  // beat it.
  guint first = 0;
  for (guint i = 0; i < count; i++)
    first += says[i].dx == says[0].dx && says[i].dy == says[0].dy;
  if (2 * first > count) {
    *votes = first;
    return 0;
  }
  Tally tallies[MAX_PATCH_AREA];
  const guint distinct = tally_says(says, count, tallies);
  guint best = 0;
  guint32 bestDistance = G_MAXUINT32;
  *votes = 0;
  for (guint k = 0; k < distinct; k++)
    if (tallies[k].agree > *votes ||
        (tallies[k].agree == *votes && tallies[k].least < bestDistance)) {
      best = tallies[k].first;
      *votes = tallies[k].agree;
      bestDistance = tallies[k].least;
    }
  return best;
}

// The say whose source cell's colour lies nearest the mean of all the says' colours, the first
// in scan order among equals.
guint nearest_mean_of(const VoteStep *step, gint x, gint y, const Say *says, guint count)
{
  const SourceLevel *source = step->pair->source;
  const guint channels = step->pair->channels->count;
  const guint colours = step->pair->channels->colourCount;
  const guint8 *colour[MAX_PATCH_AREA];
  guint sum[MAX_PATCH_CHANNELS] = {};
  for (guint i = 0; i < count; i++) {
    colour[i] =
        source->pixels + cellIndex(source->width, x + says[i].dx, y + says[i].dy) * channels;
    for (guint c = 0; c < colours; c++)
      sum[c] += colour[i][c];
  }
  guint nearest = 0;
  guint64 least = G_MAXUINT64;
  for (guint i = 0; i < count; i++) {
    // Distances to the mean, times count, so that they stay whole numbers.
    guint64 distance = 0;
    for (guint c = 0; c < colours; c++) {
      const gint64 d = (gint64)colour[i][c] * count - (gint64)sum[c];
      distance += (guint64)(d * d);
    }
    if (distance < least) {
      least = distance;
      nearest = i;
    }
  }
  return nearest;
}

// The source cell that the covering patches put on (x, y): the offset most of them agree on, as
// a region copied with one offset keeps a thin line whole, where each cell's own best patch may
// be a cell off its neighbours'. Where no offset holds more than half of them in a fill that
// continues known cells (step->blendSeams), as along a seam between two regions or a curved edge
// that the offsets follow in steps, the cell whose colour is nearest their mean instead: a real
// source cell that blends the seam, where the most common offset cuts the edge into stairs. It
// is the plainest of the cells offered, so it costs a seam some grain; measured on the heals,
// the most common offset there too left more seams visible in textures than it gave grain (and
// taking the mean only where the cells offered differ little, or are smooth, changed nothing).
// A new texture keeps the most common offset: its patches disagree wherever pieces of the sample
// meet, and there the cell nearest the mean measured as flat blots in renders. The cell's own
// patch, whose centre is always usable, when no other offers a usable cell.
Coordinates best_cell(const VoteStep *step, gint x, gint y)
{
  const TargetLevel *target = step->pair->target;
  const FieldCell own = step->field->cells[cellIndex(target->width, x, y)];
  Say says[MAX_PATCH_AREA];
  const guint count = says_on(step, x, y, says);
  if (count == 0)
    return Coordinates{own.x, own.y};
  guint votes;
  guint chosen = most_said(says, count, &votes);
  if (step->blendSeams && 2 * votes <= count)
    chosen = nearest_mean_of(step, x, y, says, count);
  return Coordinates{x + says[chosen].dx, y + says[chosen].dy};
}

// The appearance (colour and features) of the cell that the covering patches agree on, copied.
void copy_best_cell(const VoteStep *step, gint x, gint y)
{
  const guint count = step->pair->channels->count;
  const Coordinates from = best_cell(step, x, y);
  memcpy(step->pair->target->pixels + cellIndex(step->pair->target->width, x, y) * count,
         step->pair->source->pixels + cellIndex(step->pair->source->width, from.x, from.y) * count,
         step->pair->channels->appearanceCount);
}

// The appearance of the cell: the mean of the covering patches' cells. The features are voted as
// the colour is, not computed from the mean colour: where the covering patches disagree their
// mean is smoother than any of them, and features computed from it would call it flat.
void vote_cell(const VoteStep *step, gint x, gint y)
{
  const TargetLevel *target = step->pair->target;
  const SourceLevel *source = step->pair->source;
  const guint count = step->pair->channels->count;
  const guint voted = step->pair->channels->appearanceCount;
  guint sum[MAX_PATCH_CHANNELS] = {};
  guint total = 0;
  const gint radius = target->radius;
  for (gint dy = -radius; dy <= radius; dy++) {
    for (gint dx = -radius; dx <= radius; dx++) {
      gsize patch, cell;
      if (!matched_cell(step, x, y, dx, dy, &patch, &cell))
        continue;
      for (guint c = 0; c < voted; c++)
        sum[c] += source->pixels[cell * count + c];
      total++;
    }
  }
  guint8 *out = target->pixels + cellIndex(target->width, x, y) * count;
  if (total > 0) {
    for (guint c = 0; c < voted; c++)
      out[c] = (guint8)((sum[c] + total / 2) / total);
    return;
  }
  // No covering patch's cell is usable; the cell's own match is.
  const FieldCell own = step->field->cells[cellIndex(target->width, x, y)];
  memcpy(out, source->pixels + cellIndex(source->width, own.x, own.y) * count, voted);
}

// The cell most of the covering patches agree on, copied, or their mean where none is.
void agreed_copy_cell(const VoteStep *step, gint x, gint y)
{
  Say says[MAX_PATCH_AREA];
  const guint count = says_on(step, x, y, says);
  guint votes = 0;
  if (count > 0)
    most_said(says, count, &votes);
  if (count == 0 || 2 * votes > count)
    copy_best_cell(step, x, y);
  else
    vote_cell(step, x, y);
}

void vote_rows(gint first, gint end, void *data)
{
  const VoteStep *step = (const VoteStep *)data;
  const TargetLevel *target = step->pair->target;
  for (gint y = first; y < end; y++)
    for (gint x = 0; x < target->width; x++)
      if (target->role[cellIndex(target->width, x, y)] != CELL_HOLE)
        continue;
      else if (step->kind == VOTE_COPIES)
        copy_best_cell(step, x, y);
      else if (step->kind == VOTE_AGREED_COPIES)
        agreed_copy_cell(step, x, y);
      else
        vote_cell(step, x, y);
}

// Reads only level 0 and the field, and writes only the target map's cells of its own rows.
void copy_rows(gint first, gint end, void *data)
{
  const VoteStep *step = (const VoteStep *)data;
  const TargetLevel *target = step->pair->target;
  for (gint y = first; y < end; y++) {
    for (gint x = 0; x < target->width; x++) {
      if (target->role[cellIndex(target->width, x, y)] != CELL_HOLE)
        continue;
      const Coordinates from = add_points(best_cell(step, x, y), step->windows.corpus);
      const Coordinates to = add_points(Coordinates{x, y}, step->windows.target);
      g_assert(isUsableCorpus(from, step->indices, step->corpusMap));
      // Only the colour pixelels: the selection, alpha and maps stay the target's own.
      memcpy(pixmap_index(step->targetMap, to) + 1, pixmap_index(step->corpusMap, from) + 1,
             step->indices->colorEndBip - 1u);
      if (step->sources != nullptr)
        *coordmap_index(step->sources, subtract_points(to, step->windows.sources)) = from;
    }
  }
}

} // namespace

gboolean voteField(PatchWork *work, const PatchPair *pair, const NNField *field, VoteKind kind,
                   guint64 units)
{
  VoteStep step = {pair, field, kind, FALSE, nullptr, {}, nullptr, nullptr, nullptr};
  return runPatchCellRows(work, field->height, vote_rows, &step, units);
}

gboolean copyBestMatches(PatchWork *work, const PatchPair *pair, const NNField *field,
                         gboolean blendSeams, const TFormatIndices *indices, PatchWindows windows,
                         Map *targetMap, const Map *corpusMap, Map *sources, guint64 units)
{
  if (patchCancelled(work))
    return FALSE;
  // Once begun the copy runs to its end: a target half copied would be neither the caller's nor
  // the result.
  int never = 0;
  PatchWork uninterrupted = {work->pool, &never, work->progress};
  VoteStep step = {pair,    field,     VOTE_COPIES, blendSeams, indices,
                   windows, targetMap, corpusMap,   sources};
  return runPatchCellRows(&uninterrupted, field->height, copy_rows, &step, units);
}
