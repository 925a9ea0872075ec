// What each kind of OUTPUT gets: a regular file is replaced whole by a rename, a symbolic link
// is written through to its target, a FIFO or character device is written in place and never
// replaced by a regular file; a name as long as a name may be still works.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "cliFixture.h"

namespace
{

constexpr gint64 READER_PATIENCE_MICROSECONDS = 20 * G_USEC_PER_SEC;

class OutputKindTest : public CliTest
{
protected:
  void SetUp() override
  {
    CliTest::SetUp();
    draw("in.png", 8, 8, false, [](int x, int y) {
      return Rgba{(guchar)(x * 30), (guchar)(y * 30), 5, 255};
    });
  }

  mode_t kind_of(const std::string &name) const
  {
    struct stat info;
    return lstat(path(name).c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
  }

  mode_t permissions_of(const std::string &name) const
  {
    struct stat info;
    return stat(path(name).c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }

  bool is_png(const std::string &bytes) const { return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

  // No temporary file is left in the folder.
  void expect_no_temporary() const
  {
    for (const std::string &name : files())
      EXPECT_NE(name[0], '.') << "left behind: " << name;
  }

  CliRun render_to(const std::string &output) const
  {
    return run({"in.png", "--size", "16x16", "--method", "pixel", "-q", "-o", output});
  }
};

mode_t current_umask()
{
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// Regular files and links to them: written atomically, the links kept as links.
TEST_F(OutputKindTest, RegularFilesAndLinks)
{
  const struct {
    const char *name;
    std::function<void()> make;
    const char *output;  // given as -o
    const char *written; // the regular file that must hold the PNG
    mode_t mode;
  } cases[] = {
      {"a new file", [] {}, "new.png", "new.png", 0666 & ~current_umask()},
      {"an existing file keeps its mode",
       [this] {
         write_text("old.png", "older");
         g_chmod(path("old.png").c_str(), 0640);
       },
       "old.png", "old.png", 0640},
      {"a link to an existing file",
       [this] {
         write_text("target.png", "older");
         g_chmod(path("target.png").c_str(), 0604);
         symlink("target.png", path("link.png").c_str());
       },
       "link.png", "target.png", 0604},
      {"a chain of links, relative and absolute",
       [this] {
         ASSERT_EQ(g_mkdir(path("sub").c_str(), 0755), 0);
         write_text("sub/end.png", "older");
         symlink("end.png", path("sub/middle.png").c_str());
         symlink(path("sub/middle.png").c_str(), path("first.png").c_str());
       },
       "first.png", "sub/end.png", 0666 & ~current_umask()},
      {"a dangling link creates its target",
       [this] { symlink("made.png", path("dangling.png").c_str()); }, "dangling.png", "made.png",
       0666 & ~current_umask()},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    const CliRun result = render_to(c.output);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(is_png(contents(c.written)));
    EXPECT_EQ(kind_of(c.written), (mode_t)S_IFREG);
    EXPECT_EQ(permissions_of(c.written), c.mode);
    if (std::string(c.output) != c.written) {
      EXPECT_EQ(kind_of(c.output), (mode_t)S_IFLNK);
    }
    expect_no_temporary();
    if (HasFailure())
      break;
  }
  g_remove(path("sub/end.png").c_str());
  g_remove(path("sub/middle.png").c_str());
  g_rmdir(path("sub").c_str());
}

// Reads the FIFO to its end on a thread of its own. Its side is opened at once, without waiting
// for a writer, and read until a writer has come and gone; a program that never opens the FIFO
// (one that replaced it) leaves it waiting until the deadline instead of for ever.
struct FifoReader {
  std::string got;
  bool ended = false; // a writer came and closed it
  std::thread thread;

  // Opens its side here, so that it is there before the program runs.
  explicit FifoReader(const std::string &fifo)
  {
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
      return;
    thread = std::thread([this, fd] {
      const gint64 deadline = g_get_monotonic_time() + READER_PATIENCE_MICROSECONDS;
      while (!ended && g_get_monotonic_time() < deadline) {
        pollfd ready = {fd, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0)
          continue;
        char buffer[4096];
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count > 0)
          got.append(buffer, (size_t)count);
        ended = count == 0 && (ready.revents & POLLHUP) != 0;
      }
      close(fd);
    });
  }

  // Everything the FIFO gave, once its writer has closed it or the deadline has passed.
  std::string finish()
  {
    if (thread.joinable())
      thread.join();
    return got;
  }

  ~FifoReader()
  {
    if (thread.joinable())
      thread.join();
  }
};

TEST_F(OutputKindTest, FifoIsWrittenInPlace)
{
  ASSERT_EQ(mkfifo(path("pipe.png").c_str(), 0644), 0);
  FifoReader reader(path("pipe.png"));
  const CliRun result = render_to("pipe.png");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(is_png(reader.finish()));
  EXPECT_TRUE(reader.ended);
  EXPECT_EQ(kind_of("pipe.png"), (mode_t)S_IFIFO);
  expect_no_temporary();
}

// A job that fails writes nothing into the FIFO, and a reader already waiting gets the end of
// an empty stream rather than waiting for ever.
TEST_F(OutputKindTest, FailedJobEndsTheFifosReader)
{
  ASSERT_EQ(mkfifo(path("pipe.png").c_str(), 0644), 0);
  FifoReader reader(path("pipe.png"));
  const CliRun result = run({"missing.png", "-q", "-o", "pipe.png"});
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_EQ(reader.finish(), "");
  EXPECT_TRUE(reader.ended);
  EXPECT_EQ(kind_of("pipe.png"), (mode_t)S_IFIFO);
}

// /dev/stdout, standard output being a pipe (the test's), leads to a name that is no file's:
// the pipe is written all the same.
TEST_F(OutputKindTest, StandardOutputThatIsAPipe)
{
  const CliRun result = render_to("/dev/stdout");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(is_png(result.out)) << result.out.size();
  expect_no_temporary();
}

// A null device of its own, since the machine's must not be put at risk: only root may make one.
TEST_F(OutputKindTest, CharacterDeviceIsWrittenInPlace)
{
  if (mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    GTEST_SKIP() << "cannot make a device here: " << g_strerror(errno);
  const CliRun result = render_to("null");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(kind_of("null"), (mode_t)S_IFCHR);
  expect_no_temporary();
}

TEST_F(OutputKindTest, SocketIsRefused)
{
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const std::string name = path("socket.png");
  ASSERT_LT(name.size(), sizeof address.sun_path);
  name.copy(address.sun_path, name.size());
  ASSERT_EQ(bind(fd, (const sockaddr *)&address, sizeof address), 0);
  const CliRun result = render_to("socket.png");
  close(fd);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("socket.png: is a socket"), std::string::npos) << result.err;
  EXPECT_EQ(kind_of("socket.png"), (mode_t)S_IFSOCK);
  expect_no_temporary();
}

// Names up to the longest a name may be; the temporary file beside them needs a shorter one.
TEST_F(OutputKindTest, LongestNames)
{
  const long longest = pathconf(dir.c_str(), _PC_NAME_MAX);
  for (long length : {longest - 8, longest - 7, longest - 1, longest}) {
    SCOPED_TRACE(length);
    const std::string name = std::string((size_t)length - 4, 'n') + ".png";
    const CliRun result = render_to(name);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(is_png(contents(name)));
    expect_no_temporary();
    g_remove(path(name).c_str());
  }
}

} // namespace
