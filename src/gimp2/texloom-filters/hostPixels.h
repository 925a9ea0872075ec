// Rectangles of pixels between the host's drawables and plain buffers: row by row, channels
// interleaved, gimp_drawable_bpp bytes per pixel.
#pragma once

#include <libgimp/gimp.h>

#include "filterGeometry.h"

// A buffer for rect of the drawable; the caller frees it with g_free.
guchar *new_rect_buffer(gint32 drawable, FilterRect rect);

// rect is in the drawable's own coordinates and lies inside it.
void read_drawable_rect(gint32 drawable, FilterRect rect, guchar *pixels);

// Writes straight into the drawable, without undo: for the filters' own scratch images.
void write_drawable_rect(gint32 drawable, FilterRect rect, const guchar *pixels);

// Writes through the shadow buffer and merges it as one undoable step, so the host blends the
// pixels through the image's selection: unselected pixels stay exactly as they were. FALSE when
// the host refused the merge; the drawable is then unchanged.
gboolean merge_drawable_rect(gint32 drawable, FilterRect rect, const guchar *pixels);

// merge_drawable_rect as one undo step of image, then the displays flushed.
gboolean merge_as_undo_step(gint32 image, gint32 drawable, FilterRect rect, const guchar *pixels);

// The image's selection over rect (image coordinates, one byte per pixel); 0 where rect lies
// outside the image.
void read_selection_rect(gint32 image, FilterRect rect, guchar *mask);
