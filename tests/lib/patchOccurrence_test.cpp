// The cost of taking a source patch too often: nothing for a region copied once, the most where
// every match piles up, and nothing beyond the cells that such patches cover.
#include <vector>

#include <gtest/gtest.h>

#include "patchfill/nnField.h"
#include "patchfill/patchOccurrence.h"

namespace
{

constexpr gint RADIUS = 3;

// A source level of width x height usable cells; only its size and counts matter here.
struct Source {
  std::vector<guint8> usable;
  std::vector<guint8> full;
  SourceLevel level;
};

void make_source(gint width, gint height, Source *source)
{
  const gsize cells = (gsize)width * (gsize)height;
  source->usable.assign(cells, 1);
  source->full.assign(cells, 0);
  guint full = 0;
  for (gint y = RADIUS; y < height - RADIUS; y++)
    for (gint x = RADIUS; x < width - RADIUS; x++, full++)
      source->full[cellIndex(width, x, y)] = 1;
  source->level = {width,        height, nullptr, source->usable.data(), source->full.data(),
                   (guint)cells, full,   RADIUS};
}

// A field of width x height active cells, cell (x, y) matched to match(x, y).
struct Field {
  std::vector<FieldCell> cells;
  std::vector<guint8> active;
  NNField field;
};

template <typename Match> void make_field(gint width, gint height, Match match, Field *field)
{
  const gsize cells = (gsize)width * (gsize)height;
  field->cells.resize(cells);
  field->active.assign(cells, 1);
  for (gint y = 0; y < height; y++)
    for (gint x = 0; x < width; x++)
      field->cells[cellIndex(width, x, y)] = match(x, y);
  field->field = {width, height, field->cells.data(), field->active.data(), (guint)cells};
}

PatchChannels rgb_channels()
{
  PatchChannels channels = {};
  channels.count = channels.colourCount = channels.appearanceCount = 3;
  for (guint c = 0; c < 3; c++)
    channels.weight[c] = 4;
  channels.uniform = TRUE;
  return channels;
}

} // namespace

TEST(PatchOccurrence, aRegionCopiedOnceCostsNothing)
{
  Source source;
  make_source(60, 50, &source);
  Field field;
  make_field(
      20, 16,
      [](gint x, gint y) {
        return FieldCell{x + 20, y + 17, 0};
      },
      &field);
  const PatchChannels channels = rgb_channels();
  OccurrenceCost cost = {};
  measureOccurrences(&field.field, &source.level, &channels, &cost);
  for (gint y = 0; y < 50; y++)
    for (gint x = 0; x < 60; x++)
      ASSERT_EQ(occurrenceCost(&cost, x, y), 0u) << x << "," << y;
  freeOccurrences(&cost);
}

// Every cell of the field takes the same centre: it costs the most, a centre a radius away
// less, one whose patch no longer overlaps it (two radii away) nothing.
TEST(PatchOccurrence, matchesPiledOnOneSpotCostMostThere)
{
  Source source;
  make_source(60, 50, &source);
  Field field;
  make_field(
      20, 16,
      [](gint, gint) {
        return FieldCell{30, 25, 0};
      },
      &field);
  const PatchChannels channels = rgb_channels();
  OccurrenceCost cost = {};
  measureOccurrences(&field.field, &source.level, &channels, &cost);
  const guint32 there = occurrenceCost(&cost, 30, 25);
  const guint32 near = occurrenceCost(&cost, 30 + RADIUS, 25);
  EXPECT_GT(there, near);
  EXPECT_GT(near, 0u);
  EXPECT_EQ(occurrenceCost(&cost, 30 + 2 * RADIUS + 1, 25), 0u);
  EXPECT_EQ(occurrenceCost(&cost, 5, 5), 0u);
  freeOccurrences(&cost);
}
