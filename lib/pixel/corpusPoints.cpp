// The usable corpus points as runs of consecutive usable cells.
#include <glib.h>

#include "corpusPoints.h"
#include "engineCells.h"

static void find_runs(const TFormatIndices *indices, const Map *corpusMap, TCorpusPoints *points)
{
  points->runs = g_array_new(FALSE, FALSE, sizeof(CorpusRun));
  gboolean previousUsable = FALSE;
  guint cell = 0;
  for (gint y = 0; y < (gint)corpusMap->height; y++) {
    for (gint x = 0; x < (gint)corpusMap->width; x++, cell++) {
      const gboolean usable = isUsableCorpus(Coordinates{x, y}, indices, corpusMap);
      if (usable && !previousUsable) {
        const CorpusRun run = {points->count, cell};
        g_array_append_val(points->runs, run);
      }
      points->count += usable ? 1 : 0;
      previousUsable = usable;
    }
  }
}

// Entry k names the run that holds index k << CORPUS_RUN_STEP_BITS; one more entry, the last
// run, closes the table for the indices after the last step.
static void index_runs(TCorpusPoints *points)
{
  const guint steps = points->count == 0 ? 0 : ((points->count - 1) >> CORPUS_RUN_STEP_BITS) + 1;
  points->runOfIndex = g_array_sized_new(FALSE, FALSE, sizeof(guint), steps + 1);
  const CorpusRun *runs = (const CorpusRun *)points->runs->data;
  guint run = 0;
  for (guint step = 0; step < steps; step++) {
    const guint index = step << CORPUS_RUN_STEP_BITS;
    while (run + 1 < points->runs->len && runs[run + 1].firstIndex <= index)
      run++;
    g_array_append_val(points->runOfIndex, run);
  }
  const guint last = points->runs->len == 0 ? 0 : points->runs->len - 1;
  g_array_append_val(points->runOfIndex, last);
}

void prepareCorpusRuns(const TFormatIndices *indices, const Map *corpusMap, TCorpusPoints *points)
{
  points->count = 0;
  points->width = corpusMap->width;
  find_runs(indices, corpusMap, points);
  index_runs(points);
}

void freeCorpusPoints(TCorpusPoints *points)
{
  g_array_free(points->runs, TRUE);
  g_array_free(points->runOfIndex, TRUE);
}
