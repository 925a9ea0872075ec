// The share-out of a pass's indices: however the workers interleave, each index of the pass
// goes to exactly one of them, in increasing order for each, and nothing beyond the pass.
#include <algorithm>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pixel/passShare.h"

namespace
{

struct Range {
  guint start;
  guint end;
};

TEST(PassShare, EightWorkersTakeEveryIndexOnceAndInOrder)
{
  const Range ranges[] = {{0, 0}, {0, 1}, {0, 7}, {0, 100000}, {5, 5}, {9, 4}, {37, 20037}};
  for (const Range &range : ranges) {
    SCOPED_TRACE(testing::Message() << range.start << ".." << range.end);
    TPassShare share;
    startPassShare(&share);
    std::vector<std::vector<guint>> taken(8);
    std::vector<std::thread> workers;
    for (auto &mine : taken)
      workers.emplace_back([&share, &mine, range] {
        for (guint i = takeTargetIndex(&share, range.start, range.end); i < range.end;
             i = takeTargetIndex(&share, range.start, range.end))
          mine.push_back(i);
      });
    for (auto &worker : workers)
      worker.join();

    std::vector<guint> all;
    for (const auto &mine : taken) {
      EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end()));
      all.insert(all.end(), mine.begin(), mine.end());
    }
    std::sort(all.begin(), all.end());
    std::vector<guint> expected;
    for (guint i = range.start; i < range.end; i++)
      expected.push_back(i);
    EXPECT_EQ(all, expected);
    EXPECT_EQ(takeTargetIndex(&share, range.start, range.end), range.end) << "stays used up";
  }
}

// The takes after the last index keep counting, but never come back inside the range, not even
// for a pass that ends at the largest index.
TEST(PassShare, UsedUpShareAtTheTopOfTheIndicesStaysUsedUp)
{
  TPassShare share;
  startPassShare(&share);
  EXPECT_EQ(takeTargetIndex(&share, G_MAXUINT - 2, G_MAXUINT), G_MAXUINT - 2);
  EXPECT_EQ(takeTargetIndex(&share, G_MAXUINT - 2, G_MAXUINT), G_MAXUINT - 1);
  for (int i = 0; i < 10; i++)
    EXPECT_EQ(takeTargetIndex(&share, G_MAXUINT - 2, G_MAXUINT), G_MAXUINT);

  startPassShare(&share);
  EXPECT_EQ(takeTargetIndex(&share, 0, 3), 0u) << "a new pass starts from its first index";
}

} // namespace
