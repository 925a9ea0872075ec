// Inline cell addressing of the four kinds of map. Nothing here checks bounds: callers pass
// only 0 <= x < width and 0 <= y < height.
#pragma once

#include <cstddef>

#include "map.h"

// The byte offset of a cell, in size_t so that maps of 4 GiB and more address correctly.
inline size_t cell_offset(const Map *map, Coordinates coords, size_t depth)
{
  return ((size_t)(guint)coords.x + (size_t)(guint)coords.y * map->width) * depth;
}

inline Pixelel *pixmap_index(const Map *map, Coordinates coords)
{
  return (Pixelel *)map->data->data + cell_offset(map, coords, map->depth);
}

inline guint *intmap_index(Map *map, Coordinates coords)
{
  return (guint *)(map->data->data + cell_offset(map, coords, sizeof(guint)));
}

inline Coordinates *coordmap_index(Map *map, Coordinates coords)
{
  return (Coordinates *)(map->data->data + cell_offset(map, coords, sizeof(Coordinates)));
}

inline guchar *bytemap_index(Map *map, Coordinates coords)
{
  return (guchar *)map->data->data + cell_offset(map, coords, 1);
}
