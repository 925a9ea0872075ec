// Scoring candidate corpus points: the general sum for any candidate, and the same sum without
// per-neighbour bounds tests for candidates whose neighbourhood lies inside the corpus.
#include <glib.h>

#include "candidateScore.h"

namespace
{

// Every compared channel differing as much as possible.
guint missingNeighborCost(const TFormatIndices *indices, const guint *mapsMetric)
{
  return indices->img_match_bpp * MAX_CHANNEL_COST + indices->map_match_bpp * mapsMetric[0];
}

// Entry 256 + neighbour pixelel - corpus pixelel of the colour table for every colour pixelel.
guint colourSum(const Pixelel *image_pixel, const Pixelel *corpus_pixel,
                const TFormatIndices *indices, const gushort *corpusTargetMetric)
{
  guint sum = 0;
  for (guint k = 1; k < indices->colorEndBip; k++) {
    sum += corpusTargetMetric[256 + image_pixel[k] - corpus_pixel[k]];
  }
  return sum;
}

// The same with the map table for every map pixelel; 0 without maps.
guint mapCost(const Pixelel *image_pixel, const Pixelel *corpus_pixel,
              const TFormatIndices *indices, const guint *mapsMetric)
{
  guint sum = 0;
  for (guint k = indices->map_start_bip; k < indices->map_end_bip; k++) {
    sum += mapsMetric[256 + image_pixel[k] - corpus_pixel[k]];
  }
  return sum;
}

// The cost of one neighbour whose counterpart around the candidate is a usable corpus cell.
// The colour of neighbour 0, the pixel being made, is not compared; its map pixelels are.
guint neighborCost(gboolean isCenter, const Pixelel *image_pixel, const Pixelel *corpus_pixel,
                   const TFormatIndices *indices, const gushort *corpusTargetMetric,
                   const guint *mapsMetric)
{
  const guint colour =
      isCenter ? 0 : colourSum(image_pixel, corpus_pixel, indices, corpusTargetMetric);
  return colour + mapCost(image_pixel, corpus_pixel, indices, mapsMetric);
}

// The colour cost of neighbour i against a corpus cell, with the number of colour channels
// known at compile time: one or three through the neighbour's table rows, or any (0) through
// the table itself.
template <guint Colours>
guint colourCost(const TPatch *patch, guint i, const Pixelel *cell, const TFormatIndices *indices,
                 const gushort *corpusTargetMetric)
{
  const gushort *const *row = patch->colourRow[i];
  if constexpr (Colours == 1) {
    return row[0][-(gint)cell[1]];
  } else if constexpr (Colours == 3) {
    return (guint)row[0][-(gint)cell[1]] + row[1][-(gint)cell[2]] + row[2][-(gint)cell[3]];
  } else {
    return colourSum(patch->neighbors[i].pixel, cell, indices, corpusTargetMetric);
  }
}

// computeBestFit for a candidate whose every neighbour's counterpart lies inside the corpus:
// the same sums in the same order, tested against the best after every neighbour. Neighbour 0,
// the pixel being made, has no colour to compare.
template <guint Colours, bool WithMaps>
gboolean scoreInside(const TPatch *patch, const Pixelel *candidateCell, Coordinates candidate,
                     tBettermentKind kind, const TFormatIndices *indices,
                     const gushort *corpusTargetMetric, const guint *mapsMetric, BestMatch *best)
{
  const guint bestSum = best->patchDiff;
  guint sum = 0;
  for (guint i = 0; i < patch->count; i++) {
    const Pixelel *cell = candidateCell + patch->cellDelta[i];
    if (cell[0] != 255) {
      sum += patch->missingCost;
    } else {
      if (i != 0) {
        sum += colourCost<Colours>(patch, i, cell, indices, corpusTargetMetric);
      }
      if constexpr (WithMaps) {
        sum += mapCost(patch->neighbors[i].pixel, cell, indices, mapsMetric);
      }
    }
    if (sum >= bestSum) {
      return FALSE;
    }
  }
  *best = BestMatch{sum, candidate, kind};
  return sum == 0;
}

template <guint Colours>
gboolean scoreInsideWithLayout(const TPatch *patch, const Pixelel *candidateCell,
                               Coordinates candidate, tBettermentKind kind,
                               const TFormatIndices *indices, const gushort *corpusTargetMetric,
                               const guint *mapsMetric, BestMatch *best)
{
  if (indices->map_match_bpp != 0) {
    return scoreInside<Colours, true>(patch, candidateCell, candidate, kind, indices,
                                      corpusTargetMetric, mapsMetric, best);
  }
  return scoreInside<Colours, false>(patch, candidateCell, candidate, kind, indices,
                                     corpusTargetMetric, mapsMetric, best);
}

gboolean reachesOutside(const TPatch *patch, Coordinates candidate, const Map *corpusMap)
{
  return candidate.x + patch->reach.ulx < 0 || candidate.y + patch->reach.uly < 0 ||
         candidate.x + patch->reach.lrx >= (gint)corpusMap->width ||
         candidate.y + patch->reach.lry >= (gint)corpusMap->height;
}

} // namespace

