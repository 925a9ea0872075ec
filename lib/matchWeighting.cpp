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

// The normaliser is computed by the same steps as entry 0, so entry 0 is exactly 65535.
void quantizeImageMetricFunc(gfloat cauchyParam, gushort *corpusTargetMetric)
{
  const gfloat scale = 256.0f * cauchyParam;
  const double normaliser = proportionToNegLnCauchy(256, scale);
  for (gint d = -256; d < 256; d++) {
    const double value = proportionToNegLnCauchy(d, scale) / normaliser * 65535;
    corpusTargetMetric[METRIC_ZERO_INDEX + d] = (gushort)value;
  }
}

// The product with the weight is rounded to single precision before the factor 4: with weight
// 0.01 a difference of 10 then costs 4, not 3.
void quantizeMapMetricFunc(gfloat mapWeightParam, guint *mapsMetric)
{
  for (gint d = -256; d < 256; d++) {
    const gfloat weighted = (gfloat)(d * d) * mapWeightParam;
    mapsMetric[METRIC_ZERO_INDEX + d] = (guint)((double)weighted * 4.0);
  }
}

double proportionToNegLnCauchy(double x, gfloat cauchyParam)
{
  const double ratio = x / (double)cauchyParam;
  return std::log(1.0 + ratio * ratio);
}
