// Time of an engine call's preparation, dominated by building and sorting the offset list.
#include <cstring>

#include <benchmark/benchmark.h>

#include "pixel/enginePrepare.h"
#include "engineTypes.h"

// Fills the cells bytewise with 255, the selection byte at the start of each included, so that
// every pixel is selected and all have the same colour.
static Map selected_pixmap(guint side, guint depth)
{
  Map map;
  new_pixmap(&map, side, side, depth);
  std::memset(map.data->data, 255, (size_t)side * side * depth);
  return map;
}

static void BM_PrepareEngineData(benchmark::State &state)
{
  const guint side = (guint)state.range(0);
  TFormatIndices indices;
  prepareImageFormatIndices(&indices, 3, 0, FALSE, FALSE, FALSE);
  // Both maps are made once, outside the timed loop, and serve all its iterations.
  Map target = selected_pixmap(side, indices.total_bpp);
  Map corpus = selected_pixmap(side, indices.total_bpp);
  const TImageSynthParameters parameters = {FALSE, FALSE, 1, 0.5, 0.117, 30, 200};
  for (auto _ : state) {
    TPreparedData data;
    if (prepareEngineData(&parameters, &indices, &target, &corpus, &data) != IMAGE_SYNTH_SUCCESS)
      state.SkipWithError("preparation failed");
    else
      freePreparedData(&data);
  }
  free_map(&target);
  free_map(&corpus);
}
// The argument is a side: 100 gives 10000 points a map, 1000 a million.
BENCHMARK(BM_PrepareEngineData)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
