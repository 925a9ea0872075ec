// The two methods on the command line: --method chooses, each job has its default, and
// --tile-band makes an image tileable while keeping its middle with either method.
#include "cliFixture.h"

namespace
{

class MethodTest : public CliTest
{
};

constexpr Rgba BRICK = {180, 60, 40, 255};
constexpr Rgba MORTAR = {210, 210, 200, 255};
constexpr Rgba RED = {255, 0, 0, 255};

// Flat bricks of 16 x 8 with 2 pixels of mortar, every other row shifted by half a brick.
Rgba brick(int x, int y)
{
  const int shift = (y / 8) % 2 == 1 ? 8 : 0;
  return y % 8 >= 6 || (x + shift) % 16 >= 14 ? MORTAR : BRICK;
}

bool in_hole(int x, int y)
{
  return x >= 44 && x < 84 && y >= 28 && y < 68;
}

// The share of the hole that came back as the wall was.
double healed_share(GdkPixbuf *out)
{
  int same = 0;
  for (int y = 28; y < 68; y++)
    for (int x = 44; x < 84; x++)
      same += pixel_of(out, x, y) == brick(x, y) ? 1 : 0;
  return same / 1600.0;
}

// A 40 x 40 hole in rows of bricks: the patch fill, which healing uses by default, gives the
// wall back; the pixel method, asked for, runs too and keeps to the wall's colours.
TEST_F(MethodTest, HealUsesThePatchFillUnlessThePixelMethodIsAsked)
{
  draw("in.png", 128, 96, false, [](int x, int y) { return in_hole(x, y) ? RED : brick(x, y); });
  draw_mask("mask.png", 128, 96, in_hole);
  const std::vector<std::string> heal = {"in.png", "--heal", "--mask", "mask.png", "-o"};
  std::vector<std::string> byDefault = heal, patch = heal, pixel = heal;
  byDefault.push_back("default.png");
  patch.insert(patch.end(), {"patch.png", "--method", "patch"});
  pixel.insert(pixel.end(), {"pixel.png", "--method=pixel"});
  for (const auto &args : {byDefault, patch, pixel}) {
    const CliRun result = run(args);
    ASSERT_EQ(result.status, 0) << result.err;
  }
  EXPECT_EQ(contents("default.png"), contents("patch.png"));
  GdkPixbuf *patched = load("patch.png");
  GdkPixbuf *pixels = load("pixel.png");
  ASSERT_TRUE(patched != nullptr && pixels != nullptr);
  EXPECT_GE(healed_share(patched), 0.97);
  for (int y = 28; y < 68; y++)
    for (int x = 44; x < 84; x++) {
      const Rgba got = pixel_of(pixels, x, y);
      ASSERT_TRUE(got == BRICK || got == MORTAR) << x << "," << y;
    }
  g_object_unref(patched);
  g_object_unref(pixels);
}

// Every 3 x 3 block of the image, wrapped at its edges, whose top left corner is at (x, y).
std::vector<Rgba> block_at(GdkPixbuf *image, int x, int y)
{
  const int width = gdk_pixbuf_get_width(image), height = gdk_pixbuf_get_height(image);
  std::vector<Rgba> block;
  for (int dy = 0; dy < 3; dy++)
    for (int dx = 0; dx < 3; dx++)
      block.push_back(pixel_of(image, (x + dx) % width, (y + dy) % height));
  return block;
}

// The share of the 3 x 3 blocks across the wrapped edges that occur in the middle as well.
double seam_blocks_in_middle(GdkPixbuf *image, int band)
{
  const int side = gdk_pixbuf_get_width(image);
  std::vector<std::vector<Rgba>> middle;
  for (int y = band; y + 3 <= side - band; y++)
    for (int x = band; x + 3 <= side - band; x++)
      middle.push_back(block_at(image, x, y));
  int found = 0, total = 0;
  for (int i = 0; i < side; i++)
    for (int edge = side - 2; edge < side; edge++, total += 2) {
      found += std::find(middle.begin(), middle.end(), block_at(image, edge, i)) != middle.end();
      found += std::find(middle.begin(), middle.end(), block_at(image, i, edge)) != middle.end();
    }
  return (double)found / total;
}

// A wall of whole periods (48 = 3 x 16) whose band of 8 along the edges is spoiled: remade
// from the middle and wrapped, the band carries the bricks across the edges again, so that
// every block across them is one of the wall's with the pixel method, the band's default, which
// joins the edges best. The middle stays as it was with either method.
TEST_F(MethodTest, TileBandKeepsTheMiddleAndWrapsTheEdges)
{
  const auto inBand = [](int x, int y) { return x < 8 || x >= 40 || y < 8 || y >= 40; };
  draw("in.png", 48, 48, false, [&](int x, int y) {
    return inBand(x, y) ? Rgba{(guchar)(x * 5), 0, 0, 255} : brick(x, y);
  });
  for (const char *method : {"patch", "pixel", "default"}) {
    SCOPED_TRACE(method);
    std::vector<std::string> args = {"in.png", "--tile-band", "8", "-o",
                                     std::string(method) + ".png"};
    if (std::string(method) != "default")
      args.insert(args.end(), {"--method", method});
    const CliRun result = run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    GdkPixbuf *out = load(std::string(method) + ".png");
    ASSERT_NE(out, nullptr);
    for (int y = 0; y < 48; y++)
      for (int x = 0; x < 48; x++) {
        const Rgba got = pixel_of(out, x, y);
        if (inBand(x, y)) {
          ASSERT_TRUE(got == BRICK || got == MORTAR) << x << "," << y;
        } else {
          ASSERT_EQ(got, brick(x, y)) << x << "," << y;
        }
      }
    if (std::string(method) != "patch") {
      EXPECT_GE(seam_blocks_in_middle(out, 8), 0.95);
    }
    g_object_unref(out);
  }
}

// A band that leaves no middle is refused, and nothing is written.
TEST_F(MethodTest, TileBandWiderThanHalfTheImageFails)
{
  draw("in.png", 20, 30, false, brick);
  expect_refused({"in.png", "--tile-band", "10", "-o", "out.png"}, 1, "no middle is left");
}

// --htile limits the band to the left and right edges: the top and bottom rows stay.
TEST_F(MethodTest, TileBandFollowsTheTiledAxes)
{
  draw("in.png", 32, 32, false, brick);
  const CliRun result = run({"in.png", "--tile-band", "4", "--htile", "-o", "out.png"});
  ASSERT_EQ(result.status, 0) << result.err;
  GdkPixbuf *out = load("out.png");
  ASSERT_NE(out, nullptr);
  for (int x = 4; x < 28; x++) {
    EXPECT_EQ(pixel_of(out, x, 0), brick(x, 0));
    EXPECT_EQ(pixel_of(out, x, 31), brick(x, 31));
  }
  g_object_unref(out);
}

} // namespace
