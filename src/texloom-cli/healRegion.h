// The region that healing works on: the part of the image around the mask, and the band
// around the mask from which the texture may be taken.
#pragma once

#include "map.h"

// A rectangle of an image: its upper-left pixel and its size.
struct CropWindow {
  guint x;
  guint y;
  guint width;
  guint height;
};

// The bounding box of the mask's non-zero cells; FALSE when there is none.
gboolean mask_bounds(const Map *mask, Bounds *bounds);
// The bounds grown by margin on every side, clipped to an image of width x height.
CropWindow grow_bounds(Bounds bounds, guint margin, guint width, guint height);
// A bytemap of the window's size holding the window's part of the mask.
void crop_bytemap(const Map *mask, CropWindow window, Map *cropped);
// A bytemap of the mask's size: 255 in every cell that the mask leaves out (value 0) and that
// lies within radius pixels (Euclidean) of a cell it selects, 0 elsewhere.
void band_around_mask(const Map *mask, guint radius, Map *band);
