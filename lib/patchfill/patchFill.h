// The multi-scale patch fill: a second synthesis method that fills the selected cells of a
// target map with whole patches of the corpus, coarse to fine, so that structure wider than
// the pixel method's neighbourhood (rows of bricks, lines, stripes) carries through a hole.
#pragma once

#include "engineTypes.h"
#include "imageFormatIndicies.h"
#include "map.h"

// The settings of one patch fill. Any non-zero flag turns tiling on.
struct PatchFillParametersStruct {
  int isMakeSeamlesslyTileableHorizontally; // patches wrap left and right of the target
  int isMakeSeamlesslyTileableVertically;   // patches wrap top and bottom of the target
  double mapWeight;         // weight of the map channels against colour, 0 to 1; clamped, NaN is 0
  unsigned int threadCount; // workers; 0: one per processor
  // Non-zero: after the copy, the tones of the filled cells are corrected (patchFillWithTones),
  // so that pieces copied from lighter and darker places meet without a step.
  int correctTones;
};
typedef struct PatchFillParametersStruct TPatchFillParameters;

// Fills the selected cells of targetMap (selection byte non-zero) from the usable cells of
// corpusMap (fully selected and not transparent), as engine() does: both maps are pixmaps of
// depth indices->total_bpp, belong to the caller and must be distinct. Only the colour pixelels
// of selected target cells change; without correctTones every one of them ends up holding
// exactly the colour of one usable corpus cell, with correctTones that colour plus its cell's tone
// correction, rounded and clamped (patchFillWithTones). The caller blends partial selections in
// as it does for engine().
// Unselected, opaque target cells are the context the fill continues; map channels take part
// in matching with mapWeight. The output depends only on the inputs and the settings, not on
// threadCount or the processors' timing.
// progressCallback (may be null) receives rising whole percentages and contextInfo, on a
// worker thread only and never on two at once. A non-zero *cancelFlag (set with
// g_atomic_int_set from any thread) stops the workers at their next block of work; the call
// then returns IMAGE_SYNTH_SUCCESS with the target map unchanged, unless the last step, the copy
// into the target map, had begun, which then completes. Returns an ImageSynthError:
// 0, 5 (nothing selected in the target), 6 (no usable corpus cell) or 7 (the fill would need
// more memory than the process can be given, checked before any work); on a failure the target
// map is unchanged and no progress is reported. Re-entrant; everything the call allocates is
// freed before it returns.
int patchFill(TPatchFillParameters parameters, const TFormatIndices *indices, Map *targetMap,
              const Map *corpusMap, void (*progressCallback)(int, void *), void *contextInfo,
              int *cancelFlag);

// As patchFill, computing exactly the same, and on success also creates *sources, a coordmap of
// the target's size (the caller frees it with free_map): for every target cell the call filled,
// the corpus position its colour pixelels were copied from; {-1, -1} in every other cell
// (unselected, or all of them when cancelled before the copy). A host that keeps pixels at a
// higher precision than the maps' copies the source pixels themselves from it. On failure
// *sources is not created. A null sources makes it patchFill.
int patchFillWithSources(TPatchFillParameters parameters, const TFormatIndices *indices,
                         Map *targetMap, const Map *corpusMap,
                         void (*progressCallback)(int, void *), void *contextInfo, int *cancelFlag,
                         Map *sources);

// As patchFillWithSources, and on success with correctTones also creates *tones (the caller
// frees it with g_free): for every cell of the target map, indices->img_match_bpp floats, the
// correction in 8-bit units that was added to the colour of its source; 0 in the cells the call
// did not fill. A filled cell's colour is then the source's plus its correction, rounded and
// clamped to 0 .. 255, and a host that keeps pixels at a higher precision adds the correction
// to its own source pixels instead (scaled by 1/255 of the full range, in the encoding of the
// maps' values). The correction is smooth where the fill was copied from one place, and takes
// the steps in tone away where copied pieces meet one another or the known cells around them;
// the corpus's own detail stays. Without correctTones, or on failure, *tones is null. A null
// tones makes it patchFillWithSources.
int patchFillWithTones(TPatchFillParameters parameters, const TFormatIndices *indices,
                       Map *targetMap, const Map *corpusMap, void (*progressCallback)(int, void *),
                       void *contextInfo, int *cancelFlag, Map *sources, float **tones);
