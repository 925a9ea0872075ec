// A transparent corpus pixel keeps a colour that nobody sees (an eraser leaves whatever was
// there): no synthesized pixel may take it, whether its candidate came from a random probe or
// from a neighbour's source.
#include <vector>

#include <gtest/gtest.h>

#include "pixel/engine.h"
#include "engineCells.h"
#include "pixmapFixture.h"

namespace
{

constexpr Pixelel HIDDEN[3] = {255, 0, 255};

struct Box {
  gint x, y, width, height;
  bool contains(gint px, gint py) const
  {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

// An RGBA layer of 64 x 48 whose colours stay below 240, so that the hidden magenta is no
// colour of the visible texture; `clear` is fully transparent and magenta underneath.
Map layer_with_cleared_box(const TFormatIndices &indices, guint seed, Box clear)
{
  Map map = uniform_pixmap(64, 48, indices.total_bpp, 0);
  GRand *noise = g_rand_new_with_seed(seed);
  for (gint y = 0; y < 48; y++)
    for (gint x = 0; x < 64; x++) {
      Pixelel *cell = pixmap_index(&map, Coordinates{x, y});
      const bool cleared = clear.contains(x, y);
      for (guint k = 1; k < indices.colorEndBip; k++)
        cell[k] = cleared ? HIDDEN[k - 1]
                          : (Pixelel)((x * 29 + y * 13 * k) % 200 + g_rand_int_range(noise, 0, 40));
      cell[indices.alpha_bip] = cleared ? 0 : 255;
    }
  g_rand_free(noise);
  return map;
}

// The layer heals a hole that overlaps the cleared box, with a copy of itself as the texture
// source: every pixel but the hole's is usable or transparent.
void make_heal(const TFormatIndices &indices, guint seed, Map *target, Map *corpus)
{
  const Box clear = {14, 8, 24, 20};
  const Box hole = {26, 16, 28, 22};
  *target = layer_with_cleared_box(indices, seed, clear);
  *corpus = layer_with_cleared_box(indices, seed, clear);
  for (gint y = 0; y < 48; y++)
    for (gint x = 0; x < 64; x++) {
      const bool inHole = hole.contains(x, y);
      pixmap_index(target, Coordinates{x, y})[0] = inHole ? 255 : 0;
      pixmap_index(corpus, Coordinates{x, y})[0] = inHole ? 0 : 255;
    }
}

// The opaque pixels of the result that show the hidden colour.
int opaque_hidden_pixels(const TFormatIndices &indices, const Map *target)
{
  int count = 0;
  for (gint y = 0; y < (gint)target->height; y++)
    for (gint x = 0; x < (gint)target->width; x++) {
      const Pixelel *cell = pixmap_index(target, Coordinates{x, y});
      if (cell[indices.alpha_bip] != 0 && cell[1] == HIDDEN[0] && cell[2] == HIDDEN[1] &&
          cell[3] == HIDDEN[2])
        count++;
    }
  return count;
}

TEST(TransparentSources, NoOpaqueResultPixelTakesAHiddenColourInAnyFillOrder)
{
  TFormatIndices indices;
  prepareImageFormatIndices(&indices, 3, 0, TRUE, TRUE, FALSE);
  for (int order = 0; order <= 8; order++)
    for (guint seed = 1; seed <= 12; seed++) {
      SCOPED_TRACE(testing::Message() << "fill order " << order << ", texture " << seed);
      Map target, corpus;
      make_heal(indices, seed, &target, &corpus);
      // A small neighbourhood and few probes lean on the neighbours' sources.
      const TImageSynthParameters parameters = {FALSE, FALSE, order, 0.5, 0.117, 9, 20};
      int cancel = 0;
      ASSERT_EQ(engine(parameters, &indices, &target, &corpus, nullptr, nullptr, &cancel),
                IMAGE_SYNTH_SUCCESS);
      EXPECT_EQ(opaque_hidden_pixels(indices, &target), 0);
      free_map(&target);
      free_map(&corpus);
    }
}

} // namespace
