// The tone step measure of a fill in a smooth area: a drawn step or a flat fill in a gradient
// stands out, grain copied from elsewhere does not.
#include <random>

#include <gtest/gtest.h>

#include "toneStep.h"

namespace
{

constexpr int WIDTH = 96, HEIGHT = 128;
constexpr int HOLE_X0 = 32, HOLE_Y0 = 36, HOLE_X1 = 64, HOLE_Y1 = 92;

// A vertical gradient, one level every second row, with grain of +-4 levels.
int sky(int y, std::mt19937 *random)
{
  return 40 + y / 2 + (int)((*random)() % 9) - 4;
}

RgbImage gradient_with_fill(unsigned seed, int (*fill)(int y, std::mt19937 *random))
{
  std::mt19937 around(1), inside(seed);
  RgbImage image = {WIDTH, HEIGHT, std::vector<uint8_t>((size_t)WIDTH * HEIGHT * 3)};
  for (int y = 0; y < HEIGHT; y++) {
    for (int x = 0; x < WIDTH; x++) {
      const gboolean hole = x >= HOLE_X0 && x < HOLE_X1 && y >= HOLE_Y0 && y < HOLE_Y1;
      const int value = hole ? fill(y, &inside) : sky(y, &around);
      std::fill_n(&image.pixels[((size_t)y * WIDTH + x) * 3], 3, (uint8_t)value);
    }
  }
  return image;
}

FillMask hole_mask()
{
  FillMask mask = {WIDTH, HEIGHT, std::vector<uint8_t>((size_t)WIDTH * HEIGHT, 0)};
  for (int y = HOLE_Y0; y < HOLE_Y1; y++)
    for (int x = HOLE_X0; x < HOLE_X1; x++)
      mask.filled[(size_t)y * WIDTH + x] = 1;
  return mask;
}

} // namespace

TEST(ToneStep, SeesStepsAndFlatFillsButNotGrain)
{
  struct Row {
    const char *name;
    int (*fill)(int y, std::mt19937 *random);
    gboolean stepped;
  };
  const Row rows[] = {
      {"the gradient with other grain", sky, FALSE},
      // Its lower half one piece copied from 24 rows further up: 12 levels darker.
      {"a step inside the fill",
       [](int y, std::mt19937 *random) { return sky(y >= 64 ? y - 24 : y, random); }, TRUE},
      // A smooth fill of the gradient's mean meets it with a step at its top and bottom.
      {"a flat fill", [](int, std::mt19937 *) { return 72; }, TRUE},
  };
  const FillMask mask = hole_mask();
  for (const Row &row : rows) {
    ToneSteps steps;
    tone_steps(gradient_with_fill(7, row.fill), mask, {0, 0, WIDTH, HEIGHT}, &steps);
    ASSERT_GT(steps.around, 0.0) << row.name;
    const double ratio = steps.fill / steps.around;
    if (row.stepped)
      EXPECT_GT(ratio, 2.0) << row.name;
    else
      EXPECT_LT(ratio, 1.5) << row.name;
  }
}

TEST(ToneStep, KeepsTheSurroundingsInsideTheRegion)
{
  // A hard edge outside the region counts for neither side.
  RgbImage image = gradient_with_fill(3, sky);
  for (int y = 0; y < HEIGHT; y++)
    for (int x = 88; x < WIDTH; x++)
      std::fill_n(&image.pixels[((size_t)y * WIDTH + x) * 3], 3, (uint8_t)255);
  ToneSteps inside, all;
  tone_steps(image, hole_mask(), {0, 0, 72, HEIGHT}, &inside);
  tone_steps(image, hole_mask(), {0, 0, WIDTH, HEIGHT}, &all);
  EXPECT_LT(inside.around, 5.0);
  EXPECT_GT(all.around, 20.0);
}
