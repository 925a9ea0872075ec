// Maps whose colours name their own positions, so that a synthesized pixel tells where in
// the corpus it was copied from, for the synthesis tests.
#pragma once

#include <cstring>
#include <vector>

#include "imageFormatIndicies.h"
#include "map.h"
#include "mapIndex.h"
#include "pixmapFixture.h"

// The blue value of every coded corpus pixel; target pixels start with another one.
constexpr Pixelel CODED_BLUE = 200;
// Position steps of the coded colours: corpora up to 32 x 32 stay distinct.
constexpr gint CODE_STEP = 8;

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

// A fully selected pixmap of the given depth whose colour at (x, y) is (8x, 8y, CODED_BLUE).
inline Map coded_corpus(guint width, guint height, guint depth)
{
  Map map = uniform_pixmap(width, height, depth, 255);
  for (gint y = 0; y < (gint)height; y++)
    for (gint x = 0; x < (gint)width; x++)
      set_rgb(&map, x, y, (Pixelel)(x * CODE_STEP), (Pixelel)(y * CODE_STEP), CODED_BLUE);
  return map;
}

// The corpus position that a coded colour names, or (-1, -1) for a colour no coded corpus has.
inline Coordinates decoded_source(const Map *map, gint x, gint y)
{
  const Pixelel *cell = pixmap_index(map, Coordinates{x, y});
  if (cell[3] != CODED_BLUE || cell[1] % CODE_STEP != 0 || cell[2] % CODE_STEP != 0)
    return Coordinates{-1, -1};
  return Coordinates{cell[1] / CODE_STEP, cell[2] / CODE_STEP};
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
