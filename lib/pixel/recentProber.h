// The recent-prober stamps: for each corpus point, the last target index that scored it as a
// candidate proposed by a neighbour's source. Only the corpus tiles that a stamp falls in are
// ever allocated, so the stamps cost memory in proportion to the part of the corpus that the
// neighbours' sources reach, not to the corpus.
#pragma once

#include <atomic>

#include <glib.h>

#include "map.h"

// Tiles of 32 x 32 stamps: one page each.
constexpr guint PROBER_TILE_BITS = 5;
constexpr guint PROBER_TILE_SIDE = 1u << PROBER_TILE_BITS;

struct TRecentProber {
  guint tilesAcross;
  guint tilesDown;
  std::atomic<guint *> *tiles; // tilesAcross x tilesDown; null: every stamp of the tile G_MAXUINT
};

// Stamps for a corpus of the map's size, every one G_MAXUINT: no target index. Free with
// freeRecentProber.
void prepareRecentProber(const Map *corpusMap, TRecentProber *prober);
void freeRecentProber(TRecentProber *prober);

// Allocates tile `tile` unless another worker has just done so; returns the published tile.
// Any number of workers may call it at once.
guint *publishProberTile(TRecentProber *prober, guint tile);

inline guint proberTileOf(const TRecentProber *prober, Coordinates point)
{
  return (guint)(point.y >> PROBER_TILE_BITS) * prober->tilesAcross +
         (guint)(point.x >> PROBER_TILE_BITS);
}

inline guint proberCellOf(Coordinates point)
{
  return ((guint)point.y % PROBER_TILE_SIDE) * PROBER_TILE_SIDE + (guint)point.x % PROBER_TILE_SIDE;
}

// Stamps are read and written by every worker without a lock; a stamp seen late only repeats
// or skips one scoring. point must lie in the corpus.
inline guint proberStamp(const TRecentProber *prober, Coordinates point)
{
  guint *tile = prober->tiles[proberTileOf(prober, point)].load(std::memory_order_acquire);
  if (tile == nullptr)
    return G_MAXUINT;
  return std::atomic_ref<guint>(tile[proberCellOf(point)]).load(std::memory_order_relaxed);
}

inline void setProberStamp(TRecentProber *prober, Coordinates point, guint targetIndex)
{
  const guint tileIndex = proberTileOf(prober, point);
  guint *tile = prober->tiles[tileIndex].load(std::memory_order_acquire);
  if (tile == nullptr)
    tile = publishProberTile(prober, tileIndex);
  std::atomic_ref<guint>(tile[proberCellOf(point)]).store(targetIndex, std::memory_order_relaxed);
}
