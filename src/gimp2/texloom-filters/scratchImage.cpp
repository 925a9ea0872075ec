// Temporary images for the engine to work on.
#include "scratchImage.h"

#include "hostPixels.h"

// Builds one-layer images for the engine, fills them with pixels and an optional selection, and
// deletes them. scratch_pair_new makes both images before it fills either, so a refusal costs no
// pixel copying. Each layer takes its base type from the user's drawable, so both have the same
// colour layout. ScratchImage carries the ids from call to call, and an image id of -1 means there
// is nothing to delete.
static GimpImageType layer_type(gint32 like_drawable, gboolean with_alpha)
{
  if (gimp_drawable_is_rgb(like_drawable))
    return with_alpha ? GIMP_RGBA_IMAGE : GIMP_RGB_IMAGE;
  return with_alpha ? GIMP_GRAYA_IMAGE : GIMP_GRAY_IMAGE;
}

gboolean scratch_image_new(gint32 like_drawable, gboolean with_alpha, gint width, gint height,
                           ScratchImage *scratch)
{
  *scratch = NO_SCRATCH_IMAGE;
  const GimpImageBaseType base = gimp_drawable_is_rgb(like_drawable) ? GIMP_RGB : GIMP_GRAY;
  const gint32 image = gimp_image_new(width, height, base);
  if (image == -1)
    return FALSE;
  gimp_image_undo_disable(image);
  const gint32 layer =
      gimp_layer_new(image, "texloom", width, height, layer_type(like_drawable, with_alpha), 100,
                     GIMP_LAYER_MODE_NORMAL);
  if (layer == -1 || !gimp_image_insert_layer(image, layer, 0, 0)) {
    // The image exists by now, but *scratch still says there is none, so the caller could not
    // delete it.
    gimp_image_delete(image);
    return FALSE;
  }
  *scratch = ScratchImage{image, layer};
  return TRUE;
}

void scratch_image_select(const ScratchImage *scratch, const guchar *mask)
{
  // A channel, filled and then loaded as the selection, keeps the host's own record of the
  // selection's bounds right.
  const GimpRGB black = {0.0, 0.0, 0.0, 1.0};
  const gint width = gimp_image_width(scratch->image);
  const gint height = gimp_image_height(scratch->image);
  const gint32 channel = gimp_channel_new(scratch->image, "hole", width, height, 100.0, &black);
  gimp_image_insert_channel(scratch->image, channel, 0, 0);
  write_drawable_rect(channel, FilterRect{0, 0, width, height}, mask);
  gimp_image_select_item(scratch->image, GIMP_CHANNEL_OP_REPLACE, channel);
  gimp_image_remove_channel(scratch->image, channel);
}

void scratch_image_delete(ScratchImage *scratch)
{
  if (scratch->image != -1)
    gimp_image_delete(scratch->image);
  *scratch = NO_SCRATCH_IMAGE;
}

static void fill_scratch_image(const ScratchImage *scratch, ScratchContent content)
{
  // The pixels go in while nothing is selected yet, so the selection cannot mask the write.
  write_drawable_rect(scratch->layer, FilterRect{0, 0, content.width, content.height},
                      content.pixels);
  if (content.selection != nullptr)
    scratch_image_select(scratch, content.selection);
}

gboolean scratch_pair_new(gint32 drawable, ScratchContent target_content,
                          ScratchContent corpus_content, ScratchImage *target, ScratchImage *corpus)
{
  const gboolean alpha = gimp_drawable_has_alpha(drawable);
  if (!scratch_image_new(drawable, alpha, target_content.width, target_content.height, target) ||
      !scratch_image_new(drawable, alpha, corpus_content.width, corpus_content.height, corpus)) {
    // Covers both failures: a refused target has id -1 and nothing happens, while a refused corpus
    // has already been cleaned up and the target alone is left to delete.
    scratch_image_delete(target);
    return FALSE;
  }
  fill_scratch_image(target, target_content);
  fill_scratch_image(corpus, corpus_content);
  return TRUE;
}
