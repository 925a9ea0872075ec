// The synthesis locks: readers of a target cell always get a colour and a source that were
// written together, while the cells' owners keep changing them.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engineCells.h"
#include "pixel/enginePrepare.h"
#include "pixmapFixture.h"
#include "pointFixture.h"
#include "pixel/synthesisLocks.h"

namespace
{

// A colour that names its source, so that a torn read shows.
Pixelel colour_of(Coordinates source, guint channel)
{
  return (Pixelel)(source.x * 7 + source.y * 13 + channel * 29);
}

// Four owners rewrite the colour and source of their own cells of a small target as fast as
// they can while four readers copy random cells: every copy is a pair that one write made, the
// pixelels that nobody writes come through unchanged, and each final value is the last write.
TEST(SynthesisLocks, ReadersSeeColourAndSourceThatWereWrittenTogether)
{
  const gint width = 6, height = 3, writes = 4000;
  Map target = uniform_pixmap(width, height, 5, 255);
  for (gint y = 0; y < height; y++)
    for (gint x = 0; x < width; x++)
      set_pixelel(&target, x, y, 4, 99);
  std::vector<Coordinates> cells;
  for (gint y = 0; y < height; y++)
    for (gint x = 0; x < width; x++)
      cells.push_back({x, y});
  pointVector points = points_of(cells);
  TSourceMap sources;
  prepare_target_sources(points, &sources);
  for (Coordinates cell : cells) {
    Pixelel colour[5] = {0, colour_of(null_coords, 1), colour_of(null_coords, 2),
                         colour_of(null_coords, 3), 0};
    writeTargetCell(&target, &sources, cell, colour, 1, 4, null_coords);
  }
  initSynthesisLocks();
  std::atomic<int> torn{0}, readsDone{0};
  std::vector<std::thread> threads;
  for (gint owner = 0; owner < 4; owner++)
    threads.emplace_back([&, owner] {
      for (gint write = 0; write < writes; write++)
        for (size_t c = (size_t)owner; c < cells.size(); c += 4) {
          const Coordinates source = {write, (gint)c};
          Pixelel colour[5] = {0, colour_of(source, 1), colour_of(source, 2), colour_of(source, 3),
                               0};
          writeTargetCell(&target, &sources, cells[c], colour, 1, 4, source);
        }
    });
  for (gint reader = 0; reader < 4; reader++)
    threads.emplace_back([&, reader] {
      GRand *pick = g_rand_new_with_seed(reader);
      for (gint read = 0; read < writes * 4; read++) {
        Pixelel pixel[5];
        Coordinates source;
        readTargetCell(&target, &sources, cells[g_rand_int_range(pick, 0, (gint)cells.size())], 5,
                       pixel, &source);
        const bool whole = pixel[0] == 255 && pixel[4] == 99 && pixel[1] == colour_of(source, 1) &&
                           pixel[2] == colour_of(source, 2) && pixel[3] == colour_of(source, 3);
        torn += whole ? 0 : 1;
      }
      readsDone++;
      g_rand_free(pick);
    });
  for (std::thread &thread : threads)
    thread.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(readsDone.load(), 4);
  for (size_t c = 0; c < cells.size(); c++)
    EXPECT_EQ(getSourceOf(cells[c], &sources), (Coordinates{writes - 1, (gint)c}));
  free_map(&sources.cells);
  g_array_free(points, TRUE);
  free_map(&target);
}

} // namespace
