// Coherence and detail of one case: choosing the patches and pixels to compare, then the
// nearest-patch search and the gradient means.
#include <algorithm>

#include "gradientDetail.h"
#include "nearestPatch.h"
#include "qualityMeasure.h"

namespace
{

struct Box {
  int x0, y0, x1, y1; // x1 and y1 exclusive
};

gboolean filled_box(const FillMask &mask, Box *box)
{
  *box = {mask.width, mask.height, 0, 0};
  for (int y = 0; y < mask.height; y++) {
    for (int x = 0; x < mask.width; x++) {
      if (is_filled(mask, x, y)) {
        box->x0 = std::min(box->x0, x);
        box->y0 = std::min(box->y0, y);
        box->x1 = std::max(box->x1, x + 1);
        box->y1 = std::max(box->y1, y + 1);
      }
    }
  }
  return box->x0 < box->x1;
}

Box grown(const Box &box, int by, int width, int height)
{
  return {std::max(0, box.x0 - by), std::max(0, box.y0 - by), std::min(width, box.x1 + by),
          std::min(height, box.y1 + by)};
}

gboolean square_holds_filled(const FillMask &mask, int x, int y, int side, gboolean wrap)
{
  for (int dy = 0; dy < side; dy++) {
    for (int dx = 0; dx < side; dx++) {
      const int px = wrap ? (x + dx + mask.width) % mask.width : x + dx;
      const int py = wrap ? (y + dy + mask.height) % mask.height : y + dy;
      if (px >= 0 && py >= 0 && px < mask.width && py < mask.height && is_filled(mask, px, py))
        return TRUE;
    }
  }
  return FALSE;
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
      c.source->width != mask.width || c.source->height != mask.height) {
    *problem = "the output, the source and the mask differ in size";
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
  std::vector<uint8_t> filled(mask.filled), around(mask.filled.size(), 0);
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
  result->coherence = mean_distance(queries, sources, c.threadCount);
  result->detail = filledGradient / aroundGradient;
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
  gather_output_patches(out, nullptr, {0, 0, out.width, out.height}, c.wrap, &queries);
  gather_source_patches(source, nullptr, {0, 0, source.width, source.height}, &sources);
  size_t outCount = 0, sourceCount = 0;
  const double outGradient = mean_gradient(
      out, std::vector<uint8_t>((size_t)out.width * out.height, 1), c.wrap, &outCount);
  const double sourceGradient = mean_gradient(
      source, std::vector<uint8_t>((size_t)source.width * source.height, 1), FALSE, &sourceCount);
  if (sourceGradient == 0) {
    *problem = "the source is flat";
    return FALSE;
  }
  result->coherence = mean_distance(queries, sources, c.threadCount);
  result->detail = outGradient / sourceGradient;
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
