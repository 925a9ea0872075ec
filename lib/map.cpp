// Map constructors and the small point arithmetic of the engine.
#include "map.h"

static void new_map(Map *map, guint width, guint height, guint depth)
{
  // A GLib array counts its cells in a guint: a larger count would wrap and reserve a block
  // too small for the cells that the index operations then address.
  g_assert((guint64)width * height <= G_MAXUINT);
  map->width = width;
  map->height = height;
  map->depth = depth;
  map->data = g_array_sized_new(FALSE, TRUE, depth, width * height);
}

void new_pixmap(Map *map, guint width, guint height, guint depth)
{
  new_map(map, width, height, depth);
}

void new_intmap(Map *map, guint width, guint height)
{
  new_map(map, width, height, sizeof(guint));
}

void new_coordmap(Map *map, guint width, guint height)
{
  new_map(map, width, height, sizeof(Coordinates));
}

void new_bytemap(Map *map, guint width, guint height)
{
  new_map(map, width, height, 1);
}

void free_map(Map *map)
{
  g_array_free(map->data, TRUE);
  map->data = nullptr;
}

gboolean equal_points(const Coordinates a, const Coordinates b)
{
  return a.x == b.x && a.y == b.y;
}

Coordinates add_points(const Coordinates a, const Coordinates b)
{
  return Coordinates{a.x + b.x, a.y + b.y};
}

Coordinates subtract_points(const Coordinates a, const Coordinates b)
{
  return Coordinates{a.x - b.x, a.y - b.y};
}

// The lower-right corner starts at 0, not at the smallest integer: callers pass image
// positions, which are never negative.
Bounds get_bounds(pointVector points, guint size)
{
  Bounds bounds = {G_MAXINT, G_MAXINT, 0, 0};
  for (guint i = 0; i < size; i++) {
    const Coordinates p = g_array_index(points, Coordinates, i);
    if (p.x < bounds.ulx)
      bounds.ulx = p.x;
    if (p.y < bounds.uly)
      bounds.uly = p.y;
    if (p.x > bounds.lrx)
      bounds.lrx = p.x;
    if (p.y > bounds.lry)
      bounds.lry = p.y;
  }
  return bounds;
}

Coordinates get_center(pointVector points, guint size)
{
  const Bounds b = get_bounds(points, size);
  return Coordinates{b.ulx + (b.lrx - b.ulx) / 2, b.uly + (b.lry - b.uly) / 2};
}

void swap_vector_elements(pointVector vector, guint size, guint i, guint j)
{
  g_assert(i < size);
  g_assert(j < size);
  const Coordinates kept = g_array_index(vector, Coordinates, i);
  g_array_index(vector, Coordinates, i) = g_array_index(vector, Coordinates, j);
  g_array_index(vector, Coordinates, j) = kept;
}

// The key is computed in 64 bits so that offsets and positions beyond 46340 cannot overflow.
static gint64 cartesian_key(const void *p)
{
  const Coordinates *c = (const Coordinates *)p;
  return (gint64)c->x * c->x + (gint64)c->y * c->y;
}

CompareResult lessCartesian(const void *a, const void *b)
{
  return to_sort_result(cartesian_key(a) < cartesian_key(b));
}

CompareResult moreCartesian(const void *a, const void *b)
{
  return to_invert_sort_result(cartesian_key(a) < cartesian_key(b));
}
