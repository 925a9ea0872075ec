// Small pixmaps built cell by cell, for the engine tests.
#pragma once

#include <cstring>
#include <vector>

#include "map.h"
#include "mapIndex.h"

// A width x height pixmap with every pixelel 0 except the selection pixelels, which are taken
// row-major from selection (one value per cell). The caller frees it with free_map.
inline Map pixmap_with_selection(guint width, guint height, guint depth,
                                 const std::vector<Pixelel> &selection)
{
  Map map;
  new_pixmap(&map, width, height, depth);
  if (width * height > 0)
    std::memset(map.data->data, 0, (size_t)width * height * depth);
  for (size_t i = 0; i < selection.size(); i++)
    map.data->data[i * depth] = (gchar)selection[i];
  return map;
}

inline Map uniform_pixmap(guint width, guint height, guint depth, Pixelel selection)
{
  return pixmap_with_selection(width, height, depth,
                               std::vector<Pixelel>((size_t)width * height, selection));
}

inline void set_pixelel(Map *map, gint x, gint y, guint pixelel, Pixelel value)
{
  pixmap_index(map, Coordinates{x, y})[pixelel] = value;
}

inline std::vector<guchar> map_bytes(const Map *map)
{
  const guchar *cells = (const guchar *)map->data->data;
  return std::vector<guchar>(cells, cells + (size_t)map->width * map->height * map->depth);
}
