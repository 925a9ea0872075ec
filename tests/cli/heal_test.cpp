// Healing: a hole in a pattern comes back as the pattern, taken only from around the hole,
// and nothing outside the mask changes.
#include <cmath>
#include <utility>

#include "cliFixture.h"

namespace
{

// A pattern whose 6 x 5 cells all differ, so that a pixel's neighbourhood tells where in
// the period it lies.
Rgba pattern(int x, int y)
{
  return Rgba{(guchar)(40 * (x % 6)), (guchar)(50 * (y % 5)), 128, 255};
}

bool in_hole(int x, int y)
{
  return x >= 40 && x < 52 && y >= 30 && y < 42;
}

constexpr Rgba RED = {255, 0, 0, 255};

class HealTest : public CliTest
{
};

TEST_F(HealTest, HoleInPatternComesBackAsPattern)
{
  draw("in.png", 96, 72, false, [](int x, int y) { return in_hole(x, y) ? RED : pattern(x, y); });
  draw_mask("mask.png", 96, 72, in_hole);
  write_text("out.png", "an older result");
  const CliRun result = run({"in.png", "--heal", "--mask", "mask.png", "-o", "out.png"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  GdkPixbuf *out = load("out.png");
  ASSERT_NE(out, nullptr);
  int wrong = 0;
  for (int y = 0; y < 72; y++) {
    for (int x = 0; x < 96; x++) {
      if (in_hole(x, y)) {
        wrong += pixel_of(out, x, y) == pattern(x, y) ? 0 : 1;
      } else {
        ASSERT_EQ(pixel_of(out, x, y), pattern(x, y)) << x << "," << y;
      }
    }
  }
  EXPECT_LE(wrong, 144 / 20) << "of the 144 pixels of the hole";
  g_object_unref(out);
  EXPECT_EQ(files().size(), 3u) << "no temporary file is left";
}

TEST_F(HealTest, KeepsAlphaAndLeavesTheRestAlone)
{
  const auto source = [](int x, int y) {
    Rgba c = in_hole(x, y) ? RED : pattern(x, y);
    c.a = (guchar)(20 + (x * 7 + y * 3) % 230);
    return c;
  };
  draw("in.png", 96, 72, true, source);
  draw_mask("mask.png", 96, 72, in_hole);
  const CliRun result = run({"in.png", "--heal", "--mask", "mask.png", "-o", "out.png"});
  ASSERT_EQ(result.status, 0) << result.err;
  GdkPixbuf *out = load("out.png");
  ASSERT_NE(out, nullptr);
  ASSERT_TRUE(gdk_pixbuf_get_has_alpha(out));
  for (int y = 0; y < 72; y++) {
    for (int x = 0; x < 96; x++) {
      const Rgba got = pixel_of(out, x, y);
      ASSERT_EQ(got.a, source(x, y).a) << x << "," << y;
      if (!in_hole(x, y)) {
        ASSERT_EQ(got, source(x, y)) << x << "," << y;
      }
    }
  }
  g_object_unref(out);
}

// A wall of bricks repeating every 128 x 112 pixels, each pixel grained by a hash of its place in
// the period, so that only the wall's own phase continues it exactly. The hole is larger than
// half the period, and the period wider than a band of 50 around the hole reaches; yet at the
// defaults the hole comes back as the wall was.
Rgba grained_brick(int x, int y)
{
  const int px = x % 128, py = y % 112;
  guint grain = (guint)px * 73856093u ^ (guint)py * 19349663u;
  grain ^= grain >> 13;
  grain = (grain * 0x5bd1e995u) ^ (grain * 0x5bd1e995u >> 15);
  grain &= 31;
  const int bx = (px + (py >= 56 ? 32 : 0)) % 64, by = py % 56;
  if (bx >= 60 || by >= 52) // mortar
    return Rgba{(guchar)(180 + grain / 4), (guchar)(175 + grain / 4), 165, 255};
  return Rgba{(guchar)(150 + grain), (guchar)(60 + grain / 2), (guchar)(40 + grain / 3), 255};
}

TEST_F(HealTest, PeriodWiderThanTheBandComesBackAtTheDefaults)
{
  const auto hole = [](int x, int y) { return x >= 158 && x < 226 && y >= 138 && y < 198; };
  draw("in.png", 384, 336, false,
       [&](int x, int y) { return hole(x, y) ? RED : grained_brick(x, y); });
  draw_mask("mask.png", 384, 336, hole);
  const CliRun result = run({"in.png", "--heal", "--mask", "mask.png", "-o", "out.png"});
  ASSERT_EQ(result.status, 0) << result.err;
  GdkPixbuf *out = load("out.png");
  ASSERT_NE(out, nullptr);
  double squares = 0;
  int values = 0;
  for (int y = 138; y < 198; y++)
    for (int x = 158; x < 226; x++) {
      const Rgba got = pixel_of(out, x, y), truth = grained_brick(x, y);
      for (const auto &[a, b] : {std::pair{got.r, truth.r}, {got.g, truth.g}, {got.b, truth.b}}) {
        squares += (a - b) * (a - b);
        values++;
      }
    }
  EXPECT_LE(std::sqrt(squares / values), 1.0) << "RMS error in 8-bit values";
  g_object_unref(out);
}

// Every pixel within 5 of the hole is transparent, so a radius of 5 leaves no texture source,
// however much opaque texture lies farther out; a radius of 8 reaches some.
TEST_F(HealTest, TexturesOnlyFromTheBandAroundTheMask)
{
  const auto near_hole = [](int x, int y) {
    return x >= 35 && x < 57 && y >= 25 && y < 47 && !in_hole(x, y);
  };
  draw("in.png", 96, 72, true, [&](int x, int y) {
    Rgba c = pattern(x, y);
    c.a = near_hole(x, y) ? 0 : 255;
    return c;
  });
  draw_mask("mask.png", 96, 72, in_hole);
  const CliRun narrow = run({"in.png", "--heal", "5", "--mask", "mask.png", "-o", "out.png"});
  EXPECT_EQ(narrow.status, 1);
  EXPECT_NE(narrow.err.find("mask.png: the texture source is empty"), std::string::npos)
      << narrow.err;
  EXPECT_FALSE(g_file_test(path("out.png").c_str(), G_FILE_TEST_EXISTS));
  const CliRun wide = run({"in.png", "--heal", "8", "--mask", "mask.png", "-o", "out.png"});
  EXPECT_EQ(wide.status, 0) << wide.err;
}

// Without a radius the whole image is the texture source: the transparent ring of the test above
// leaves it texture farther out, and only an image transparent everywhere around the hole has
// none, which the message says in the words of that source.
TEST_F(HealTest, TexturesFromTheWholeImageWithoutARadius)
{
  const auto near_hole = [](int x, int y) {
    return x >= 35 && x < 57 && y >= 25 && y < 47 && !in_hole(x, y);
  };
  for (const bool everywhere : {false, true}) {
    draw("in.png", 96, 72, true, [&](int x, int y) {
      Rgba c = pattern(x, y);
      c.a = everywhere || near_hole(x, y) ? 0 : 255;
      return c;
    });
    draw_mask("mask.png", 96, 72, in_hole);
    const CliRun whole = run({"in.png", "--heal", "--mask", "mask.png", "-o", "out.png"});
    if (everywhere) {
      EXPECT_EQ(whole.status, 1);
      EXPECT_NE(whole.err.find("mask.png: the texture source is empty: no usable, non-transparent "
                               "pixel lies outside the mask"),
                std::string::npos)
          << whole.err;
    } else {
      EXPECT_EQ(whole.status, 0) << whole.err;
    }
  }
}

} // namespace
