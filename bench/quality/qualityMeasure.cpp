// The measures of one case: choosing the patches and pixels to compare, then the
// nearest-patch searches, the gradient means and the pixel measures.
#include <algorithm>
#include <cmath>

#include "gradientDetail.h"
#include "nearestPatch.h"
#include "qualityMeasure.h"

namespace
{

// The number of filled pixels in the side x side square whose top left pixel is (x, y); with
// wrap the square continues past an edge at the opposite edge, without it pixels outside the
// image count as not filled.
int filled_in_square(const FillMask &mask, int x, int y, int side, gboolean wrap)
{
  int count = 0;
  for (int dy = 0; dy < side; dy++) {
    for (int dx = 0; dx < side; dx++) {
      const int px = wrap ? (x + dx + mask.width) % mask.width : x + dx;
      const int py = wrap ? (y + dy + mask.height) % mask.height : y + dy;
      if (px >= 0 && py >= 0 && px < mask.width && py < mask.height && is_filled(mask, px, py))
        count++;
    }
  }
  return count;
}

gboolean square_holds_filled(const FillMask &mask, int x, int y, int side, gboolean wrap)
{
  return filled_in_square(mask, x, y, side, wrap) > 0;
}

// The filled pixels whose 3 x 3 neighbourhood is filled, so that the step where the fill meets
// its surroundings does not count as its grain; all filled pixels when that leaves none.
std::vector<uint8_t> fill_interior(const FillMask &mask, gboolean wrap)
{
  std::vector<uint8_t> interior(mask.filled.size(), 0);
  gboolean any = FALSE;
  for (int y = 0; y < mask.height; y++) {
    for (int x = 0; x < mask.width; x++) {
      const gboolean inside = filled_in_square(mask, x - 1, y - 1, 3, wrap) == 9;
      interior[(size_t)y * mask.width + x] = inside;
      any = any || inside;
    }
  }
  return any ? interior : mask.filled;
}

double rms_error(const RgbImage &output, const RgbImage &truth, const FillMask &mask)
{
  double sum = 0;
  size_t values = 0;
  for (size_t i = 0; i < mask.filled.size(); i++) {
    if (!mask.filled[i])
      continue;
    for (int c = 0; c < 3; c++) {
      const double d = (double)output.pixels[i * 3 + c] - truth.pixels[i * 3 + c];
      sum += d * d;
    }
    values += 3;
  }
  return values > 0 ? std::sqrt(sum / (double)values) : 0.0;
}

// Every patch of the image whose top left pixel lies in the box (all of them when wrapping)
// and, with a mask, that holds a filled pixel.
void gather_output_patches(const RgbImage &image, const FillMask *mask, const Box &box,
                           gboolean wrap, PatchSet *set)
{
  const int lastX = wrap ? box.x1 - 1 : std::min(box.x1, image.width - PATCH_SIDE + 1) - 1;
  const int lastY = wrap ? box.y1 - 1 : std::min(box.y1, image.height - PATCH_SIDE + 1) - 1;
  for (int y = box.y0; y <= lastY; y++) {
    for (int x = box.x0; x <= lastX; x++) {
      if (mask == nullptr || square_holds_filled(*mask, x, y, PATCH_SIDE, wrap))
        add_patch(image, x, y, wrap, set);
    }
  }
}

// Every patch inside the box that holds no filled pixel.
void gather_source_patches(const RgbImage &image, const FillMask *mask, const Box &box,
                           PatchSet *set)
{
  for (int y = box.y0; y + PATCH_SIDE <= box.y1; y++) {
    for (int x = box.x0; x + PATCH_SIDE <= box.x1; x++) {
      if (mask == nullptr || !square_holds_filled(*mask, x, y, PATCH_SIDE, FALSE))
        add_patch(image, x, y, FALSE, set);
    }
  }
}

double mean_distance(const PatchSet &queries, const PatchSet &sources, int threadCount)
{
  std::vector<double> distances;
  nearest_patch_distances(queries, sources, threadCount, &distances);
  double sum = 0;
  for (double d : distances)
    sum += d;
  return sum / (double)distances.size();
}

gboolean measure_fill(const QualityCase &c, QualityResult *result, const char **problem)
{
  const FillMask &mask = *c.mask;
  if (c.output->width != mask.width || c.output->height != mask.height ||
      c.source->width != mask.width || c.source->height != mask.height ||
      (c.truth != nullptr && (c.truth->width != mask.width || c.truth->height != mask.height))) {
    *problem = "the output, the source, the truth and the mask differ in size";
    return FALSE;
  }
  Box box;
  if (!filled_box(mask, &box)) {
    *problem = "the mask fills no pixel";
    return FALSE;
  }
  const Box all = {0, 0, mask.width, mask.height};
  const Box region = grown(box, c.margin, mask.width, mask.height);
  PatchSet queries, sources;
  gather_output_patches(*c.output, &mask,
                        c.wrap ? all : grown(box, PATCH_SIDE - 1, mask.width, mask.height), c.wrap,
                        &queries);
  gather_source_patches(*c.source, &mask, region, &sources);
  const std::vector<uint8_t> filled = fill_interior(mask, c.wrap);
  std::vector<uint8_t> around(mask.filled.size(), 0);
  for (int y = region.y0; y < region.y1; y++)
    for (int x = region.x0; x < region.x1; x++)
      around[(size_t)y * mask.width + x] = !square_holds_filled(mask, x - 1, y - 1, 3, FALSE);
  size_t filledCount = 0, aroundCount = 0; // aroundCount 0 gives a gradient of 0
  const double filledGradient = mean_gradient(*c.output, filled, c.wrap, &filledCount);
  const double aroundGradient = mean_gradient(*c.source, around, FALSE, &aroundCount);
  if (patch_count(queries) == 0 || patch_count(sources) == 0 || aroundGradient == 0) {
    *problem = "no output patch, no unfilled source patch or flat surroundings near the fill";
    return FALSE;
  }
  *result = {};
  result->coherence = mean_distance(queries, sources, c.threadCount);
  result->detail = filledGradient / aroundGradient;
  result->smoothFill = smooth_share(*c.output, filled, c.wrap, SMOOTH_LEVEL * aroundGradient);
  result->smoothAround = smooth_share(*c.source, around, FALSE, SMOOTH_LEVEL * aroundGradient);
  if (c.truth != nullptr) {
    size_t truthCount = 0;
    result->rmsError = rms_error(*c.output, *c.truth, mask);
    result->truthDetail = mean_gradient(*c.truth, filled, c.wrap, &truthCount) / aroundGradient;
  }
  tone_steps(*c.output, mask, region, &result->tone);
  if (c.wrap)
    join_steps(*c.output, &result->join);
  result->queryPatches = patch_count(queries);
  result->sourcePatches = patch_count(sources);
  return TRUE;
}

gboolean measure_render(const QualityCase &c, QualityResult *result, const char **problem)
{
  const RgbImage &out = *c.output;
  const RgbImage &source = *c.source;
  if (source.width < PATCH_SIDE || source.height < PATCH_SIDE || out.width < PATCH_SIDE ||
      out.height < PATCH_SIDE) {
    *problem = "an image is smaller than a patch";
    return FALSE;
  }
  PatchSet queries, sources;
  // The output's patches are the queries of coherence and the candidates of completeness.
  gather_output_patches(out, nullptr, {0, 0, out.width, out.height}, c.wrap, &queries);
  gather_source_patches(source, nullptr, {0, 0, source.width, source.height}, &sources);
  size_t outCount = 0, sourceCount = 0;
  const std::vector<uint8_t> allOut((size_t)out.width * out.height, 1);
  const std::vector<uint8_t> allSource((size_t)source.width * source.height, 1);
  const double outGradient = mean_gradient(out, allOut, c.wrap, &outCount);
  const double sourceGradient = mean_gradient(source, allSource, FALSE, &sourceCount);
  if (sourceGradient == 0) {
    *problem = "the source is flat";
    return FALSE;
  }
  *result = {};
  result->coherence = mean_distance(queries, sources, c.threadCount);
  result->detail = outGradient / sourceGradient;
  result->smoothFill = smooth_share(out, allOut, c.wrap, SMOOTH_LEVEL * sourceGradient);
  result->smoothAround = smooth_share(source, allSource, FALSE, SMOOTH_LEVEL * sourceGradient);
  result->completeness = mean_distance(sources, queries, c.threadCount);
  if (c.wrap)
    join_steps(out, &result->join);
  result->queryPatches = patch_count(queries);
  result->sourcePatches = patch_count(sources);
  return TRUE;
}

} // namespace

gboolean measure_quality(const QualityCase &qualityCase, QualityResult *result,
                         const char **problem)
{
  g_assert(qualityCase.output != nullptr && qualityCase.source != nullptr);
  g_assert(qualityCase.threadCount >= 1 && qualityCase.margin >= 0);
  *problem = nullptr;
  return qualityCase.mask != nullptr ? measure_fill(qualityCase, result, problem)
                                     : measure_render(qualityCase, result, problem);
}
