// A call that would need more memory than the process may use: both methods refuse it with
// IMAGE_SYNTH_ERROR_OUT_OF_MEMORY before any work, the target unchanged and no progress
// reported, instead of ending the process in an allocation halfway through. Run in a child
// whose address space is limited to a little more than it holds; the sanitizers reserve more
// address space than such a limit allows, so their builds skip it.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "deathTest.h"
#include "pixel/engine.h"
#include "memoryNeed.h"
#include "patchfill/patchFill.h"
#include "patchFillFixture.h"

namespace
{

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr guint SIDE = 3000;
constexpr rlim_t ROOM = (rlim_t)64 << 20;

void count_report(int, void *context)
{
  ++*(int *)context;
}

// Limits the process to what it holds now and ROOM more; _exit(2) when that cannot be done.
void limit_address_space()
{
  long pages = 0;
  FILE *statm = fopen("/proc/self/statm", "r");
  const bool known = statm != nullptr && fscanf(statm, "%ld", &pages) == 1;
  if (statm != nullptr)
    fclose(statm);
  const rlim_t room = (rlim_t)pages * (rlim_t)sysconf(_SC_PAGESIZE) + ROOM;
  const struct rlimit limit = {room, room};
  if (!known || setrlimit(RLIMIT_AS, &limit) != 0)
    _exit(2);
}

// Exits 0 when both methods refused the render with the memory code and left it as it was.
void refuse_both_methods()
{
  Map target = brick_wall(SIDE, SIDE);
  Map corpus = brick_wall(64, 64);
  const std::vector<guchar> was = map_bytes(&target);
  TFormatIndices indices = patch_rgb_indices();
  limit_address_space();
  int cancel = 0, reports = 0;
  const TImageSynthParameters parameters{0, 0, 0, 0.5, 0.117, 30, 200};
  const int pixel = engine(parameters, &indices, &target, &corpus, count_report, &reports, &cancel);
  const int patch =
      patchFill(patch_parameters(), &indices, &target, &corpus, count_report, &reports, &cancel);
  const bool unchanged = map_bytes(&target) == was;
  _exit(pixel == IMAGE_SYNTH_ERROR_OUT_OF_MEMORY && patch == IMAGE_SYNTH_ERROR_OUT_OF_MEMORY &&
                unchanged && reports == 0
            ? 0
            : 1);
}

TEST_F(ThreadsafeDeathTest, BothMethodsRefuseAJobTooLargeForTheMemory)
{
  if (kSanitized)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
  // The render's needs, far beyond the room left.
  const Map target = {SIDE, SIDE, 4, nullptr};
  const Map corpus = {64, 64, 4, nullptr};
  ASSERT_GT(pixelMethodMemoryNeed(&target, &corpus, 0, FALSE), ROOM);
  ASSERT_GT(patchFillMemoryNeed((guint64)SIDE * SIDE, 64 * 64, 0), ROOM);
  EXPECT_EXIT(refuse_both_methods(), testing::ExitedWithCode(0), "");
}

// What cannot be had at all, whatever the limits: more than the machine's address space.
TEST(MemoryNeed, TheImpossibleCannotBeHeldAndTheSmallCan)
{
  EXPECT_FALSE(memoryCanHold(G_MAXUINT64 / 2, 1));
  EXPECT_FALSE(memoryCanHold((guint64)1 << 62, 0));
  EXPECT_TRUE(memoryCanHold(1 << 20, 1));
}

} // namespace
