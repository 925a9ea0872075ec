// Render Texture. The texture source is a scratch copy of the selection's bounds with the
// selection itself, so a small sample of a large photo costs what a small image costs; the engine
// fills the whole of a new image from it. The user's image is only read.
#include "renderTexture.h"

#include <glib/gi18n.h>

#include "engineCall.h"
#include "hostPixels.h"
#include "scratchImage.h"

// The part of the drawable the texture comes from: the selection's bounds, or all of it without
// a selection. FALSE when a selection misses the drawable.
static gboolean sample_bounds(gint32 image, gint32 drawable, FilterRect *bounds)
{
  if (gimp_selection_is_empty(image)) {
    *bounds = FilterRect{0, 0, gimp_drawable_width(drawable), gimp_drawable_height(drawable)};
    return TRUE;
  }
  return gimp_drawable_mask_intersect(drawable, &bounds->x, &bounds->y, &bounds->width,
                                      &bounds->height);
}

static void image_defaults(gint32 image, gint32 drawable, FilterValues *values)
{
  FilterRect bounds;
  if (sample_bounds(image, drawable, &bounds))
    render_default_size(bounds.width, bounds.height, RENDER_MAX_SIZE, &values->value[RENDER_WIDTH],
                        &values->value[RENDER_HEIGHT]);
}

// A scratch copy of the sample with the selection over it (none without a selection).
static gboolean make_sample(gint32 image, gint32 drawable, FilterRect bounds, ScratchImage *sample)
{
  if (!scratch_image_new(drawable, gimp_drawable_has_alpha(drawable), bounds.width, bounds.height,
                         sample))
    return FALSE;
  guchar *pixels = new_rect_buffer(drawable, bounds);
  read_drawable_rect(drawable, bounds, pixels);
  write_drawable_rect(sample->layer, FilterRect{0, 0, bounds.width, bounds.height}, pixels);
  g_free(pixels);
  if (!gimp_selection_is_empty(image)) {
    gint offset_x, offset_y;
    gimp_drawable_offsets(drawable, &offset_x, &offset_y);
    guchar *mask = g_new(guchar, (gsize)bounds.width * bounds.height);
    read_selection_rect(
        image, FilterRect{bounds.x + offset_x, bounds.y + offset_y, bounds.width, bounds.height},
        mask);
    scratch_image_select(sample, mask);
    g_free(mask);
  }
  return TRUE;
}

// The new image keeps an empty undo history and, without alpha, shows every synthesized pixel:
// the engine fills colour only.
static void render(gint32 image, gint32 drawable, GimpRunMode run_mode, const FilterValues *values,
                   FilterOutcome *outcome)
{
  FilterRect bounds;
  if (!sample_bounds(image, drawable, &bounds)) {
    filter_fail(outcome, _("The selection does not cover any of the layer."));
    return;
  }
  ScratchImage sample, texture;
  if (!make_sample(image, drawable, bounds, &sample) ||
      !scratch_image_new(drawable, FALSE, values->value[RENDER_WIDTH], values->value[RENDER_HEIGHT],
                         &texture)) {
    scratch_image_delete(&sample);
    filter_fail(outcome, _("GIMP could not make the images the texture is rendered with."));
    return;
  }
  const EngineRequest request{texture.image,
                              texture.layer,
                              sample.layer,
                              ORDER_RANDOM_WITHOUT_CONTEXT,
                              values->value[RENDER_TILEABLE],
                              (FilterMethod)values->value[RENDER_METHOD],
                              TONES_RENDER,
                              progress_text(RENDER_TEXTURE_PROC)};
  if (run_engine(&request, outcome)) {
    gimp_item_set_name(texture.layer, _("Texture"));
    gimp_image_undo_enable(texture.image);
    gimp_image_clean_all(texture.image);
    if (run_mode != GIMP_RUN_NONINTERACTIVE)
      gimp_display_new(texture.image);
    *outcome = FILTER_SUCCESS;
    outcome->new_image = texture.image;
    texture = NO_SCRATCH_IMAGE; // the user's now
  }
  scratch_image_delete(&texture);
  scratch_image_delete(&sample);
}

const FilterProcedure render_texture_procedure = {
    PROCEDURE_RENDER_TEXTURE, FALSE, RENDER_METHOD, image_defaults, render,
};
