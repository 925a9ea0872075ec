// The recent-prober stamps: every stamp starts as no target index, reads back what was
// written, and a tile comes into being only when a stamp is written in it, also when several
// workers write into a new tile at once.
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pixmapFixture.h"
#include "pixel/recentProber.h"

namespace
{

guint allocated_tiles(const TRecentProber &prober)
{
  guint count = 0;
  for (guint tile = 0; tile < prober.tilesAcross * prober.tilesDown; tile++)
    count += prober.tiles[tile].load() != nullptr;
  return count;
}

// 70 x 33: the last column and row of tiles are only partly inside the corpus.
TEST(RecentProber, StampsReadBackAndOnlyWrittenTilesExist)
{
  Map corpus = uniform_pixmap(70, 33, 1, 255);
  TRecentProber prober;
  prepareRecentProber(&corpus, &prober);
  EXPECT_EQ(prober.tilesAcross, 3u);
  EXPECT_EQ(prober.tilesDown, 2u);
  for (gint y = 0; y < 33; y++)
    for (gint x = 0; x < 70; x++)
      ASSERT_EQ(proberStamp(&prober, Coordinates{x, y}), G_MAXUINT) << x << ", " << y;
  EXPECT_EQ(allocated_tiles(prober), 0u);

  setProberStamp(&prober, Coordinates{69, 32}, 7);
  setProberStamp(&prober, Coordinates{31, 0}, 0);
  setProberStamp(&prober, Coordinates{0, 31}, 12);
  EXPECT_EQ(allocated_tiles(prober), 2u);
  for (gint y = 0; y < 33; y++)
    for (gint x = 0; x < 70; x++) {
      const guint expected = x == 69 && y == 32  ? 7
                             : x == 31 && y == 0 ? 0
                             : x == 0 && y == 31 ? 12
                                                 : G_MAXUINT;
      ASSERT_EQ(proberStamp(&prober, Coordinates{x, y}), expected) << x << ", " << y;
    }
  setProberStamp(&prober, Coordinates{69, 32}, 8);
  EXPECT_EQ(proberStamp(&prober, Coordinates{69, 32}), 8u);
  freeRecentProber(&prober);
  free_map(&corpus);
}

// Eight workers stamp the same fresh tiles, each its own cells: one tile survives per tile,
// no stamp is lost, and (under the sanitizers) no copy leaks and nothing races.
TEST(RecentProber, WorkersWritingIntoANewTileAtOnceShareOne)
{
  Map corpus = uniform_pixmap(64, 64, 1, 255);
  TRecentProber prober;
  prepareRecentProber(&corpus, &prober);
  std::vector<std::thread> workers;
  for (guint worker = 0; worker < 8; worker++)
    workers.emplace_back([&prober, worker] {
      for (gint y = 0; y < 64; y++)
        for (gint x = (gint)worker; x < 64; x += 8)
          setProberStamp(&prober, Coordinates{x, y}, (guint)(x + 64 * y));
    });
  for (std::thread &worker : workers)
    worker.join();
  EXPECT_EQ(allocated_tiles(prober), 4u);
  for (gint y = 0; y < 64; y++)
    for (gint x = 0; x < 64; x++)
      ASSERT_EQ(proberStamp(&prober, Coordinates{x, y}), (guint)(x + 64 * y)) << x << ", " << y;
  freeRecentProber(&prober);
  free_map(&corpus);
}

} // namespace
