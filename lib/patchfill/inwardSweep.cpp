// Ring by ring from the known cells: a cell reads only the known cells and the rings before its
// own, so the cells of one ring do not depend on each other and may be swept in any order.
#include <cstring>

#include <glib.h>

#include "holeRings.h"
#include "inwardSweep.h"

namespace
{

// A ring of a large hole is a few thousand cells at most, and each level sweeps hundreds of
// rings: small tasks, so that every ring is spread over the workers.
constexpr guint RING_TASK_CELLS = 64;
// The first rings also try every match this near their inherited one: the inherited field is off
// by up to a coarse pixel, and these rings set the phase that the others take on.
constexpr gint EDGE_RINGS = 2;
constexpr gint EDGE_REACH = 2;

struct SweepStep {
  const PatchPair *pair; // filled: the known cells' rings so far
  NNField *field;
  const guint8 *swept;
  const guint32 *cells; // of the ring
  gsize count;
  gboolean nearEdge; // one of the first rings
};

void try_match(const PatchPair *pair, gint x, gint y, gint32 sx, gint32 sy, FieldCell *best)
{
  const SourceLevel *source = pair->source;
  if (sx < 0 || sy < 0 || sx >= source->width || sy >= source->height ||
      !source->usable[cellIndex(source->width, sx, sy)] || (sx == best->x && sy == best->y))
    return;
  const guint32 distance = patchDistance(pair, x, y, sx, sy, best->distance);
  if (distance < best->distance)
    *best = FieldCell{sx, sy, distance};
}

void sweep_cell(const SweepStep *step, gsize i)
{
  const TargetLevel *target = step->pair->target;
  const SourceLevel *source = step->pair->source;
  const gint x = (gint)(i % (gsize)target->width), y = (gint)(i / (gsize)target->width);
  FieldCell best = step->field->cells[i];
  best.distance = patchDistance(step->pair, x, y, best.x, best.y, G_MAXUINT32);
  for (gint dy = -1; dy <= 1; dy++)
    for (gint dx = -1; dx <= 1; dx++) {
      gint qx = x - dx, qy = y - dy;
      if (!wrapCoordinate(&qx, target->width, target->wrapX) ||
          !wrapCoordinate(&qy, target->height, target->wrapY))
        continue;
      const gsize q = cellIndex(target->width, qx, qy);
      if (step->swept[q])
        try_match(step->pair, x, y, step->field->cells[q].x + dx, step->field->cells[q].y + dy,
                  &best);
    }
  const FieldCell inherited = step->field->cells[i];
  for (gint dy = -EDGE_REACH; step->nearEdge && dy <= EDGE_REACH; dy++)
    for (gint dx = -EDGE_REACH; dx <= EDGE_REACH; dx++)
      try_match(step->pair, x, y, inherited.x + dx, inherited.y + dy, &best);
  step->field->cells[i] = best;
  const guint count = step->pair->channels->count;
  memcpy(target->pixels + i * count,
         source->pixels + cellIndex(source->width, best.x, best.y) * count,
         step->pair->channels->appearanceCount);
}

void sweep_task(guint task, void *data)
{
  const SweepStep *step = (const SweepStep *)data;
  const gsize end = MIN(step->count, (gsize)(task + 1) * RING_TASK_CELLS);
  for (gsize k = (gsize)task * RING_TASK_CELLS; k < end; k++)
    sweep_cell(step, step->cells[k]);
}

} // namespace

gboolean sweepInwards(PatchWork *work, const PatchPair *pair, NNField *field, guint64 units)
{
  g_assert(pair->filled == nullptr);
  HoleRings rings;
  findHoleRings(pair->target, &rings);
  const gsize total = (gsize)pair->target->width * (gsize)pair->target->height;
  // A swept cell's match is what its neighbours take from; its colour counts in their distance.
  guint8 *swept = g_new0(guint8, total);
  PatchChannels colourOnly;
  withoutFeatures(pair->channels, &colourOnly);
  const PatchPair sweepPair = {pair->target, pair->source, &colourOnly, swept, nullptr};
  gboolean going = TRUE;
  const guint ringCount = holeRingCount(&rings);
  for (guint r = 0; going && r < ringCount; r++) {
    const gsize first = holeRingStart(&rings, r);
    const gsize count = holeRingStart(&rings, r + 1) - first;
    SweepStep step = {&sweepPair, field, swept, rings.cells + first, count, r < EDGE_RINGS};
    const guint tasks = (guint)((count + RING_TASK_CELLS - 1) / RING_TASK_CELLS);
    going = runPatchTasks(work, tasks, sweep_task, &step,
                          units * (r + 1) / ringCount - units * r / ringCount);
    for (gsize k = 0; k < count; k++)
      swept[rings.cells[first + k]] = 1;
  }
  g_free(swept);
  freeHoleRings(&rings);
  return going;
}
