// Computes the cell layout of the target and corpus maps from the channel counts of the layers.
#include "imageFormatIndicies.h"
#include "engineTypes.h"

// The channels of each host format, indexed by TImageFormat.
struct FormatChannels {
  guint colors;
  gboolean alpha;
};
static constexpr FormatChannels formatChannels[] = {
    {3, FALSE}, // T_RGB
    {3, TRUE},  // T_RGBA
    {1, FALSE}, // T_Gray
    {1, TRUE},  // T_GrayA
};
static_assert(G_N_ELEMENTS(formatChannels) == T_GrayA + 1);

static bool is_known_format(TImageFormat format)
{
  return format >= T_RGB && format <= T_GrayA;
}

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
  if (!is_known_format(format))
    return IMAGE_SYNTH_ERROR_INVALID_IMAGE_FORMAT;
  const FormatChannels &channels = formatChannels[format];
  prepareImageFormatIndices(formatIndices, channels.colors, 0, channels.alpha, channels.alpha,
                            FALSE);
  return IMAGE_SYNTH_SUCCESS;
}

void prepareDefaultFormatIndices(TFormatIndices *formatIndices)
{
  prepareImageFormatIndicesFromFormatType(formatIndices, T_RGBA);
}

guint countPixelelsPerPixelForFormat(TImageFormat format)
{
  if (!is_known_format(format))
    return 0;
  return formatChannels[format].colors + (formatChannels[format].alpha ? 1 : 0);
}
