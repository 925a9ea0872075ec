// Jobs too large for the memory the process may use (an address-space limit, as ulimit -v
// sets): each is refused at once, before its long work, with status 1 and a message naming the
// size, and leaves no file behind; before, the process ran for minutes and was ended by a failed
// allocation. The sanitizers reserve more address space than any of these limits allows, so
// their builds skip these.
#include <sys/resource.h>

#include "cliFixture.h"
#include "pngBytes.h"

namespace
{

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr guint64 GIB = (guint64)1 << 30;

void limit_address_space(gpointer bytes)
{
  const rlimit limit = {*(const rlim_t *)bytes, *(const rlim_t *)bytes};
  setrlimit(RLIMIT_AS, &limit);
}

class MemoryLimitTest : public CliTest
{
protected:
  void SetUp() override
  {
    if (kSanitized)
      GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
    CliTest::SetUp();
    draw("in.png", 16, 16, false, [](int x, int y) {
      return Rgba{(guchar)(x * 15), (guchar)(y * 15), 99, 255};
    });
  }

  CliRun run_limited(const std::vector<std::string> &args, guint64 bytes) const
  {
    std::vector<char *> argv = {const_cast<char *>(TEXLOOM_CLI)};
    for (const std::string &arg : args)
      argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    rlim_t limit = (rlim_t)bytes;
    char *err = nullptr;
    int waitStatus = 0;
    const gboolean spawned =
        g_spawn_sync(dir.c_str(), argv.data(), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL,
                     limit_address_space, &limit, nullptr, &err, &waitStatus, nullptr);
    EXPECT_TRUE(spawned);
    CliRun result = {spawned ? exit_status_of(waitStatus) : -1, "", err ? err : ""};
    g_free(err);
    return result;
  }
};

TEST_F(MemoryLimitTest, JobsTooLargeAreRefusedAtOnce)
{
  write_bytes("huge.png", black_grey_png(20000, 20000));
  const struct {
    std::vector<std::string> args; // before -o out.png
    guint64 limit;
    const char *words;
  } cases[] = {
      {{"in.png", "--size", "10000x10000", "--method", "patch"},
       4 * GIB,
       "filling 10000x10000 pixels needs about"},
      {{"in.png", "--size", "10000x10000", "--method", "pixel"},
       2 * GIB,
       "filling 10000x10000 pixels needs about"},
      {{"in.png", "--size", "20000x20000"}, 2 * GIB, "its maps need 4.4"},
      {{"huge.png", "--tile-band", "8"}, 4 * GIB, "its maps need 6.4"},
      {{"huge.png", "--tile-band", "8"}, GIB, "huge.png: the image is 20000x20000, too large"},
      {{"huge.png", "--tile-band", "8"}, GIB, "decoding it needs 1.6"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2] + ", " +
                 std::to_string(c.limit >> 20) + " MiB");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-q", "-o", "out.png"});
    const std::vector<std::string> before = files();
    const CliRun result = run_limited(args, c.limit);
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find(c.words), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("too large for the memory this process may use"), std::string::npos)
        << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(files(), before);
  }
}

} // namespace
