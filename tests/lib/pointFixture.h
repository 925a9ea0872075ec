// Point lists built from and compared as std::vector, for the engine tests.
#pragma once

#include <ostream>
#include <vector>

#include "map.h"

inline bool operator==(const Coordinates &a, const Coordinates &b)
{
  return a.x == b.x && a.y == b.y;
}

inline void PrintTo(const Coordinates &c, std::ostream *os)
{
  *os << "(" << c.x << ", " << c.y << ")";
}

// A new pointVector holding points; the caller frees it with g_array_free.
inline pointVector points_of(const std::vector<Coordinates> &points)
{
  pointVector v = g_array_sized_new(FALSE, TRUE, sizeof(Coordinates), (guint)points.size());
  g_array_append_vals(v, points.data(), (guint)points.size());
  return v;
}

inline std::vector<Coordinates> elements(pointVector v)
{
  const Coordinates *p = (const Coordinates *)v->data;
  return std::vector<Coordinates>(p, p + v->len);
}
