// Reading images with gdk-pixbuf, and turning a mask image into the bytemap of selection
// values the engine expects.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "map.h"

// Reads the image at path into *pixbuf (8-bit RGB or RGBA). Returns EXIT_STATUS_OK, or
// EXIT_STATUS_FAILURE after a one-line message naming the file: missing, unreadable, or not
// an image that the installed loaders read. The caller unrefs *pixbuf.
int load_image(const char *path, GdkPixbuf **pixbuf);

// A bytemap of the pixbuf's size holding each pixel's luminance (the grey value itself for a
// grey image); alpha is ignored. The caller frees it with free_map.
void luminance_bytemap(GdkPixbuf *pixbuf, Map *bytemap);

// TRUE when every pixel's red, green and blue are equal: a grey image saved as RGB.
gboolean is_grey_image(GdkPixbuf *pixbuf);
