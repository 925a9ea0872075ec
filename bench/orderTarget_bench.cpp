// The cost of ordering a large target: a disc of about 785000 points, for each kind of order.
#include <benchmark/benchmark.h>

#include "pixel/orderTarget.h"

static pointVector disc_points(gint radius)
{
  pointVector points = g_array_new(FALSE, FALSE, sizeof(Coordinates));
  for (gint y = -radius; y <= radius; y++)
    for (gint x = -radius; x <= radius; x++)
      if (x * x + y * y <= radius * radius) {
        const Coordinates p = {x + radius, y + radius};
        g_array_append_val(points, p);
      }
  return points;
}

static void BM_OrderTargetPoints(benchmark::State &state)
{
  pointVector disc = disc_points(500);
  pointVector points = g_array_sized_new(FALSE, FALSE, sizeof(Coordinates), disc->len);
  TImageSynthParameters parameters = {};
  parameters.matchContextType = (int)state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    g_array_set_size(points, 0);
    g_array_append_vals(points, disc->data, disc->len);
    GRand *prng = g_rand_new_with_seed(1198472);
    state.ResumeTiming();
    benchmark::DoNotOptimize(orderTargetPoints(&parameters, points, prng));
    g_rand_free(prng);
  }
  state.SetItemsProcessed(state.iterations() * disc->len);
  g_array_free(points, TRUE);
  g_array_free(disc, TRUE);
}
// Random, rim inward, outer columns first, centre outward, in and out.
BENCHMARK(BM_OrderTargetPoints)
    ->Arg(0)
    ->Arg(2)
    ->Arg(3)
    ->Arg(5)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
