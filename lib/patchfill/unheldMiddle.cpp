// Choosing the known middle that a fill's levels need not hold.
#include <glib.h>

#include "engineCells.h"
#include "mapIndex.h"
#include "patchLevel.h"
#include "pyramid.h"
#include "unheldMiddle.h"

namespace
{

constexpr Bounds NO_CELLS = {0, 0, -1, -1};

gboolean known_at(const TFormatIndices *indices, const Map *targetMap, Coordinates at)
{
  return !isSelectedTarget(at, targetMap) && not_transparent_image(at, indices, targetMap);
}

// The bounds of the known cells of the window, in its coordinates; empty when there is none.
Bounds known_bounds(const TFormatIndices *indices, const Map *targetMap, Coordinates origin,
                    gint width, gint height)
{
  Bounds bounds = {G_MAXINT, G_MAXINT, -1, -1};
  for (gint y = 0; y < height; y++)
    for (gint x = 0; x < width; x++)
      if (known_at(indices, targetMap, Coordinates{origin.x + x, origin.y + y}))
        bounds = {MIN(bounds.ulx, x), MIN(bounds.uly, y), MAX(bounds.lrx, x), MAX(bounds.lry, y)};
  return bounds.lrx >= 0 ? bounds : NO_CELLS;
}

gboolean all_known(const TFormatIndices *indices, const Map *targetMap, Coordinates origin,
                   Bounds cells)
{
  for (gint y = cells.uly; y <= cells.lry; y++)
    for (gint x = cells.ulx; x <= cells.lrx; x++)
      if (!known_at(indices, targetMap, Coordinates{origin.x + x, origin.y + y}))
        return FALSE;
  return TRUE;
}

gint round_up(gint value, gint align)
{
  return (value + align - 1) / align * align;
}

} // namespace

void chooseUnheldMiddle(const TFormatIndices *indices, const Map *targetMap, Coordinates origin,
                        gint width, gint height, guint64 holeCells, guint64 usableCells,
                        UnheldMiddle *middle)
{
  *middle = {NO_CELLS, 0};
  const Bounds known = known_bounds(indices, targetMap, origin, width, height);
  if (known.lrx < known.ulx)
    return;
  const gint border =
      MAX(MAX(known.ulx, width - 1 - known.lrx), MAX(known.uly, height - 1 - known.lry));
  middle->coarsest = coarsestLevelForDepth(border, holeCells, usableCells);
  // A coarse cell one patch side and radius from the middle can be a hole cell grown by the
  // halving, and a patch at its edge reaches a side further; the middle starts and ends on the
  // coarsest cells, so that every level halves it into whole cells.
  const gint reach = (2 * MAX_PATCH_RADIUS + 1) << middle->coarsest;
  const gint align = 1 << middle->coarsest;
  const Bounds cells = {round_up(known.ulx + reach, align), round_up(known.uly + reach, align),
                        (known.lrx + 1 - reach) / align * align - 1,
                        (known.lry + 1 - reach) / align * align - 1};
  if (cells.lrx < cells.ulx || cells.lry < cells.uly ||
      !all_known(
          indices, targetMap, origin,
          Bounds{cells.ulx - reach, cells.uly - reach, cells.lrx + reach, cells.lry + reach}))
    return;
  middle->cells = cells;
}
