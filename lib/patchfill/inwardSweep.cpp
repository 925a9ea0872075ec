// Ring by ring from the known cells: a cell reads only the known cells and the rings before its
// own, so the cells of one ring do not depend on each other and may be swept in any order.
#include <cstring>

#include <glib.h>

#include "inwardSweep.h"

namespace
{

constexpr guint RING_TASK_CELLS = 2048;
// The first rings also try every match this near their inherited one: the inherited field is off
// by up to a coarse pixel, and these rings set the phase that the others take on.
constexpr gint EDGE_RINGS = 2;
constexpr gint EDGE_REACH = 2;

// The hole cells a known cell reaches, ring by ring (8-connected), and where each ring starts.
// Cell indices take 32 bits, so a large level's rings cost four bytes a cell.
struct Rings {
  guint32 *queue; // the known cells beside the hole, then the rings in order
  guint32 *cells; // the rings: queue from the first hole cell on
  GArray *starts; // gsize: ring r is cells[starts[r] .. starts[r + 1])
};

// Calls visit(n) for the 8 neighbours of cell i that lie inside or wrap.
template <typename Visit> void each_neighbour(const TargetLevel *target, gsize i, Visit visit)
{
  const gint x = (gint)(i % (gsize)target->width), y = (gint)(i / (gsize)target->width);
  for (gint dy = -1; dy <= 1; dy++)
    for (gint dx = -1; dx <= 1; dx++) {
      gint nx = x + dx, ny = y + dy;
      if ((dx != 0 || dy != 0) && wrapCoordinate(&nx, target->width, target->wrapX) &&
          wrapCoordinate(&ny, target->height, target->wrapY))
        visit(cellIndex(target->width, nx, ny));
    }
}

void find_rings(const TargetLevel *target, Rings *rings)
{
  g_assert((guint64)target->width * (guint64)target->height <= G_MAXUINT32);
  const gsize total = (gsize)target->width * (gsize)target->height;
  // Only known cells beside a hole start the search: a large known middle costs nothing.
  gsize holes = 0, seeds = 0;
  for (gsize i = 0; i < total; i++) {
    holes += target->role[i] == CELL_HOLE;
    gboolean beside = FALSE;
    if (target->role[i] == CELL_KNOWN)
      each_neighbour(target, i, [&](gsize n) { beside = beside || target->role[n] == CELL_HOLE; });
    seeds += beside;
  }
  guint8 *seen = g_new0(guint8, total);
  rings->queue = g_new(guint32, seeds + holes + 1);
  gsize head = 0, tail = 0;
  for (gsize i = 0; i < total && tail < seeds; i++) {
    gboolean beside = FALSE;
    if (target->role[i] == CELL_KNOWN)
      each_neighbour(target, i, [&](gsize n) { beside = beside || target->role[n] == CELL_HOLE; });
    if (beside)
      rings->queue[tail++] = (guint32)i;
  }
  rings->cells = rings->queue + seeds;
  rings->starts = g_array_new(FALSE, FALSE, sizeof(gsize));
  // Breadth first, one ring at a time: a ring is what the last one's cells reach.
  gsize ringEnd = tail;
  while (head < tail) {
    each_neighbour(target, rings->queue[head++], [&](gsize n) {
      if (!seen[n] && target->role[n] == CELL_HOLE) {
        seen[n] = 1;
        rings->queue[tail++] = (guint32)n;
      }
    });
    if (head == ringEnd && tail > ringEnd) {
      const gsize start = ringEnd - seeds;
      g_array_append_val(rings->starts, start);
      ringEnd = tail;
    }
  }
  const gsize end = tail - seeds;
  g_array_append_val(rings->starts, end);
  g_free(seen);
}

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
         step->pair->channels->colourCount);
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
  Rings rings;
  find_rings(pair->target, &rings);
  const gsize total = (gsize)pair->target->width * (gsize)pair->target->height;
  // A swept cell's match is what its neighbours take from; its colour counts in their distance.
  guint8 *swept = g_new0(guint8, total);
  const PatchPair sweepPair = {pair->target, pair->source, pair->channels, swept};
  gboolean going = TRUE;
  const guint ringCount = rings.starts->len - 1;
  for (guint r = 0; going && r < ringCount; r++) {
    const gsize first = g_array_index(rings.starts, gsize, r);
    const gsize count = g_array_index(rings.starts, gsize, r + 1) - first;
    SweepStep step = {&sweepPair, field, swept, rings.cells + first, count, r < EDGE_RINGS};
    const guint tasks = (guint)((count + RING_TASK_CELLS - 1) / RING_TASK_CELLS);
    going = runPatchTasks(work, tasks, sweep_task, &step,
                          units * (r + 1) / ringCount - units * r / ringCount);
    for (gsize k = 0; k < count; k++)
      swept[rings.cells[first + k]] = 1;
  }
  g_free(swept);
  g_free(rings.queue);
  g_array_free(rings.starts, TRUE);
  return going;
}
