// The cell layouts computed from the layers' channel counts and from the host formats.
#include <cstring>

#include <gtest/gtest.h>

#include "deathTest.h"
#include "engineTypes.h"
#include "imageFormatIndicies.h"

namespace
{

// Runs both layout calculations, one from the layers' channel counts and one from a host format,
// and compares each result with a table of expected values. The cases compared with a table start
// from a TFormatIndices filled with this marker, which is larger than any index in the tables, so
// a field the call does not write stands out. expect_layout compares field by field for all of
// them. The format table also supplies the expected default layout.
constexpr TPixelelIndex UNSET = 0xEE;

// Rows fill this by position, so the order of the fields matters. The end indices are one past the
// last pixelel. With three colours, alpha and three map channels, one leading pixelel puts the
// colours at 1 to 3, alpha at 4 and the map at 5 to 7, so map_end_bip and total_bpp are both 8.
struct Layout {
  TPixelelIndex colorEndBip, alpha_bip, map_start_bip, map_end_bip, img_match_bpp, map_match_bpp,
      total_bpp;
  gboolean isAlphaTarget, isAlphaSource;
};

TFormatIndices filled_with_marker()
{
  TFormatIndices indices;
  // The flags are filled too: a gboolean made of marker bytes equals neither TRUE nor FALSE, so a
  // flag left unwritten fails the comparison.
  std::memset(&indices, UNSET, sizeof indices);
  return indices;
}

void expect_layout(const TFormatIndices &got, const Layout &want)
{
  EXPECT_EQ(got.colorEndBip, want.colorEndBip);
  EXPECT_EQ(got.alpha_bip, want.alpha_bip);
  EXPECT_EQ(got.map_start_bip, want.map_start_bip);
  EXPECT_EQ(got.map_end_bip, want.map_end_bip);
  EXPECT_EQ(got.img_match_bpp, want.img_match_bpp);
  EXPECT_EQ(got.map_match_bpp, want.map_match_bpp);
  EXPECT_EQ(got.total_bpp, want.total_bpp);
  EXPECT_EQ(got.isAlphaTarget, want.isAlphaTarget);
  EXPECT_EQ(got.isAlphaSource, want.isAlphaSource);
}

// Either alpha flag alone is enough to reserve the alpha pixelel, which moves map_start_bip from 4
// to 5 for three colours.
struct LayerCase {
  guint colors, mapColors;
  gboolean alphaTarget, alphaSource, isMap;
  Layout want;
};

// Every layout the engine plug-in can produce; the alpha rows vary which layer has alpha.
// A layout without alpha leaves alpha_bip as it was (UNSET).
const LayerCase layerCases[] = {
    {3, 0, FALSE, FALSE, FALSE, {4, UNSET, 4, 4, 3, 0, 4, FALSE, FALSE}},
    {3, 0, FALSE, TRUE, FALSE, {4, 4, 5, 5, 3, 0, 5, FALSE, TRUE}},
    {3, 1, FALSE, FALSE, TRUE, {4, UNSET, 4, 5, 3, 1, 5, FALSE, FALSE}},
    {3, 3, FALSE, FALSE, TRUE, {4, UNSET, 4, 7, 3, 3, 7, FALSE, FALSE}},
    {3, 1, TRUE, FALSE, TRUE, {4, 4, 5, 6, 3, 1, 6, TRUE, FALSE}},
    {3, 3, TRUE, TRUE, TRUE, {4, 4, 5, 8, 3, 3, 8, TRUE, TRUE}},
    {1, 0, FALSE, FALSE, FALSE, {2, UNSET, 2, 2, 1, 0, 2, FALSE, FALSE}},
    {1, 0, TRUE, TRUE, FALSE, {2, 2, 3, 3, 1, 0, 3, TRUE, TRUE}},
    {1, 1, FALSE, FALSE, TRUE, {2, UNSET, 2, 3, 1, 1, 3, FALSE, FALSE}},
    {1, 3, FALSE, FALSE, TRUE, {2, UNSET, 2, 5, 1, 3, 5, FALSE, FALSE}},
    {1, 1, TRUE, FALSE, TRUE, {2, 2, 3, 4, 1, 1, 4, TRUE, FALSE}},
    {1, 3, FALSE, TRUE, TRUE, {2, 2, 3, 6, 1, 3, 6, FALSE, TRUE}},
    // Without maps the map count is ignored.
    {3, 3, FALSE, FALSE, FALSE, {4, UNSET, 4, 4, 3, 0, 4, FALSE, FALSE}},
};

TEST(PrepareImageFormatIndices, LayoutsOfAllLayerCombinations)
{
  for (const LayerCase &c : layerCases) {
    // A failure is reported inside expect_layout, so the trace is what identifies the row.
    SCOPED_TRACE(testing::Message() << "C=" << c.colors << " M=" << c.mapColors << " alpha="
                                    << c.alphaTarget << c.alphaSource << " map=" << c.isMap);
    TFormatIndices indices = filled_with_marker();
    prepareImageFormatIndices(&indices, c.colors, c.mapColors, c.alphaTarget, c.alphaSource,
                              c.isMap);
    expect_layout(indices, c.want);
  }
}

using PrepareImageFormatIndicesDeathTest = ThreadsafeDeathTest;

TEST_F(PrepareImageFormatIndicesDeathTest, MoreThanEightPixelelsIsFatal)
{
  TFormatIndices indices;
  // One leading pixelel, three colours, alpha and four map channels make 9, one over the limit.
  EXPECT_DEATH(prepareImageFormatIndices(&indices, 3, 4, TRUE, FALSE, TRUE),
               "indices->total_bpp <= MAX_IMAGE_SYNTH_BPP");
}

// channels leaves out the leading pixelel, so it is one less than total_bpp: 4 against 5 for
// T_RGBA.
struct FormatCase {
  TImageFormat format;
  guint channels;
  Layout want;
};

const FormatCase formatCases[] = {
    {T_RGB, 3, {4, UNSET, 4, 4, 3, 0, 4, FALSE, FALSE}},
    {T_RGBA, 4, {4, 4, 5, 5, 3, 0, 5, TRUE, TRUE}},
    {T_Gray, 1, {2, UNSET, 2, 2, 1, 0, 2, FALSE, FALSE}},
    {T_GrayA, 2, {2, 2, 3, 3, 1, 0, 3, TRUE, TRUE}},
};

TEST(PrepareImageFormatIndicesFromFormatType, LayoutsAndChannelCountsOfHostFormats)
{
  for (const FormatCase &c : formatCases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format);
    TFormatIndices indices = filled_with_marker();
    EXPECT_EQ(prepareImageFormatIndicesFromFormatType(&indices, c.format), IMAGE_SYNTH_SUCCESS);
    expect_layout(indices, c.want);
    EXPECT_EQ(countPixelelsPerPixelForFormat(c.format), c.channels);
  }
}

TEST(PrepareImageFormatIndicesFromFormatType, UnknownFormatIsRejectedAndChangesNothing)
{
  for (int format : {4, -1, 255}) {
    TFormatIndices indices = filled_with_marker();
    const TFormatIndices before = indices;
    EXPECT_EQ(prepareImageFormatIndicesFromFormatType(&indices, (TImageFormat)format),
              IMAGE_SYNTH_ERROR_INVALID_IMAGE_FORMAT);
    // Comparing the whole structure with the snapshot also catches a partial write made before the
    // format was rejected.
    EXPECT_EQ(std::memcmp(&indices, &before, sizeof indices), 0);
    EXPECT_EQ(countPixelelsPerPixelForFormat((TImageFormat)format), 0u);
  }
}

TEST(PrepareDefaultFormatIndices, IsTheRgbaLayout)
{
  TFormatIndices indices = filled_with_marker();
  prepareDefaultFormatIndices(&indices);
  // Index 1 is the T_RGBA row, which must therefore keep its place in formatCases.
  expect_layout(indices, formatCases[1].want);
}

} // namespace
