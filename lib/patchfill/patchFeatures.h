// The texture features of a level: per cell, the local means of the absolute horizontal and of
// the absolute vertical difference of its grey value. In the distance they tell a flat patch from
// a textured one of the same mean colour: the votes of a round blend the hole towards smooth
// colour, which flat source patches match best, and without the features the fill goes flat.
#pragma once

#include <glib.h>

#include "patchLevel.h"

// Writes the feature channels of every cell of pixels (width x height cells of channels->count
// channels) from the colour of the cells whose flag is not 0; a difference needs both its cells
// flagged. Nothing when the channels have no features. The window stops at the edges: only fills
// that do not wrap take the features.
void computeFeatures(const PatchChannels *channels, guint8 *pixels, const guint8 *flags, gint width,
                     gint height);
// The same for the rows first .. end - 1 alone: it writes only their feature channels and reads
// only colour, so bands of rows may be computed at once.
void computeFeatureRows(const PatchChannels *channels, guint8 *pixels, const guint8 *flags,
                        gint width, gint height, gint first, gint end);

// The same for a target level from its known cells, which must not wrap when the channels have
// features, and for a source level from its usable cells. Only the feature channels of the
// levels' pixels change. A hole cell's features are the fill's: it takes them with its colour
// from the source cells that it copies or votes for.
// Both on the workers; FALSE when cancelled.
gboolean targetFeatures(PatchWork *work, const PatchChannels *channels, const TargetLevel *level);
gboolean sourceFeatures(PatchWork *work, const PatchChannels *channels, const SourceLevel *level);
