// Progress reports: the estimate, the percentages handed to the caller, and reports from
// several threads at once.
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pixel/progress.h"

namespace
{

void record_percent(int percent, void *context)
{
  static_cast<std::vector<int> *>(context)->push_back(percent);
}

struct ProgressCase {
  const char *name;
  TRepetionParameters passes;
  guint estimate;
  guint reports;
  std::vector<int> received;
  guint prior; // priorReportedPercentComplete after the reports
};

// The tables of passes for 1000, 100000 and 250000 target points. A report counts 4095
// pixels: the first report for 1000 points already passes 100; for 250000 points the first
// two reports stay below 1 percent and the fourth repeats the third's 1.
const ProgressCase kCases[] = {
    {"1000",
     {{0, 1000}, {0, 1000}, {0, 750}, {0, 562}, {0, 421}, {0, 315}},
     4048,
     2,
     {101, 202},
     202},
    {"100000",
     {{0, 100000}, {0, 100000}, {0, 75000}, {0, 56250}, {0, 42187}, {0, 31640}},
     405077,
     2,
     {1, 2},
     2},
    {"250000",
     {{0, 250000}, {0, 250000}, {0, 187500}, {0, 140625}, {0, 105468}, {0, 79101}},
     1012694,
     4,
     {1},
     1},
};

TEST(Progress, ReportsHandOnlyGrowingWholePercentages)
{
  for (auto report : {deepProgressCallback, deepProgressCallbackThreaded}) {
    for (const ProgressCase &c : kCases) {
      SCOPED_TRACE(c.name);
      GMutex mutex;
      g_mutex_init(&mutex);
      std::vector<int> received;
      ProgressRecordT record;
      initializeThreadedProgressRecord(&record, c.passes, record_percent, &received, &mutex);
      EXPECT_EQ(estimatePixelsToSynth(c.passes), c.estimate);
      EXPECT_EQ(record.estimatedPixelCountToCompletion, c.estimate);
      for (guint i = 0; i < c.reports; i++)
        report(&record);
      EXPECT_EQ(received, c.received);
      EXPECT_EQ(record.completedPixelCount, c.reports * 4095);
      EXPECT_EQ(record.priorReportedPercentComplete, c.prior);
      g_mutex_clear(&mutex);
    }
  }
}

TEST(Progress, OnlyTheThreadedInitialiserSetsTheMutex)
{
  GMutex mutex;
  int context = 0;
  ProgressRecordT record;
  record.completedPixelCount = 77;
  record.priorReportedPercentComplete = 9;
  record.mutexProgress = &mutex;
  initializeProgressRecord(&record, kCases[0].passes, record_percent, &context);
  EXPECT_EQ(record.mutexProgress, &mutex);
  EXPECT_EQ(record.completedPixelCount, 0u);
  EXPECT_EQ(record.priorReportedPercentComplete, 0u);
  EXPECT_EQ(record.context, &context);
  EXPECT_EQ(record.progressCallback, record_percent);

  GMutex other;
  initializeThreadedProgressRecord(&record, kCases[0].passes, record_percent, &context, &other);
  EXPECT_EQ(record.mutexProgress, &other);
}

// Many threads reporting at once: every report is counted, and the caller never sees a
// percentage that does not exceed the one before.
TEST(Progress, ThreadedReportsNeverGoBackwards)
{
  constexpr guint threads = 4, reportsPerThread = 3000;
  // An estimate of 100 reports' worth of pixels makes every report a new percentage.
  TRepetionParameters passes = {{0, 100 * 4095}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
  GMutex mutex;
  g_mutex_init(&mutex);
  std::vector<int> received;
  ProgressRecordT record;
  initializeThreadedProgressRecord(&record, passes, record_percent, &received, &mutex);

  std::vector<std::thread> workers;
  for (guint t = 0; t < threads; t++)
    workers.emplace_back([&record] {
      for (guint i = 0; i < reportsPerThread; i++)
        deepProgressCallbackThreaded(&record);
    });
  for (std::thread &w : workers)
    w.join();

  EXPECT_EQ(record.completedPixelCount, threads * reportsPerThread * 4095);
  ASSERT_FALSE(received.empty());
  for (size_t i = 1; i < received.size(); i++)
    ASSERT_GT(received[i], received[i - 1]) << "at call " << i;
  EXPECT_EQ(received.back(), (int)record.priorReportedPercentComplete);
  g_mutex_clear(&mutex);
}

} // namespace
