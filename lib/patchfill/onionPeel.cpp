// Onion-peel filling of the coarsest level, one cell at a time in order of depth.
#include <cstring>

#include <glib.h>

#include "onionPeel.h"
#include "targetPatch.h"

namespace
{

// Below this many (hole cell, usable source cell) pairs every source centre is tried.
constexpr guint64 EXHAUSTIVE_PAIRS = 1u << 22;
constexpr guint RANDOM_TRIES = 48;

struct PeelStep {
  const PatchPair *pair; // with filled set
  guint step;
  NNField *field;
  guint8 *filled;
};

// The hole cells in breadth-first order from the known cells, 4-connected; returns how many
// were reached.
gsize depth_order(const TargetLevel *target, gsize *order)
{
  const gsize cells = (gsize)target->width * (gsize)target->height;
  guint8 *seen = g_new0(guint8, cells);
  gsize *queue = g_new(gsize, cells);
  gsize head = 0, tail = 0, reached = 0;
  for (gsize i = 0; i < cells; i++)
    if (target->role[i] == CELL_KNOWN) {
      seen[i] = 1;
      queue[tail++] = i;
    }
  while (head < tail) {
    const gsize i = queue[head++];
    const gint x = (gint)(i % (gsize)target->width), y = (gint)(i / (gsize)target->width);
    const gint steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto &s : steps) {
      gint nx = x + s[0], ny = y + s[1];
      if (!wrapCoordinate(&nx, target->width, target->wrapX) ||
          !wrapCoordinate(&ny, target->height, target->wrapY))
        continue;
      const gsize n = cellIndex(target->width, nx, ny);
      if (seen[n] || target->role[n] != CELL_HOLE)
        continue;
      seen[n] = 1;
      queue[tail++] = n;
      order[reached++] = n;
    }
  }
  g_free(queue);
  g_free(seen);
  return reached;
}

void try_centre(const PatchPair *pair, gint x, gint y, gint32 sx, gint32 sy, FieldCell *best)
{
  const SourceLevel *source = pair->source;
  if (sx < 0 || sy < 0 || sx >= source->width || sy >= source->height ||
      !source->usable[cellIndex(source->width, sx, sy)])
    return;
  const guint32 distance = patchDistance(pair, x, y, sx, sy, best->distance);
  if (distance < best->distance)
    *best = FieldCell{sx, sy, distance};
}

// The filled neighbours' matches, moved by the offset, then random centres and a halving
// random search around the best: cheaper than trying every centre on a large source.
void sampled_best(const PeelStep *peel, gint x, gint y, FieldCell *best)
{
  const TargetLevel *target = peel->pair->target;
  const SourceLevel *source = peel->pair->source;
  for (gint dy = -1; dy <= 1; dy++) {
    for (gint dx = -1; dx <= 1; dx++) {
      gint qx = x - dx, qy = y - dy;
      if (!wrapCoordinate(&qx, target->width, target->wrapX) ||
          !wrapCoordinate(&qy, target->height, target->wrapY))
        continue;
      const gsize q = cellIndex(target->width, qx, qy);
      if (peel->filled[q])
        try_centre(peel->pair, x, y, peel->field->cells[q].x + dx, peel->field->cells[q].y + dy,
                   best);
    }
  }
  PatchRandom random = randomAt(peel->step, x, y);
  for (guint k = 0; k < RANDOM_TRIES; k++) {
    gint32 sx, sy;
    drawUsableCentre(source, &random, &sx, &sy);
    try_centre(peel->pair, x, y, sx, sy, best);
  }
  for (gint radius = MAX(source->width, source->height) / 4; radius >= 1; radius /= 2)
    try_centre(peel->pair, x, y,
               best->x + (gint32)randomBelow(&random, 2 * (guint)radius + 1) - radius,
               best->y + (gint32)randomBelow(&random, 2 * (guint)radius + 1) - radius, best);
}

// Every source centre of a few rows, for one cell's exhaustive search.
constexpr gint SCAN_TASK_ROWS = 4;

struct Scan {
  const PatchPair *pair;
  gint x;
  gint y;
  const TargetPatch *patch; // the cell's, gathered
  FieldCell *best;          // per task: the best of its rows
};

void scan_rows(guint task, void *data)
{
  const Scan *scan = (const Scan *)data;
  const SourceLevel *source = scan->pair->source;
  FieldCell best = {-1, -1, G_MAXUINT32};
  const gint end = MIN(source->height, (gint)(task + 1) * SCAN_TASK_ROWS);
  for (gint sy = (gint)task * SCAN_TASK_ROWS; sy < end; sy++)
    for (gint sx = 0; sx < source->width; sx++) {
      const gsize s = cellIndex(source->width, sx, sy);
      if (!source->usable[s])
        continue;
      const guint32 distance =
          source->full[s]
              ? targetPatchDistance<true>(scan->pair, scan->patch, sx, sy, best.distance)
              : targetPatchDistance<false>(scan->pair, scan->patch, sx, sy, best.distance);
      if (distance < best.distance)
        best = FieldCell{sx, sy, distance};
    }
  scan->best[task] = best;
}

