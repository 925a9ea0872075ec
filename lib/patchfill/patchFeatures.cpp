// Computing the texture features row by row, with a window of box sums only as tall as the
// window: a level of an uncrop can hold tens of millions of cells.
#include <glib.h>

#include "patchFeatures.h"

namespace
{

// The features' window is 5 x 5 cells; a mean difference is doubled, so that the usual range of
// a photograph's differences spans about as many levels as its colour.
constexpr gint FEATURE_RADIUS = 2;
constexpr guint FEATURE_GAIN = 2;
constexpr gint WINDOW_ROWS = 2 * FEATURE_RADIUS + 1;

struct Plane {
  const PatchChannels *channels;
  const guint8 *pixels;
  const guint8 *flags;
  gint width;
  gint height;
};

// One row's horizontal box sums: per cell, the sum and the number of the differences in the
// window's span of that row, horizontal then vertical.
struct RowSums {
  guint32 *sum[2];
  guint16 *taken[2];
};

guint grey_of(const Plane *plane, gsize cell)
{
  const guint colours = plane->channels->colourCount;
  const guint8 *pixel = plane->pixels + cell * plane->channels->count;
  guint sum = 0;
  for (guint c = 0; c < colours; c++)
    sum += pixel[c];
  return sum / colours;
}

// The absolute difference from cell (x, y) to the next one along an axis; FALSE when that cell
// lies outside or either is not flagged.
gboolean difference(const Plane *plane, gint x, gint y, gint dx, gint dy, guint *out)
{
  const gint nx = x + dx, ny = y + dy;
  if (nx >= plane->width || ny >= plane->height)
    return FALSE;
  const gsize a = cellIndex(plane->width, x, y), b = cellIndex(plane->width, nx, ny);
  if (!plane->flags[a] || !plane->flags[b])
    return FALSE;
  const gint d = (gint)grey_of(plane, a) - (gint)grey_of(plane, b);
  *out = (guint)ABS(d);
  return TRUE;
}

void sum_row(const Plane *plane, gint y, RowSums *row)
{
  const gint width = plane->width;
  guint *value[2] = {g_new(guint, width), g_new(guint, width)};
  guint8 *has[2] = {g_new(guint8, width), g_new(guint8, width)};
  for (gint x = 0; x < width; x++) {
    has[0][x] = (guint8)difference(plane, x, y, 1, 0, &value[0][x]);
    has[1][x] = (guint8)difference(plane, x, y, 0, 1, &value[1][x]);
  }
  for (gint axis = 0; axis < 2; axis++)
    for (gint x = 0; x < width; x++) {
      guint32 sum = 0;
      guint16 taken = 0;
      for (gint k = MAX(0, x - FEATURE_RADIUS); k <= MIN(width - 1, x + FEATURE_RADIUS); k++)
        if (has[axis][k]) {
          sum += value[axis][k];
          taken++;
        }
      row->sum[axis][x] = sum;
      row->taken[axis][x] = taken;
    }
  for (gint axis = 0; axis < 2; axis++) {
    g_free(value[axis]);
    g_free(has[axis]);
  }
}

void write_row(const Plane *plane, guint8 *pixels, gint y, const RowSums *window)
{
  const PatchChannels *channels = plane->channels;
  for (gint x = 0; x < plane->width; x++) {
    guint8 *out = pixels + cellIndex(plane->width, x, y) * channels->count + channels->colourCount;
    for (gint axis = 0; axis < 2; axis++) {
      guint32 sum = 0, taken = 0;
      for (gint r = MAX(0, y - FEATURE_RADIUS); r <= MIN(plane->height - 1, y + FEATURE_RADIUS);
           r++) {
        sum += window[r % WINDOW_ROWS].sum[axis][x];
        taken += window[r % WINDOW_ROWS].taken[axis][x];
      }
      out[axis] = taken == 0 ? 0 : (guint8)MIN(255u, FEATURE_GAIN * sum / taken);
    }
  }
}

} // namespace

void computeFeatures(const PatchChannels *channels, guint8 *pixels, const guint8 *flags, gint width,
                     gint height)
{
  computeFeatureRows(channels, pixels, flags, width, height, 0, height);
}

void computeFeatureRows(const PatchChannels *channels, guint8 *pixels, const guint8 *flags,
                        gint width, gint height, gint first, gint end)
{
  if (channels->featureCount == 0 || width <= 0 || first >= end)
    return;
  static_assert(FEATURE_CHANNELS == 2, "one feature per axis");
  const Plane plane = {channels, pixels, flags, width, height};
  RowSums window[WINDOW_ROWS];
  for (RowSums &row : window)
    for (gint axis = 0; axis < 2; axis++) {
      row.sum[axis] = g_new(guint32, width);
      row.taken[axis] = g_new(guint16, width);
    }
  // Row y is written once the rows up to y + radius are summed; a row's sums are overwritten
  // only after every row that needs them is written. The differences read only colour, which
  // the writes leave alone.
  for (gint y = MAX(0, first - FEATURE_RADIUS); y < end + FEATURE_RADIUS; y++) {
    if (y < height)
      sum_row(&plane, y, &window[y % WINDOW_ROWS]);
    if (y - FEATURE_RADIUS >= first)
      write_row(&plane, pixels, y - FEATURE_RADIUS, window);
  }
  for (RowSums &row : window)
    for (gint axis = 0; axis < 2; axis++) {
      g_free(row.sum[axis]);
      g_free(row.taken[axis]);
    }
}

// A level's cells, with the flags of those whose colour counts.
struct FeatureRows {
  const PatchChannels *channels;
  guint8 *pixels;
  const guint8 *flags;
  gint width;
  gint height;
};

static void feature_rows(gint first, gint end, void *data)
{
  const FeatureRows *rows = (const FeatureRows *)data;
  computeFeatureRows(rows->channels, rows->pixels, rows->flags, rows->width, rows->height, first,
                     end);
}

static gboolean features_in_bands(PatchWork *work, FeatureRows rows)
{
  if (rows.channels->featureCount == 0)
    return !patchCancelled(work);
  return runPatchRows(work, rows.height, feature_rows, &rows);
}

gboolean targetFeatures(PatchWork *work, const PatchChannels *channels, const TargetLevel *level)
{
  g_assert(channels->featureCount == 0 || (!level->wrapX && !level->wrapY));
  if (channels->featureCount == 0)
    return !patchCancelled(work);
  const gsize cells = (gsize)level->width * (gsize)level->height;
  guint8 *known = g_new(guint8, cells);
  for (gsize i = 0; i < cells; i++)
    known[i] = level->role[i] == CELL_KNOWN;
  const gboolean done = features_in_bands(
      work, FeatureRows{channels, level->pixels, known, level->width, level->height});
  g_free(known);
  return done;
}

gboolean sourceFeatures(PatchWork *work, const PatchChannels *channels, const SourceLevel *level)
{
  return features_in_bands(
      work, FeatureRows{channels, level->pixels, level->usable, level->width, level->height});
}
