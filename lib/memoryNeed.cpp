// The methods' memory needs, reckoned from the sizes of what they allocate, and a reservation
// that tells whether the process can have it.
#include <glib.h>
#ifdef G_OS_UNIX
#include <sys/mman.h>
#endif

#include "memoryNeed.h"

namespace
{

// A target point and its source (8 bytes each), and the has-value bit rounded up to a byte;
// the ordered contexts add the fill order's sort element and a copy of the point.
constexpr guint64 PIXEL_BYTES_PER_TARGET_CELL = 8 + 8 + 1;
constexpr guint64 ORDER_BYTES_PER_TARGET_CELL = 16 + 8;
constexpr int FIRST_ORDERED_CONTEXT = 2;
// A corpus run's share (at most one per two cells) and the prober's stamp.
constexpr guint64 PIXEL_BYTES_PER_CORPUS_CELL = 4 + 4;
// A sources coordmap cell.
constexpr guint64 SOURCE_CELL_BYTES = 8;
// A target window cell holds its channels, role and state at every level (a third more for the
// coarser ones), its field cells at two levels, the vote sums, and the last step's queues and
// orders; a corpus window cell its channels and usability at every level.
constexpr guint64 PATCH_BYTES_PER_TARGET_CELL = 32;
constexpr guint64 PATCH_BYTES_PER_CORPUS_CELL = 16;
// Each worker thread reserves its stack and, with glibc, an arena for its allocations: both
// count against an address-space limit such as ulimit -v.
constexpr guint64 WORKER_RESERVE_BYTES = (guint64)72 << 20;

guint64 cells_of(const Map *map)
{
  return (guint64)map->width * map->height;
}

// a * b + c, or G_MAXUINT64 when that does not fit.
guint64 saturating(guint64 a, guint64 b, guint64 c)
{
  if (b != 0 && a > (G_MAXUINT64 - c) / b)
    return G_MAXUINT64;
  return a * b + c;
}

gboolean reserve(gsize bytes)
{
#ifdef G_OS_UNIX
  void *block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED)
    return FALSE;
  munmap(block, bytes);
  return TRUE;
#else
  gpointer block = g_try_malloc(bytes);
  g_free(block);
  return block != nullptr;
#endif
}

} // namespace

guint64 pixelMethodMemoryNeed(const Map *targetMap, const Map *corpusMap, int matchContextType,
                              gboolean withSources)
{
  const guint64 target = cells_of(targetMap);
  const guint64 corpus = saturating(cells_of(corpusMap), PIXEL_BYTES_PER_CORPUS_CELL, 0);
  const guint64 perCell =
      PIXEL_BYTES_PER_TARGET_CELL +
      (matchContextType >= FIRST_ORDERED_CONTEXT ? ORDER_BYTES_PER_TARGET_CELL : 0) +
      (withSources ? SOURCE_CELL_BYTES : 0);
  return saturating(target, perCell, corpus);
}

guint64 patchFillMemoryNeed(guint64 targetWindowCells, guint64 corpusWindowCells,
                            guint64 targetMapCells)
{
  const guint64 sources = saturating(targetMapCells, SOURCE_CELL_BYTES, 0);
  const guint64 corpus = saturating(corpusWindowCells, PATCH_BYTES_PER_CORPUS_CELL, sources);
  return saturating(targetWindowCells, PATCH_BYTES_PER_TARGET_CELL, corpus);
}

gboolean memoryCanHold(guint64 bytes, guint workers)
{
  const guint64 total = saturating(workers, WORKER_RESERVE_BYTES, bytes);
  if (total > G_MAXSIZE || total < bytes)
    return FALSE;
  return reserve((gsize)total);
}
