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

// Builds the coarser levels below pyramid->target[0] and source[0], which the caller has made.
// A level is added only while the hole is still more than a few patches deep and the halved
// source still holds whole patches to match, so a thin source or a small hole gets fewer
// levels, down to the one level it starts with. Once the work is cancelled it adds no more
// levels; the caller then drops the pyramid.
void buildPyramid(const PatchChannels *channels, PatchPyramid *pyramid, const PatchWork *work);
void freePyramid(PatchPyramid *pyramid);

// The largest distance, in cells, from a hole cell to the nearest known cell (8-connected
// steps through the hole); G_MAXINT when the level has no known cell reachable from a hole.
gint holeDepth(const TargetLevel *level);
