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

// A 40 x 40 hole in rows of bricks: the patch fill gives the wall back; the pixel method, asked
// for, runs too and keeps to the wall's colours.
TEST_F(MethodTest, HealWithEitherMethod)
{
  draw("in.png", 128, 96, false, [](int x, int y) { return in_hole(x, y) ? RED : brick(x, y); });
  draw_mask("mask.png", 128, 96, in_hole);
  const std::vector<std::string> heal = {"in.png", "--heal", "--mask", "mask.png", "-o"};
  std::vector<std::string> patch = heal, pixel = heal;
  patch.insert(patch.end(), {"patch.png", "--method", "patch"});
  pixel.insert(pixel.end(), {"pixel.png", "--method=pixel"});
  for (const auto &args : {patch, pixel}) {
    const CliRun result = run(args);
    ASSERT_EQ(result.status, 0) << result.err;
  }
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

// A hole in a smooth gradient, healed by the patch method: by default its tone step makes the
// filled pixels meet their surroundings, so some are colours the image does not hold; with
// --exact-copies every filled pixel is a copy of one outside the hole.
TEST_F(MethodTest, ExactCopiesTurnTheToneStepOff)
{
  const auto hole = [](int x, int y) { return x >= 30 && x < 60 && y >= 20 && y < 44; };
  const auto gradient = [](int x, int y) {
    return Rgba{(guchar)(40 + x + y), (guchar)(90 + y), (guchar)(200 - x), 255};
  };
  draw("in.png", 96, 64, false, [&](int x, int y) { return hole(x, y) ? RED : gradient(x, y); });
  draw_mask("mask.png", 96, 64, hole);
  std::vector<Rgba> outside;
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 96; x++)
      if (!hole(x, y))
        outside.push_back(gradient(x, y));
  for (const bool exact : {false, true}) {
    SCOPED_TRACE(exact ? "--exact-copies" : "default");
    std::vector<std::string> args = {"in.png", "--heal", "--mask", "mask.png", "-o", "out.png"};
    if (exact)
      args.push_back("--exact-copies");
    const CliRun result = run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    GdkPixbuf *out = load("out.png");
    ASSERT_NE(out, nullptr);
    int copies = 0, filled = 0;
    for (int y = 20; y < 44; y++)
      for (int x = 30; x < 60; x++, filled++)
        copies += std::find(outside.begin(), outside.end(), pixel_of(out, x, y)) != outside.end();
    if (exact)
      EXPECT_EQ(copies, filled);
    else
      EXPECT_LT(copies, filled);
    g_object_unref(out);
  }
}

// A colour of its own for nearly every pixel, so that the two methods never make the same image.
Rgba noise(int x, int y)
{
  const guint h = (guint)x * 73856093u ^ (guint)y * 19349663u;
  return Rgba{(guchar)(h >> 3), (guchar)(h >> 11), (guchar)(h >> 19), 255};
}

struct DefaultCase {
  const char *job;
  std::vector<std::string> args; // without -o and --method
  bool patch;                    // the default is the patch fill, else the pixel method
};

// Each job's default method (filterMethod.h): where it is the patch fill, whose output is the
// same on every run, a job gives byte for byte what it gives with --method patch; where it is
// the pixel method, other bytes, as the two methods never agree on noise.
TEST_F(MethodTest, EachJobHasItsDefaultMethod)
{
  draw("in.png", 40, 32, false, noise);
  draw("other.png", 24, 24, false, [](int x, int y) { return noise(y, x); });
  draw_mask("mask.png", 40, 32,
            [](int x, int y) { return x >= 12 && x < 28 && y >= 10 && y < 22; });
  draw_mask("map.png", 40, 32, [](int x, int) { return x < 20; });
  draw_mask("other-map.png", 24, 24, [](int, int y) { return y < 12; });
  draw_mask("size-map.png", 48, 36, [](int x, int y) { return x + y < 40; });
  const std::vector<DefaultCase> cases = {
      {"heal", {"--heal", "--mask", "mask.png"}, true},
      {"heal with maps",
       {"--heal", "--mask", "mask.png", "--input-map", "map.png", "--output-map", "map.png"},
       true},
      {"render", {"--size", "48x36"}, true},
      {"tileable render", {"--size", "48x36", "--htile", "--vtile"}, true},
      {"render across the left and right edges", {"--size", "48x36", "--htile"}, true},
      {"tiling band", {"--tile-band", "6"}, true},
      {"tiling band across the top and bottom edges", {"--tile-band", "6", "--vtile"}, true},
      {"a fill of the mask", {"--mask", "mask.png"}, false},
      {"a fill from another source", {"--corpus", "other.png"}, false},
      {"texture transfer",
       {"--corpus", "other.png", "--input-map", "other-map.png", "--output-map", "map.png"},
       false},
      {"a render with maps",
       {"--size", "48x36", "--input-map", "map.png", "--output-map", "size-map.png"},
       false},
      {"a tiling band with maps",
       {"--tile-band", "6", "--input-map", "map.png", "--output-map", "map.png"},
       false},
  };
  for (const DefaultCase &c : cases) {
    SCOPED_TRACE(c.job);
    std::vector<std::string> byDefault = {"in.png", "-q", "-o", "default.png"};
    std::vector<std::string> patch = {"in.png", "-q", "-o", "patch.png", "--method", "patch"};
    byDefault.insert(byDefault.end(), c.args.begin(), c.args.end());
    patch.insert(patch.end(), c.args.begin(), c.args.end());
    for (const auto &args : {byDefault, patch}) {
      const CliRun result = run(args);
      ASSERT_EQ(result.status, 0) << result.err;
    }
    const std::string made = contents("default.png");
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made == contents("patch.png"), c.patch)
        << (c.patch ? "not the patch fill's bytes"
                    : "the patch fill's bytes, not the pixel method's");
  }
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

