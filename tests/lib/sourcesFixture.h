// The check both methods' source maps share: every filled cell names a position inside the
// corpus and every other cell names none, for the tests of engineWithSources and
// patchFillWithSources.
#pragma once

#include <gtest/gtest.h>

#include "map.h"
#include "mapIndex.h"

// Walks the sources map made for target from corpus. It has the target's size; a cell that was
// not filled (unselected, or any cell when nothing_filled) names {-1, -1} and is handed to
// unfilled(at); a filled one names a position inside the corpus and is handed to
// filled(at, source), for the caller's check of the copy. Call it under ASSERT_NO_FATAL_FAILURE.
template <typename Unfilled, typename Filled>
void check_sources(const Map *sources, const Map *target, const Map *corpus, bool nothing_filled,
                   Unfilled unfilled, Filled filled)
{
  ASSERT_EQ(sources->width, target->width);
  ASSERT_EQ(sources->height, target->height);
  Map *cells = const_cast<Map *>(sources);
  for (gint y = 0; y < (gint)target->height; y++)
    for (gint x = 0; x < (gint)target->width; x++) {
      SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
      const Coordinates at{x, y};
      const Coordinates source = *coordmap_index(cells, at);
      const gboolean selected = *pixmap_index(target, at) != 0;
      if (!selected || nothing_filled) {
        EXPECT_EQ(source.x, -1);
        EXPECT_EQ(source.y, -1);
        unfilled(at);
        continue;
      }
      ASSERT_GE(source.x, 0);
      ASSERT_GE(source.y, 0);
      ASSERT_LT(source.x, (gint)corpus->width);
      ASSERT_LT(source.y, (gint)corpus->height);
      filled(at, source);
    }
}
