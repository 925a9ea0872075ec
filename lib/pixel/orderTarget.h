// Target point ordering: puts the target points into the fill order that the setting
// matchContextType asks for, at random or in randomized bands inward or outward.
#pragma once

#include <glib.h>

#include "engineParams.h"
#include "map.h"

// Reorders targetPoints in place for parameters->matchContextType: 0 and 1 at random, 2 and 5
// concentrically inward and outward, 3 and 6 by column, 4 and 7 by row, 8 alternately rim and
// centre. Draws from prng only through g_rand_int_range, so that one seed gives one order on
// every machine. Returns IMAGE_SYNTH_SUCCESS, or IMAGE_SYNTH_ERROR_MATCH_CONTEXT_TYPE_RANGE
// for any other value, with the list and prng untouched. Reads no other setting; calling
// thread only. A non-null cancelFlag, once set, stops the random order where it is: the list
// is still a permutation, of no use but to be dropped.
int orderTargetPoints(TImageSynthParameters *parameters, pointVector targetPoints, GRand *prng,
                      int *cancelFlag = nullptr);

// Swaps each position i in turn with a partner drawn from the whole list, until a non-null
// cancelFlag is set.
void orderTargetPointsRandom(pointVector targetPoints, GRand *prng, int *cancelFlag = nullptr);

// Order Coordinates offsets by x^2 (horizontal) or y^2 (vertical): smallest first (less) or
// largest first (more). Equal keys: less never says "before", more always does.
CompareResult lessHorizontal(const void *a, const void *b);
CompareResult moreHorizontal(const void *a, const void *b);
CompareResult lessVertical(const void *a, const void *b);
CompareResult moreVertical(const void *a, const void *b);
