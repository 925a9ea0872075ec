// Whole-map operations on bytemaps and the interleaving of a selection mask into a pixmap.
#pragma once

#include "map.h"

// Writes value into every cell of a bytemap.
void set_bytemap(Map *map, guchar value);
// Replaces every cell of a bytemap by 255 minus its value.
void invert_bytemap(Map *map);
// Copies the first byte of each mask cell into pixelel 0 of the pixmap cell with the same
// cell number. Asserts that both maps have the same number of cells.
void interleave_mask(Map *pixmap, Map *mask);
