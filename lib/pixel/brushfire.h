// The band orders: the target points sorted by where they lie relative to the centre of their
// bounding box (by column, by row, or concentrically along rays from the centre), then
// shuffled within bands a tenth of the list wide, so that the sweep stays but its front frays.
#pragma once

#include <glib.h>

#include "map.h"

// The rays of the concentric measure: 400 sectors of a full turn, plus one of its own for the
// negative x axis.
constexpr guint RAY_COUNT = 401;

// An offset from the centre and its squared distance as a fraction of the largest squared
// distance on its ray: 1 on the rim of the region, 0 at the centre.
struct SortElementStruct {
  Coordinates targetPoint;
  gfloat proportionToCenter;
};
typedef struct SortElementStruct TSortElementStruct;

// The ray of an offset, 0 to 400: the positive x axis and the centre itself on 200, the
// positive y axis on 300, the negative y axis on 100, the negative x axis on 400.
guint grad(Coordinates a);
// Fills all RAY_COUNT slots with the largest squared distance of any offset of the list on
// that ray, or 0.
void prepare_max_cartesian_along_ray(pointVector targetPoints, guint64 *max_cartesian_along_ray);
// The proportionToCenter of one offset. An offset alone at the centre of its ray gets 0.
gfloat proportion_inward(const Coordinates *a, const guint64 *max_cartesian_along_ray);

// Order TSortElementStruct by proportionToCenter: smallest first (less) or largest first
// (more). Equal keys: less never says "before", more always does.
CompareResult lessInward(const void *a, const void *b);
CompareResult moreInward(const void *a, const void *b);

// The orders, in place, each ending with the band shuffle. compare sorts Coordinates offsets
// (directional) or TSortElementStruct (brushfire: lessInward or moreInward). The squeeze takes
// the moreInward order alternately from its rim end and its centre end.
void orderTargetPointsRandomDirectional(GCompareFunc compare, pointVector targetPoints,
                                        GRand *prng);
void orderTargetPointsRandomBrushfire(GCompareFunc compare, pointVector targetPoints, GRand *prng);
void orderTargetPointsRandomSqueeze(pointVector targetPoints, GRand *prng);

// Swaps each position i in turn with a partner drawn by g_rand_int_range from the window
// [i - n / 10, i + n / 10), clipped to the list. Fewer than ten points draw nothing.
void randomizeBandsTargetPoints(pointVector targetPoints, GRand *prng);
