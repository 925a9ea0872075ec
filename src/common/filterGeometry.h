// Rectangles and the sizes the filters derive from a layer and its selection: the region a heal
// works on, the border an uncrop adds (and the old layer placed inside it), the default size of
// a rendered texture and the band that making a layer seamless remakes. No host calls.
#pragma once

#include <glib.h>

struct FilterRect {
  gint x;
  gint y;
  gint width;
  gint height;
};

// Where a heal takes its texture from: a band around the hole, or the whole layer.
enum SampleFrom {
  SAMPLE_ALL_AROUND = 0,
  SAMPLE_SIDES = 1,
  SAMPLE_ABOVE_BELOW = 2,
  SAMPLE_WHOLE_LAYER = 3, // every pixel outside the hole; the sampling width is not used
};

// How far the engine looks from a pixel for the known pixels of its neighbourhood when
// `neighbours` of them make a patch: the half side of the smallest square that holds them.
constexpr gint neighbourhood_reach(gint neighbours)
{
  gint reach = 1;
  while ((2 * reach + 1) * (2 * reach + 1) < neighbours)
    reach++;
  return reach;
}

// How far a heal's band reaches from the hole in each direction: the sampling width in the
// sampled directions and the neighbourhood's reach across them, so that texture taken beside a
// hole's top row still has the rows above it to be matched with; G_MAXINT both ways for the
// whole layer.
struct HealReach {
  gint x;
  gint y;
};

HealReach heal_reach(gint sampling_width, SampleFrom from, gint neighbourhood);

// The part of a layer of layer_width × layer_height that a heal copies: the hole's bounds grown
// by the band's reach, and at least by the neighbourhood's, clipped to the layer.
FilterRect heal_region(FilterRect hole_bounds, HealReach band, gint neighbourhood, gint layer_width,
                       gint layer_height);

// The width of the border that uncrop adds on each side of a length: percent of it, at least 1.
gint uncrop_margin(gint length, gint percent);

// The layer's geometry before and after Uncrop.
struct UncropPlan {
  FilterRect old_layer; // at the margins inside the enlarged layer
  gint new_width;
  gint new_height;
};

// Plans the enlargement by percent a side of a width x height layer in an image of
// image_width x image_height. Returns NULL, or a newly allocated translated message when the
// image or the layer would grow past max_size pixels a side (the host's limit).
gchar *plan_uncrop_geometry(gint image_width, gint image_height, gint width, gint height,
                            gint percent, gint max_size, UncropPlan *plan);

// The enlarged layer's mask, one byte per pixel of new_width × new_height: 255 in the border
// that is filled, 0 over the old layer.
void uncrop_border_mask(const UncropPlan *plan, guchar *mask);

// Puts the old layer's pixels (bpp bytes each, row by row) into the middle of the enlarged
// layer's.
void uncrop_paste_middle(const UncropPlan *plan, gint bpp, const guchar *old_pixels,
                         guchar *pixels);

// Twice the selection's size in each direction, each clamped to 1 to upper.
void render_default_size(gint selection_width, gint selection_height, gint upper, gint *width,
                         gint *height);

// TRUE when a band of that width along all four edges of width × height leaves a middle to keep.
gboolean seamless_band_fits(gint width, gint height, gint band);

// The two masks of making a layer seamless, one byte per pixel: the band along the four edges
// (255) in band_mask, the middle it keeps (255) in middle_mask.
void seamless_band_masks(gint width, gint height, gint band, guchar *band_mask,
                         guchar *middle_mask);
