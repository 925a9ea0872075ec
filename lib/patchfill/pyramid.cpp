// Halving the levels of the patch fill and choosing how many to make.
#include <cstring>

#include <glib.h>

#include "onionPeel.h"
#include "pyramid.h"

namespace
{

// Halve while the hole is deeper than two patch sides and the source keeps this many whole
// patches; a render (no known cell) halves while the target keeps two patch sides across: the
// coarsest level lays out structure as wide as a patch of it, rows of bricks for one. A fill
// with context also halves while its onion peel could only sample a source many times its hole
// (a whole layer sampled from): the peel's first cells, which have no filled neighbours to
// follow, then rarely find the place in the source that continues the edge, and the fill starts
// out of phase with a periodic wall; at the level where the peel tries every centre it finds it.
// A source only a few times the hole (a band around it) keeps the levels its hole asks for: its
// sample lands near the edge's continuation often enough, and measured on a smooth gradient the
// extra level laid pieces of a soft shape into the hole.
constexpr gint DEEPEST_COARSE_HOLE_SIDES = 2;
constexpr guint FEWEST_COARSE_PATCHES = 16;
constexpr gint NARROWEST_COARSE_RENDER_SIDES = 2;
constexpr guint64 WIDE_SOURCE_HOLES = 10;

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
struct TargetHalving {
  const PatchChannels *channels;
  const TargetLevel *fine;
  TargetLevel *coarse;
};

void halve_target_rows(gint first, gint end, void *data)
{
  const TargetHalving *halving = (const TargetHalving *)data;
  const PatchChannels *channels = halving->channels;
  const TargetLevel *fine = halving->fine;
  TargetLevel *coarse = halving->coarse;
  const gint width = coarse->width;
  for (gint y = first; y < end; y++) {
    forHeldColumns(coarse, y, [&](gint x) {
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
    });
  }
}

// The coarse cells whose whole block lies in the fine level's unheld middle.
Bounds halved_unheld(Bounds fine)
{
  if (fine.lrx < fine.ulx || fine.lry < fine.uly)
    return fine;
  return Bounds{(fine.ulx + 1) / 2, (fine.uly + 1) / 2, (fine.lrx + 1) / 2 - 1,
                (fine.lry + 1) / 2 - 1};
}

// FALSE when cancelled; coarse is then for freeTargetLevel only.
gboolean halve_target(PatchWork *work, const PatchChannels *channels, const TargetLevel *fine,
                      TargetLevel *coarse)
{
  newTargetLevel((fine->width + 1) / 2, (fine->height + 1) / 2, channels, fine->wrapX, fine->wrapY,
                 fine->radius, halved_unheld(fine->unheld), coarse);
  TargetHalving halving = {channels, fine, coarse};
  return runPatchRows(work, coarse->height, halve_target_rows, &halving) &&
         markCleanPatches(work, coarse);
}

struct SourceHalving {
  const PatchChannels *channels;
  const SourceLevel *fine;
  SourceLevel *coarse;
};

// A coarse source cell is usable only when all four cells under it are.
void halve_source_rows(gint first, gint end, void *data)
{
  const SourceHalving *halving = (const SourceHalving *)data;
  const SourceLevel *fine = halving->fine;
  SourceLevel *coarse = halving->coarse;
  const guint count = halving->channels->count;
  for (gint y = first; y < end; y++) {
    for (gint x = 0; x < coarse->width; x++) {
      const Block block = block_under(fine->width, fine->height, x, y);
      const gsize i = cellIndex(coarse->width, x, y);
      gboolean usable = TRUE;
      for (gint k = 0; k < block.count; k++)
        usable = usable && fine->usable[block.cell[k]];
      coarse->usable[i] = usable;
      average_into(fine->pixels, count, block, nullptr, coarse->pixels + i * count);
    }
  }
}

// FALSE when cancelled; coarse is then for freeSourceLevel only.
gboolean halve_source(PatchWork *work, const PatchChannels *channels, const SourceLevel *fine,
                      SourceLevel *coarse)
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
  SourceHalving halving = {channels, fine, coarse};
  return runPatchRows(work, height, halve_source_rows, &halving) && markFullPatches(work, coarse);
}

guint64 hole_cells(const TargetLevel *level)
{
  const gsize cells = (gsize)level->width * (gsize)level->height;
  guint64 holes = 0;
  for (gsize i = 0; i < cells; i++)
    holes += level->role[i] == CELL_HOLE;
  return holes;
}

// Whether a level of a fill with context is halved again for its onion peel's sake.
gboolean peel_wants_coarser(guint64 holeCells, guint64 usableCells)
{
  return usableCells >= WIDE_SOURCE_HOLES * holeCells &&
         !peelTriesEveryCentre(holeCells, usableCells);
}

