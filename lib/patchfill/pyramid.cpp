// Halving the levels of the patch fill and choosing how many to make.
#include <glib.h>

#include "pyramid.h"

namespace
{

// Halve while the hole is deeper than two patch sides and the source keeps this many whole
// patches; a render (no known cell) halves while the target keeps two patch sides across: the
// coarsest level lays out structure as wide as a patch of it, rows of bricks for one.
constexpr gint DEEPEST_COARSE_HOLE_SIDES = 2;
constexpr guint FEWEST_COARSE_PATCHES = 16;
constexpr gint NARROWEST_COARSE_RENDER_SIDES = 2;

// The fine cells under coarse cell (x, y) that lie inside a fine level of width x height.
struct Block {
  gint count;
  gsize cell[4];
};

Block block_under(gint width, gint height, gint x, gint y)
{
  Block block = {0, {}};
  for (gint dy = 0; dy < 2; dy++)
    for (gint dx = 0; dx < 2; dx++)
      if (2 * x + dx < width && 2 * y + dy < height)
        block.cell[block.count++] = cellIndex(width, 2 * x + dx, 2 * y + dy);
  return block;
}

// The mean of the block's cells whose flag is set (all of them for a null flag list).
void average_into(const guint8 *pixels, guint channels, const Block &block, const guint8 *flags,
                  guint8 *out)
{
  guint sum[MAX_PATCH_CHANNELS] = {};
  guint taken = 0;
  for (gint k = 0; k < block.count; k++) {
    if (flags != nullptr && !flags[k])
      continue;
    taken++;
    for (guint c = 0; c < channels; c++)
      sum[c] += pixels[block.cell[k] * channels + c];
  }
  for (guint c = 0; c < channels && taken > 0; c++)
    out[c] = (guint8)((sum[c] + taken / 2) / taken);
}

// A coarse cell is hole when any cell under it is, known when no hole and some known cell is
// under it (the mean of the known ones), and neither otherwise.
void halve_target(const PatchChannels *channels, const TargetLevel *fine, TargetLevel *coarse)
{
  const gint width = (fine->width + 1) / 2, height = (fine->height + 1) / 2;
  const gsize cells = (gsize)width * (gsize)height;
  *coarse = {width,
             height,
             fine->wrapX,
             fine->wrapY,
             g_new(guint8, cells * channels->count),
             g_new(guint8, cells),
             g_new(guint8, cells),
             fine->radius};
  for (gint y = 0; y < height; y++) {
    for (gint x = 0; x < width; x++) {
      const Block block = block_under(fine->width, fine->height, x, y);
      guint8 known[4] = {};
      gboolean anyHole = FALSE, anyKnown = FALSE;
      for (gint k = 0; k < block.count; k++) {
        known[k] = fine->role[block.cell[k]] == CELL_KNOWN;
        anyHole = anyHole || fine->role[block.cell[k]] == CELL_HOLE;
        anyKnown = anyKnown || known[k];
      }
      const gsize i = cellIndex(width, x, y);
      guint8 *out = coarse->pixels + i * channels->count;
      coarse->role[i] = anyHole ? CELL_HOLE : anyKnown ? CELL_KNOWN : CELL_NONE;
      average_into(fine->pixels, channels->count, block,
                   coarse->role[i] == CELL_KNOWN ? known : nullptr, out);
    }
  }
  markCleanPatches(coarse);
}

// A coarse source cell is usable only when all four cells under it are.
void halve_source(const PatchChannels *channels, const SourceLevel *fine, SourceLevel *coarse)
{
  const gint width = fine->width / 2, height = fine->height / 2;
  const gsize cells = (gsize)width * (gsize)height;
  *coarse = {width,
             height,
             g_new(guint8, cells * channels->count),
             g_new(guint8, cells),
             g_new(guint8, cells),
             0,
             0,
             fine->radius};
  for (gint y = 0; y < height; y++) {
    for (gint x = 0; x < width; x++) {
      const Block block = block_under(fine->width, fine->height, x, y);
      const gsize i = cellIndex(width, x, y);
      gboolean usable = TRUE;
      for (gint k = 0; k < block.count; k++)
        usable = usable && fine->usable[block.cell[k]];
      coarse->usable[i] = usable;
      average_into(fine->pixels, channels->count, block, nullptr,
                   coarse->pixels + i * channels->count);
    }
  }
  markFullPatches(coarse);
}

// Whether the level below `level` is worth making, judged on the halved source.
gboolean wants_coarser(const TargetLevel *target, const SourceLevel *halvedSource)
{
  if (halvedSource->fullCount < FEWEST_COARSE_PATCHES)
    return FALSE;
  const gint side = 2 * target->radius + 1;
  if ((target->width + 1) / 2 <= side - 1 || (target->height + 1) / 2 <= side - 1)
    return FALSE;
  const gint depth = holeDepth(target);
  if (depth != G_MAXINT)
    return depth > DEEPEST_COARSE_HOLE_SIDES * side;
  return MIN(target->width, target->height) / 2 >= NARROWEST_COARSE_RENDER_SIDES * side;
}

} // namespace

