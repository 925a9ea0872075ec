// Maps and points: the rectangles of fixed-size cells and the positions that every part of
// the engine works on, with the comparator convention of the engine's sorts.
#pragma once

#include <glib.h>

#ifdef G_DISABLE_ASSERT
#error "texloom relies on fatal assertions: never build it with G_DISABLE_ASSERT"
#endif

typedef guint8 Pixelel;

struct Coordinates {
  gint x;
  gint y;
};
// A coordmap cell is one Coordinates of 8 bytes, and the point lists' elements are too.
static_assert(sizeof(Coordinates) == 8);

// An inclusive bounding box: smallest x and y, then largest x and y.
struct Bounds {
  gint ulx;
  gint uly;
  gint lrx;
  gint lry;
};

// A GLib array whose elements are Coordinates.
typedef GArray *pointVector;

// A rectangle of width x height cells of depth bytes each, row-major in one block.
struct Map {
  guint width;
  guint height;
  guint depth;
  GArray *data;
};

// -1 when the first argument sorts first, +1 otherwise; never 0.
typedef gint CompareResult;

// The constructors fill a record the caller owns; free_map releases what they made.
void new_pixmap(Map *map, guint width, guint height, guint depth);
void new_intmap(Map *map, guint width, guint height);
void new_coordmap(Map *map, guint width, guint height);
void new_bytemap(Map *map, guint width, guint height);
// Releases the storage and nulls data; width, height and depth keep their values.
void free_map(Map *map);

gboolean equal_points(const Coordinates a, const Coordinates b);
Coordinates add_points(const Coordinates a, const Coordinates b);
Coordinates subtract_points(const Coordinates a, const Coordinates b);
Bounds get_bounds(pointVector points, guint size);
Coordinates get_center(pointVector points, guint size);
// Asserts i < size and j < size (in that order), then exchanges elements i and j.
void swap_vector_elements(pointVector vector, guint size, guint i, guint j);

inline CompareResult to_sort_result(gboolean is_less)
{
  return is_less ? -1 : 1;
}
inline CompareResult to_invert_sort_result(gboolean is_less)
{
  return -to_sort_result(is_less);
}

// Order by x^2 + y^2: nearest first (less) or farthest first (more).
CompareResult lessCartesian(const void *a, const void *b);
CompareResult moreCartesian(const void *a, const void *b);
