// The band orders. While a sort runs the list holds offsets from the centre of the bounding
// box; it holds positions again before any order returns.
#include <cmath>

#include <glib.h>

#include "brushfire.h"

// The ordering step run on the offsets: g_array_sort itself, or a sort by proportion.
typedef void (*TOffsetOrder)(pointVector offsets, GCompareFunc compare);

// 64 bits, so that a selection wider or taller than 65535 pixels cannot overflow.
static guint64 squared_distance(Coordinates a)
{
  return (guint64)((gint64)a.x * a.x) + (guint64)((gint64)a.y * a.y);
}

static void targetPoints_to_offsets(Coordinates center, pointVector targetPoints)
{
  for (guint i = 0; i < targetPoints->len; i++) {
    Coordinates *p = &g_array_index(targetPoints, Coordinates, i);
    *p = subtract_points(*p, center);
  }
}

static void targetPoints_from_offsets(Coordinates center, pointVector targetPoints)
{
  for (guint i = 0; i < targetPoints->len; i++) {
    Coordinates *p = &g_array_index(targetPoints, Coordinates, i);
    *p = add_points(*p, center);
  }
}

static GArray *targetPointsToSortArray(pointVector targetPoints)
{
  const guint n = targetPoints->len;
  GArray *sortArray = g_array_sized_new(FALSE, TRUE, sizeof(TSortElementStruct), n);
  guint64 max_cartesian_along_ray[RAY_COUNT];
  prepare_max_cartesian_along_ray(targetPoints, max_cartesian_along_ray);
  for (guint i = 0; i < n; i++) {
    const Coordinates offset = g_array_index(targetPoints, Coordinates, i);
    const TSortElementStruct element = {offset,
                                        proportion_inward(&offset, max_cartesian_along_ray)};
    g_array_append_val(sortArray, element);
  }
  return sortArray;
}

static void targetPointsFromSortArray(pointVector targetPoints, GArray *sortArray)
{
  for (guint i = 0; i < sortArray->len; i++)
    g_array_index(targetPoints, Coordinates, i) =
        g_array_index(sortArray, TSortElementStruct, i).targetPoint;
  g_array_free(sortArray, TRUE);
}

static void sort_by_proportion(pointVector offsets, GCompareFunc compare)
{
  GArray *sortArray = targetPointsToSortArray(offsets);
  g_array_sort(sortArray, compare);
  targetPointsFromSortArray(offsets, sortArray);
}

// Rim first, then centre, alternately: position 2m gets the m-th point from the rim end of the
// sorted order, position 2m + 1 the m-th from the centre end.
static void squeeze_offsets(pointVector offsets, GCompareFunc compare)
{
  sort_by_proportion(offsets, compare);
  const guint pointCount = offsets->len;
  GArray *target_temp = g_array_sized_new(FALSE, TRUE, sizeof(Coordinates), pointCount);
  g_array_append_vals(target_temp, offsets->data, pointCount);
  guint frontIndex = 0;
  guint backIndex = pointCount - 1;
  for (guint i = 0; i < pointCount; i += 2) {
    g_array_index(offsets, Coordinates, i) = g_array_index(target_temp, Coordinates, frontIndex++);
    if (i + 1 < pointCount)
      g_array_index(offsets, Coordinates, i + 1) =
          g_array_index(target_temp, Coordinates, backIndex--);
  }
  g_array_free(target_temp, TRUE);
}

static void order_around_center(TOffsetOrder order, GCompareFunc compare, pointVector targetPoints,
                                GRand *prng)
{
  const Coordinates center = get_center(targetPoints, targetPoints->len);
  targetPoints_to_offsets(center, targetPoints);
  order(targetPoints, compare);
  targetPoints_from_offsets(center, targetPoints);
  randomizeBandsTargetPoints(targetPoints, prng);
}

guint grad(Coordinates a)
{
  const double angle = std::atan2((double)(gfloat)a.y, (double)(gfloat)a.x);
  return (guint)(angle * 200 / G_PI + 200);
}

void prepare_max_cartesian_along_ray(pointVector targetPoints, guint64 *max_cartesian_along_ray)
{
  for (guint r = 0; r < RAY_COUNT; r++)
    max_cartesian_along_ray[r] = 0;
  for (guint i = 0; i < targetPoints->len; i++) {
    const Coordinates offset = g_array_index(targetPoints, Coordinates, i);
    const guint64 d = squared_distance(offset);
    guint64 *slot = &max_cartesian_along_ray[grad(offset)];
    if (d > *slot)
      *slot = d;
  }
}

// The centre point is the only offset that can meet an empty ray (its own, ray 200, in a
// region with nothing straight to the right of the centre); it is the centre, so 0.
gfloat proportion_inward(const Coordinates *a, const guint64 *max_cartesian_along_ray)
{
  const guint64 rayMax = max_cartesian_along_ray[grad(*a)];
  if (rayMax == 0)
    return 0.0f;
  return (gfloat)squared_distance(*a) / (gfloat)rayMax;
}

static gboolean less_proportion(const void *a, const void *b)
{
  return ((const TSortElementStruct *)a)->proportionToCenter <
         ((const TSortElementStruct *)b)->proportionToCenter;
}

CompareResult lessInward(const void *a, const void *b)
{
  return to_sort_result(less_proportion(a, b));
}

CompareResult moreInward(const void *a, const void *b)
{
  return to_invert_sort_result(less_proportion(a, b));
}

void orderTargetPointsRandomDirectional(GCompareFunc compare, pointVector targetPoints, GRand *prng)
{
  order_around_center(g_array_sort, compare, targetPoints, prng);
}

void orderTargetPointsRandomBrushfire(GCompareFunc compare, pointVector targetPoints, GRand *prng)
{
  order_around_center(sort_by_proportion, compare, targetPoints, prng);
}

void orderTargetPointsRandomSqueeze(pointVector targetPoints, GRand *prng)
{
  order_around_center(squeeze_offsets, moreInward, targetPoints, prng);
}

// The window excludes its upper end, so on its own turn a point moves up to halfBand places
// toward the front but at most halfBand - 1 toward the back. An empty window (halfBand 0)
// leaves the point in place without a draw.
void randomizeBandsTargetPoints(pointVector targetPoints, GRand *prng)
{
  const guint n = targetPoints->len;
  if (n == 0)
    return;
  const gint64 last = n - 1;
  const gint64 halfBand = (gint64)(n * 0.1);
  for (gint64 i = 0; i <= last; i++) {
    const gint64 bandStart = MAX(i - halfBand, 0);
    const gint64 bandEnd = MIN(i + halfBand, last);
    const gint64 bandSize = bandEnd - bandStart;
    gint64 j = bandStart;
    if (bandSize > 0)
      j += g_rand_int_range(prng, 0, (gint32)bandSize);
    swap_vector_elements(targetPoints, n, (guint)i, (guint)j);
  }
}
