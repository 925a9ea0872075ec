// Maps whose colours name their own positions, so that a synthesized pixel tells where in
// the corpus it was copied from, for the synthesis tests.
#pragma once

#include <cstring>
#include <utility>
#include <vector>

#include "imageFormatIndicies.h"
#include "map.h"
#include "mapIndex.h"
#include "pixmapFixture.h"

// The blue value of every coded corpus pixel; target pixels start with another one.
constexpr Pixelel CODED_BLUE = 200;

inline TFormatIndices rgb_indices()
{
  TFormatIndices indices;
  prepareImageFormatIndices(&indices, 3, 0, FALSE, FALSE, FALSE);
  return indices;
}

inline void set_rgb(Map *map, gint x, gint y, Pixelel r, Pixelel g, Pixelel b)
{
  Pixelel *cell = pixmap_index(map, Coordinates{x, y});
  cell[1] = r;
  cell[2] = g;
  cell[3] = b;
}

// A fully selected corpus whose every pixel has a colour of its own. Scattered, the colours
// (8i, 8j, CODED_BLUE) are spread by a fixed shuffle so that nearby pixels do not look alike;
// otherwise the colour at (x, y) is (x, y, CODED_BLUE), a gentle ramp.
struct CodedCorpus {
  Map map;
  std::vector<Coordinates> positionOfCode; // indexed by i + 32 j
  gint step;                               // between the colour values of i and i + 1
};

inline CodedCorpus coded_corpus(guint width, guint height, guint depth, bool scattered = true)
{
  g_assert(width * height <= 1024);
  CodedCorpus corpus = {uniform_pixmap(width, height, depth, 255), {}, scattered ? 8 : 1};
  std::vector<guint> codes(width * height);
  for (guint i = 0; i < codes.size(); i++)
    codes[i] = i;
  GRand *shuffle = g_rand_new_with_seed(31);
  for (guint i = (guint)codes.size(); scattered && i > 1; i--)
    std::swap(codes[i - 1], codes[g_rand_int_range(shuffle, 0, (gint32)i)]);
  g_rand_free(shuffle);
  corpus.positionOfCode.assign(1024, Coordinates{-1, -1});
  for (gint y = 0; y < (gint)height; y++)
    for (gint x = 0; x < (gint)width; x++) {
      const guint code = scattered ? codes[x + y * width] : (guint)(x + 32 * y);
      set_rgb(&corpus.map, x, y, (Pixelel)(code % 32 * corpus.step),
              (Pixelel)(code / 32 * corpus.step), CODED_BLUE);
      corpus.positionOfCode[code] = Coordinates{x, y};
    }
  return corpus;
}

// The corpus position that the colour of a target pixel names, or (-1, -1) for a colour that
// no pixel of the corpus has.
inline Coordinates decoded_source(const CodedCorpus &corpus, const Map *map, gint x, gint y)
{
  const Pixelel *cell = pixmap_index(map, Coordinates{x, y});
  const gint step = corpus.step;
  if (cell[3] != CODED_BLUE || cell[1] % step != 0 || cell[2] % step != 0 || cell[1] / step >= 32 ||
      cell[2] / step >= 32)
    return Coordinates{-1, -1};
  return corpus.positionOfCode[cell[1] / step + 32 * (cell[2] / step)];
}

inline bool same_cell_bytes(const Map *a, const Map *b, Coordinates at)
{
  return std::memcmp(pixmap_index(a, at), pixmap_index(b, at), a->depth) == 0;
}

// A copy of a pixmap that the caller frees with free_map.
inline Map copy_pixmap(const Map *map)
{
  Map copy;
  new_pixmap(&copy, map->width, map->height, map->depth);
  std::memcpy(copy.data->data, map->data->data, (size_t)map->width * map->height * map->depth);
  return copy;
}
