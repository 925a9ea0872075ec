// A cancel while either method works through a large job: the call returns without completing
// it (the patch fill with the target as it was), however long the stretch it fell into (reading
// the target, ordering its points, building the levels). The job would take minutes; the cancel
// arrives from another thread as the call begins.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pixel/engine.h"
#include "patchfill/patchFill.h"
#include "patchFillFixture.h"

namespace
{

constexpr guint LARGE_SIDE = 2048;
constexpr gulong CANCEL_AFTER_MICROSECONDS = 20000;

struct Reports {
  std::atomic<int> calls{0};
  std::atomic<int> last{0};
};

void count_report(int percent, void *context)
{
  Reports *reports = (Reports *)context;
  reports->calls++;
  reports->last = percent;
}

// A render: every cell of a large target selected, a small brick wall as the source.
struct LargeRender {
  Map target = brick_wall(LARGE_SIDE, LARGE_SIDE);
  Map corpus = brick_wall(64, 64);
  TFormatIndices indices = patch_rgb_indices();
  int cancel = 0;
  Reports reports;

  LargeRender() { select_rect(&target, 0, 0, LARGE_SIDE, LARGE_SIDE, 255, 255); }
  ~LargeRender()
  {
    free_map(&target);
    free_map(&corpus);
  }

  // Runs the method with the cancel set from another thread soon after the call begins.
  template <typename Method> int run_cancelled(Method method)
  {
    std::thread canceller([this] {
      g_usleep(CANCEL_AFTER_MICROSECONDS);
      g_atomic_int_set(&cancel, 1);
    });
    const int result = method();
    canceller.join();
    return result;
  }
};

TEST(CancelLarge, PixelMethodStopsAndLeavesTheTarget)
{
  LargeRender render;
  const TImageSynthParameters parameters{0, 0, 0, 0.5, 0.117, 30, 200};
  const int result = render.run_cancelled([&] {
    return engine(parameters, &render.indices, &render.target, &render.corpus, count_report,
                  &render.reports, &render.cancel);
  });
  EXPECT_EQ(result, IMAGE_SYNTH_SUCCESS);
  EXPECT_LT(render.reports.last.load(), 100);
  // The first pass, had it begun, makes some of the points before every worker stops.
  EXPECT_LE(render.reports.calls.load(), 1);
}

TEST(CancelLarge, PatchFillStopsAndLeavesTheTarget)
{
  LargeRender render;
  const std::vector<guchar> was = map_bytes(&render.target);
  const int result = render.run_cancelled([&] {
    return patchFill(patch_parameters(), &render.indices, &render.target, &render.corpus,
                     count_report, &render.reports, &render.cancel);
  });
  EXPECT_EQ(result, IMAGE_SYNTH_SUCCESS);
  EXPECT_EQ(map_bytes(&render.target), was);
  EXPECT_LT(render.reports.last.load(), 100);
}

} // namespace
