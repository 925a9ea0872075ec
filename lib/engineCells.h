// Per-cell tests of the target and corpus pixmaps and the accessors of the working maps that
// the preparation and the synthesis pass share.
#pragma once

#include <atomic>

#include "imageFormatIndicies.h"
#include "map.h"
#include "mapIndex.h"

// The source of a target point that has not been copied from any corpus point yet.
inline constexpr Coordinates null_coords = {-1, -1};

// Any selection value, partial selection included, makes a target pixel one to synthesize.
inline gboolean isSelectedTarget(Coordinates coords, const Map *imageMap)
{
  return *pixmap_index(imageMap, coords) != 0;
}

// Only fully selected corpus pixels may serve as sources.
inline gboolean isSelectedCorpus(const Coordinates coords, const Map *corpusMap)
{
  return *pixmap_index(corpusMap, coords) == 255;
}

// Without alpha in the target layer every target pixel counts as opaque.
inline gboolean not_transparent_image(Coordinates coords, const TFormatIndices *indices,
                                      const Map *targetMap)
{
  return !indices->isAlphaTarget || pixmap_index(targetMap, coords)[indices->alpha_bip] != 0;
}

inline gboolean not_transparent_corpus(Coordinates coords, const TFormatIndices *indices,
                                       const Map *corpusMap)
{
  return !indices->isAlphaSource || pixmap_index(corpusMap, coords)[indices->alpha_bip] != 0;
}

// The one rule for a corpus pixel whose colour may be copied: fully selected and not
// transparent. A transparent pixel's colour is hidden from the user (an eraser leaves whatever
// was there), so it must never appear in an opaque result pixel.
inline gboolean isUsableCorpus(Coordinates coords, const TFormatIndices *indices,
                               const Map *corpusMap)
{
  return isSelectedCorpus(coords, corpusMap) && not_transparent_corpus(coords, indices, corpusMap);
}

// One bit per target pixel, eight pixels of a row to a byte: bit x % 8 of byte (x / 8, y).
// The bits are read and written by all workers without a lock; the atomic access keeps that
// free of data races (a byte holds the bits of other workers' pixels too). A bit seen late only
// leaves a neighbour out.
inline std::atomic_ref<guchar> hasValueByte(Coordinates coords, Map *hasValueMap)
{
  return std::atomic_ref<guchar>(
      *bytemap_index(hasValueMap, Coordinates{(gint)((guint)coords.x / 8), coords.y}));
}

inline guchar hasValueBit(Coordinates coords)
{
  return (guchar)(1u << ((guint)coords.x % 8));
}

// Any non-zero value sets the bit, 0 clears it.
inline void setHasValue(Coordinates *coords, guchar value, Map *hasValueMap)
{
  const std::atomic_ref<guchar> byte = hasValueByte(*coords, hasValueMap);
  const guchar bit = hasValueBit(*coords);
  // A bit that already holds its value is left alone: every later pass sets every bit again,
  // and a write, even of the same value, takes the cache line from the workers reading it.
  if ((byte.load(std::memory_order_relaxed) & bit) == (value != 0 ? bit : 0))
    return;
  if (value != 0)
    byte.fetch_or(bit, std::memory_order_relaxed);
  else
    byte.fetch_and((guchar)~bit, std::memory_order_relaxed);
}

inline gboolean getHasValue(Coordinates coords, Map *hasValueMap)
{
  return (hasValueByte(coords, hasValueMap).load(std::memory_order_relaxed) &
          hasValueBit(coords)) != 0;
}

// The sources of the target pixels, kept for the bounding box of the target points only:
// every pixel outside it is unselected and never gets a source.
struct TSourceMap {
  Map cells;          // a coordmap of the box's size
  Coordinates origin; // the target position of the box's first cell
};

// During the passes a target point's source is changed only by the worker that owns the point,
// together with its colour (synthesisLocks.h); target_point must lie in the box.
inline void setSourceOf(Coordinates target_point, Coordinates source_corpus_point,
                        TSourceMap *sourceOfMap)
{
  *coordmap_index(&sourceOfMap->cells, subtract_points(target_point, sourceOfMap->origin)) =
      source_corpus_point;
}

// The source cell of a target pixel, or null outside the box.
inline Coordinates *sourceCellOf(TSourceMap *sourceOfMap, Coordinates target_point)
{
  const Coordinates inBox = subtract_points(target_point, sourceOfMap->origin);
  if ((guint)inBox.x >= sourceOfMap->cells.width || (guint)inBox.y >= sourceOfMap->cells.height)
    return nullptr;
  return coordmap_index(&sourceOfMap->cells, inBox);
}

// Any target pixel: null_coords outside the box.
inline Coordinates getSourceOf(Coordinates target_point, TSourceMap *sourceOfMap)
{
  const Coordinates *cell = sourceCellOf(sourceOfMap, target_point);
  return cell != nullptr ? *cell : null_coords;
}