// Whether the level below target and source is worth making, judged on the halved source.
gboolean wants_coarser(const TargetLevel *target, const SourceLevel *source,
                       const SourceLevel *halvedSource)
{
  if (halvedSource->fullCount < FEWEST_COARSE_PATCHES)
    return FALSE;
  const gint side = 2 * target->radius + 1;
  if ((target->width + 1) / 2 <= side - 1 || (target->height + 1) / 2 <= side - 1)
    return FALSE;
  const gint depth = holeDepth(target);
  if (depth != G_MAXINT)
    return depth > DEEPEST_COARSE_HOLE_SIDES * side ||
           peel_wants_coarser(hole_cells(target), source->usableCount);
  return MIN(target->width, target->height) / 2 >= NARROWEST_COARSE_RENDER_SIDES * side;
}

// Calls visit(n) for each of the 8 neighbours n of cell i that lie in the level or wrap into it.
template <typename Visit> void for_neighbours(const TargetLevel *level, gsize i, Visit visit)
{
  const gint x = (gint)(i % (gsize)level->width), y = (gint)(i / (gsize)level->width);
  const gint steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  for (const auto &step : steps) {
    gint nx = x + step[0], ny = y + step[1];
    if (wrapCoordinate(&nx, level->width, level->wrapX) &&
        wrapCoordinate(&ny, level->height, level->wrapY))
      visit(cellIndex(level->width, nx, ny));
  }
}

} // namespace

// Breadth-first through the hole cells, 8-connected, a ring at a time from those next to a known
// cell: the depth is how many patch steps in any direction the hole's edge is away, so a corner
// is not deeper than a side. Only the hole cells are queued, so a level mostly known (an uncrop's)
// costs a byte a cell beyond its hole.
gint holeDepth(const TargetLevel *level)
{
  const gsize cells = (gsize)level->width * (gsize)level->height;
  // A render has nothing to reach the hole from, and its level is a whole new image.
  if (memchr(level->role, CELL_KNOWN, cells) == nullptr)
    return memchr(level->role, CELL_HOLE, cells) != nullptr ? G_MAXINT : 0;
  const guint64 holes = hole_cells(level);
  guint8 *reached = g_new0(guint8, cells);
  gsize *queue = g_new(gsize, holes + 1);
  gsize tail = 0;
  for (gsize i = 0; i < cells; i++) {
    if (level->role[i] != CELL_HOLE)
      continue;
    gboolean edge = FALSE;
    for_neighbours(level, i, [&](gsize n) { edge = edge || level->role[n] == CELL_KNOWN; });
    if (edge) {
      reached[i] = 1;
      queue[tail++] = i;
    }
  }
  gint depth = 0;
  for (gsize head = 0; head < tail; depth++) {
    const gsize ring = tail;
    for (; head < ring; head++)
      for_neighbours(level, queue[head], [&](gsize n) {
        if (!reached[n] && level->role[n] == CELL_HOLE) {
          reached[n] = 1;
          queue[tail++] = n;
        }
      });
  }
  g_free(queue);
  g_free(reached);
  return tail < holes ? G_MAXINT : depth;
}

// The levels are foreseen from the counts alone, as each halving quarters them, and the depth
// as half the hole's narrower side.
guint expectedCoarsestLevel(Bounds hole, guint64 holeCells, guint64 usableCells)
{
  return coarsestLevelForDepth((MIN(hole.lrx - hole.ulx, hole.lry - hole.uly) + 2) / 2, holeCells,
                               usableCells);
}

guint coarsestLevelForDepth(gint depth, guint64 holeCells, guint64 usableCells)
{
  const gint side = 2 * CONTINUING_PATCH_RADIUS + 1;
  guint level = 0;
  while (level + 1 < MAX_PATCH_LEVELS &&
         (depth > DEEPEST_COARSE_HOLE_SIDES * side || peel_wants_coarser(holeCells, usableCells))) {
    depth = (depth + 1) / 2;
    holeCells = (holeCells + 3) / 4;
    usableCells /= 4;
    level++;
  }
  return level;
}

gboolean buildPyramid(PatchWork *work, const PatchChannels *channels, PatchPyramid *pyramid)
{
  pyramid->levelCount = 1;
  while (pyramid->levelCount < MAX_PATCH_LEVELS && !patchCancelled(work)) {
    const guint fine = pyramid->levelCount - 1;
    SourceLevel halved;
    if (!halve_source(work, channels, &pyramid->source[fine], &halved) ||
        !wants_coarser(&pyramid->target[fine], &pyramid->source[fine], &halved)) {
      freeSourceLevel(&halved);
      return !patchCancelled(work);
    }
    pyramid->source[fine + 1] = halved;
    const gboolean going =
        halve_target(work, channels, &pyramid->target[fine], &pyramid->target[fine + 1]);
    pyramid->levelCount++;
    if (!going)
      return FALSE;
  }
  return TRUE;
}

void freePyramid(PatchPyramid *pyramid)
{
  for (guint level = 0; level < pyramid->levelCount; level++) {
    freeTargetLevel(&pyramid->target[level]);
    freeSourceLevel(&pyramid->source[level]);
  }
  pyramid->levelCount = 0;
}
