// Moving pixels between gdk-pixbuf images and the engine's pixmaps, whose cells hold the
// selection value, the colour, alpha and map pixelels side by side. Each copy stops at the row
// where an interrupt arrives (interrupt.h): the job is dropped then, partial copy and all.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "imageFormatIndicies.h"
#include "map.h"

// Copies red, green and blue into pixelels 1 to 3 and, when the image has alpha, its alpha
// into indices->alpha_bip. The pixmap has the image's width and height.
void pixbuf_to_pixelels(GdkPixbuf *image, const TFormatIndices *indices, Map *pixmap);
// Copies a map image into the map pixelels: its red value alone for one map channel (a grey
// map), red, green and blue for three.
void map_pixbuf_to_pixelels(GdkPixbuf *map, const TFormatIndices *indices, Map *pixmap);
// Writes pixelels 1 to 3 back into red, green and blue, blended with the image's own colour
// by the cell's selection value (pixelel 0); alpha stays as it is in the image.
void pixelels_to_pixbuf(const Map *pixmap, GdkPixbuf *image);
