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
  gboolean sharp; // copy the best covering patch's cell instead of the mean
  // The last step's: the maps and where the windows lie in them.
  const TFormatIndices *indices;
  PatchWindows windows;
  Map *targetMap;
  const Map *corpusMap;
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

// The covering patch of least distance, the first in scan order among equals; the cell's own
// patch, whose centre is always usable, when no other offers a usable cell.
Coordinates best_cell(const VoteStep *step, gint x, gint y)
{
  const TargetLevel *target = step->pair->target;
  const FieldCell own = step->field->cells[cellIndex(target->width, x, y)];
  Coordinates best = {own.x, own.y};
  guint32 bestDistance = own.distance;
  for (gint dy = -PATCH_RADIUS; dy <= PATCH_RADIUS; dy++) {
    for (gint dx = -PATCH_RADIUS; dx <= PATCH_RADIUS; dx++) {
      gsize patch, cell;
      if (!matched_cell(step, x, y, dx, dy, &patch, &cell) ||
          step->field->cells[patch].distance >= bestDistance)
        continue;
      bestDistance = step->field->cells[patch].distance;
      best = Coordinates{step->field->cells[patch].x + dx, step->field->cells[patch].y + dy};
    }
  }
  return best;
}

// The cell of the best covering patch's match, copied.
void copy_best_cell(const VoteStep *step, gint x, gint y)
{
  const guint count = step->pair->channels->count;
  const Coordinates from = best_cell(step, x, y);
  memcpy(step->pair->target->pixels + cellIndex(step->pair->target->width, x, y) * count,
         step->pair->source->pixels + cellIndex(step->pair->source->width, from.x, from.y) * count,
         step->pair->channels->colourCount);
}

void vote_cell(const VoteStep *step, gint x, gint y)
{
  const TargetLevel *target = step->pair->target;
  const SourceLevel *source = step->pair->source;
  const guint count = step->pair->channels->count;
  const guint colours = step->pair->channels->colourCount;
  guint sum[MAX_PATCH_CHANNELS] = {};
  guint total = 0;
  for (gint dy = -PATCH_RADIUS; dy <= PATCH_RADIUS; dy++) {
    for (gint dx = -PATCH_RADIUS; dx <= PATCH_RADIUS; dx++) {
      gsize patch, cell;
      if (!matched_cell(step, x, y, dx, dy, &patch, &cell))
        continue;
      for (guint c = 0; c < colours; c++)
        sum[c] += source->pixels[cell * count + c];
      total++;
    }
  }
  guint8 *out = target->pixels + cellIndex(target->width, x, y) * count;
  if (total > 0) {
    for (guint c = 0; c < colours; c++)
      out[c] = (guint8)((sum[c] + total / 2) / total);
    return;
  }
  // No covering patch's cell is usable; the cell's own match is.
  const FieldCell own = step->field->cells[cellIndex(target->width, x, y)];
  memcpy(out, source->pixels + cellIndex(source->width, own.x, own.y) * count, colours);
}

void vote_band(guint task, void *data)
{
  const VoteStep *step = (const VoteStep *)data;
  const TargetLevel *target = step->pair->target;
  const gint end = MIN(target->height, (gint)(task + 1) * FIELD_BAND_ROWS);
  for (gint y = (gint)task * FIELD_BAND_ROWS; y < end; y++)
    for (gint x = 0; x < target->width; x++)
      if (target->role[cellIndex(target->width, x, y)] != CELL_HOLE)
        continue;
      else if (step->sharp)
        copy_best_cell(step, x, y);
      else
        vote_cell(step, x, y);
}

// Reads only level 0 and the field, and writes only the target map's cells of its own rows.
void copy_band(guint task, void *data)
{
  const VoteStep *step = (const VoteStep *)data;
  const TargetLevel *target = step->pair->target;
  const gint end = MIN(target->height, (gint)(task + 1) * FIELD_BAND_ROWS);
  for (gint y = (gint)task * FIELD_BAND_ROWS; y < end; y++) {
    for (gint x = 0; x < target->width; x++) {
      if (target->role[cellIndex(target->width, x, y)] != CELL_HOLE)
        continue;
      const Coordinates from = add_points(best_cell(step, x, y), step->windows.corpus);
      const Coordinates to = add_points(Coordinates{x, y}, step->windows.target);
      g_assert(isUsableCorpus(from, step->indices, step->corpusMap));
      // Only the colour pixelels: the selection, alpha and maps stay the target's own.
      memcpy(pixmap_index(step->targetMap, to) + 1, pixmap_index(step->corpusMap, from) + 1,
             step->indices->colorEndBip - 1u);
    }
  }
}

} // namespace

gboolean voteField(PatchWork *work, const PatchPair *pair, const NNField *field, gboolean sharp,
                   guint64 units)
{
  VoteStep step = {pair, field, sharp, nullptr, {}, nullptr, nullptr};
  return runPatchTasks(work, fieldBandCount(field->height), vote_band, &step, units);
}

gboolean copyBestMatches(PatchWork *work, const PatchPair *pair, const NNField *field,
                         const TFormatIndices *indices, PatchWindows windows, Map *targetMap,
                         const Map *corpusMap, guint64 units)
{
  if (patchCancelled(work))
    return FALSE;
  // Once begun the copy runs to its end: a target half copied would be neither the caller's nor
  // the result.
  int never = 0;
  PatchWork uninterrupted = {work->threadCount, &never, work->progress};
  VoteStep step = {pair, field, FALSE, indices, windows, targetMap, corpusMap};
  return runPatchTasks(&uninterrupted, fieldBandCount(field->height), copy_band, &step, units);
}
