// Counting the field's uses of the source with box sums over the box that its matches reach.
#include <cmath>

#include <glib.h>

#include "nnField.h"
#include "patchOccurrence.h"

namespace
{

// A patch is taken too often once its cells' mean use passes this share of an even spread's, and
// at least one use (a region copied once is fair). Measured on the renders, a half showed more of
// the sample for no loss of coherence, where one and two still let a render repeat its sample's
// commonest pieces.
constexpr double FAIR_SHARE = 0.5;
// What one use too many costs, per compared cell and unit of channel weight: a squared
// difference of this much. Measured on the renders, half of it showed less of the sample, and
// twice and more made them less coherent.
constexpr double OVERUSE_COST = 10.0;

struct Box {
  gint x0, y0, x1, y1; // inclusive
};

// The source cells that a cost can reach: two patch radii around every match.
gboolean box_of(const NNField *field, const SourceLevel *source, Box *box)
{
  *box = {G_MAXINT, G_MAXINT, -1, -1};
  const gsize cells = (gsize)field->width * (gsize)field->height;
  for (gsize i = 0; i < cells; i++)
    if (field->active[i]) {
      const FieldCell match = field->cells[i];
      *box = {MIN(box->x0, match.x), MIN(box->y0, match.y), MAX(box->x1, match.x),
              MAX(box->y1, match.y)};
    }
  if (box->x1 < 0)
    return FALSE;
  const gint reach = 2 * source->radius;
  *box = {MAX(0, box->x0 - reach), MAX(0, box->y0 - reach), MIN(source->width - 1, box->x1 + reach),
          MIN(source->height - 1, box->y1 + reach)};
  return TRUE;
}

// Calls emit(i, sum) for every cell i of the width x height plane with the sum of in over the
// cells within radius of it on either axis: a window of column sums slides down the rows, and
// a running sum along each row over it.
template <typename Emit>
void box_sums(const guint32 *in, gint width, gint height, gint radius, Emit emit)
{
  guint64 *columns = g_new0(guint64, width);
  for (gint y = 0; y < MIN(radius, height); y++)
    for (gint x = 0; x < width; x++)
      columns[x] += in[cellIndex(width, x, y)];
  for (gint y = 0; y < height; y++) {
    if (y + radius < height)
      for (gint x = 0; x < width; x++)
        columns[x] += in[cellIndex(width, x, y + radius)];
    guint64 sum = 0;
    for (gint x = 0; x < MIN(radius, width); x++)
      sum += columns[x];
    for (gint x = 0; x < width; x++) {
      if (x + radius < width)
        sum += columns[x + radius];
      emit(cellIndex(width, x, y), sum);
      if (x - radius >= 0)
        sum -= columns[x - radius];
    }
    if (y - radius >= 0)
      for (gint x = 0; x < width; x++)
        columns[x] -= in[cellIndex(width, x, y - radius)];
  }
  g_free(columns);
}

} // namespace

void measureOccurrences(const NNField *field, const SourceLevel *source,
                        const PatchChannels *channels, OccurrenceCost *cost)
{
  freeOccurrences(cost);
  Box box;
  if (!box_of(field, source, &box))
    return;
  const gint width = box.x1 - box.x0 + 1, height = box.y1 - box.y0 + 1;
  const gsize cells = (gsize)width * (gsize)height;
  guint32 *counts = g_new0(guint32, cells);
  const gsize targetCells = (gsize)field->width * (gsize)field->height;
  for (gsize i = 0; i < targetCells; i++)
    if (field->active[i])
      counts[cellIndex(width, field->cells[i].x - box.x0, field->cells[i].y - box.y0)]++;
  // A source cell's uses: the matches whose patch covers it, at most all of them. Their sum over
  // a patch, over the patch's area squared, is the mean use of its cells, one use being one
  // target cell. The costs take the counts' place.
  guint32 *uses = g_new(guint32, cells);
  box_sums(counts, width, height, source->radius,
           [&](gsize i, guint64 sum) { uses[i] = (guint32)sum; });
  const double area = (double)((2 * source->radius + 1) * (2 * source->radius + 1));
  const double even = (double)field->activeCount / MAX(1u, source->fullCount);
  const double fair = MAX(1.0, FAIR_SHARE * even);
  guint weights = 0;
  for (guint c = 0; c < channels->colourCount; c++)
    weights += channels->weight[c];
  const double unit = OVERUSE_COST * area * weights;
  box_sums(uses, width, height, source->radius, [&](gsize i, guint64 sum) {
    const double excess = (double)sum / (area * area) - fair;
    counts[i] = excess <= 0 ? 0 : (guint32)MIN(1e9, std::round(unit * excess));
  });
  g_free(uses);
  *cost = {box.x0, box.y0, width, height, counts};
}

void freeOccurrences(OccurrenceCost *cost)
{
  g_free(cost->cost);
  *cost = {};
}
