// The cell layout shared by the target and corpus maps: where the selection, colour, alpha and
// map pixelels lie in a cell, and how many of each take part in matching.
#pragma once

#include <glib.h>

#include "imageFormat.h"

typedef unsigned char TPixelelIndex;

// The most pixelels a cell holds: selection, three colours, alpha and three map channels.
constexpr unsigned MAX_IMAGE_SYNTH_BPP = 8;

struct indicesStruct {
  TPixelelIndex colorEndBip;   // one past the last colour pixelel; colour is 1 .. colorEndBip - 1
  TPixelelIndex alpha_bip;     // meaningful only when isAlphaTarget or isAlphaSource
  TPixelelIndex map_start_bip; // first map pixelel
  TPixelelIndex map_end_bip;   // one past the last map pixelel
  TPixelelIndex img_match_bpp; // colour pixelels compared by matching
  TPixelelIndex map_match_bpp; // map pixelels compared by matching (0 without maps)
  TPixelelIndex total_bpp;     // pixelels per cell: the depth of both pixmaps
  gboolean isAlphaTarget;
  gboolean isAlphaSource;
};
typedef struct indicesStruct TFormatIndices;

// Fills indices for the given channel counts; asserts total_bpp <= MAX_IMAGE_SYNTH_BPP.
void prepareImageFormatIndices(TFormatIndices *indices, guint count_color_channels_target,
                               guint count_color_channels_map, gboolean is_alpha_target,
                               gboolean is_alpha_source, gboolean isMap);
// IMAGE_SYNTH_SUCCESS, or IMAGE_SYNTH_ERROR_INVALID_IMAGE_FORMAT with the record untouched.
int prepareImageFormatIndicesFromFormatType(TFormatIndices *formatIndices, TImageFormat format);
// The T_RGBA layout.
void prepareDefaultFormatIndices(TFormatIndices *formatIndices);
// Channels of one host pixel: 3, 4, 1, 2; 0 for a value outside the enumeration.
guint countPixelelsPerPixelForFormat(TImageFormat format);