// Breadth-first from every known cell through the hole cells, 8-connected: the depth is how many
// patch steps in any direction the hole's edge is away, so a corner is not deeper than a side.
gint holeDepth(const TargetLevel *level)
{
  const gsize cells = (gsize)level->width * (gsize)level->height;
  gint *distance = g_new(gint, cells);
  gsize *queue = g_new(gsize, cells);
  gsize head = 0, tail = 0;
  for (gsize i = 0; i < cells; i++) {
    distance[i] = level->role[i] == CELL_KNOWN ? 0 : -1;
    if (distance[i] == 0)
      queue[tail++] = i;
  }
  gint deepest = 0;
  while (head < tail) {
    const gsize i = queue[head++];
    const gint x = (gint)(i % (gsize)level->width), y = (gint)(i / (gsize)level->width);
    const gint steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (const auto &step : steps) {
      gint nx = x + step[0], ny = y + step[1];
      if (!wrapCoordinate(&nx, level->width, level->wrapX) ||
          !wrapCoordinate(&ny, level->height, level->wrapY))
        continue;
      const gsize n = cellIndex(level->width, nx, ny);
      if (distance[n] >= 0 || level->role[n] != CELL_HOLE)
        continue;
      distance[n] = distance[i] + 1;
      deepest = MAX(deepest, distance[n]);
      queue[tail++] = n;
    }
  }
  gboolean unreached = FALSE;
  for (gsize i = 0; i < cells; i++)
    unreached = unreached || (level->role[i] == CELL_HOLE && distance[i] < 0);
  g_free(queue);
  g_free(distance);
  return unreached ? G_MAXINT : deepest;
}

void buildPyramid(const PatchChannels *channels, PatchPyramid *pyramid, const PatchWork *work)
{
  pyramid->levelCount = 1;
  while (pyramid->levelCount < MAX_PATCH_LEVELS && !patchCancelled(work)) {
    const guint fine = pyramid->levelCount - 1;
    SourceLevel halved;
    halve_source(channels, &pyramid->source[fine], &halved);
    if (!wants_coarser(&pyramid->target[fine], &halved)) {
      freeSourceLevel(&halved);
      return;
    }
    pyramid->source[fine + 1] = halved;
    halve_target(channels, &pyramid->target[fine], &pyramid->target[fine + 1]);
    pyramid->levelCount++;
  }
}

void freePyramid(PatchPyramid *pyramid)
{
  for (guint level = 0; level < pyramid->levelCount; level++) {
    freeTargetLevel(&pyramid->target[level]);
    freeSourceLevel(&pyramid->source[level]);
  }
  pyramid->levelCount = 0;
}
