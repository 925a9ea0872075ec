// Copying the windows of the engine's maps into the patch fill's levels, and the per-cell marks
// that let the distance take its fast path.
#include <atomic>
#include <cmath>
#include <cstring>

#include <glib.h>
#ifdef G_OS_UNIX
#include <sys/mman.h>
#endif

#include "engineCells.h"
#include "mapIndex.h"
#include "patchLevel.h"

// The weight of a colour channel, and of a texture feature: measured on the heals, features of
// twice or four times that weight hardly changed their grain or their coherence. A map channel
// at mapWeight 1 weighs four of them, as a map difference costs four times a colour one in the
// pixel method's tables.
constexpr guint COLOUR_WEIGHT = 4;
constexpr double FULL_MAP_WEIGHT = 16.0;

void preparePatchChannels(const TFormatIndices *indices, double mapWeight, gboolean features,
                          PatchChannels *channels)
{
  *channels = {};
  channels->colourCount = indices->img_match_bpp;
  channels->featureCount = features ? FEATURE_CHANNELS : 0;
  channels->appearanceCount = channels->colourCount + channels->featureCount;
  channels->count = channels->appearanceCount;
  for (guint c = 0; c < channels->appearanceCount; c++)
    channels->weight[c] = COLOUR_WEIGHT;
  const double weight = std::isnan(mapWeight) ? 0.0 : CLAMP(mapWeight, 0.0, 1.0);
  const guint mapWeightInteger = (guint)std::lround(weight * FULL_MAP_WEIGHT);
  if (mapWeightInteger > 0) {
    for (guint c = 0; c < indices->map_match_bpp; c++)
      channels->weight[channels->count++] = mapWeightInteger;
  }
  g_assert(channels->count <= MAX_PATCH_CHANNELS);
  channels->uniform = channels->count == channels->appearanceCount;
}

void withoutFeatures(const PatchChannels *channels, PatchChannels *colourOnly)
{
  *colourOnly = *channels;
  for (guint c = channels->colourCount; c < channels->appearanceCount; c++)
    colourOnly->weight[c] = 0;
  colourOnly->uniform = channels->featureCount == 0 && channels->uniform;
}

static void copy_channels(const TFormatIndices *indices, const PatchChannels *channels,
                          const Pixelel *cell, guint8 *pixel)
{
  memcpy(pixel, cell + 1, channels->colourCount);
  // The features are computed from the level's colour once it is made.
  memset(pixel + channels->colourCount, 0, channels->featureCount);
  if (channels->count > channels->appearanceCount)
    memcpy(pixel + channels->appearanceCount, cell + indices->map_start_bip,
           channels->count - channels->appearanceCount);
}

// Target storage is reserved as anonymous memory where the system has it: its pages take memory
// only once written, so the unheld middle costs none. The address sanitizer sees only its own
// allocations, so its builds take them from the heap, which it checks.
#if defined(__SANITIZE_ADDRESS__)
#define TEXLOOM_LEVEL_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEXLOOM_LEVEL_HEAP 1
#endif
#endif
#if !defined(G_OS_UNIX)
#define TEXLOOM_LEVEL_HEAP 1
#endif

// The reserved length sits in front of the cells.
constexpr gsize RESERVED_HEADER = 64;

