// Rendering new images, seamless tiling, texture transfer and partial selection: what the
// program makes of INPUT besides healing.
#include "cliFixture.h"

namespace
{

class RenderTest : public CliTest
{
};

TEST_F(RenderTest, SizeGivesTheSizeAskedFor)
{
  const auto colour = [](int x, int y) {
    return Rgba{(guchar)(x % 4 * 60), (guchar)(y % 3 * 100), 7, 200};
  };
  draw("in.png", 16, 16, true, colour);
  const CliRun result = run({"in.png", "--size", "48x40", "-o", "out.png"});
  ASSERT_EQ(result.status, 0) << result.err;
  GdkPixbuf *out = load("out.png");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(out), 48);
  EXPECT_EQ(gdk_pixbuf_get_height(out), 40);
  for (int y = 0; y < 40; y++) {
    for (int x = 0; x < 48; x++) {
      const Rgba got = pixel_of(out, x, y);
      ASSERT_TRUE(got.r % 60 == 0 && got.r <= 180 && got.g % 100 == 0 && got.b == 7)
          << "not a colour of INPUT at " << x << "," << y;
    }
  }
  g_object_unref(out);
}

// Every pixel of this 16 x 16 source has its own colour, which tells where it came from.
Rgba position_colour(int x, int y)
{
  return Rgba{(guchar)(16 * x), (guchar)(16 * y), 99, 255};
}

// How far the source of b lies from one step past the source of a, along the axis.
int source_step_error(Rgba a, Rgba b, bool horizontal)
{
  const int dx = (b.r - a.r) / 16 - (horizontal ? 1 : 0);
  const int dy = (b.g - a.g) / 16 - (horizontal ? 0 : 1);
  return abs(dx) + abs(dy);
}

struct TileCase {
  const char *option;
  const char *size;
  bool horizontal;
};

// Across the edge of a result that wraps, with either method, neighbours come from neighbouring
// source pixels about as often as inside it. A result twice the source's size must join its
// pieces somewhere (the patch fill in a few seams, the pixel method in many small steps), so the
// wrapped edge may be as bad as the worst line inside, and no worse. An edge that does not wrap
// joins the source's far sides, which scores about 16.
TEST_F(RenderTest, TiledResultsWrap)
{
  draw("in.png", 16, 16, false, position_colour);
  const TileCase cases[] = {{"--htile", "32x64", true}, {"--vtile", "64x32", false}};
  for (const char *method : {"pixel", "patch"}) {
    for (const TileCase &c : cases) {
      SCOPED_TRACE(std::string(c.option) + " " + method);
      const CliRun result =
          run({"in.png", "--size", c.size, c.option, "--method", method, "-o", "out.png"});
      ASSERT_EQ(result.status, 0) << result.err;
      GdkPixbuf *out = load("out.png");
      ASSERT_NE(out, nullptr);
      const int across = c.horizontal ? gdk_pixbuf_get_width(out) : gdk_pixbuf_get_height(out);
      const int along = c.horizontal ? gdk_pixbuf_get_height(out) : gdk_pixbuf_get_width(out);
      const auto at = [&](int i, int line) {
        return c.horizontal ? pixel_of(out, i, line) : pixel_of(out, line, i);
      };
      // The mean error across the wrapped edge, and across the worst line inside.
      int edge = 0;
      for (int line = 0; line < along; line++)
        edge += source_step_error(at(across - 1, line), at(0, line), c.horizontal);
      int worstInside = 0;
      for (int i = 0; i + 1 < across; i++) {
        int inside = 0;
        for (int line = 0; line < along; line++)
          inside += source_step_error(at(i, line), at(i + 1, line), c.horizontal);
        worstInside = std::max(worstInside, inside);
      }
      EXPECT_LT((double)edge / along, 8.0);
      EXPECT_LE(edge, worstInside + along) << "worst inside " << worstInside;
      g_object_unref(out);
    }
  }
}

constexpr Rgba RED = {255, 0, 0, 255};
constexpr Rgba GREEN = {0, 255, 0, 255};
constexpr Rgba BLUE = {0, 0, 255, 255};

// The mask keeps the left columns, synthesizes the middle ones and half-selects the rest,
// which blend half and half as in GIMP. The corpus mask marks only its blue half usable:
// 254 is not fully selected, so green never comes.
TEST_F(RenderTest, SelectionAndSourceMasks)
{
  draw("in.png", 16, 16, false, [](int, int) { return RED; });
  draw("mask.png", 16, 16, false, [](int x, int) {
    const guchar v = x < 4 ? 0 : x < 8 ? 255 : 128;
    return Rgba{v, v, v, 255};
  });
  draw("corpus.png", 16, 16, false, [](int x, int) { return x < 8 ? GREEN : BLUE; });
  draw("usable.png", 16, 16, false, [](int x, int) {
    const guchar v = x < 8 ? 254 : 255;
    return Rgba{v, v, v, 255};
  });
  const CliRun result = run({"in.png", "--mask", "mask.png", "--corpus", "corpus.png",
                             "--corpus-mask", "usable.png", "-o", "out.png"});
  ASSERT_EQ(result.status, 0) << result.err;
  GdkPixbuf *out = load("out.png");
  ASSERT_NE(out, nullptr);
  const Rgba half = {127, 0, 128, 255}; // 255 * 127/255 and 255 * 128/255, rounded
  for (int y = 0; y < 16; y++) {
    for (int x = 0; x < 16; x++)
      ASSERT_EQ(pixel_of(out, x, y), x < 4 ? RED : x < 8 ? BLUE : half) << x << "," << y;
  }
  g_object_unref(out);
}

struct TransferCase {
  const char *name;
  Rgba low, high; // the two map colours
};

// The input map marks the source's red half low and its blue half high; the output map asks
// for high above and low below, so the result is blue above and red below. Grey maps count
// as one channel, colour maps as three.
TEST_F(RenderTest, MapsGuideTheTexture)
{
  const TransferCase cases[] = {{"grey maps", {0, 0, 0, 255}, {255, 255, 255, 255}},
                                {"colour maps", {255, 200, 0, 255}, {0, 60, 255, 255}}};
  draw("in.png", 24, 24, false, [](int, int) { return GREEN; });
  draw("corpus.png", 24, 24, false, [](int x, int) { return x < 12 ? RED : BLUE; });
  for (const TransferCase &c : cases) {
    SCOPED_TRACE(c.name);
    draw("in-map.png", 24, 24, false, [&](int x, int) { return x < 12 ? c.low : c.high; });
    draw("out-map.png", 24, 24, false, [&](int, int y) { return y < 12 ? c.high : c.low; });
    const CliRun result =
        run({"in.png", "--corpus", "corpus.png", "--input-map", "in-map.png", "--output-map",
             "out-map.png", "--map-weight", "1", "-o", "out.png"});
    ASSERT_EQ(result.status, 0) << result.err;
    GdkPixbuf *out = load("out.png");
    ASSERT_NE(out, nullptr);
    int guided = 0;
    for (int y = 0; y < 24; y++) {
      for (int x = 0; x < 24; x++)
        guided += pixel_of(out, x, y) == (y < 12 ? BLUE : RED) ? 1 : 0;
    }
    EXPECT_GE(guided, 576 * 9 / 10) << "of 576 pixels";
    g_object_unref(out);
  }
}

} // namespace
