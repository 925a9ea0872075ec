// Finding the rings of a hole, breadth first from the known cells that border it.
#include <glib.h>

#include "holeRings.h"

namespace
{

gboolean borders_hole(const TargetLevel *target, gsize i)
{
  gboolean beside = FALSE;
  if (target->role[i] == CELL_KNOWN)
    eachNeighbour(target, i, [&](gsize n) { beside = beside || target->role[n] == CELL_HOLE; });
  return beside;
}

} // namespace

void findHoleRings(const TargetLevel *target, HoleRings *rings)
{
  g_assert((guint64)target->width * (guint64)target->height <= G_MAXUINT32);
  const gsize total = (gsize)target->width * (gsize)target->height;
  // Only known cells beside a hole start the search: a large known middle costs nothing.
  gsize holes = 0, seeds = 0;
  for (gsize i = 0; i < total; i++) {
    holes += target->role[i] == CELL_HOLE;
    seeds += borders_hole(target, i);
  }
  guint8 *seen = g_new0(guint8, total);
  rings->queue = g_new(guint32, seeds + holes + 1);
  gsize head = 0, tail = 0;
  for (gsize i = 0; i < total && tail < seeds; i++)
    if (borders_hole(target, i))
      rings->queue[tail++] = (guint32)i;
  rings->cells = rings->queue + seeds;
  rings->starts = g_array_new(FALSE, FALSE, sizeof(gsize));
  // Breadth first, one ring at a time: a ring is what the last one's cells reach.
  gsize ringEnd = tail;
  while (head < tail) {
    eachNeighbour(target, rings->queue[head++], [&](gsize n) {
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

void freeHoleRings(HoleRings *rings)
{
  g_free(rings->queue);
  g_array_free(rings->starts, TRUE);
  *rings = {};
}
