// The recent-prober stamps, allocated tile by tile as the workers write them.
#include <glib.h>

#include "recentProber.h"

static_assert(std::atomic<guint *>::is_always_lock_free);
static_assert(std::atomic_ref<guint>::is_always_lock_free);

void prepareRecentProber(const Map *corpusMap, TRecentProber *prober)
{
  prober->tilesAcross = (corpusMap->width + PROBER_TILE_SIDE - 1) / PROBER_TILE_SIDE;
  prober->tilesDown = (corpusMap->height + PROBER_TILE_SIDE - 1) / PROBER_TILE_SIDE;
  const gsize count = (gsize)prober->tilesAcross * prober->tilesDown;
  prober->tiles = g_new(std::atomic<guint *>, MAX(count, 1));
  for (gsize tile = 0; tile < count; tile++)
    prober->tiles[tile].store(nullptr, std::memory_order_relaxed);
}

void freeRecentProber(TRecentProber *prober)
{
  const gsize count = (gsize)prober->tilesAcross * prober->tilesDown;
  for (gsize tile = 0; tile < count; tile++)
    g_free(prober->tiles[tile].load(std::memory_order_relaxed));
  g_free(prober->tiles);
}

// Two workers may reach an empty tile at once: each fills a tile of its own, the first to
// publish it wins and the other frees its copy and writes into the winner's.
guint *publishProberTile(TRecentProber *prober, guint tile)
{
  std::atomic<guint *> &slot = prober->tiles[tile];
  guint *cells = nullptr;
  guint *fresh = g_new(guint, PROBER_TILE_SIDE * PROBER_TILE_SIDE);
  for (guint cell = 0; cell < PROBER_TILE_SIDE * PROBER_TILE_SIDE; cell++)
    fresh[cell] = G_MAXUINT;
  if (slot.compare_exchange_strong(cells, fresh, std::memory_order_acq_rel,
                                   std::memory_order_acquire))
    return fresh;
  g_free(fresh);
  return cells;
}
