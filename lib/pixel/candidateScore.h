// Scoring a candidate corpus point against a gathered neighbourhood: the sum over the
// neighbours of the per-channel costs between each neighbour's copied pixelels and the corpus
// cell at the same offset around the candidate, abandoned as soon as it reaches the best sum
// so far. Internal to the synthesis pass.
#pragma once

#include <cstddef>

#include <glib.h>

#include "engineCells.h"
#include "imageFormatIndicies.h"
#include "map.h"
#include "mapIndex.h"
#include "synthesize.h"

// The cost of one compared channel that differs as much as possible: entry 0 of the colour table.
constexpr guint MAX_CHANNEL_COST = 65535;

// A gathered neighbourhood laid out for scoring many candidates: where each neighbour's
// counterpart lies in the corpus map relative to the candidate's cell, and how far the
// neighbours reach, so that a candidate whose whole neighbourhood lies inside the corpus is
// scored without a bounds test per neighbour. Made once per target point.
// The colour channels whose costs are looked up through rows of the table picked per neighbour.
constexpr guint PATCH_ROW_CHANNELS = 3;

struct TPatch {
  const TNeighbor *neighbors;
  guint count;
  ptrdiff_t cellDelta[MAX_PATCH_NEIGHBOURS]; // bytes from the candidate's cell to neighbour i's
  // For colour channel c of neighbour i (the first PATCH_ROW_CHANNELS of them), the colour
  // table shifted by the neighbour's pixelel: the cost of a corpus pixelel v is entry -v.
  const gushort *colourRow[MAX_PATCH_NEIGHBOURS][PATCH_ROW_CHANNELS];
  Bounds reach;      // the smallest and largest offsets of the neighbours
  guint missingCost; // of a neighbour whose counterpart is outside or not selected
};

// The best candidate so far for one target point.
struct BestMatch {
  guint patchDiff;
  Coordinates corpusPoint;
  tBettermentKind kind;
};

inline gboolean outsideCorpus(const Coordinates point, const Map *corpusMap)
{
  return point.x < 0 || point.y < 0 || (guint)point.x >= corpusMap->width ||
         (guint)point.y >= corpusMap->height;
}

// A neighbour's counterpart that is compared as missing.
inline gboolean clippedOrMaskedCorpus(const Coordinates point, const Map *corpusMap)
{
  return outsideCorpus(point, corpusMap) || !isSelectedCorpus(point, corpusMap);
}

// A candidate whose colour may not be copied: the same rule as for the corpus points that the
// random probes draw from.
inline gboolean clippedOrUnusableCorpus(const Coordinates point, const TFormatIndices *indices,
                                        const Map *corpusMap)
{
  return outsideCorpus(point, corpusMap) || !isUsableCorpus(point, indices, corpusMap);
}

void preparePatch(const TNeighbor neighbors[], guint count, const TFormatIndices *indices,
                  const Map *corpusMap, const gushort *corpusTargetMetric, const guint *mapsMetric,
                  TPatch *patch);

// Scores `point` in the general way, any candidate anywhere: records it in the three in-and-out
// arguments when its sum is below *bestPatchDiff, and returns TRUE for a perfect match (sum 0).
gboolean computeBestFit(Coordinates point, const TFormatIndices *indices, const Map *corpusMap,
                        guint *bestPatchDiff, Coordinates *bestMatchCorpusPoint,
                        tBettermentKind *latestBettermentKind, guint countNeighbors,
                        const TNeighbor neighbors[], tBettermentKind bettermentKind,
                        const gushort *corpusTargetMetric, const guint *mapsMetric);

// The same result as computeBestFit for the patch's neighbours, faster for candidates whose
// neighbourhood lies inside the corpus.
gboolean scorePatch(const TPatch *patch, Coordinates candidate, tBettermentKind kind,
                    const TFormatIndices *indices, const Map *corpusMap,
                    const gushort *corpusTargetMetric, const guint *mapsMetric, BestMatch *best);
