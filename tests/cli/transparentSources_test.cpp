// The colour under a transparent area of INPUT (here magenta, as an eraser may leave it) never
// shows in an opaque pixel of the result.
#include "cliFixture.h"

namespace
{

constexpr Rgba HIDDEN = {255, 0, 255, 0};

bool cleared(int x, int y)
{
  return x >= 30 && x < 90 && y >= 20 && y < 70;
}

bool masked(int x, int y)
{
  return x >= 60 && x < 140 && y >= 40 && y < 100;
}

// A texture whose colours stay below 240, so that no visible pixel is magenta.
Rgba texture(int x, int y)
{
  return Rgba{(guchar)((x * 29 + y * 13 + (x * y) % 17) % 230), (guchar)((x * 7 + y * 31) % 220),
              (guchar)((x * y + 3 * x) % 210), 255};
}

class TransparentSourcesTest : public CliTest
{
};

TEST_F(TransparentSourcesTest, RepeatedRunsNeverShowTheHiddenColour)
{
  draw("rgba.png", 160, 120, true,
       [](int x, int y) { return cleared(x, y) ? HIDDEN : texture(x, y); });
  draw_mask("mask.png", 160, 120, masked);
  for (int attempt = 0; attempt < 20; attempt++) {
    SCOPED_TRACE(testing::Message() << "run " << attempt);
    const CliRun result =
        run({"rgba.png", "--mask", "mask.png", "--context", "1", "-o", "out.png"});
    ASSERT_EQ(result.status, 0) << result.err;
    GdkPixbuf *out = load("out.png");
    ASSERT_NE(out, nullptr);
    int shown = 0;
    for (int y = 0; y < 120; y++)
      for (int x = 0; x < 160; x++) {
        const Rgba p = pixel_of(out, x, y);
        shown += p.a != 0 && p.r == HIDDEN.r && p.g == HIDDEN.g && p.b == HIDDEN.b ? 1 : 0;
      }
    EXPECT_EQ(shown, 0);
    g_object_unref(out);
  }
}

} // namespace
