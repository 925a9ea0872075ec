// The engine's source positions: engineWithSources names, for every filled target pixel, the
// corpus pixel its colour is a copy of. (It runs the same preparation and run as engine and
// only reads the source map afterwards; the workers' interleaving makes two runs differ, so
// the results are checked by what they must hold, not against a second run.)
#include <vector>

#include <gtest/gtest.h>

#include "pixel/engine.h"
#include "mapIndex.h"
#include "sourcesFixture.h"
#include "synthesisFixture.h"

namespace
{

struct SourcesCase {
  const char *name;
  int matchContextType;
  gboolean tileable;
  gboolean cancelled; // the cancel flag is set before the call
};

const SourcesCase sourcesCases[] = {
    {"random order with context", 1, FALSE, FALSE},
    {"no context, tileable", 0, TRUE, FALSE},
    {"bands outwards", 5, FALSE, FALSE},
    {"cancelled before the first point", 1, FALSE, TRUE},
};

// A 12 x 9 target over a coded corpus: the unselected left third is the corpus's own colours
// (context), the rest selected, a column of it only partly.
Map sources_target(const CodedCorpus &corpus, guint depth)
{
  Map target = uniform_pixmap(12, 9, depth, 255);
  for (gint y = 0; y < 9; y++)
    for (gint x = 0; x < 12; x++) {
      Pixelel *cell = pixmap_index(&target, Coordinates{x, y});
      if (x < 4) {
        std::memcpy(cell, pixmap_index(&corpus.map, Coordinates{x, y}), depth);
        cell[0] = 0;
      } else if (x == 6) {
        cell[0] = 100;
      }
    }
  return target;
}

TEST(EngineWithSources, SourcesNameTheCopiedPixelsAndTheResultIsTheEngines)
{
  for (const SourcesCase &c : sourcesCases) {
    SCOPED_TRACE(c.name);
    TFormatIndices indices = rgb_indices();
    CodedCorpus corpus = coded_corpus(10, 10, indices.total_bpp);
    Map before = sources_target(corpus, indices.total_bpp);
    Map target = copy_pixmap(&before);
    const TImageSynthParameters parameters{c.tileable, c.tileable, c.matchContextType, 0.5, 0.117,
                                           30,         200};
    int cancel = c.cancelled ? 1 : 0;
    Map sources;
    ASSERT_EQ(engineWithSources(parameters, &indices, &target, &corpus.map, nullptr, nullptr,
                                &cancel, &sources),
              IMAGE_SYNTH_SUCCESS);
    ASSERT_NO_FATAL_FAILURE(check_sources(
        &sources, &target, &corpus.map, c.cancelled,
        [&](Coordinates at) { EXPECT_TRUE(same_cell_bytes(&target, &before, at)); },
        [&](Coordinates at, Coordinates source) {
          const Pixelel *cell = pixmap_index(&target, at);
          const Pixelel *from = pixmap_index(&corpus.map, source);
          EXPECT_EQ(std::vector<Pixelel>(cell + 1, cell + indices.total_bpp),
                    std::vector<Pixelel>(from + 1, from + indices.total_bpp));
        }));
    free_map(&sources);
    free_map(&target);
    free_map(&before);
    free_map(&corpus.map);
  }
}

TEST(EngineWithSources, FailureCreatesNoSources)
{
  TFormatIndices indices = rgb_indices();
  Map target = uniform_pixmap(3, 3, indices.total_bpp, 255);
  Map corpus = uniform_pixmap(3, 3, indices.total_bpp, 0); // nothing usable
  Map sources = {0, 0, 0, nullptr};
  int cancel = 0;
  const TImageSynthParameters parameters{FALSE, FALSE, 1, 0.5, 0.117, 30, 200};
  EXPECT_EQ(engineWithSources(parameters, &indices, &target, &corpus, nullptr, nullptr, &cancel,
                              &sources),
            IMAGE_SYNTH_ERROR_EMPTY_CORPUS);
  EXPECT_EQ(sources.data, nullptr);
  free_map(&target);
  free_map(&corpus);
}

} // namespace
