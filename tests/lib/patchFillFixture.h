// Images for the patch fill's tests: patterns whose structure is wider than the pixel method's
// neighbourhood, and the checks of what patchFill promises its caller.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "imageFormatIndicies.h"
#include "map.h"
#include "mapIndex.h"
#include "patchfill/patchFill.h"
#include "pixmapFixture.h"
#include "synthesisFixture.h"

struct Rgb {
  Pixelel r, g, b;
};

inline TFormatIndices patch_rgb_indices()
{
  TFormatIndices indices;
  prepareImageFormatIndices(&indices, 3, 0, FALSE, FALSE, FALSE);
  return indices;
}

inline void put_rgb(Map *map, gint x, gint y, Rgb colour)
{
  Pixelel *cell = pixmap_index(map, Coordinates{x, y});
  cell[1] = colour.r;
  cell[2] = colour.g;
  cell[3] = colour.b;
}

inline bool same_rgb(const Map *a, const Map *b, gint x, gint y)
{
  return std::memcmp(pixmap_index(a, Coordinates{x, y}) + 1, pixmap_index(b, Coordinates{x, y}) + 1,
                     3) == 0;
}

constexpr Rgb BRICK = {180, 60, 40};
constexpr Rgb MORTAR = {210, 210, 200};

// Flat bricks of 16 x 8 with 2 pixels of mortar, every other row shifted by half a brick: a
// pattern of period 16 both ways, fully selected.
// Bricks of brickWidth x rowHeight cells, mortar included, every other row shifted by half a
// brick (rounded down).
inline Map brick_wall(guint width, guint height, gint brickWidth = 16, gint rowHeight = 8,
                      gint mortarWidth = 2)
{
  Map map = uniform_pixmap(width, height, 4, 255);
  for (gint y = 0; y < (gint)height; y++)
    for (gint x = 0; x < (gint)width; x++) {
      const gint shift = (y / rowHeight) % 2 == 1 ? brickWidth / 2 : 0;
      const bool mortar = y % rowHeight >= rowHeight - mortarWidth ||
                          (x + shift) % brickWidth >= brickWidth - mortarWidth;
      put_rgb(&map, x, y, mortar ? MORTAR : BRICK);
    }
  return map;
}

// Selection values of a rectangle set to value, the rest to outside.
inline void select_rect(Map *map, gint x0, gint y0, gint width, gint height, Pixelel inside,
                        Pixelel outside)
{
  for (gint y = 0; y < (gint)map->height; y++)
    for (gint x = 0; x < (gint)map->width; x++) {
      const bool in = x >= x0 && x < x0 + width && y >= y0 && y < y0 + height;
      pixmap_index(map, Coordinates{x, y})[0] = in ? inside : outside;
    }
}

inline TPatchFillParameters patch_parameters(guint threads = 4)
{
  return TPatchFillParameters{0, 0, 0.5, threads, 0};
}

// A heal as the command line sets it up: the target selects the hole, the corpus is the same
// pixels with everything but the hole usable.
struct Heal {
  Map target;
  Map corpus;
};

inline Heal heal_of(const Map *image, gint x0, gint y0, gint width, gint height)
{
  Heal heal = {copy_pixmap(image), copy_pixmap(image)};
  select_rect(&heal.target, x0, y0, width, height, 255, 0);
  select_rect(&heal.corpus, x0, y0, width, height, 0, 255);
  return heal;
}

inline void free_heal(Heal *heal)
{
  free_map(&heal->target);
  free_map(&heal->corpus);
}

inline bool usable_cell(const TFormatIndices *indices, const Pixelel *cell)
{
  return cell[0] == 255 && (!indices->isAlphaSource || cell[indices->alpha_bip] != 0);
}

inline std::string colour_of(const TFormatIndices *indices, const Pixelel *cell)
{
  return std::string((const char *)cell + 1, indices->colorEndBip - 1u);
}

// "" when only the colour of selected cells changed and every selected cell holds the colour
// of a usable corpus cell; otherwise what broke.
inline std::string broken_promise(const TFormatIndices *indices, const std::vector<guchar> &before,
                                  const Map *target, const Map *corpus)
{
  std::set<std::string> sources;
  const guint depth = corpus->depth;
  const std::vector<guchar> corpusBytes = map_bytes(corpus);
  for (size_t i = 0; i < corpusBytes.size(); i += depth)
    if (usable_cell(indices, &corpusBytes[i]))
      sources.insert(colour_of(indices, &corpusBytes[i]));
  const std::vector<guchar> after = map_bytes(target);
  const guint colourEnd = indices->colorEndBip;
  for (size_t i = 0; i < after.size(); i += depth) {
    const std::string cell = std::to_string(i / depth);
    if (before[i] == 0 && std::memcmp(&before[i], &after[i], depth) != 0)
      return "unselected cell " + cell + " changed";
    if (before[i] == 0)
      continue;
    if (after[i] != before[i] ||
        std::memcmp(&before[i + colourEnd], &after[i + colourEnd], depth - colourEnd) != 0)
      return "cell " + cell + " changed outside its colour";
    if (!sources.count(colour_of(indices, &after[i])))
      return "cell " + cell + " holds a colour no usable corpus cell has";
  }
  return "";
}
