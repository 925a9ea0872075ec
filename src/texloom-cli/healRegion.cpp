// A heal's mask: its bounds and its part inside a window.
#include <algorithm>

#include "healRegion.h"
#include "mapIndex.h"

static guchar cell(const Map *map, guint x, guint y)
{
  // The cast only satisfies bytemap_index, which takes a non-const map; the cell is just read.
  return *bytemap_index(const_cast<Map *>(map), Coordinates{(gint)x, (gint)y});
}

gboolean mask_bounds(const Map *mask, Bounds *bounds)
{
  *bounds = {G_MAXINT, G_MAXINT, -1, -1};
  for (guint y = 0; y < mask->height; y++) {
    for (guint x = 0; x < mask->width; x++) {
      if (cell(mask, x, y) == 0)
        continue;
      // Both corners are inclusive: selected cells at x 3 and 7 give ulx 3 and lrx 7, so the width
      // is lrx - ulx + 1 = 5.
      bounds->ulx = std::min(bounds->ulx, (gint)x);
      bounds->uly = std::min(bounds->uly, (gint)y);
      bounds->lrx = std::max(bounds->lrx, (gint)x);
      bounds->lry = std::max(bounds->lry, (gint)y);
    }
  }
  // Still -1 if no cell was selected; bounds then keeps its inverted start values and must not be
  // used.
  return bounds->lrx >= 0;
}

void crop_bytemap(const Map *mask, CropWindow window, Map *cropped)
{
  // A window at x 10 of width 5 reads mask columns 10 to 14, so the mask must be at least 15 wide.
  g_assert(window.x + window.width <= mask->width && window.y + window.height <= mask->height);
  // The caller releases this map with free_map.
  new_bytemap(cropped, window.width, window.height);
  for (guint y = 0; y < window.height; y++) {
    for (guint x = 0; x < window.width; x++)
      *bytemap_index(cropped, Coordinates{(gint)x, (gint)y}) =
          cell(mask, window.x + x, window.y + y);
  }
}
