// The usable corpus points (fully selected and not transparent) in raster order, kept as the
// runs of consecutive usable cells that they form rather than one entry per point: a corpus
// with a few holes takes a few bytes, and no corpus takes more than a list of its points.
#pragma once

#include <glib.h>

#include "imageFormatIndicies.h"
#include "map.h"

// Usable cells numbered x + y * width from firstCell on, points firstIndex, firstIndex + 1, ...
// of the list.
struct CorpusRun {
  guint firstIndex;
  guint firstCell;
};

// Indices between two entries of the table that finds an index's run.
constexpr guint CORPUS_RUN_STEP_BITS = 8;

struct TCorpusPoints {
  guint count;        // the number of usable points
  guint width;        // of the corpus
  GArray *runs;       // CorpusRun, by firstIndex
  GArray *runOfIndex; // guint: the run holding index i << CORPUS_RUN_STEP_BITS
};

// Finds the usable corpus points; free with freeCorpusPoints.
void prepareCorpusRuns(const TFormatIndices *indices, const Map *corpusMap, TCorpusPoints *points);
void freeCorpusPoints(TCorpusPoints *points);

// Point `index` (below points->count) of the usable points in raster order. Read-only, so any
// number of threads may call it at once.
inline Coordinates corpusPointAt(const TCorpusPoints *points, guint index)
{
  const CorpusRun *runs = (const CorpusRun *)points->runs->data;
  const guint *runOfIndex = (const guint *)points->runOfIndex->data;
  const guint step = index >> CORPUS_RUN_STEP_BITS;
  // The run lies between the runs of the two table entries around the index.
  guint low = runOfIndex[step];
  guint high = runOfIndex[step + 1];
  while (low < high) {
    const guint middle = (low + high + 1) / 2;
    if (runs[middle].firstIndex <= index)
      low = middle;
    else
      high = middle - 1;
  }
  const guint cell = runs[low].firstCell + (index - runs[low].firstIndex);
  return Coordinates{(gint)(cell % points->width), (gint)(cell / points->width)};
}
