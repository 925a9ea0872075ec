// The neighbourhood offsets nearest first, built band by band as the scans reach them.
#include <algorithm>
#include <cmath>

#include <glib.h>

#include "lockAnnotations.h"
#include "sortedOffsets.h"

namespace
{

// The largest r with r * r <= n.
guint64 floor_sqrt(guint64 n)
{
  guint64 r = (guint64)std::sqrt((double)n);
  while (r > 0 && r * r > n)
    r--;
  while ((r + 1) * (r + 1) <= n)
    r++;
  return r;
}

// The smallest r with r * r >= n.
guint64 ceil_sqrt(guint64 n)
{
  const guint64 r = floor_sqrt(n);
  return r * r == n ? r : r + 1;
}

guint64 distance_key(Coordinates c)
{
  return (guint64)((gint64)c.x * c.x) + (guint64)((gint64)c.y * c.y);
}

// The order of the sequence: nearest first; at equal distance, higher rows first, and within
// a row the larger x first. No two offsets are equal, so this order is total.
bool comes_before(Coordinates a, Coordinates b)
{
  const guint64 ka = distance_key(a), kb = distance_key(b);
  if (ka != kb)
    return ka < kb;
  if (a.y != b.y)
    return a.y > b.y;
  return a.x > b.x;
}

// The x >= 0 of row y whose x^2 + y^2 lies in [firstKey, endKey), inside the window, as the
// range [*first, *last]; FALSE when there is none.
gboolean row_range(const TSortedOffsets *offsets, const OffsetBand *band, gint y, guint64 *first,
                   guint64 *last)
{
  const guint64 y2 = (guint64)((gint64)y * y);
  if (y2 >= band->endKey)
    return FALSE;
  *first = band->firstKey > y2 ? ceil_sqrt(band->firstKey - y2) : 0;
  *last = std::min(floor_sqrt(band->endKey - 1 - y2), (guint64)offsets->width - 1);
  return *first <= *last;
}

// Visits the offsets of the band in any order.
template <typename Visit>
void for_band_offsets(const TSortedOffsets *o, const OffsetBand *b, Visit visit)
{
  for (gint y = 1 - o->height; y < o->height; y++) {
    guint64 first, last;
    if (!row_range(o, b, y, &first, &last))
      continue;
    for (guint64 x = first; x <= last; x++) {
      visit(Coordinates{(gint)x, y});
      if (x != 0)
        visit(Coordinates{-(gint)x, y});
    }
  }
}

void build_band(const TSortedOffsets *offsets, OffsetBand *band)
{
  guint64 count = 0;
  for_band_offsets(offsets, band, [&count](Coordinates) { count++; });
  g_assert(count <= G_MAXUINT);
  Coordinates *cells = g_new(Coordinates, MAX(count, 1));
  guint filled = 0;
  for_band_offsets(offsets, band, [cells, &filled](Coordinates c) { cells[filled++] = c; });
  std::sort(cells, cells + filled, comes_before);
  band->count = filled;
  band->offsets.store(cells, std::memory_order_release);
}

// r * r + 1, or G_MAXUINT64 when that does not fit.
guint64 end_key_of_radius(guint64 radius)
{
  return radius >= G_MAXUINT32 ? G_MAXUINT64 : radius * radius + 1;
}

} // namespace

void prepareSortedOffsets(const Map *targetMap, const Map *corpusMap, TSortedOffsets *offsets)
{
  prepareOffsetWindow((gint)MIN(targetMap->width, corpusMap->width),
                      (gint)MIN(targetMap->height, corpusMap->height), OFFSET_PREFIX_RADIUS,
                      offsets);
}

// Band k ends beyond radius r_k, where r_0 is the prefix radius and r_k+1 = 2 r_k + 1, so a
// scan that goes farther builds a few bands, each holding about three times the offsets of all
// before it.
void prepareOffsetWindow(gint width, gint height, guint prefixRadius, TSortedOffsets *offsets)
{
  g_assert(width > 0 && height > 0);
  offsets->width = width;
  offsets->height = height;
  g_mutex_init(&offsets->buildLock);
  const guint64 lastKey =
      (guint64)(width - 1) * (guint64)(width - 1) + (guint64)(height - 1) * (guint64)(height - 1);
  guint64 firstKey = 0;
  guint64 radius = prefixRadius;
  guint count = 0;
  while (firstKey <= lastKey) {
    g_assert(count < MAX_OFFSET_BANDS);
    OffsetBand *band = &offsets->bands[count++];
    band->firstKey = firstKey;
    band->endKey = std::min(end_key_of_radius(radius), lastKey + 1);
    band->offsets.store(nullptr, std::memory_order_relaxed);
    band->count = 0;
    firstKey = band->endKey;
    radius = 2 * radius + 1;
  }
  offsets->bandCount = count;
  build_band(offsets, &offsets->bands[0]);
}

void freeSortedOffsets(TSortedOffsets *offsets)
{
  for (guint band = 0; band < offsets->bandCount; band++)
    g_free((gpointer)offsets->bands[band].offsets.load(std::memory_order_relaxed));
  g_mutex_clear(&offsets->buildLock);
}

// Built at most once: the first scan to arrive builds it under the lock, the others wait for
// it there or, once it is published, read it without one.
const Coordinates *sortedOffsetBand(TSortedOffsets *offsets, guint band, guint *count)
{
  g_assert(band < offsets->bandCount);
  OffsetBand *b = &offsets->bands[band];
  const Coordinates *list = b->offsets.load(std::memory_order_acquire);
  if (list == nullptr) {
    lockMutex(&offsets->buildLock);
    if (b->offsets.load(std::memory_order_relaxed) == nullptr)
      build_band(offsets, b);
    list = b->offsets.load(std::memory_order_relaxed);
    unlockMutex(&offsets->buildLock);
  }
  *count = b->count;
  return list;
}

guint64 sortedOffsetCount(const TSortedOffsets *offsets)
{
  return (2 * (guint64)offsets->width - 1) * (2 * (guint64)offsets->height - 1);
}
