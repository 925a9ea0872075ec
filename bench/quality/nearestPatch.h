// The exact nearest source patch of every query patch: a brute-force search over all source
// patches, on several threads, that gives up on a candidate as soon as its partial sum
// reaches the best one found so far.
#pragma once

#include <cstdint>
#include <vector>

#include "rgbImage.h"

constexpr int PATCH_SIDE = 7;
constexpr int PATCH_VALUES = PATCH_SIDE * PATCH_SIDE * 3;

// Square patches gathered from an image, each PATCH_VALUES bytes in a row, with the image
// position of its top left pixel.
struct PatchSet {
  std::vector<uint8_t> values;
  std::vector<int> x;
  std::vector<int> y;
};

inline size_t patch_count(const PatchSet &set)
{
  return set.x.size();
}

// Appends the patch whose top left pixel is (x, y). With wrap, coordinates past an edge
// continue at the opposite edge; without it the patch must lie inside the image.
void add_patch(const RgbImage &image, int x, int y, gboolean wrap, PatchSet *set);

// For each query patch, the sum of squared differences to its nearest source patch divided
// by PATCH_VALUES, into (*distances)[i]. The result does not depend on threadCount. sources
// must not be empty.
void nearest_patch_distances(const PatchSet &queries, const PatchSet &sources, int threadCount,
                             std::vector<double> *distances);
