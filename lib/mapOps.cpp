// Whole-map operations: filling and inverting bytemaps, interleaving a mask into a pixmap.
#include <cstddef>

#include "mapOps.h"

static size_t cell_count(const Map *map)
{
  return (size_t)map->width * map->height;
}

void set_bytemap(Map *map, guchar value)
{
  guchar *cells = (guchar *)map->data->data;
  for (size_t i = 0; i < cell_count(map); i++)
    cells[i] = value;
}

void invert_bytemap(Map *map)
{
  guchar *cells = (guchar *)map->data->data;
  for (size_t i = 0; i < cell_count(map); i++)
    cells[i] = (guchar)~cells[i];
}

// The copy goes by cell number, not by position: only the cell counts must agree.
void interleave_mask(Map *pixmap, Map *mask)
{
  const size_t size = cell_count(pixmap);
  g_assert(size == mask->height * mask->width);
  const guchar *from = (const guchar *)mask->data->data;
  guchar *to = (guchar *)pixmap->data->data;
  for (size_t i = 0; i < size; i++)
    to[i * pixmap->depth] = from[i * mask->depth];
}