void preparePatch(const TNeighbor neighbors[], guint count, const TFormatIndices *indices,
                  const Map *corpusMap, const gushort *corpusTargetMetric, const guint *mapsMetric,
                  TPatch *patch)
{
  const guint rowChannels = MIN((guint)indices->colorEndBip - 1, PATCH_ROW_CHANNELS);
  patch->neighbors = neighbors;
  patch->count = count;
  patch->reach = Bounds{G_MAXINT, G_MAXINT, G_MININT, G_MININT};
  for (guint i = 0; i < count; i++) {
    const Coordinates offset = neighbors[i].offset;
    patch->cellDelta[i] = ((ptrdiff_t)offset.y * (ptrdiff_t)corpusMap->width + offset.x) *
                          (ptrdiff_t)corpusMap->depth;
    patch->reach.ulx = MIN(patch->reach.ulx, offset.x);
    patch->reach.uly = MIN(patch->reach.uly, offset.y);
    patch->reach.lrx = MAX(patch->reach.lrx, offset.x);
    patch->reach.lry = MAX(patch->reach.lry, offset.y);
    for (guint c = 0; c < rowChannels; c++) {
      patch->colourRow[i][c] = corpusTargetMetric + 256 + neighbors[i].pixel[1 + c];
    }
  }
  patch->missingCost = missingNeighborCost(indices, mapsMetric);
}

gboolean computeBestFit(Coordinates point, const TFormatIndices *indices, const Map *corpusMap,
                        guint *bestPatchDiff, Coordinates *bestMatchCorpusPoint,
                        tBettermentKind *latestBettermentKind, guint countNeighbors,
                        const TNeighbor neighbors[], tBettermentKind bettermentKind,
                        const gushort *corpusTargetMetric, const guint *mapsMetric)
{
  const guint missingCost = missingNeighborCost(indices, mapsMetric);
  guint sum = 0;
  for (guint i = 0; i < countNeighbors; i++) {
    const Coordinates off_point = add_points(point, neighbors[i].offset);
    if (clippedOrMaskedCorpus(off_point, corpusMap)) {
      sum += missingCost;
    } else {
      sum += neighborCost(i == 0, neighbors[i].pixel, pixmap_index(corpusMap, off_point), indices,
                          corpusTargetMetric, mapsMetric);
    }
    if (sum >= *bestPatchDiff) {
      return FALSE;
    }
  }
  *bestPatchDiff = sum;
  *bestMatchCorpusPoint = point;
  *latestBettermentKind = bettermentKind;
  return sum == 0;
}

gboolean scorePatch(const TPatch *patch, Coordinates candidate, tBettermentKind kind,
                    const TFormatIndices *indices, const Map *corpusMap,
                    const gushort *corpusTargetMetric, const guint *mapsMetric, BestMatch *best)
{
  if (reachesOutside(patch, candidate, corpusMap)) {
    return computeBestFit(candidate, indices, corpusMap, &best->patchDiff, &best->corpusPoint,
                          &best->kind, patch->count, patch->neighbors, kind, corpusTargetMetric,
                          mapsMetric);
  }
  const Pixelel *cell = pixmap_index(corpusMap, candidate);
  switch (indices->colorEndBip) {
  case 2:
    return scoreInsideWithLayout<1>(patch, cell, candidate, kind, indices, corpusTargetMetric,
                                    mapsMetric, best);
  case 4:
    return scoreInsideWithLayout<3>(patch, cell, candidate, kind, indices, corpusTargetMetric,
                                    mapsMetric, best);
  default:
    return scoreInsideWithLayout<0>(patch, cell, candidate, kind, indices, corpusTargetMetric,
                                    mapsMetric, best);
  }
}
