// One scale of the patch fill: the target window and the corpus window as plain interleaved
// channels (colour, then the map channels that take part in matching), with each target cell's
// role and each corpus cell's usability.
#pragma once

#include <glib.h>

#include "imageFormatIndicies.h"
#include "map.h"

// The side of a patch is 2 * PATCH_RADIUS + 1 at every level.
constexpr gint PATCH_RADIUS = 3;
constexpr guint MAX_PATCH_CHANNELS = 6;

// A target cell's role.
enum CellRole : guint8 {
  CELL_NONE = 0,  // neither known nor to fill: transparent context; never compared
  CELL_KNOWN = 1, // context: compared, never changed
  CELL_HOLE = 2,  // to fill
};

// The channels compared and how much each weighs in a patch distance.
struct PatchChannels {
  guint count;       // colour first, then maps
  guint colourCount; // the first colourCount channels are colour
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
};

struct SourceLevel {
  gint width;
  gint height;
  guint8 *pixels; // width * height * channels
  guint8 *usable; // per cell: a pixel patches may take
  guint8 *full;   // per cell: every cell of the patch centred there is usable
  guint usableCount;
  guint fullCount;
};

// The channels of a layout: colour, and the map channels when mapWeight is positive.
void preparePatchChannels(const TFormatIndices *indices, double mapWeight, PatchChannels *channels);

// The window of targetMap from origin, width x height cells, as a level.
void targetLevelFromMap(const TFormatIndices *indices, const PatchChannels *channels,
                        const Map *targetMap, Coordinates origin, gint width, gint height,
                        gboolean wrapX, gboolean wrapY, TargetLevel *level);
// The window of corpusMap from origin.
void sourceLevelFromMap(const TFormatIndices *indices, const PatchChannels *channels,
                        const Map *corpusMap, Coordinates origin, gint width, gint height,
                        SourceLevel *level);

// Recomputes target->clean and source->full, source->usableCount and fullCount from the roles
// and usability.
void markCleanPatches(TargetLevel *level);
void markFullPatches(SourceLevel *level);

void freeTargetLevel(TargetLevel *level);
void freeSourceLevel(SourceLevel *level);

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
