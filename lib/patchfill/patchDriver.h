// The coarse-to-fine loop of the patch fill: start the coarsest level, then at every level
// alternate PatchMatch passes and votes, hand the field down to the next finer level, and end
// with the copying vote at full scale.
#pragma once

#include "patchVote.h"
#include "pyramid.h"

// What one run works on: the pyramid (level 0 made from the windows of the maps) and where
// things go at the end.
struct PatchRun {
  PatchPyramid pyramid;
  const PatchChannels *channels;
  const TFormatIndices *indices;
  PatchWindows windows;
  Map *targetMap;
  const Map *corpusMap;
};

// The progress units that runPatchLevels reports in all, for progress->total.
guint64 patchRunUnits(const PatchPyramid *pyramid);
// Runs the loop and writes the result into run->targetMap; leaves it untouched and returns
// FALSE when cancelled.
gboolean runPatchLevels(PatchWork *work, PatchRun *run);
