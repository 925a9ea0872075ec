// Computes the cell layout of the target and corpus maps from the channel counts of the layers.
#include "imageFormatIndicies.h"
#include "engineTypes.h"

void prepareImageFormatIndices(TFormatIndices *indices, guint count_color_channels_target,
                               guint count_color_channels_map, gboolean is_alpha_target,
                               gboolean is_alpha_source, gboolean isMap)
{
  indices->img_match_bpp = (TPixelelIndex)count_color_channels_target;
  indices->colorEndBip = (TPixelelIndex)(count_color_channels_target + 1);
  // The alpha pixelel is in both maps as soon as either layer has alpha.
  if (is_alpha_target || is_alpha_source) {
    indices->alpha_bip = indices->colorEndBip;
    indices->map_start_bip = (TPixelelIndex)(indices->colorEndBip + 1);
  } else {
    indices->map_start_bip = indices->colorEndBip;
  }
  indices->map_match_bpp = isMap ? (TPixelelIndex)count_color_channels_map : 0;
  indices->map_end_bip = (TPixelelIndex)(indices->map_start_bip + indices->map_match_bpp);
  indices->total_bpp = indices->map_end_bip;
  indices->isAlphaTarget = is_alpha_target;
  indices->isAlphaSource = is_alpha_source;
  g_assert(indices->total_bpp <= MAX_IMAGE_SYNTH_BPP);
}

int prepareImageFormatIndicesFromFormatType(TFormatIndices *formatIndices, TImageFormat format)
{
  switch (format) {
  case T_RGB:
    prepareImageFormatIndices(formatIndices, 3, 0, FALSE, FALSE, FALSE);
    return IMAGE_SYNTH_SUCCESS;
  case T_RGBA:
    prepareImageFormatIndices(formatIndices, 3, 0, TRUE, TRUE, FALSE);
    return IMAGE_SYNTH_SUCCESS;
  case T_Gray:
    prepareImageFormatIndices(formatIndices, 1, 0, FALSE, FALSE, FALSE);
    return IMAGE_SYNTH_SUCCESS;
  case T_GrayA:
    prepareImageFormatIndices(formatIndices, 1, 0, TRUE, TRUE, FALSE);
    return IMAGE_SYNTH_SUCCESS;
  }
  return IMAGE_SYNTH_ERROR_INVALID_IMAGE_FORMAT;
}

void prepareDefaultFormatIndices(TFormatIndices *formatIndices)
{
  prepareImageFormatIndicesFromFormatType(formatIndices, T_RGBA);
}

guint countPixelelsPerPixelForFormat(TImageFormat format)
{
  switch (format) {
  case T_RGB:
    return 3;
  case T_RGBA:
    return 4;
  case T_Gray:
    return 1;
  case T_GrayA:
    return 2;
  }
  return 0;
}
