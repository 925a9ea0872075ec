// The join measure of tileable output: a drawn seam across the wrap-around join stands out
// against the inner steps, on columns and on rows alike, where a periodic image shows none.
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "joinStep.h"

namespace
{

// A grey image whose value at (x, y) is value(x, y), clamped to 0..255.
template <typename Value> RgbImage grey_image(int width, int height, Value value)
{
  RgbImage image = {width, height, std::vector<uint8_t>((size_t)width * height * 3)};
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++)
      std::fill_n(&image.pixels[((size_t)y * width + x) * 3], 3,
                  (uint8_t)std::clamp(value(x, y), 0, 255));
  return image;
}

} // namespace

TEST(JoinStep, SeesASeamAcrossTheJoinAndNoneInAPeriodicImage)
{
  std::mt19937 random(11);
  std::vector<int> tile(16 * 16);
  for (int &v : tile)
    v = 64 + (int)(random() % 128);
  struct Row {
    const char *name;
    RgbImage image;
    double lowest, highest;
  };
  const Row rows[] = {
      {"periodic noise",
       grey_image(64, 48, [&](int x, int y) { return tile[y % 16 * 16 + x % 16]; }), 0.7, 1.4},
      // A ramp across the columns: steps of 4 inside, 252 where the last column meets the first.
      {"ramp across the columns", grey_image(64, 48, [](int x, int /*y*/) { return 4 * x; }), 50,
       70},
      // The same seam on rows, on an image with grain.
      {"ramp down the rows with grain",
       grey_image(48, 64, [&](int /*x*/, int y) { return 3 * y + (int)(random() % 9); }), 10, 70},
  };
  for (const Row &row : rows) {
    JoinSteps steps;
    join_steps(row.image, &steps);
    const double ratio = join_ratio(steps);
    EXPECT_GE(ratio, row.lowest) << row.name;
    EXPECT_LE(ratio, row.highest) << row.name;
  }
}

TEST(JoinStep, AFlatImageHasNoSeam)
{
  JoinSteps steps;
  join_steps(grey_image(8, 8, [](int, int) { return 90; }), &steps);
  EXPECT_EQ(steps.joinColumns, 0.0);
  EXPECT_EQ(join_ratio(steps), 1.0);
}
