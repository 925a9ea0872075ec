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

// The has-value cells are read and written by all workers without a lock; the atomic access
// keeps that free of data races. A cell seen late only leaves a neighbour out.
inline void setHasValue(Coordinates *coords, guchar value, Map *hasValueMap)
{
  std::atomic_ref<guchar>(*bytemap_index(hasValueMap, *coords))
      .store(value, std::memory_order_relaxed);
}

inline gboolean getHasValue(Coordinates coords, Map *hasValueMap)
{
  return std::atomic_ref<guchar>(*bytemap_index(hasValueMap, coords))
             .load(std::memory_order_relaxed) != 0;
}

// A target point's source is written only by the worker that owns the point, under the
// synthesis lock; other workers read it under the same lock.
inline void setSourceOf(Coordinates target_point, Coordinates source_corpus_point, Map *sourceOfMap)
{
  *coordmap_index(sourceOfMap, target_point) = source_corpus_point;
}

inline Coordinates getSourceOf(Coordinates target_point, Map *sourceOfMap)
{
  return *coordmap_index(sourceOfMap, target_point);
}
