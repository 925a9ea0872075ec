// The PatchMatch pass: propagation, then random search, cell by cell through a band.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include <glib.h>

#include "patchSearch.h"

namespace
{

// The first and last row of every band as they stood before the pass: the only cells that a
// task reads outside its own band. Row slot 2b is band b's first row, 2b + 1 its last.
struct BandEdges {
  FieldCell *cells;
  gint width;
  gint rows; // of a band
};

gsize edge_slot(const BandEdges *edges, gint y)
{
  const gint band = y / edges->rows;
  return (gsize)(2 * band + (y == band * edges->rows ? 0 : 1));
}

void copy_edges(const NNField *field, BandEdges *edges)
{
  const guint bands = fieldBandCount(field->height);
  edges->width = field->width;
  edges->rows = fieldBandRows(field->height);
  edges->cells = g_new(FieldCell, (gsize)bands * 2 * field->width);
  for (guint band = 0; band < bands; band++) {
    const gint first = (gint)band * edges->rows;
    const gint last = MIN(field->height, first + edges->rows) - 1;
    for (const gint y : {first, last})
      memcpy(edges->cells + edge_slot(edges, y) * field->width,
             field->cells + cellIndex(field->width, 0, y), field->width * sizeof(FieldCell));
  }
}

struct SearchStep {
  const PatchPair *pair;
  NNField *field;
  BandEdges edges;
  gboolean forward;
  guint step;
  const guint *order; // the bands, most active cells first: task t searches band order[t]
};

// The bands by their active cells, most first, ties in band order. The workers take the tasks in
// order, so that the bands that cost most start first and the last to end are short ones: where
// the active cells lie in a few bands (the border of an uncrop, a hole in a large layer), those
// bands otherwise came last and kept one worker busy while the others waited. Which band a task
// searches changes nothing of what it computes.
guint *bands_by_work(const NNField *field, gint rows)
{
  const guint bands = fieldBandCount(field->height);
  guint *order = g_new(guint, bands);
  gsize *active = g_new0(gsize, bands);
  for (guint band = 0; band < bands; band++) {
    order[band] = band;
    const gsize first = cellIndex(field->width, 0, (gint)band * rows);
    const gsize end = cellIndex(field->width, 0, MIN(field->height, (gint)(band + 1) * rows));
    for (gsize i = first; i < end; i++)
      active[band] += field->active[i] != 0;
  }
  std::stable_sort(order, order + bands, [&](guint a, guint b) { return active[a] > active[b]; });
  g_free(active);
  return order;
}

struct Band {
  gint first; // rows first .. end - 1
  gint end;
};

void try_candidate(const PatchPair *pair, gint x, gint y, gint32 sx, gint32 sy, FieldCell *best)
{
  const SourceLevel *source = pair->source;
  if (sx < 0 || sy < 0 || sx >= source->width || sy >= source->height ||
      !source->usable[cellIndex(source->width, sx, sy)])
    return;
  if (sx == best->x && sy == best->y)
    return;
  const guint32 extra = occurrenceCost(pair->occurrence, sx, sy);
  if (extra >= best->distance)
    return;
  const guint32 distance = extra + patchDistance(pair, x, y, sx, sy, best->distance - extra);
  if (distance < best->distance)
    *best = FieldCell{sx, sy, distance};
}

// The neighbour one step back along an axis proposes its match moved one step on.
void propagate(const SearchStep *step, const Band &band, gint x, gint y, gint dx, gint dy,
               FieldCell *best)
{
  const TargetLevel *target = step->pair->target;
  gint qx = x - dx, qy = y - dy;
  if (!wrapCoordinate(&qx, target->width, target->wrapX) ||
      !wrapCoordinate(&qy, target->height, target->wrapY))
    return;
  const gsize q = cellIndex(target->width, qx, qy);
  if (!step->field->active[q])
    return;
  // A neighbour across the band's edge is always an edge row of the next band.
  const FieldCell match =
      qy >= band.first && qy < band.end
          ? step->field->cells[q]
          : step->edges.cells[edge_slot(&step->edges, qy) * step->edges.width + qx];
  try_candidate(step->pair, x, y, match.x + dx, match.y + dy, best);
}

// How far around its match a cell's random search looks at most. A source wider than this is a
// fine level of a large layer: its matches come down from the coarser levels, which searched
// the whole source at their scale, a candidate farther out almost never wins, and each costs a
// miss of the processor's caches. A sample or a band no larger is searched whole.
constexpr gint RANDOM_SEARCH_REACH = 256;

void random_search(const SearchStep *step, gint x, gint y, FieldCell *best)
{
  const SourceLevel *source = step->pair->source;
  PatchRandom random = randomAt(step->step, x, y);
  for (gint radius = MIN(RANDOM_SEARCH_REACH, MAX(source->width, source->height)); radius >= 1;
       radius /= 2) {
    const gint32 sx = best->x + (gint32)randomBelow(&random, 2 * (guint)radius + 1) - radius;
    const gint32 sy = best->y + (gint32)randomBelow(&random, 2 * (guint)radius + 1) - radius;
    try_candidate(step->pair, x, y, CLAMP(sx, 0, source->width - 1),
                  CLAMP(sy, 0, source->height - 1), best);
  }
}

void search_cell(const SearchStep *step, const Band &band, gint x, gint y)
{
  const gsize i = cellIndex(step->field->width, x, y);
  if (!step->field->active[i])
    return;
  FieldCell best = step->field->cells[i];
  const gint direction = step->forward ? 1 : -1;
  propagate(step, band, x, y, direction, 0, &best);
  propagate(step, band, x, y, 0, direction, &best);
  random_search(step, x, y, &best);
  step->field->cells[i] = best;
}

void search_band(guint task, void *data)
{
  const SearchStep *step = (const SearchStep *)data;
  const NNField *field = step->field;
  const gint rows = step->edges.rows;
  const gint b = (gint)step->order[task];
  const Band band = {b * rows, MIN(field->height, (b + 1) * rows)};
  for (gint row = 0; row < band.end - band.first; row++) {
    const gint y = step->forward ? band.first + row : band.end - 1 - row;
    for (gint column = 0; column < field->width; column++)
      search_cell(step, band, step->forward ? column : field->width - 1 - column, y);
  }
}

} // namespace

gboolean searchField(PatchWork *work, const PatchPair *pair, guint passIndex, guint step,
                     NNField *field, guint64 units)
{
  SearchStep search = {pair, field, {}, passIndex % 2 == 0, step, nullptr};
  copy_edges(field, &search.edges);
  guint *order = bands_by_work(field, search.edges.rows);
  search.order = order;
  const gboolean done =
      runPatchTasks(work, fieldBandCount(field->height), search_band, &search, units);
  g_free(order);
  g_free(search.edges.cells);
  return done;
}
