// Rectangles of pixels between GIMP 3's drawables and plain buffers through GeglBuffer: at the
// engine's 8-bit layouts (babl converts), at a drawable's own precision, and selection values.
#pragma once

#include <libgimp/gimp.h>

#include "filterGeometry.h"

// The engine's 8-bit layout of a drawable's pixels: its colour channels (perceptual, in the
// drawable's colour space), with alpha when with_alpha.
const Babl *engine_format(GimpDrawable *drawable, gboolean with_alpha);

// A drawable's own format, and what one pixel of it holds.
struct NativeLayout {
  const Babl *format;
  gint bpp;          // bytes per pixel
  gint colour_bytes; // the bytes of the colour channels, which come first; alpha follows
};
NativeLayout native_layout(GimpDrawable *drawable);

// A new buffer (g_free) with rect of the drawable in format; rect in the drawable's own
// coordinates. Pixels outside the drawable read as 0.
guchar *read_rect(GimpDrawable *drawable, FilterRect rect, const Babl *format);

// The selection of the drawable's image over rect (the drawable's coordinates), one byte per
// pixel, 0 outside the image; into mask, of rect's size.
void read_selection(GimpDrawable *drawable, FilterRect rect, guchar *mask);

// The same at full precision, 0 to 1 (g_free).
gfloat *read_selection_amount(GimpDrawable *drawable, FilterRect rect);

// As the 2.10 engine reads a selection: where the image has a selection that meets the
// drawable, its values over the whole drawable; otherwise every pixel is default_value.
guchar *read_drawable_mask(GimpDrawable *drawable, guchar default_value);

// Whether GIMP's merge through a selection gives a fully selected pixel the shadow's value
// exactly: at 8 and 16 bits its float arithmetic rounds back to it; at 32-bit integer and at
// floating-point precisions it can be off in the last bits.
gboolean merge_blends_exactly(GimpDrawable *drawable);

// Writes pixels (native layout, rect's size) through the drawable's shadow buffer and merges it
// as one undoable step, then updates the drawable; call inside an undo group. Through the
// selection, GIMP blends them with the layer by the selection (rect must cover the selection's
// part of the drawable). Otherwise pixels are the final result: the selection is set aside for
// the merge and put back, and the rest of the shadow holds the layer's own pixels. FALSE when
// the host refused the merge.
gboolean merge_rect(GimpDrawable *drawable, FilterRect rect, const guchar *pixels,
                    gboolean through_selection);

// Writes straight into the drawable's buffer, without undo: for layers the filters make.
void write_rect(GimpDrawable *drawable, FilterRect rect, const guchar *pixels);
