// Voting: each hole cell becomes what the target patches covering it say it should be, by
// their matches. During the loop it is their weighted mean; at the end it is the one cell of
// the best match, copied, so that the result is made of real source pixels.
#pragma once

#include "imageFormatIndicies.h"
#include "map.h"
#include "nnField.h"

// How a vote makes a hole cell from the cells that its covering patches' matches put on it.
enum VoteKind {
  VOTE_COPIES, // the cell they agree on, copied (see best_cell): real texture, free of blur
  VOTE_MEAN,   // their mean: blends an inherited field, not yet measured, into a first guess
  // The cell that more than half of them agree on, copied, and their mean where none is: where
  // the patches of a smooth area disagree about places that match about equally well, copies
  // keep each cell's own choice and the next search has nothing to pull them together by; the
  // last copy then takes cells from far apart, whose tones no correction brings together.
  VOTE_AGREED_COPIES,
};

// Sets the appearance channels (colour and features) of every hole cell of pair->target from
// the patches covering it, as kind says. Map channels and other cells stay. FALSE when
// cancelled.
gboolean voteField(PatchWork *work, const PatchPair *pair, const NNField *field, VoteKind kind,
                   guint64 units);

// Where the corpus and target windows of level 0 lie in their maps, and where the sources map
// starts in the target map's cells: at its first cell when it is the caller's, of the target map's
// size, at the target window when it is the fill's own, of the window's.
struct PatchWindows {
  Coordinates target;
  Coordinates corpus;
  Coordinates sources;
};

// The last step: every hole cell of level 0 takes the colour pixelels of the corpus cell that
// its covering patches' matches put on it (always a usable one; see best_cell for which, and
// blendSeams), copied from corpusMap into targetMap; nothing else of either map changes. FALSE,
// with nothing copied, when the run was cancelled before it; once begun it is not interrupted, so
// that a cancelled run leaves the target map untouched. sources (may be null), a coordmap placed
// as windows.sources says, receives the corpus position of every cell copied.
gboolean copyBestMatches(PatchWork *work, const PatchPair *pair, const NNField *field,
                         gboolean blendSeams, const TFormatIndices *indices, PatchWindows windows,
                         Map *targetMap, const Map *corpusMap, Map *sources, guint64 units);
