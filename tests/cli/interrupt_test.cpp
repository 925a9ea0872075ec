// SIGINT, SIGTERM and SIGHUP at every stage of a job (loading, preparation, synthesis,
// writing): each ends the program with 128 + the signal's number and one message, leaves an
// older OUTPUT as it was and no temporary file behind. Each stage is held at a natural point
// while the signal arrives: an INPUT that is a FIFO still being written, a large render's
// preparation, the progress bar, a large result being written, an OUTPUT FIFO without a reader.
#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <thread>

#include "cliFixture.h"

namespace
{

constexpr gulong STAGE_SETTLE_MICROSECONDS = 100000;
constexpr const char *STAGES[] = {"loading", "preparation", "synthesis", "writing"};

// The last stage whose time --timings printed: the one the signal cut short.
std::string last_stage(const std::string &err)
{
  std::string last;
  size_t at = std::string::npos;
  for (const char *stage : STAGES) {
    const size_t found = err.rfind(std::string("texloom-cli: ") + stage + " ");
    if (found != std::string::npos && (at == std::string::npos || found > at)) {
      at = found;
      last = stage;
    }
  }
  return last;
}

bool has(const std::string &text, const char *words)
{
  return text.find(words) != std::string::npos;
}

// Ready once the words are out. A stage starts as soon as the line of the one before is out,
// and the reader may run before it does: the signal waits a little, well within the stage.
std::function<bool(const std::string &)> printed(const char *words)
{
  return [words](const std::string &err) {
    if (!has(err, words))
      return false;
    g_usleep(STAGE_SETTLE_MICROSECONDS);
    return true;
  };
}

class InterruptTest : public CliTest
{
protected:
  void SetUp() override
  {
    CliTest::SetUp();
    signal(SIGPIPE, SIG_IGN); // a FIFO whose reader stopped early fails a write, nothing more
    draw("in.png", 24, 24, false, [](int x, int y) {
      return Rgba{(guchar)(x % 5 * 50), (guchar)(y % 3 * 90), 30, 255};
    });
  }

  // A large image of noise, whose PNG takes a while to write, and a mask of one pixel in it.
  void draw_noise()
  {
    if (g_file_test(path("noise.png").c_str(), G_FILE_TEST_EXISTS))
      return;
    std::mt19937 random(7);
    draw("noise.png", 2500, 2500, false, [&random](int, int) {
      const guint32 v = random();
      return Rgba{(guchar)v, (guchar)(v >> 8), (guchar)(v >> 16), 255};
    });
    draw_mask("dot.png", 2500, 2500, [](int x, int y) { return x == 9 && y == 9; });
  }

  // Loading from a FIFO: half the image is written, then the signal is sent while the program
  // waits for the rest.
  CliRun interrupt_loading(int signal_number)
  {
    g_remove(path("in.fifo").c_str());
    EXPECT_EQ(mkfifo(path("in.fifo").c_str(), 0644), 0);
    const std::string image = contents("in.png");
    RunningCli running;
    if (!start_cli(dir, {"in.fifo", "--size", "32x32", "--timings", "-q", "-o", "out.png"},
                   &running))
      return CliRun{-1, "", ""};
    std::thread writer([&] {
      // The open returns once the program has opened its side, after its handlers are set.
      const int fd = open(path("in.fifo").c_str(), O_WRONLY);
      EXPECT_EQ(write(fd, image.data(), image.size() / 2), (ssize_t)(image.size() / 2));
      kill(running.pid, signal_number);
      g_usleep(100000);
      // The program may have stopped reading already: the rest may find no reader.
      const ssize_t ignored =
          write(fd, image.data() + image.size() / 2, image.size() - image.size() / 2);
      (void)ignored;
      close(fd);
    });
    const CliRun result = finish_cli(&running, [](const std::string &) {});
    writer.join();
    g_remove(path("in.fifo").c_str());
    return result;
  }

  CliRun interrupt(const std::string &stage, int signal_number)
  {
    if (stage == "loading")
      return interrupt_loading(signal_number);
    if (stage == "preparation")
      return interrupt_when(dir,
                            {"in.png", "--size", "6000x6000", "--method", "pixel", "--timings",
                             "-q", "-o", "out.png"},
                            signal_number, printed("loading"));
    if (stage == "synthesis")
      return interrupt_when(dir,
                            {"in.png", "--size", "400x400", "--trys", "10000", "--progress",
                             "--timings", "-o", "out.png"},
                            signal_number, printed("%"));
    draw_noise();
    return interrupt_when(
        dir,
        {"noise.png", "--mask", "dot.png", "--method", "pixel", "--timings", "-q", "-o", "out.png"},
        signal_number, printed("synthesis"));
  }
};

const struct {
  int signal_number;
  int status;
} kSignals[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};

TEST_F(InterruptTest, EveryStageEveryInterrupt)
{
  for (const char *stage : STAGES) {
    for (const auto &s : kSignals) {
      SCOPED_TRACE(std::string(stage) + ", signal " + std::to_string(s.signal_number));
      write_text("out.png", "an older result");
      const CliRun result = interrupt(stage, s.signal_number);
      EXPECT_EQ(result.status, s.status) << result.err;
      EXPECT_EQ(last_stage(result.err), stage) << result.err;
      EXPECT_TRUE(has(result.err, "texloom-cli: interrupted: out.png was not written\n"))
          << result.err;
      EXPECT_EQ(contents("out.png"), "an older result");
      for (const std::string &name : files())
        EXPECT_NE(name[0], '.') << "left behind: " << name;
    }
  }
}

// An OUTPUT FIFO that nobody reads holds the program in its writing stage, waiting for a
// reader; an interrupt still ends it, and the FIFO stays.
TEST_F(InterruptTest, WaitingForTheFifosReader)
{
  ASSERT_EQ(mkfifo(path("pipe.png").c_str(), 0644), 0);
  for (const auto &s : kSignals) {
    SCOPED_TRACE(s.signal_number);
    const CliRun result =
        interrupt_when(dir, {"in.png", "--size", "32x32", "--timings", "-q", "-o", "pipe.png"},
                       s.signal_number, printed("synthesis"));
    EXPECT_EQ(result.status, s.status) << result.err;
    EXPECT_EQ(last_stage(result.err), "writing") << result.err;
    EXPECT_TRUE(has(result.err, "texloom-cli: interrupted: pipe.png was not written\n"))
        << result.err;
    struct stat info;
    ASSERT_EQ(lstat(path("pipe.png").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
  }
}

} // namespace
