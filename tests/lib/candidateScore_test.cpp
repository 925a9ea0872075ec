// Candidate scoring: the fast path for candidates whose neighbourhood lies inside the corpus
// gives exactly what the general sum gives, best sum, point, kind and perfect match alike, for
// every layout of colour and map channels.
#include <vector>

#include <gtest/gtest.h>

#include "pixel/candidateScore.h"
#include "pixel/matchWeighting.h"
#include "pixmapFixture.h"
#include "pointFixture.h"

namespace
{

struct Layout {
  const char *name;
  guint colours, maps;
  gboolean alpha;
};

const Layout kLayouts[] = {
    {"grey", 1, 0, FALSE},
    {"RGB", 3, 0, FALSE},
    {"RGB, alpha", 3, 0, TRUE},
    {"grey, map", 1, 1, FALSE},
    {"RGB, three maps", 3, 3, FALSE},
    {"two colours", 2, 0, FALSE},
    {"two colours, map, alpha", 2, 2, TRUE},
};

// Neighbours at random offsets within a few pixels, with random pixelels; neighbour 0 at (0, 0).
std::vector<TNeighbor> random_neighbourhood(GRand *r, guint count, guint depth)
{
  std::vector<TNeighbor> neighbors(count);
  for (guint i = 0; i < count; i++) {
    neighbors[i].offset = i == 0
                              ? Coordinates{0, 0}
                              : Coordinates{g_rand_int_range(r, -4, 5), g_rand_int_range(r, -4, 5)};
    for (guint k = 0; k < depth; k++)
      neighbors[i].pixel[k] = (Pixelel)g_rand_int_range(r, 0, 256);
    neighbors[i].sourceOf = {-1, -1};
  }
  return neighbors;
}

TEST(CandidateScore, FastPathScoresAsTheGeneralSum)
{
  TPixelelMetricFunc colourCost;
  TMapPixelelMetricFunc mapCost;
  quantizeMetricFuncs(0.117f, 0.5f, colourCost, mapCost);
  GRand *r = g_rand_new_with_seed(17);
  for (const Layout &layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    TFormatIndices indices;
    prepareImageFormatIndices(&indices, layout.colours, layout.maps, layout.alpha, layout.alpha,
                              layout.maps != 0);
    // A corpus with some unselected cells, in which most candidates' neighbourhoods lie
    // inside and some reach beyond an edge.
    Map corpus = uniform_pixmap(23, 19, indices.total_bpp, 255);
    for (size_t i = 0; i < (size_t)23 * 19 * indices.total_bpp; i++)
      if (i % indices.total_bpp != 0)
        corpus.data->data[i] = (gchar)g_rand_int_range(r, 0, 256);
    for (gint k = 0; k < 30; k++)
      set_pixelel(&corpus, g_rand_int_range(r, 0, 23), g_rand_int_range(r, 0, 19), 0, 200);
    for (guint trial = 0; trial < 60; trial++) {
      const std::vector<TNeighbor> neighbors =
          random_neighbourhood(r, (guint)g_rand_int_range(r, 1, 65), indices.total_bpp);
      TPatch patch;
      preparePatch(neighbors.data(), (guint)neighbors.size(), &indices, &corpus, colourCost,
                   mapCost, &patch);
      BestMatch fast = {G_MAXUINT, {-1, -1}, NO_BETTERMENT};
      BestMatch general = fast;
      for (guint candidate = 0; candidate < 40; candidate++) {
        const Coordinates point = {g_rand_int_range(r, 0, 23), g_rand_int_range(r, 0, 19)};
        const tBettermentKind kind = candidate % 2 ? RANDOM_CORPUS : NEIGHBORS_SOURCE;
        const gboolean fastPerfect =
            scorePatch(&patch, point, kind, &indices, &corpus, colourCost, mapCost, &fast);
        const gboolean generalPerfect = computeBestFit(
            point, &indices, &corpus, &general.patchDiff, &general.corpusPoint, &general.kind,
            (guint)neighbors.size(), neighbors.data(), kind, colourCost, mapCost);
        ASSERT_EQ(fastPerfect, generalPerfect) << "trial " << trial << " candidate " << candidate;
        ASSERT_EQ(fast.patchDiff, general.patchDiff)
            << "trial " << trial << " candidate " << candidate;
        ASSERT_EQ(fast.corpusPoint, general.corpusPoint);
        ASSERT_EQ(fast.kind, general.kind);
      }
    }
    free_map(&corpus);
  }
  g_rand_free(r);
}

// Only the map pixelels of neighbour 0 count, so a lone point without maps matches any usable
// cell perfectly, and an unselected one costs every compared channel at its most.
TEST(CandidateScore, LonePointMatchesAnyUsableCell)
{
  TPixelelMetricFunc colourCost;
  TMapPixelelMetricFunc mapCost;
  quantizeMetricFuncs(0.117f, 0.5f, colourCost, mapCost);
  TFormatIndices indices;
  prepareImageFormatIndices(&indices, 3, 0, FALSE, FALSE, FALSE);
  Map corpus = uniform_pixmap(3, 3, indices.total_bpp, 255);
  set_pixelel(&corpus, 2, 2, 0, 254);
  TNeighbor lone = {{0, 1, 2, 3}, {0, 0}, {-1, -1}};
  TPatch patch;
  preparePatch(&lone, 1, &indices, &corpus, colourCost, mapCost, &patch);
  BestMatch best = {G_MAXUINT, {-1, -1}, NO_BETTERMENT};
  EXPECT_FALSE(scorePatch(&patch, Coordinates{2, 2}, RANDOM_CORPUS, &indices, &corpus, colourCost,
                          mapCost, &best));
  EXPECT_EQ(best.patchDiff, 3u * MAX_CHANNEL_COST);
  EXPECT_TRUE(scorePatch(&patch, Coordinates{1, 1}, RANDOM_CORPUS, &indices, &corpus, colourCost,
                         mapCost, &best));
  EXPECT_EQ(best.patchDiff, 0u);
  EXPECT_EQ(best.corpusPoint, (Coordinates{1, 1}));
  free_map(&corpus);
}

} // namespace
