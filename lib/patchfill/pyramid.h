// The pyramid of the patch fill: the target and source halved level by level with a 2 x 2 box
// filter, the hole grown and the source shrunk conservatively, down to the level where the
// hole is about a patch or two across.
#pragma once

#include "patchLevel.h"
#include "patchWorkers.h"

constexpr guint MAX_PATCH_LEVELS = 10;

struct PatchPyramid {
  guint levelCount;
  TargetLevel target[MAX_PATCH_LEVELS]; // level 0 is the full scale
  SourceLevel source[MAX_PATCH_LEVELS];
};

// Builds the coarser levels below pyramid->target[0] and source[0], which the caller has made,
// the sources on the workers. A level is added only while the hole is still more than a few
// patches deep (or the source too large for the onion peel to search all of it) and the halved
// source still holds whole patches to match, so a thin source or a small hole gets fewer
// levels, down to the one level it starts with. FALSE when cancelled: the levels made so far are
// then for freePyramid only.
gboolean buildPyramid(PatchWork *work, const PatchChannels *channels, PatchPyramid *pyramid);
void freePyramid(PatchPyramid *pyramid);

// The coarsest level that the pyramid of a fill of a hole (its bounds, holeCells cells) with
// context around it, from usableCells source cells, is expected to reach, before its levels are
// made: the fill's windows are chosen for it.
guint expectedCoarsestLevel(Bounds hole, guint64 holeCells, guint64 usableCells);
// The same for a hole whose cells lie at most depth cells (8-connected steps) from the known
// ones.
guint coarsestLevelForDepth(gint depth, guint64 holeCells, guint64 usableCells);

// The largest distance, in cells, from a hole cell to the nearest known cell (8-connected
// steps through the hole); G_MAXINT when the level has no known cell reachable from a hole.
gint holeDepth(const TargetLevel *level);
