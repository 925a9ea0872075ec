// The patch fill's source positions: patchFillWithSources names, for every filled target cell,
// the corpus cell its colour is a copy of, and fills exactly as patchFill does.
#include <vector>

#include <gtest/gtest.h>

#include "patchFillFixture.h"
#include "sourcesFixture.h"

namespace
{

struct SourcesCase {
  const char *name;
  gboolean tileable;
  gboolean cancelled; // the cancel flag is set before the call
};

const SourcesCase sourcesCases[] = {
    {"a heal with a partly selected column", FALSE, FALSE},
    {"tileable", TRUE, FALSE},
    {"cancelled before the first step", FALSE, TRUE},
};

// A hole of 12 x 12 in a corpus whose every cell has a colour of its own, so that a colour
// names its one position; one column of the hole only partly selected. The source is a copy
// whose top rows and left columns are not usable, which puts the fill's window of it away from
// the corner.
void sources_heal(Map *target, Map *corpus)
{
  CodedCorpus coded = coded_corpus(32, 30, 4, false);
  *target = copy_pixmap(&coded.map);
  select_rect(target, 10, 8, 12, 12, 255, 0);
  for (gint y = 8; y < 20; y++)
    pixmap_index(target, Coordinates{15, y})[0] = 100;
  *corpus = coded.map;
  for (gint y = 0; y < 30; y++)
    for (gint x = 0; x < 32; x++)
      if (x < 6 || y < 5)
        pixmap_index(corpus, Coordinates{x, y})[0] = 0;
}

TEST(PatchFillWithSources, SourcesNameTheCopiedCellsAndTheFillIsPatchFills)
{
  const TFormatIndices indices = patch_rgb_indices();
  for (const SourcesCase &c : sourcesCases) {
    SCOPED_TRACE(c.name);
    Map before, corpus;
    sources_heal(&before, &corpus);
    Map target = copy_pixmap(&before), plain = copy_pixmap(&before);
    TPatchFillParameters parameters = patch_parameters();
    parameters.isMakeSeamlesslyTileableHorizontally = c.tileable;
    parameters.isMakeSeamlesslyTileableVertically = c.tileable;
    TFormatIndices layout = indices;
    int cancel = c.cancelled ? 1 : 0;
    Map sources;
    ASSERT_EQ(patchFillWithSources(parameters, &layout, &target, &corpus, nullptr, nullptr, &cancel,
                                   &sources),
              IMAGE_SYNTH_SUCCESS);
    cancel = c.cancelled ? 1 : 0;
    ASSERT_EQ(patchFill(parameters, &layout, &plain, &corpus, nullptr, nullptr, &cancel),
              IMAGE_SYNTH_SUCCESS);
    EXPECT_EQ(map_bytes(&target), map_bytes(&plain));
    ASSERT_NO_FATAL_FAILURE(check_sources(
        &sources, &target, &corpus, c.cancelled, [](Coordinates) {},
        [&](Coordinates at, Coordinates source) {
          const Pixelel *from = pixmap_index(&corpus, source);
          EXPECT_TRUE(usable_cell(&indices, from));
          // Every colour is at one position only, so this also checks the position.
          EXPECT_EQ(colour_of(&indices, pixmap_index(&target, at)), colour_of(&indices, from));
        }));
    if (c.cancelled) {
      EXPECT_EQ(map_bytes(&target), map_bytes(&before));
    }
    free_map(&sources);
    free_map(&plain);
    free_map(&target);
    free_map(&corpus);
    free_map(&before);
  }
}

TEST(PatchFillWithSources, FailureCreatesNoSources)
{
  TFormatIndices indices = patch_rgb_indices();
  Map target = uniform_pixmap(6, 6, indices.total_bpp, 255);
  Map corpus = uniform_pixmap(6, 6, indices.total_bpp, 0); // nothing usable
  Map sources = {0, 0, 0, nullptr};
  int cancel = 0;
  EXPECT_EQ(patchFillWithSources(patch_parameters(), &indices, &target, &corpus, nullptr, nullptr,
                                 &cancel, &sources),
            IMAGE_SYNTH_ERROR_EMPTY_CORPUS);
  EXPECT_EQ(sources.data, nullptr);
  free_map(&target);
  free_map(&corpus);
}

} // namespace
