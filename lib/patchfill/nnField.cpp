// Making, inheriting and measuring the nearest-neighbour field.
#include <glib.h>

#include "nnField.h"

namespace
{

// The cells of each row within a patch radius across of a hole cell of the row, wrapping where
// the target wraps.
void mark_across(const TargetLevel *target, guint8 *across)
{
  for (gint y = 0; y < target->height; y++) {
    for (gint x = 0; x < target->width; x++) {
      if (target->role[cellIndex(target->width, x, y)] != CELL_HOLE)
        continue;
      for (gint dx = -target->radius; dx <= target->radius; dx++) {
        gint nx = x + dx;
        if (wrapCoordinate(&nx, target->width, target->wrapX))
          across[cellIndex(target->width, nx, y)] = 1;
      }
    }
  }
}

// Marks every cell within a patch radius (either axis) of a hole cell, wrapping where the
// target wraps: the marks across each row, spread down the columns a whole row at a time, which
// on a large fill costs a fraction of marking each hole cell's square.
void mark_active(const TargetLevel *target, NNField *field)
{
  const gsize width = (gsize)target->width;
  guint8 *across = g_new0(guint8, width * (gsize)target->height);
  mark_across(target, across);
  field->activeCount = 0;
  for (gint y = 0; y < target->height; y++) {
    const guint8 *row = across + cellIndex(target->width, 0, y);
    for (gint dy = -target->radius; dy <= target->radius; dy++) {
      gint ny = y + dy;
      if (!wrapCoordinate(&ny, target->height, target->wrapY))
        continue;
      guint8 *marks = field->active + cellIndex(target->width, 0, ny);
      for (gsize x = 0; x < width; x++)
        marks[x] |= row[x];
    }
  }
  g_free(across);
  const gsize cells = (gsize)target->width * (gsize)target->height;
  for (gsize i = 0; i < cells; i++)
    field->activeCount += field->active[i];
}

struct MeasureStep {
  const PatchPair *pair;
  NNField *field;
};

void measure_rows(gint first, gint end, void *data)
{
  MeasureStep *step = (MeasureStep *)data;
  NNField *field = step->field;
  for (gint y = first; y < end; y++) {
    for (gint x = 0; x < field->width; x++) {
      const gsize i = cellIndex(field->width, x, y);
      if (field->active[i])
        field->cells[i].distance =
            occurrenceCost(step->pair->occurrence, field->cells[i].x, field->cells[i].y) +
            patchDistance(step->pair, x, y, field->cells[i].x, field->cells[i].y, G_MAXUINT32);
    }
  }
}

} // namespace

void newField(const TargetLevel *target, NNField *field)
{
  const gsize cells = (gsize)target->width * (gsize)target->height;
  *field = {target->width, target->height, g_new(FieldCell, cells), g_new0(guint8, cells), 0};
  mark_active(target, field);
  // Only active cells are ever read: the cells of a large known middle stay untouched, and so
  // take no memory.
  for (gsize i = 0; i < cells; i++)
    if (field->active[i])
      field->cells[i] = FieldCell{-1, -1, G_MAXUINT32};
}

void freeField(NNField *field)
{
  g_free(field->cells);
  g_free(field->active);
  *field = {};
}

// Tries a few cells at random, then walks the cells in order from a random start: a source
// with few usable cells still gives one at once.
void drawUsableCentre(const SourceLevel *source, PatchRandom *random, gint32 *x, gint32 *y)
{
  const guint cells = (guint)source->width * (guint)source->height;
  guint cell = randomBelow(random, cells);
  for (guint tries = 0; tries < 8 && !source->usable[cell]; tries++)
    cell = randomBelow(random, cells);
  for (guint k = 0; k < cells && !source->usable[cell]; k++)
    cell = cell + 1 == cells ? 0 : cell + 1;
  g_assert(source->usable[cell]);
  *x = (gint32)(cell % (guint)source->width);
  *y = (gint32)(cell / (guint)source->width);
}

void randomField(const SourceLevel *source, guint step, NNField *field)
{
  for (gint y = 0; y < field->height; y++) {
    for (gint x = 0; x < field->width; x++) {
      const gsize i = cellIndex(field->width, x, y);
      if (!field->active[i])
        continue;
      PatchRandom random = randomAt(step, x, y);
      drawUsableCentre(source, &random, &field->cells[i].x, &field->cells[i].y);
      field->cells[i].distance = G_MAXUINT32;
    }
  }
}

void inheritField(const NNField *coarse, const SourceLevel *source, guint step, NNField *field)
{
  for (gint y = 0; y < field->height; y++) {
    for (gint x = 0; x < field->width; x++) {
      const gsize i = cellIndex(field->width, x, y);
      if (!field->active[i])
        continue;
      const gint cx = MIN(x / 2, coarse->width - 1), cy = MIN(y / 2, coarse->height - 1);
      const gsize a = cellIndex(coarse->width, cx, cy);
      const FieldCell above = coarse->active[a] ? coarse->cells[a] : FieldCell{-1, -1, 0};
      const gint sx = 2 * above.x + x % 2, sy = 2 * above.y + y % 2;
      FieldCell *cell = &field->cells[i];
      cell->distance = G_MAXUINT32;
      if (above.x >= 0 && sx < source->width && sy < source->height &&
          source->usable[cellIndex(source->width, sx, sy)]) {
        cell->x = sx;
        cell->y = sy;
        continue;
      }
      PatchRandom random = randomAt(step, x, y);
      drawUsableCentre(source, &random, &cell->x, &cell->y);
    }
  }
}

gboolean measureField(PatchWork *work, const PatchPair *pair, NNField *field, guint64 units)
{
  MeasureStep step = {pair, field};
  return runPatchCellRows(work, field->height, measure_rows, &step, units);
}
