// The cost tables of matching. The precision of every step is fixed (single-precision
// products, truncation rather than rounding) so that the tables come out the same everywhere.
#include <cmath>

#include <glib.h>

#include "matchWeighting.h"

void quantizeMetricFuncs(gfloat cauchyParam, gfloat mapWeightParam, gushort *corpusTargetMetric,
                         guint *mapsMetric)
{
  quantizeImageMetricFunc(cauchyParam, corpusTargetMetric);
  quantizeMapMetricFunc(mapWeightParam, mapsMetric);
}

// The quotient is NaN only at the ends of the range, where converting it to an integer would
// be undefined; those settings get the table's limit there instead. A sensitivity so large
// (or infinite) that the normaliser is 0 tends to the quadratic d^2 / 256^2; a sensitivity of
// 0 (or NaN) makes any difference cost as much as possible.
static gushort to_image_cost(double value, gint d, double normaliser)
{
  if (!std::isnan(value))
    return (gushort)CLAMP(value, 0.0, (double)G_MAXUSHORT);
  if (normaliser == 0.0)
    return (gushort)((double)d * d / 65536.0 * G_MAXUSHORT);
  return d == 0 ? 0 : G_MAXUSHORT;
}

// A negative or NaN weight costs nothing; a weight too large for 32 bits saturates, since
// converting an out-of-range value to an integer is undefined.
static guint to_map_cost(double value)
{
  if (!(value > 0.0))
    return 0;
  return value >= (double)G_MAXUINT ? G_MAXUINT : (guint)value;
}

// The normaliser is computed by the same steps as entry 0, so entry 0 is exactly 65535.
void quantizeImageMetricFunc(gfloat cauchyParam, gushort *corpusTargetMetric)
{
  const gfloat scale = 256.0f * cauchyParam;
  const double normaliser = proportionToNegLnCauchy(256, scale);
  for (gint d = -256; d < 256; d++) {
    const double value = proportionToNegLnCauchy(d, scale) / normaliser * 65535;
    corpusTargetMetric[METRIC_ZERO_INDEX + d] = to_image_cost(value, d, normaliser);
  }
}

// The product with the weight is rounded to single precision before the factor 4: with weight
// 0.01 a difference of 10 then costs 4, not 3.
void quantizeMapMetricFunc(gfloat mapWeightParam, guint *mapsMetric)
{
  for (gint d = -256; d < 256; d++) {
    const gfloat weighted = (gfloat)(d * d) * mapWeightParam;
    mapsMetric[METRIC_ZERO_INDEX + d] = to_map_cost((double)weighted * 4.0);
  }
}

double proportionToNegLnCauchy(double x, gfloat cauchyParam)
{
  const double ratio = x / (double)cauchyParam;
  return std::log(1.0 + ratio * ratio);
}