static guint8 *new_zeroed(gsize bytes)
{
#ifdef TEXLOOM_LEVEL_HEAP
  return g_new0(guint8, bytes);
#else
  const gsize total = bytes + RESERVED_HEADER;
  void *block = mmap(nullptr, total, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (block == MAP_FAILED)
    g_error("the patch fill could not reserve %" G_GSIZE_FORMAT " bytes", total);
  *(gsize *)block = total;
  return (guint8 *)block + RESERVED_HEADER;
#endif
}

static void free_zeroed(guint8 *cells)
{
#ifdef TEXLOOM_LEVEL_HEAP
  g_free(cells);
#else
  if (cells == nullptr)
    return;
  guint8 *block = cells - RESERVED_HEADER;
  munmap(block, *(gsize *)block);
#endif
}

void newTargetLevel(gint width, gint height, const PatchChannels *channels, gboolean wrapX,
                    gboolean wrapY, gint radius, Bounds unheld, TargetLevel *level)
{
  const gsize cells = (gsize)width * (gsize)height;
  *level = {width,
            height,
            wrapX,
            wrapY,
            new_zeroed(cells * channels->count),
            new_zeroed(cells),
            new_zeroed(cells),
            radius,
            unheld};
}

guint64 targetLevelHeldCells(const TargetLevel *level)
{
  guint64 held = 0;
  for (gint y = 0; y < level->height; y++) {
    gint first, end;
    unheldColumns(level, y, &first, &end);
    held += (guint64)(level->width - (end - first));
  }
  return held;
}

// A map's window copied into a level by rows on the workers.
template <typename Level> struct LevelCopy {
  const TFormatIndices *indices;
  const PatchChannels *channels;
  const Map *map;
  Coordinates origin;
  Level *level;
};
using TargetCopy = LevelCopy<TargetLevel>;
using SourceCopy = LevelCopy<SourceLevel>;

static void copy_target_rows(gint first, gint end, void *data)
{
  const TargetCopy *copy = (const TargetCopy *)data;
  TargetLevel *level = copy->level;
  for (gint y = first; y < end; y++) {
    forHeldColumns(level, y, [&](gint x) {
      const Coordinates at = {copy->origin.x + x, copy->origin.y + y};
      const gsize i = cellIndex(level->width, x, y);
      copy_channels(copy->indices, copy->channels, pixmap_index(copy->map, at),
                    level->pixels + i * copy->channels->count);
      // A selected cell is replaced whatever it holds, so it is never context.
      if (isSelectedTarget(at, copy->map))
        level->role[i] = CELL_HOLE;
      else
        level->role[i] =
            not_transparent_image(at, copy->indices, copy->map) ? CELL_KNOWN : CELL_NONE;
    });
  }
}

gboolean targetLevelFromMap(PatchWork *work, const TFormatIndices *indices,
                            const PatchChannels *channels, const Map *targetMap, Coordinates origin,
                            gint width, gint height, gboolean wrapX, gboolean wrapY, Bounds unheld,
                            TargetLevel *level)
{
  newTargetLevel(width, height, channels, wrapX, wrapY, NEW_TEXTURE_PATCH_RADIUS, unheld, level);
  TargetCopy copy = {indices, channels, targetMap, origin, level};
  if (!runPatchRows(work, height, copy_target_rows, &copy))
    return FALSE;
  const gboolean known = memchr(level->role, CELL_KNOWN, (gsize)width * (gsize)height) != nullptr;
  level->radius = known ? CONTINUING_PATCH_RADIUS : NEW_TEXTURE_PATCH_RADIUS;
  return markCleanPatches(work, level);
}

static void copy_source_rows(gint first, gint end, void *data)
{
  const SourceCopy *copy = (const SourceCopy *)data;
  SourceLevel *level = copy->level;
  for (gint y = first; y < end; y++) {
    for (gint x = 0; x < level->width; x++) {
      const Coordinates at = {copy->origin.x + x, copy->origin.y + y};
      const gsize i = cellIndex(level->width, x, y);
      copy_channels(copy->indices, copy->channels, pixmap_index(copy->map, at),
                    level->pixels + i * copy->channels->count);
      level->usable[i] = isUsableCorpus(at, copy->indices, copy->map);
    }
  }
}

gboolean sourceLevelFromMap(PatchWork *work, const TFormatIndices *indices,
                            const PatchChannels *channels, const Map *corpusMap, Coordinates origin,
                            gint width, gint height, gint radius, SourceLevel *level)
{
  const gsize cells = (gsize)width * (gsize)height;
  *level = {width,
            height,
            g_new(guint8, cells * channels->count),
            g_new(guint8, cells),
            g_new(guint8, cells),
            0,
            0,
            radius};
  SourceCopy copy = {indices, channels, corpusMap, origin, level};
  return runPatchRows(work, height, copy_source_rows, &copy) && markFullPatches(work, level);
}

static gboolean patch_inside(gint width, gint height, gint radius, gint x, gint y)
{
  return x >= radius && y >= radius && x + radius < width && y + radius < height;
}

// For every cell of the rows first .. end - 1 of a width x height level, emit(i, x, y, count) with
// the count of flagged cells (flag(i)) in the patch of the radius given around it, clipped to the
// level: the counts of each column over the patch's rows move on a row at a time, so a whole
// layer's level needs no table of its own size.
template <typename Flag, typename Emit>
static void count_patch_rows(gint width, gint height, gint radius, gint first, gint end, Flag flag,
                             Emit emit)
{
  guint *column = g_new0(guint, width);
  // The counts for the row above first, which first's own step then moves on by a row.
  for (gint y = first - radius - 1; y < first + radius; y++)
    for (gint x = 0; x < width && y >= 0 && y < height; x++)
      column[x] += flag(cellIndex(width, x, y));
  for (gint y = first; y < end; y++) {
    const gint enters = y + radius, leaves = y - radius - 1;
    for (gint x = 0; x < width; x++) {
      column[x] += enters < height ? flag(cellIndex(width, x, enters)) : 0;
      column[x] -= leaves >= 0 ? flag(cellIndex(width, x, leaves)) : 0;
    }
    guint window = 0; // the columns x - radius .. x + radius
    for (gint x = 0; x < MIN(radius, width); x++)
      window += column[x];
    for (gint x = 0; x < width; x++) {
      window += x + radius < width ? column[x + radius] : 0;
      window -= x - radius - 1 >= 0 ? column[x - radius - 1] : 0;
      emit(cellIndex(width, x, y), x, y, window);
    }
  }
  g_free(column);
}

static void mark_clean_rows(gint first, gint end, void *data)
{
  TargetLevel *level = (TargetLevel *)data;
  count_patch_rows(
      level->width, level->height, level->radius, first, end,
      [&](gsize i) { return (guint)(level->role[i] == CELL_NONE); },
      [&](gsize i, gint x, gint y, guint none) {
        if (!isUnheld(level, x, y))
          level->clean[i] =
              patch_inside(level->width, level->height, level->radius, x, y) && none == 0;
      });
}

gboolean markCleanPatches(PatchWork *work, TargetLevel *level)
{
  return runPatchRows(work, level->height, mark_clean_rows, level);
}

static void mark_full_rows(gint first, gint end, void *data)
{
  SourceLevel *level = (SourceLevel *)data;
  const guint area = (guint)((2 * level->radius + 1) * (2 * level->radius + 1));
  guint usable = 0, full = 0;
  count_patch_rows(
      level->width, level->height, level->radius, first, end,
      [&](gsize i) { return (guint)level->usable[i]; },
      [&](gsize i, gint x, gint y, guint count) {
        level->full[i] =
            patch_inside(level->width, level->height, level->radius, x, y) && count == area;
        usable += level->usable[i];
        full += level->full[i];
      });
  std::atomic_ref<guint>(level->usableCount).fetch_add(usable, std::memory_order_relaxed);
  std::atomic_ref<guint>(level->fullCount).fetch_add(full, std::memory_order_relaxed);
}

gboolean markFullPatches(PatchWork *work, SourceLevel *level)
{
  level->usableCount = 0;
  level->fullCount = 0;
  return runPatchRows(work, level->height, mark_full_rows, level);
}

void freeTargetLevel(TargetLevel *level)
{
  free_zeroed(level->pixels);
  free_zeroed(level->role);
  free_zeroed(level->clean);
  *level = {};
}

void freeSourceLevel(SourceLevel *level)
{
  g_free(level->pixels);
  g_free(level->usable);
  g_free(level->full);
  *level = {};
}