// How far apart two colours are: the largest difference of a channel.
int colour_distance(Rgba a, Rgba b)
{
  return std::max({abs(a.r - b.r), abs(a.g - b.g), abs(a.b - b.b), abs(a.a - b.a)});
}

// A wall of whole periods (48 = 3 x 16) whose band of 8 along the edges is spoiled: remade
// from the middle and wrapped, the band carries the bricks across the edges again, so that
// every block across them is one of the wall's with the pixel method, which joins the edges
// best. The middle stays as it was with either method; the band holds the wall's colours,
// exactly with --exact-copies and the pixel method, and within a few levels where the patch
// method's tone step shades them.
TEST_F(MethodTest, TileBandKeepsTheMiddleAndWrapsTheEdges)
{
  const auto inBand = [](int x, int y) { return x < 8 || x >= 40 || y < 8 || y >= 40; };
  draw("in.png", 48, 48, false, [&](int x, int y) {
    return inBand(x, y) ? Rgba{(guchar)(x * 5), 0, 0, 255} : brick(x, y);
  });
  struct Way {
    const char *method;
    const char *exact; // an option that keeps exact copies, or ""
    int slack;         // of the band's colours, in levels
  };
  for (const Way &way :
       {Way{"patch", "", 3}, Way{"patch", "--exact-copies", 0}, Way{"pixel", "", 0}}) {
    SCOPED_TRACE(std::string(way.method) + " " + way.exact);
    const std::string output = std::string(way.method) + way.exact + ".png";
    std::vector<std::string> args = {"in.png", "--tile-band", "8",       "-o",
                                     output,   "--method",    way.method};
    if (way.exact[0] != '\0')
      args.push_back(way.exact);
    const CliRun result = run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    GdkPixbuf *out = load(output);
    ASSERT_NE(out, nullptr);
    for (int y = 0; y < 48; y++)
      for (int x = 0; x < 48; x++) {
        const Rgba got = pixel_of(out, x, y);
        if (inBand(x, y)) {
          ASSERT_LE(std::min(colour_distance(got, BRICK), colour_distance(got, MORTAR)), way.slack)
              << x << "," << y;
        } else {
          ASSERT_EQ(got, brick(x, y)) << x << "," << y;
        }
      }
    if (std::string(way.method) == "pixel") {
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

// --neighbourhood tunes the pixel method alone: the patch method's heal, in a band narrow
// enough that the window around it lies inside the image, comes out the same for every value.
TEST_F(MethodTest, NeighbourhoodLeavesThePatchHealAsItIs)
{
  draw("in.png", 128, 96, false, [](int x, int y) { return in_hole(x, y) ? RED : brick(x, y); });
  draw_mask("mask.png", 128, 96, in_hole);
  const std::vector<std::string> heal = {"in.png",   "--heal",   "6",     "--mask",
                                         "mask.png", "--method", "patch", "-q"};
  std::vector<std::string> plain = heal;
  plain.insert(plain.end(), {"-o", "default.png"});
  ASSERT_EQ(run(plain).status, 0);
  for (const char *neighbourhood : {"1", "2", "3", "4", "64"}) {
    SCOPED_TRACE(neighbourhood);
    std::vector<std::string> args = heal;
    args.insert(args.end(), {"--neighbourhood", neighbourhood, "-o", "tuned.png"});
    const CliRun result = run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(contents("tuned.png") == contents("default.png"));
  }
}

} // namespace
