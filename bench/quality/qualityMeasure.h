// The measures of a synthesized image against its source that the comparison with other
// synthesizers reports per case: coherence and detail always; completeness for a render; the
// error against the true content, the tone steps of a fill, and the seam of tileable output
// where they apply.
#pragma once

#include "joinStep.h"
#include "rgbImage.h"
#include "toneStep.h"

// Where a neighbourhood counts as smooth, as a part of the surroundings' mean gradient.
constexpr double SMOOTH_LEVEL = 0.5;

struct QualityCase {
  const RgbImage *output;
  const RgbImage *source;
  const FillMask *mask;  // the filled pixels of output; null: output is wholly new (a render)
  const RgbImage *truth; // with a mask: what the filled pixels held before, if known; or null
  int margin;            // with a mask: source patches lie within this many pixels of its box
  gboolean wrap;         // output patches and gradients wrap around its edges (tileable output)
  int threadCount;
};

struct QualityResult {
  // Mean over the output's patches that contain a filled pixel (all of them for a render) of
  // the squared distance to the nearest source patch, per 8-bit value.
  double coherence;
  // Mean gradient magnitude over the filled pixels whose 3 x 3 neighbourhood is filled (all
  // filled pixels when none is), over that of the source pixels around them whose 3 x 3
  // neighbourhood holds no filled pixel (for a render: of the whole output over the whole
  // source). 1 is the surroundings' grain; below 1 smoother.
  double detail;
  // The share of the pixels of detail's numerator, and of its denominator, whose neighbourhood
  // is smooth: a mean gradient below SMOOTH_LEVEL times that of the surroundings (of the
  // sample, for a render). A grainless blot in a fill raises the first above the second.
  double smoothFill;
  double smoothAround;
  // With a truth: the detail that the truth itself has over the same pixels, for reference.
  double truthDetail;
  // A render's: mean over the source's patches of the squared distance to the nearest output
  // patch, per 8-bit value: how much of the sample the output shows. 0 with a mask.
  double completeness;
  // With a mask and a truth: the root mean square of output - truth over the filled pixels'
  // values, 8-bit. Otherwise 0.
  double rmsError;
  ToneSteps tone; // with a mask: over the margin's region
  JoinSteps join; // with wrap: of the output
  size_t queryPatches;
  size_t sourcePatches;
};

// Measures the case into *result. Returns FALSE with *problem set to a static message when
// the images do not fit together or no source patch or no surrounding pixel exists.
//
// With a mask, output, source, mask and truth have one size; the source patches are those of
// source that hold no filled pixel and lie within margin pixels of the filled pixels' bounding
// box, and the surroundings are the unfilled source pixels there whose 3 x 3 neighbourhood
// holds no filled pixel.
gboolean measure_quality(const QualityCase &qualityCase, QualityResult *result,
                         const char **problem);
