// A heal's mask: its bounds, and its part inside the window of the image that healing works on
// (healBand.h chooses the window, as it does for the GIMP filters).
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
// A bytemap of the window's size holding the window's part of the mask.
void crop_bytemap(const Map *mask, CropWindow window, Map *cropped);