// Every source centre tried, the rows in shares on the workers; the first best in scan order
// wins, as it would on one thread.
gboolean exhaustive_best(PatchWork *work, const PatchPair *pair, gint x, gint y, guint64 units,
                         FieldCell *best)
{
  const guint tasks = (guint)((pair->source->height + SCAN_TASK_ROWS - 1) / SCAN_TASK_ROWS);
  FieldCell *bests = g_new(FieldCell, tasks);
  TargetPatch patch;
  gatherTargetPatch(pair, x, y, &patch);
  const Scan scan = {pair, x, y, &patch, bests};
  const gboolean done = runPatchTasks(work, tasks, scan_rows, (void *)&scan, units);
  for (guint task = 0; done && task < tasks; task++)
    if (bests[task].distance < best->distance)
      *best = bests[task];
  g_free(bests);
  return done;
}

// Sets cell i's match to best (a drawn centre when there is none) and copies its colour; the
// caller marks it filled.
void set_cell(const PeelStep *peel, gsize i, FieldCell best)
{
  const TargetLevel *target = peel->pair->target;
  const gint x = (gint)(i % (gsize)target->width), y = (gint)(i / (gsize)target->width);
  if (best.x < 0) {
    PatchRandom random = randomAt(peel->step, x, y);
    drawUsableCentre(peel->pair->source, &random, &best.x, &best.y);
  }
  peel->field->cells[i] = best;
  const guint count = peel->pair->channels->count;
  memcpy(target->pixels + i * count,
         peel->pair->source->pixels + cellIndex(peel->pair->source->width, best.x, best.y) * count,
         peel->pair->channels->appearanceCount);
}

void fill_sampled(const PeelStep *peel, gsize i)
{
  const gint width = peel->pair->target->width;
  FieldCell best = {-1, -1, G_MAXUINT32};
  sampled_best(peel, (gint)(i % (gsize)width), (gint)(i / (gsize)width), &best);
  set_cell(peel, i, best);
}

// The cells in order, as one task: each sees every cell before it.
struct Order {
  const PeelStep *peel;
  const gsize *cells;
  gsize count;
};

void sampled_task(guint, void *data)
{
  const Order *order = (const Order *)data;
  for (gsize k = 0; k < order->count; k++) {
    fill_sampled(order->peel, order->cells[k]);
    order->peel->filled[order->cells[k]] = 1;
  }
}

// Hole cells cut off from every known cell: nothing to continue, so any source cell will do.
void unreached_task(guint, void *data)
{
  const PeelStep *peel = (const PeelStep *)data;
  const TargetLevel *target = peel->pair->target;
  const gsize cells = (gsize)target->width * (gsize)target->height;
  for (gsize i = 0; i < cells; i++)
    if (target->role[i] == CELL_HOLE && !peel->filled[i]) {
      fill_sampled(peel, i);
      peel->filled[i] = 1;
    }
}

// One step per cell, in order, each searching the whole source on the workers.
gboolean fill_exhaustive(PatchWork *work, const PeelStep *peel, const gsize *order, gsize count,
                         guint64 units)
{
  const gint width = peel->pair->target->width;
  for (gsize k = 0; k < count; k++) {
    FieldCell best = {-1, -1, G_MAXUINT32};
    if (!exhaustive_best(work, peel->pair, (gint)(order[k] % (gsize)width),
                         (gint)(order[k] / (gsize)width),
                         units * (k + 1) / count - units * k / count, &best))
      return FALSE;
    set_cell(peel, order[k], best);
    peel->filled[order[k]] = 1;
  }
  return TRUE;
}

gboolean peel(PatchWork *work, const PeelStep *peel, guint64 units)
{
  const TargetLevel *target = peel->pair->target;
  const gsize cells = (gsize)target->width * (gsize)target->height;
  gsize *order = g_new(gsize, cells);
  const gsize reached = depth_order(target, order);
  gboolean done;
  if (peelTriesEveryCentre(reached, peel->pair->source->usableCount)) {
    done = fill_exhaustive(work, peel, order, reached, units);
  } else {
    const Order all = {peel, order, reached};
    done = runPatchTasks(work, 1, sampled_task, (void *)&all, units);
  }
  g_free(order);
  return done && runPatchTasks(work, 1, unreached_task, (void *)peel, 0);
}

} // namespace

gboolean peelOnion(PatchWork *work, const PatchPair *pair, guint step, NNField *field,
                   guint64 units)
{
  g_assert(pair->filled == nullptr);
  const gsize cells = (gsize)pair->target->width * (gsize)pair->target->height;
  guint8 *filled = g_new0(guint8, cells);
  PatchChannels colourOnly;
  withoutFeatures(pair->channels, &colourOnly);
  const PatchPair peelPair = {pair->target, pair->source, &colourOnly, filled, nullptr};
  const PeelStep peelStep = {&peelPair, step, field, filled};
  const gboolean done = peel(work, &peelStep, units);
  g_free(filled);
  return done;
}

gboolean peelTriesEveryCentre(guint64 holeCells, guint64 usableCells)
{
  return holeCells <= EXHAUSTIVE_PAIRS && holeCells * usableCells <= EXHAUSTIVE_PAIRS;
}
