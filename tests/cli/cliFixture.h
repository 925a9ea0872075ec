// Runs texloom-cli in a throwaway folder on small images that the tests draw themselves.
#pragma once

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

struct Rgba {
  guchar r, g, b, a;
  bool operator==(const Rgba &) const = default;
};

struct CliRun {
  int status; // the exit status, or 128 + the signal that ended the program
  std::string out;
  std::string err;
};

inline int exit_status_of(int waitStatus)
{
  if (WIFEXITED(waitStatus))
    return WEXITSTATUS(waitStatus);
  return 128 + WTERMSIG(waitStatus);
}

inline Rgba pixel_of(GdkPixbuf *image, int x, int y)
{
  const guchar *p = gdk_pixbuf_read_pixels(image) + y * gdk_pixbuf_get_rowstride(image) +
                    x * gdk_pixbuf_get_n_channels(image);
  return Rgba{p[0], p[1], p[2], gdk_pixbuf_get_has_alpha(image) ? p[3] : (guchar)255};
}

class CliTest : public ::testing::Test
{
protected:
  std::string dir;

  void SetUp() override
  {
    char *made = g_dir_make_tmp("texloom-cli-XXXXXX", nullptr);
    ASSERT_NE(made, nullptr);
    dir = made;
    g_free(made);
  }

  void TearDown() override
  {
    for (const std::string &name : files())
      g_remove(path(name).c_str());
    g_rmdir(dir.c_str());
  }

  std::string path(const std::string &name) const { return dir + "/" + name; }

  // The names in the folder, hidden ones (the program's temporary files) included.
  std::vector<std::string> files() const
  {
    std::vector<std::string> names;
    GDir *folder = g_dir_open(dir.c_str(), 0, nullptr);
    for (const char *name; folder && (name = g_dir_read_name(folder));)
      names.push_back(name);
    if (folder)
      g_dir_close(folder);
    std::sort(names.begin(), names.end());
    return names;
  }

  void draw(const std::string &name, int width, int height, bool alpha,
            const std::function<Rgba(int, int)> &colour) const
  {
    GdkPixbuf *image = gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, width, height);
    for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++) {
        guchar *p = gdk_pixbuf_get_pixels(image) + y * gdk_pixbuf_get_rowstride(image) +
                    x * gdk_pixbuf_get_n_channels(image);
        const Rgba c = colour(x, y);
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
        if (alpha)
          p[3] = c.a;
      }
    }
    ASSERT_TRUE(gdk_pixbuf_save(image, path(name).c_str(), "png", nullptr, nullptr));
    g_object_unref(image);
  }

  // A grey image: 255 where inside says so, 0 elsewhere.
  void draw_mask(const std::string &name, int width, int height,
                 const std::function<bool(int, int)> &inside) const
  {
    draw(name, width, height, false, [&](int x, int y) {
      const guchar v = inside(x, y) ? 255 : 0;
      return Rgba{v, v, v, 255};
    });
  }

  void write_text(const std::string &name, const std::string &text) const
  {
    ASSERT_TRUE(g_file_set_contents(path(name).c_str(), text.c_str(), -1, nullptr));
  }

  void write_bytes(const std::string &name, const std::string &bytes) const
  {
    ASSERT_TRUE(
        g_file_set_contents(path(name).c_str(), bytes.data(), (gssize)bytes.size(), nullptr));
  }

  std::string contents(const std::string &name) const
  {
    char *text = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(path(name).c_str(), &text, &length, nullptr))
      return "";
    std::string result(text, length);
    g_free(text);
    return result;
  }

  // The image, or a failed assertion and null.
  GdkPixbuf *load(const std::string &name) const
  {
    GError *error = nullptr;
    GdkPixbuf *image = gdk_pixbuf_new_from_file(path(name).c_str(), &error);
    EXPECT_NE(image, nullptr) << name << ": " << (error ? error->message : "");
    g_clear_error(&error);
    return image;
  }

  // Runs a job that must fail: with the status, one line on standard error holding the
  // words, out.png (an older result) untouched and no file left behind.
  void expect_refused(const std::vector<std::string> &args, int status, const std::string &words)
  {
    write_text("out.png", "an older result");
    const std::vector<std::string> before = files();
    const CliRun result = run(args);
    EXPECT_EQ(result.status, status) << result.err;
    EXPECT_NE(result.err.find(words), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.err.rfind(std::string("texloom-cli: "), 0), 0u) << result.err;
    EXPECT_EQ(contents("out.png"), "an older result");
    EXPECT_EQ(files(), before);
  }

  CliRun run(const std::vector<std::string> &args) const
  {
    std::vector<char *> argv = {const_cast<char *>(TEXLOOM_CLI)};
    for (const std::string &arg : args)
      argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    char *out = nullptr;
    char *err = nullptr;
    int waitStatus = 0;
    GError *error = nullptr;
    const gboolean spawned = g_spawn_sync(dir.c_str(), argv.data(), nullptr, G_SPAWN_DEFAULT,
                                          nullptr, nullptr, &out, &err, &waitStatus, &error);
    EXPECT_TRUE(spawned) << (error ? error->message : "");
    g_clear_error(&error);
    CliRun result = {spawned ? exit_status_of(waitStatus) : -1, out ? out : "", err ? err : ""};
    g_free(out);
    g_free(err);
    return result;
  }
};

// A run of the program in the background, its standard error read through a pipe.
struct RunningCli {
  GPid pid;
  int err;
};

inline bool start_cli(const std::string &dir, std::vector<std::string> args, RunningCli *running)
{
  std::vector<char *> argv = {const_cast<char *>(TEXLOOM_CLI)};
  for (std::string &arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  GError *error = nullptr;
  *running = {0, -1};
  const gboolean spawned = g_spawn_async_with_pipes(
      dir.c_str(), argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &running->pid,
      nullptr, nullptr, &running->err, &error);
  EXPECT_TRUE(spawned) << (error ? error->message : "");
  g_clear_error(&error);
  return spawned;
}

// Reads standard error to its end, handing what has come so far to seen after every read,
// and waits for the program.
inline CliRun finish_cli(RunningCli *running, const std::function<void(const std::string &)> &seen)
{
  std::string text;
  char buffer[256];
  for (ssize_t count; (count = read(running->err, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, (size_t)count);
    seen(text);
  }
  close(running->err);
  int waitStatus = 0;
  waitpid(running->pid, &waitStatus, 0);
  g_spawn_close_pid(running->pid);
  return CliRun{exit_status_of(waitStatus), "", text};
}

// Runs the program in dir and sends it the signal once what it has written on standard error
// satisfies ready: a natural point of the job, such as its progress bar showing.
inline CliRun interrupt_when(const std::string &dir, std::vector<std::string> args,
                             int signal_number,
                             const std::function<bool(const std::string &)> &ready)
{
  RunningCli running;
  if (!start_cli(dir, std::move(args), &running))
    return CliRun{-1, "", ""};
  gboolean signalled = FALSE;
  const CliRun result = finish_cli(&running, [&](const std::string &text) {
    if (!signalled && ready(text)) {
      kill(running.pid, signal_number);
      signalled = TRUE;
    }
  });
  EXPECT_TRUE(signalled) << result.err;
  return result;
}
