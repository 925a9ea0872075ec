// Moves pixels between GIMP drawables and the engine's maps: a drawable with its image's
// selection and an optional guidance map into one pixmap, and a synthesized pixmap back into
// the drawable as one undoable change.
#pragma once

#include <libgimp/gimp.h>

#include "map.h"

// Copies the first pixelel_count_to_copy channels of each pixel of the drawable's rectangle at
// (x, y), of the map's size, into pixelels pixelel_offset on of the map's cells.
void pixmap_from_drawable(Map map, GimpDrawable *drawable, gint x, gint y, gint pixelel_offset,
                          guint pixelel_count_to_copy);

// Copies the drawable's bpp pixelels of each cell, from pixelel_offset on, into the drawable's
// shadow buffer over the map's rectangle at (0, 0).
void pixmap_to_drawable(Map map, GimpDrawable *drawable, guint pixelel_offset);

// Copies pixelel 0 of every source cell to the destination cell shifted by the offsets; the
// caller guarantees that the shifted source lies inside the destination.
void blit_map(Map *dest_map, Map *source_map, gint offset_x, gint offset_y);

// Creates mask, a bytemap of the drawable's size, from the selection of the drawable's image:
// 0 outside the selection's bounds. Without a selection that meets the drawable, every cell is
// default_mask_value.
void fetch_mask(GimpDrawable *drawable, Map *mask, Pixelel default_mask_value);

// Creates pixmap with the drawable's size and pixelel_count pixelels per cell: the selection
// value in pixelel 0, the drawable's channels in pixelels 1 to bpp. The caller frees both maps.
void fetch_image_and_mask(GimpDrawable *drawable, Map *pixmap, guint pixelel_count, Map *mask,
                          Pixelel default_mask_value);

// As fetch_image_and_mask, then, when map_drawable is not null, its channels without alpha
// into the pixelels from map_offset on. The map drawable must be at least as large.
void fetch_image_mask_map(GimpDrawable *image_drawable, Map *pixmap, guint pixelel_count, Map *mask,
                          Pixelel default_mask_value, GimpDrawable *map_drawable, guint map_offset);

// Writes pixelels 1 to bpp of the target map into the drawable as one undo step, merged
// through the image's selection, and updates the displays. FALSE when the host refused the
// merge, which then changed nothing.
gboolean post_results_to_gimp(GimpDrawable *drawable, Map targetMap);
