// Coherence and detail of a synthesized image against its source: what the comparison with
// other synthesizers reports per case.
#pragma once

#include "rgbImage.h"

struct QualityCase {
  const RgbImage *output;
  const RgbImage *source;
  const FillMask *mask; // the filled pixels of output; null: output is wholly new (a render)
  int margin;           // with a mask: source patches lie within this many pixels of its box
  gboolean wrap;        // output patches and gradients wrap around its edges (tileable output)
  int threadCount;
};

struct QualityResult {
  // Mean over the output's patches that contain a filled pixel (all of them for a render) of
  // the squared distance to the nearest source patch, per 8-bit value.
  double coherence;
  // Mean gradient magnitude over the filled pixels, over that of the source pixels around
  // them (for a render: of the whole output over the whole source). Below 1 is blur.
  double detail;
  size_t queryPatches;
  size_t sourcePatches;
};

// Measures the case into *result. Returns FALSE with *problem set to a static message when
// the images do not fit together or no source patch or no surrounding pixel exists.
//
// With a mask, output, source and mask have one size; the source patches are those of source
// that hold no filled pixel and lie within margin pixels of the filled pixels' bounding box,
// and the surroundings are the unfilled source pixels there whose 3 x 3 neighbourhood holds
// no filled pixel.
gboolean measure_quality(const QualityCase &qualityCase, QualityResult *result,
                         const char **problem);
