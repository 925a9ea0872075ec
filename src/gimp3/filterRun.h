// What every GIMP 3 filter does around its own geometry: run the chosen method on 8-bit copies
// with the engine's defaults and GIMP's progress, and write the sources' copies (with the patch
// method's tone corrections, at the layer's precision) back into the layer as one undo step.
#pragma once

#include <libgimp/gimp.h>

#include "filterGeometry.h"
#include "filterMethod.h"
#include "filterOrders.h"
#include "map.h"
#include "synthesis.h"

// Whether a filter can work on drawable of image, writing into it when writes; FALSE with error
// set when not.
gboolean check_filter_drawable(GimpImage *image, GimpDrawable *drawable, gboolean writes,
                               GError **error);

// 3 for an RGB drawable, 1 for a grey one.
guint colour_channels(GimpDrawable *drawable);

gsize cells(FilterRect rect);

// Fills target from corpus (both with the drawable's colour channels and no maps) by method,
// with the engine's defaults but for order and tiling both ways, and the patch method's tone
// step when correct_tones, under GIMP's progress titled progress_title (translated). TRUE on
// success, with *result as synthesize_sources makes it; otherwise FALSE with error set to the
// method's failure, and the progress is left shown.
gboolean run_filter_method(GimpDrawable *drawable, SynthesisSide target, SynthesisSide corpus,
                           EngineOrder order, gboolean tileable, FilterMethod method,
                           gboolean correct_tones, const gchar *progress_title,
                           SynthesisResult *result, GError **error);

// Writes the copies that result's sources (rect's size, from rect itself) name, with their tone
// corrections, into rect of drawable as one undo step: through a selection, a fully selected
// pixel becomes its corrected source and a partly selected one is blended towards it at full
// precision. Frees result, ends the progress and flushes the displays. FALSE when GIMP refused
// the write.
gboolean write_back_sources(GimpImage *image, GimpDrawable *drawable, FilterRect rect,
                            SynthesisResult *result);
