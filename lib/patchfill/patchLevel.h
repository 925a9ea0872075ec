// One scale of the patch fill: the target window and the corpus window as plain interleaved
// channels (colour, then the map channels that take part in matching), with each target cell's
// role and each corpus cell's usability.
#pragma once

#include <glib.h>

#include "imageFormatIndicies.h"
#include "map.h"
#include "patchWorkers.h"

// The side of a patch is 2 * radius + 1 at every level of a run. A fill that continues known
// cells takes the larger patch: it carries a structure's phase across a wider edge and sees more
// of a line one pixel wide. A new texture takes the smaller, which lets more of its sample
// recombine.
constexpr gint CONTINUING_PATCH_RADIUS = 4;
constexpr gint NEW_TEXTURE_PATCH_RADIUS = 3;
constexpr gint MAX_PATCH_RADIUS = CONTINUING_PATCH_RADIUS;
constexpr gint MAX_PATCH_AREA = (2 * MAX_PATCH_RADIUS + 1) * (2 * MAX_PATCH_RADIUS + 1);
// Colour (up to three), the two texture features, and the map channels (up to three).
constexpr guint FEATURE_CHANNELS = 2;
constexpr guint MAX_PATCH_CHANNELS = 8;

// A target cell's role.
enum CellRole : guint8 {
  CELL_NONE = 0,  // neither known nor to fill: transparent context; never compared
  CELL_KNOWN = 1, // context: compared, never changed
  CELL_HOLE = 2,  // to fill
};

// The channels compared and how much each weighs in a patch distance: colour, the texture
// features that the colour implies (patchFeatures.h), then the map channels.
struct PatchChannels {
  guint count;           // all of them
  guint colourCount;     // the first colourCount channels are colour
  guint featureCount;    // then featureCount features: 0 or FEATURE_CHANNELS
  guint appearanceCount; // colourCount + featureCount: what a cell not yet filled lacks
  guint weight[MAX_PATCH_CHANNELS];
  gboolean uniform; // every weight is the same: the distance is a plain sum of squares
};

struct TargetLevel {
  gint width;
  gint height;
  gboolean wrapX; // coordinates wrap at the left and right edges
  gboolean wrapY;
  guint8 *pixels; // width * height * channels
  guint8 *role;   // CellRole per cell
  guint8 *clean;  // per cell: its whole patch lies inside and holds no CELL_NONE
  gint radius;    // of a patch
  // The known middle that no patch touching the hole reaches at any level (an uncrop's old
  // layer, a tiling band's kept middle), inclusive; empty when lrx < ulx. Its cells are not held:
  // nothing writes them, so their storage never takes memory, and they read as zero: CELL_NONE,
  // not clean.
  Bounds unheld;
};

struct SourceLevel {
  gint width;
  gint height;
  guint8 *pixels; // width * height * channels
  guint8 *usable; // per cell: a pixel patches may take
  guint8 *full;   // per cell: every cell of the patch centred there is usable
  guint usableCount;
  guint fullCount;
  gint radius; // of a patch
};

// The channels of a layout: colour, the texture features when asked for, and the map channels
// when mapWeight is positive.
void preparePatchChannels(const TFormatIndices *indices, double mapWeight, gboolean features,
                          PatchChannels *channels);
// The same channels with the features weighing nothing, for a fill whose hole cells take their
// colour one at a time and so have no features yet.
void withoutFeatures(const PatchChannels *channels, PatchChannels *colourOnly);

// The window of targetMap from origin, width x height cells, as a level that holds all but the
// cells of unheld (in window coordinates; empty when lrx < ulx); its patches take the radius
// that its roles call for.
// Made on the workers; FALSE when cancelled: the level is then made but not filled in, for
// freeTargetLevel only.
gboolean targetLevelFromMap(PatchWork *work, const TFormatIndices *indices,
                            const PatchChannels *channels, const Map *targetMap, Coordinates origin,
                            gint width, gint height, gboolean wrapX, gboolean wrapY, Bounds unheld,
                            TargetLevel *level);
// A target level of width x height cells, all zero, holding all but the cells of unheld: the
// storage of the cells it does not hold is reserved, never written and so never given memory.
void newTargetLevel(gint width, gint height, const PatchChannels *channels, gboolean wrapX,
                    gboolean wrapY, gint radius, Bounds unheld, TargetLevel *level);
// The cells the level holds: all of them less the unheld middle.
guint64 targetLevelHeldCells(const TargetLevel *level);
// The window of corpusMap from origin, with patches of the radius given, made on the workers.
// FALSE when cancelled: the level is then made but not filled in, for freeSourceLevel only.
gboolean sourceLevelFromMap(PatchWork *work, const TFormatIndices *indices,
                            const PatchChannels *channels, const Map *corpusMap, Coordinates origin,
                            gint width, gint height, gint radius, SourceLevel *level);

// Recomputes target->clean and source->full, source->usableCount and fullCount from the roles
// and usability, on the workers; FALSE when cancelled.
gboolean markCleanPatches(PatchWork *work, TargetLevel *level);
gboolean markFullPatches(PatchWork *work, SourceLevel *level);

void freeTargetLevel(TargetLevel *level);
void freeSourceLevel(SourceLevel *level);

// Whether (x, y) lies in the unheld middle of a level.
inline gboolean isUnheld(const TargetLevel *level, gint x, gint y)
{
  return x >= level->unheld.ulx && x <= level->unheld.lrx && y >= level->unheld.uly &&
         y <= level->unheld.lry;
}

// The first and end column of row y's unheld cells, equal when the row holds all its cells.
inline void unheldColumns(const TargetLevel *level, gint y, gint *first, gint *end)
{
  const gboolean inside = y >= level->unheld.uly && y <= level->unheld.lry;
  *first = inside ? level->unheld.ulx : 0;
  *end = inside ? MAX(level->unheld.ulx, level->unheld.lrx + 1) : 0;
}

// Calls visit(x) for each held cell of row y, left to right.
template <typename Visit> inline void forHeldColumns(const TargetLevel *level, gint y, Visit visit)
{
  gint first, end;
  unheldColumns(level, y, &first, &end);
  for (gint x = 0; x < first; x++)
    visit(x);
  for (gint x = end; x < level->width; x++)
    visit(x);
}

inline gsize cellIndex(gint width, gint x, gint y)
{
  return (gsize)(guint)y * (gsize)(guint)width + (gsize)(guint)x;
}

// Brings a coordinate into [0, size) when its axis wraps; FALSE when it lies outside and does
// not wrap.
inline gboolean wrapCoordinate(gint *value, gint size, gboolean wraps)
{
  if (*value >= 0 && *value < size)
    return TRUE;
  if (!wraps)
    return FALSE;
  *value %= size;
  if (*value < 0)
    *value += size;
  return TRUE;
}
