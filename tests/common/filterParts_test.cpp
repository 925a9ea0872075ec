// The filters' host-neutral parts, shared by both GIMPs: the heal's region and band, the sizes
// of uncrop, render and the seamless band, and the method's run over maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engineMessages.h"
#include "engineTypes.h"
#include "filterGeometry.h"
#include "filterMethod.h"
#include "healBand.h"

namespace
{

// A mask drawn as text, '#' for set cells; returns the cells as 0 or 255.
std::vector<guchar> mask_from(const std::vector<std::string> &rows)
{
  std::vector<guchar> cells;
  for (const std::string &row : rows)
    for (char c : row)
      cells.push_back(c == '#' ? 255 : 0);
  return cells;
}

std::vector<std::string> text_from(const std::vector<guchar> &cells, gint width)
{
  std::vector<std::string> rows;
  for (size_t i = 0; i < cells.size(); i += width) {
    std::string row;
    for (gint x = 0; x < width; x++)
      row += cells[i + x] ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

struct BandCase {
  const char *name;
  HealReach reach;
  std::vector<std::string> hole;
  std::vector<std::string> band;
};

TEST(HealBand, TakesThePixelsWithinReachOfTheHole)
{
  const std::vector<BandCase> cases = {
      {"a square around a point",
       {1, 1},
       {".......", ".......", "...#...", ".......", "......."},
       {".......", "..###..", "..#.#..", "..###..", "......."}},
      {"wider than high",
       {2, 0},
       {".......", "...#...", "...#...", "......."},
       {".......", ".##.##.", ".##.##.", "......."}},
      {"higher than wide",
       {0, 1},
       {".....", ".....", ".##..", ".....", "....."},
       {".....", ".##..", ".....", ".##..", "....."}},
      {"clipped at the edges", {3, 3}, {"#...", "....", "...."}, {".###", "####", "####"}},
      {"a hole wider than the reach keeps its inside out",
       {1, 0},
       {"........", ".######.", "........"},
       {"........", "#......#", "........"}},
      {"the whole layer",
       {G_MAXINT, G_MAXINT},
       {"......", "..#...", "...##.", "......"},
       {"######", "##.###", "###..#", "######"}},
  };
  for (const BandCase &c : cases) {
    const gint width = c.hole[0].size(), height = c.hole.size();
    const std::vector<guchar> hole = mask_from(c.hole);
    std::vector<guchar> band(hole.size(), 7);
    heal_band(hole.data(), width, height, c.reach, band.data());
    EXPECT_EQ(text_from(band, width), c.band) << c.name;
    for (guchar value : band)
      EXPECT_TRUE(value == 0 || value == 255) << c.name;
  }
}

TEST(HealBand, PartlySelectedPixelsBelongToTheHole)
{
  const guchar hole[] = {0, 0, 1, 0, 0};
  guchar band[5];
  heal_band(hole, 5, 1, HealReach{1, 1}, band);
  const guchar expected[] = {0, 255, 0, 255, 0};
  EXPECT_TRUE(std::equal(band, band + 5, expected));
}

TEST(HealBand, TheSampledDirectionsTakeTheSamplingWidthTheOthersTheNeighbourhood)
{
  struct {
    SampleFrom from;
    gint x, y;
  } const cases[] = {{SAMPLE_ALL_AROUND, 20, 20},
                     {SAMPLE_SIDES, 20, 4},
                     {SAMPLE_ABOVE_BELOW, 4, 20},
                     {SAMPLE_WHOLE_LAYER, G_MAXINT, G_MAXINT}};
  for (const auto &c : cases) {
    const HealReach reach = heal_reach(20, c.from, 4);
    EXPECT_EQ(reach.x, c.x) << c.from;
    EXPECT_EQ(reach.y, c.y) << c.from;
  }
}

struct RegionCase {
  const char *name;
  FilterRect hole;
  HealReach band;
  FilterRect region;
};

TEST(HealRegion, GrowsTheHoleByTheBandAndAtLeastTheNeighbourhoodWithinTheLayer)
{
  const gint neighbourhood = 3, layer_width = 200, layer_height = 100;
  const std::vector<RegionCase> cases = {
      {"by the band", {50, 40, 10, 5}, {20, 5}, {30, 35, 50, 15}},
      {"a band narrower than the neighbourhood", {50, 40, 10, 5}, {1, 0}, {47, 37, 16, 11}},
      {"clipped to the layer", {2, 90, 10, 10}, {20, 20}, {0, 70, 32, 30}},
      {"a sampling width past every edge", {0, 0, 1, 1}, {10000, 10000}, {0, 0, 200, 100}},
      {"the whole layer", {120, 30, 10, 5}, {G_MAXINT, G_MAXINT}, {0, 0, 200, 100}},
  };
  for (const RegionCase &c : cases) {
    const FilterRect r = heal_region(c.hole, c.band, neighbourhood, layer_width, layer_height);
    EXPECT_EQ(r.x, c.region.x) << c.name;
    EXPECT_EQ(r.y, c.region.y) << c.name;
    EXPECT_EQ(r.width, c.region.width) << c.name;
    EXPECT_EQ(r.height, c.region.height) << c.name;
  }
}

TEST(HealRegion, TheReachHoldsAPatchOfNeighbours)
{
  EXPECT_EQ(neighbourhood_reach(1), 1);
  EXPECT_EQ(neighbourhood_reach(9), 1);
  EXPECT_EQ(neighbourhood_reach(10), 2);
  EXPECT_EQ(neighbourhood_reach(30), 3);
  EXPECT_EQ(neighbourhood_reach(64), 4);
}

TEST(FilterSizes, UncropAddsAPercentageOnEachSideAndAtLeastOnePixel)
{
  EXPECT_EQ(uncrop_margin(100, 20), 20);
  EXPECT_EQ(uncrop_margin(30, 25), 8); // 7.5 rounds up
  EXPECT_EQ(uncrop_margin(3, 1), 1);
  EXPECT_EQ(uncrop_margin(524288, 100), 524288);
}

// The enlarged layer of both hosts: the border is what is filled, and the old layer's rows land
// at the margins, whatever its bytes per pixel.
TEST(FilterSizes, UncropBorderAndMiddle)
{
  UncropPlan plan{};
  gchar *message = plan_uncrop_geometry(10, 10, 3, 2, 50, 100, &plan);
  ASSERT_EQ(message, nullptr);
  ASSERT_EQ(plan.new_width, 7);
  ASSERT_EQ(plan.new_height, 4);
  std::vector<guchar> border(7 * 4);
  uncrop_border_mask(&plan, border.data());
  EXPECT_EQ(text_from(border, 7),
            (std::vector<std::string>{"#######", "##...##", "##...##", "#######"}));

  const gint bpp = 2;
  std::vector<guchar> old_pixels(3 * 2 * bpp), pixels(7 * 4 * bpp, 0);
  for (size_t i = 0; i < old_pixels.size(); i++)
    old_pixels[i] = (guchar)(i + 1);
  uncrop_paste_middle(&plan, bpp, old_pixels.data(), pixels.data());
  for (gint y = 0; y < 4; y++)
    for (gint x = 0; x < 7; x++)
      for (gint b = 0; b < bpp; b++) {
        const gboolean middle = border[y * 7 + x] == 0;
        const guchar expected = middle ? old_pixels[((y - 1) * 3 + (x - 2)) * bpp + b] : (guchar)0;
        EXPECT_EQ(pixels[(y * 7 + x) * bpp + b], expected) << x << ", " << y << ", " << b;
      }
}

TEST(FilterSizes, RenderDefaultsToTwiceTheSelectionWithinTheLimit)
{
  gint width, height;
  render_default_size(40, 25, 10000, &width, &height);
  EXPECT_EQ(width, 80);
  EXPECT_EQ(height, 50);
  render_default_size(6000, 1, 10000, &width, &height);
  EXPECT_EQ(width, 10000);
  EXPECT_EQ(height, 2);
}

// Making a layer seamless: the band along all four edges and the middle it keeps are each
// other's complement, and a band must leave a middle.
TEST(FilterSizes, SeamlessBandAndMiddle)
{
  std::vector<guchar> band(7 * 5), middle(7 * 5);
  seamless_band_masks(7, 5, 2, band.data(), middle.data());
  EXPECT_EQ(text_from(band, 7),
            (std::vector<std::string>{"#######", "#######", "##...##", "#######", "#######"}));
  for (size_t i = 0; i < band.size(); i++)
    EXPECT_EQ(band[i] + middle[i], 255) << i;
  EXPECT_TRUE(seamless_band_fits(7, 5, 2));
  EXPECT_FALSE(seamless_band_fits(7, 4, 2));
  EXPECT_FALSE(seamless_band_fits(4, 9, 2));
}

// The filters' patch method on their own buffers: a grey-with-alpha layer whose selected square
// is filled from the corpus's colours, with alpha and everything unselected kept; a corpus with
// nothing usable fails with the engine's code and changes nothing.
TEST(FilterMethod, PatchMethodFillsOnlyTheSelectedColour)
{
  const gint side = 24;
  std::vector<guchar> pixels(side * side * 2), selection(side * side, 0), source(side * side);
  for (gint i = 0; i < side * side; i++) {
    pixels[2 * i] = (guchar)(i % 7 * 30);
    pixels[2 * i + 1] = (guchar)(100 + i % 5);
    source[i] = (guchar)(i % 3 == 0 ? 40 : 220);
  }
  for (gint y = 8; y < 16; y++)
    for (gint x = 8; x < 16; x++)
      selection[y * side + x] = 255;
  const std::vector<guchar> before = pixels;
  MethodLayer target = {pixels.data(), selection.data(), side, side, 2, TRUE};
  MethodLayer corpus = {source.data(), nullptr, side, side, 1, FALSE};
  ASSERT_EQ(run_patch_method(&target, &corpus, FALSE, FALSE, nullptr, nullptr), 0);
  for (gint i = 0; i < side * side; i++) {
    EXPECT_EQ(pixels[2 * i + 1], before[2 * i + 1]) << "alpha of " << i;
    if (selection[i] == 0)
      EXPECT_EQ(pixels[2 * i], before[2 * i]) << i;
    else
      EXPECT_TRUE(pixels[2 * i] == 40 || pixels[2 * i] == 220) << i;
  }
  const std::vector<guchar> filled = pixels;
  std::vector<guchar> none(side * side, 254);
  corpus.selection = none.data();
  EXPECT_EQ(run_patch_method(&target, &corpus, FALSE, FALSE, nullptr, nullptr), 6);
  EXPECT_EQ(pixels, filled);
}

// The hosts' check before they read their drawables: a layer of usual size fits; one whose
// copies, maps and working data no address space holds does not, for either method, and its
// message is the engine's own for that refusal.
TEST(FilterMethod, MemoryCheckBeforeTheDrawablesAreRead)
{
  for (const FilterMethod method : {FILTER_METHOD_PIXEL, FILTER_METHOD_PATCH}) {
    SCOPED_TRACE(method);
    EXPECT_TRUE(method_fits_in_memory(method, 1024, 768, 256, 256));
    EXPECT_FALSE(method_fits_in_memory(method, G_MAXINT, G_MAXINT, 64, 64));
  }
  EXPECT_STRNE(texloom_engine_failure_message(IMAGE_SYNTH_ERROR_OUT_OF_MEMORY),
               texloom_engine_failure_message(-1));
}

} // namespace
