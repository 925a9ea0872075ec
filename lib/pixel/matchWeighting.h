// The cost tables of matching: what a difference of two pixelels costs, looked up by the
// signed difference, for colour channels (robust, Cauchy-shaped) and map channels (quadratic).
#pragma once

#include <glib.h>

// Entry 256 + d is the cost of the signed difference d, for d from -256 to 255. Entry 0 is
// never reached by two 8-bit values; it holds the table's largest value and serves as the
// cost of a channel whose counterpart is missing.
constexpr guint METRIC_TABLE_SIZE = 512;
constexpr guint METRIC_ZERO_INDEX = 256;

typedef gushort TPixelelMetricFunc[METRIC_TABLE_SIZE];
typedef guint TMapPixelelMetricFunc[METRIC_TABLE_SIZE];

// Fills the colour table from cauchyParam (the sensitivity to outliers), then the map table
// from mapWeightParam. The caller owns both tables of METRIC_TABLE_SIZE entries; once filled
// they are read-only, so any number of threads may read them. The results are meaningful for
// a positive cauchyParam and for 0 <= mapWeightParam with 262144 * mapWeightParam < 2^32.
void quantizeMetricFuncs(gfloat cauchyParam, gfloat mapWeightParam, gushort *corpusTargetMetric,
                         guint *mapsMetric);
// The colour half: entry 256 + d = ln(1 + (d / s)^2) / ln(1 + (256 / s)^2) * 65535 with
// s = 256 * cauchyParam, truncated toward zero; entry 0 is exactly 65535.
void quantizeImageMetricFunc(gfloat cauchyParam, gushort *corpusTargetMetric);
// The map half: entry 256 + d = (d^2 * mapWeightParam in single precision) * 4, truncated.
void quantizeMapMetricFunc(gfloat mapWeightParam, guint *mapsMetric);
// ln(1 + (x / cauchyParam)^2) in double precision: up to a constant, the negative logarithm
// of a Cauchy density of scale cauchyParam at x.
double proportionToNegLnCauchy(double x, gfloat cauchyParam);
