// The filters' temporary images: one layer each, no undo, never shown, and deleted by the filter
// that made them on every path; most filters make them in pairs, a target and a texture source.
#pragma once

#include <libgimp/gimp.h>

#include "filterGeometry.h"

struct ScratchImage {
  gint32 image; // -1 when there is none
  gint32 layer;
};

constexpr ScratchImage NO_SCRATCH_IMAGE = {-1, -1};

// An image of width × height whose one layer has the type of like_drawable (its base type, and
// alpha when with_alpha). FALSE, with *scratch left as NO_SCRATCH_IMAGE, when the host refuses.
gboolean scratch_image_new(gint32 like_drawable, gboolean with_alpha, gint width, gint height,
                           ScratchImage *scratch);

// Makes mask (one byte per pixel over the whole image) the image's selection.
void scratch_image_select(const ScratchImage *scratch, const guchar *mask);

// Deletes the image if there is one; *scratch is NO_SCRATCH_IMAGE afterwards.
void scratch_image_delete(ScratchImage *scratch);

// What one image of a scratch pair starts with: width × height pixels in its drawable's layout
// and the selection over them, one byte per pixel (NULL: no selection).
struct ScratchContent {
  gint width;
  gint height;
  const guchar *pixels;
  const guchar *selection;
};

// The engine's target and texture source: two scratch images whose layers have the type of
// drawable, its alpha included, each holding its content. FALSE when the host refused one; both
// are then gone.
gboolean scratch_pair_new(gint32 drawable, ScratchContent target_content,
                          ScratchContent corpus_content, ScratchImage *target,
                          ScratchImage *corpus);
