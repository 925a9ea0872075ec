// The exact nearest-patch search behind the coherence measure.
#include <algorithm>
#include <atomic>
#include <climits>
#include <thread>
#include <unordered_map>

#include "nearestPatch.h"

namespace
{

constexpr int ROW_VALUES = PATCH_SIDE * 3;
constexpr size_t CHUNK = 64; // queries a worker takes at a time

// The sum of squared differences of two patches, or any value at least bound once the sum of
// the rows so far reaches it.
inline int bounded_ssd(const uint8_t *a, const uint8_t *b, int bound)
{
  int sum = 0;
  for (int row = 0; row < PATCH_SIDE; row++) {
    for (int k = 0; k < ROW_VALUES; k++) {
      const int d = (int)a[k] - (int)b[k];
      sum += d * d;
    }
    if (sum >= bound)
      return sum;
    a += ROW_VALUES;
    b += ROW_VALUES;
  }
  return sum;
}

inline uint64_t position_key(int x, int y)
{
  return ((uint64_t)(uint32_t)y << 32) | (uint32_t)x;
}

struct Search {
  const PatchSet *queries;
  const PatchSet *sources;
  std::unordered_map<uint64_t, size_t> sourceAt; // read-only while the workers run
  std::atomic<size_t> nextChunk;
  std::vector<double> *distances;
};

// The nearest source of query q. The source beside the previous query's match is tried first:
// in a coherent result it is often the nearest, and an early small bound makes every other
// candidate cheap to rule out. Every source is still compared, so the minimum is exact.
int nearest_ssd(const Search &search, size_t q, size_t seed, size_t *best)
{
  const PatchSet &sources = *search.sources;
  const uint8_t *query = &search.queries->values[q * PATCH_VALUES];
  int bestSsd = bounded_ssd(query, &sources.values[seed * PATCH_VALUES], INT_MAX);
  *best = seed;
  const size_t count = patch_count(sources);
  for (size_t s = 0; s < count && bestSsd > 0; s++) {
    const int ssd = bounded_ssd(query, &sources.values[s * PATCH_VALUES], bestSsd);
    if (ssd < bestSsd) {
      bestSsd = ssd;
      *best = s;
    }
  }
  return bestSsd;
}

// The source one pixel right of the previous query's match, when the previous query is the
// pixel to the left and that source exists; otherwise the first source.
size_t seed_for(const Search &search, size_t q, size_t chunkStart, size_t previousBest)
{
  const PatchSet &queries = *search.queries;
  const PatchSet &sources = *search.sources;
  if (q == chunkStart || queries.y[q] != queries.y[q - 1] || queries.x[q] != queries.x[q - 1] + 1)
    return 0;
  const auto found =
      search.sourceAt.find(position_key(sources.x[previousBest] + 1, sources.y[previousBest]));
  return found == search.sourceAt.end() ? 0 : found->second;
}

// Each worker takes chunks of consecutive queries from the shared atomic count and writes
// only those queries' distances; everything else it reads is not written while it runs.
void search_worker(Search *search)
{
  const size_t count = patch_count(*search->queries);
  for (;;) {
    const size_t start = search->nextChunk.fetch_add(1) * CHUNK;
    if (start >= count)
      return;
    const size_t end = std::min(count, start + CHUNK);
    size_t best = 0;
    for (size_t q = start; q < end; q++) {
      const size_t seed = seed_for(*search, q, start, best);
      const int ssd = nearest_ssd(*search, q, seed, &best);
      (*search->distances)[q] = (double)ssd / PATCH_VALUES;
    }
  }
}

} // namespace

void add_patch(const RgbImage &image, int x, int y, gboolean wrap, PatchSet *set)
{
  g_assert(wrap ||
           (x >= 0 && y >= 0 && x + PATCH_SIDE <= image.width && y + PATCH_SIDE <= image.height));
  for (int dy = 0; dy < PATCH_SIDE; dy++) {
    for (int dx = 0; dx < PATCH_SIDE; dx++) {
      const int px = wrap ? (x + dx) % image.width : x + dx;
      const int py = wrap ? (y + dy) % image.height : y + dy;
      const uint8_t *rgb = pixel_at(image, px, py);
      set->values.insert(set->values.end(), rgb, rgb + 3);
    }
  }
  set->x.push_back(x);
  set->y.push_back(y);
}

void nearest_patch_distances(const PatchSet &queries, const PatchSet &sources, int threadCount,
                             std::vector<double> *distances)
{
  g_assert(patch_count(sources) > 0);
  g_assert(threadCount >= 1);
  distances->assign(patch_count(queries), 0.0);
  Search search;
  search.queries = &queries;
  search.sources = &sources;
  search.sourceAt.reserve(patch_count(sources));
  for (size_t s = 0; s < patch_count(sources); s++)
    search.sourceAt.emplace(position_key(sources.x[s], sources.y[s]), s);
  search.nextChunk = 0;
  search.distances = distances;
  std::vector<std::thread> workers;
  for (int t = 0; t < threadCount; t++)
    workers.emplace_back(search_worker, &search);
  for (std::thread &worker : workers)
    worker.join();
}
