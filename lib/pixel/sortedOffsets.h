// The neighbourhood offsets in the order the neighbour search visits them: every offset of the
// window that the smaller of the two maps allows around (0, 0), by ascending x^2 + y^2, then
// descending y, then descending x. Only a short prefix is built up front; the rest follows in
// bands of growing radius, each built by the first scan that reaches it and then shared.
#pragma once

#include <atomic>

#include <glib.h>

#include "map.h"

// The radius of the prefix built before the passes: a neighbourhood is gathered within it as
// long as its pixels have values within 64 pixels, which holds for all but the first points
// of a large hole or a fill without context.
constexpr guint OFFSET_PREFIX_RADIUS = 64;
// Enough bands for radii doubling past the largest window a map allows.
constexpr guint MAX_OFFSET_BANDS = 40;

// The offsets whose x^2 + y^2 lies in [firstKey, endKey), in the order of the sequence.
struct OffsetBand {
  guint64 firstKey;
  guint64 endKey;
  std::atomic<const Coordinates *> offsets; // null until the band is built
  guint count;                              // valid once offsets is not null
};

struct TSortedOffsets {
  gint width;  // offsets have |x| < width
  gint height; // and |y| < height
  guint bandCount;
  OffsetBand bands[MAX_OFFSET_BANDS];
  GMutex buildLock; // taken only to build a band
};

// Prepares the sequence for the window of the smaller of the two maps (both must have at
// least one cell) and builds the prefix up to OFFSET_PREFIX_RADIUS. Free with
// freeSortedOffsets.
void prepareSortedOffsets(const Map *targetMap, const Map *corpusMap, TSortedOffsets *offsets);
// The same for a window of |x| < width, |y| < height and a prefix of the given radius.
void prepareOffsetWindow(gint width, gint height, guint prefixRadius, TSortedOffsets *offsets);
void freeSortedOffsets(TSortedOffsets *offsets);

// The offsets of band `band` (below offsets->bandCount), *count of them, built first when no
// scan has reached the band yet. Any number of threads may call this at once; band 0 is
// always built and starts with (0, 0). The list lives until freeSortedOffsets.
const Coordinates *sortedOffsetBand(TSortedOffsets *offsets, guint band, guint *count);
// How many offsets the whole sequence holds: (2 width - 1) (2 height - 1).
guint64 sortedOffsetCount(const TSortedOffsets *offsets);
