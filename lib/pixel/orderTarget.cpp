// Target point ordering: the choice of order, the random order and the keys of the
// directional orders.
#include <glib.h>

#include "brushfire.h"
#include "engineTypes.h"
#include "orderTarget.h"
#include "synthesize.h"

constexpr guint CANCEL_CHECK_PERIOD = 1 << 14;

// Keys in 64 bits, so that offsets beyond 46340 cannot overflow into a wrong order.
static gint64 horizontal_key(const void *p)
{
  const gint64 x = ((const Coordinates *)p)->x;
  return x * x;
}

static gint64 vertical_key(const void *p)
{
  const gint64 y = ((const Coordinates *)p)->y;
  return y * y;
}

static void order_for_context_type(guint matchContextType, pointVector targetPoints, GRand *prng,
                                   int *cancelFlag)
{
  switch (matchContextType) {
  case 0:
  case 1:
    orderTargetPointsRandom(targetPoints, prng, cancelFlag);
    return;
  case 2:
    orderTargetPointsRandomBrushfire(moreInward, targetPoints, prng);
    return;
  case 3:
    orderTargetPointsRandomDirectional(moreHorizontal, targetPoints, prng);
    return;
  case 4:
    orderTargetPointsRandomDirectional(moreVertical, targetPoints, prng);
    return;
  case 5:
    orderTargetPointsRandomBrushfire(lessInward, targetPoints, prng);
    return;
  case 6:
    orderTargetPointsRandomDirectional(lessHorizontal, targetPoints, prng);
    return;
  case 7:
    orderTargetPointsRandomDirectional(lessVertical, targetPoints, prng);
    return;
  case 8:
    orderTargetPointsRandomSqueeze(targetPoints, prng);
    return;
  }
  g_assert_not_reached();
}

int orderTargetPoints(TImageSynthParameters *parameters, pointVector targetPoints, GRand *prng,
                      int *cancelFlag)
{
  const guint matchContextType = (guint)parameters->matchContextType;
  if (matchContextType > MAX_MATCH_CONTEXT_TYPE)
    return IMAGE_SYNTH_ERROR_MATCH_CONTEXT_TYPE_RANGE;
  order_for_context_type(matchContextType, targetPoints, prng, cancelFlag);
  return IMAGE_SYNTH_SUCCESS;
}

// Not Fisher-Yates: every partner is drawn from the whole list, one draw per position. The
// swaps of a large target miss the cache and take seconds, so the cancel flag is looked at
// every few thousand of them.
void orderTargetPointsRandom(pointVector targetPoints, GRand *prng, int *cancelFlag)
{
  const guint n = targetPoints->len;
  g_assert(n <= (guint)G_MAXINT32);
  for (guint i = 0; i < n; i++) {
    if (i % CANCEL_CHECK_PERIOD == 0 && cancelFlag != nullptr && isCancelRequested(cancelFlag))
      return;
    const guint j = (guint)g_rand_int_range(prng, 0, (gint32)n);
    swap_vector_elements(targetPoints, n, i, j);
  }
}

CompareResult lessHorizontal(const void *a, const void *b)
{
  return to_sort_result(horizontal_key(a) < horizontal_key(b));
}

CompareResult moreHorizontal(const void *a, const void *b)
{
  return to_invert_sort_result(horizontal_key(a) < horizontal_key(b));
}

CompareResult lessVertical(const void *a, const void *b)
{
  return to_sort_result(vertical_key(a) < vertical_key(b));
}

CompareResult moreVertical(const void *a, const void *b)
{
  return to_invert_sort_result(vertical_key(a) < vertical_key(b));
}
