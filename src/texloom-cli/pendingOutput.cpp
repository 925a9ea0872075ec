// The output file: a regular one written under a temporary name beside it and renamed after
// success, a FIFO or character device written in place.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "exitStatus.h"
#include "interrupt.h"
#include "messages.h"
#include "pendingOutput.h"

// As many links as the kernel follows in one name before it gives up with ELOOP.
constexpr int MOST_LINKS = 40;
// How long a direct output's open waits between looks for a FIFO's reader.
constexpr gulong READER_POLL_MICROSECONDS = 20000;

// The replaced file keeps its permissions; a new one gets the usual 0666 less the umask,
// rather than the 0600 of a temporary file.
static mode_t output_mode(const char *path)
{
  struct stat existing;
  if (stat(path, &existing) == 0)
    return existing.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Where the link at path points, as a name.
static char *link_target(const char *path, char *link)
{
  if (g_path_is_absolute(link))
    return link;
  char *directory = g_path_get_dirname(path);
  char *target = g_build_filename(directory, link, nullptr);
  g_free(directory);
  g_free(link);
  return target;
}

// Whether only the kernel can follow the link at path: /proc/self/fd/1 (where /dev/stdout
// leads) names a pipe as "pipe:[...]", which is no file's name, yet opening the link opens the
// pipe.
static gboolean kernel_link(const char *path, const char *target)
{
  struct stat info;
  return lstat(target, &info) != 0 && stat(path, &info) == 0;
}

// path with every symbolic link followed, to the first name that is not a link, which may not
// exist yet: writing through a dangling link creates its target, as a shell's > does. Null
// when the links go round in a circle or too deep.
static char *follow_links(const char *path)
{
  char *current = g_strdup(path);
  for (int hop = 0; hop <= MOST_LINKS; hop++) {
    char *link = g_file_read_link(current, nullptr);
    if (link == nullptr)
      return current;
    char *next = link_target(current, link);
    if (kernel_link(current, next)) {
      g_free(next);
      return current;
    }
    g_free(current);
    current = next;
  }
  g_free(current);
  return nullptr;
}

// ".NAME.XXXXXX" beside the target, or a short fixed name when that would be longer than the
// file system allows a name to be.
static char *temporary_path(const char *target)
{
  char *directory = g_path_get_dirname(target);
  char *name = g_path_get_basename(target);
  const long longest = pathconf(directory, _PC_NAME_MAX);
  const size_t suffix = strlen("..XXXXXX");
  char *pattern = strlen(name) + suffix <= (size_t)(longest > 0 ? longest : 255)
                      ? g_strdup_printf(".%s.XXXXXX", name)
                      : g_strdup(".texloom-cli.XXXXXX");
  char *temporary = g_build_filename(directory, pattern, nullptr);
  g_free(pattern);
  g_free(name);
  g_free(directory);
  return temporary;
}

static int open_temporary(PendingOutput *output)
{
  output->tempPath = temporary_path(output->target);
  output->fd = g_mkstemp_full(output->tempPath, O_WRONLY, 0600);
  if (output->fd >= 0)
    return EXIT_STATUS_OK;
  report("%s: cannot write beside it: %s", output->path, g_strerror(errno));
  g_clear_pointer(&output->tempPath, g_free);
  return EXIT_STATUS_FAILURE;
}

static const char *unwritable_kind(mode_t mode)
{
  if (S_ISDIR(mode))
    return "is a directory";
  if (S_ISBLK(mode))
    return "is a block device, which texloom-cli does not write";
  if (S_ISSOCK(mode))
    return "is a socket, which texloom-cli does not write";
  return nullptr;
}

// What the target is decides how it is written; only a regular or missing file gets a
// temporary beside it.
static int open_target(PendingOutput *output)
{
  struct stat existing;
  if (stat(output->target, &existing) != 0)
    return open_temporary(output);
  if (const char *kind = unwritable_kind(existing.st_mode)) {
    report("%s: %s", output->path, kind);
    return EXIT_STATUS_FAILURE;
  }
  if (S_ISREG(existing.st_mode))
    return open_temporary(output);
  if (access(output->target, W_OK) != 0) {
    report("%s: cannot write: %s", output->path, g_strerror(errno));
    return EXIT_STATUS_FAILURE;
  }
  output->direct = TRUE;
  output->fifo = S_ISFIFO(existing.st_mode);
  return EXIT_STATUS_OK;
}

int open_pending_output(const char *path, PendingOutput *output)
{
  *output = {g_strdup(path), follow_links(path), nullptr, FALSE, FALSE, FALSE, -1};
  if (output->target == nullptr) {
    report("%s: cannot write: %s", path, g_strerror(ELOOP));
    return EXIT_STATUS_FAILURE;
  }
  return open_target(output);
}

// A FIFO without a reader cannot be opened without waiting; the wait is done here in steps,
// so that an interrupt still ends it.
static int open_direct(const char *target)
{
  for (;;) {
    const int fd = open(target, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return fd;
    }
    if (errno != ENXIO || interrupt_signal() != 0)
      return -1;
    g_usleep(READER_POLL_MICROSECONDS);
  }
}

static gboolean write_all(const gchar *buffer, gsize count, GError **error, gpointer data)
{
  const int fd = *(const int *)data;
  while (count > 0) {
    if (interrupt_signal() != 0) {
      g_set_error_literal(error, G_FILE_ERROR, G_FILE_ERROR_INTR, g_strerror(EINTR));
      return FALSE;
    }
    const ssize_t written = write(fd, buffer, count);
    if (written < 0 && errno == EINTR)
      continue;
    if (written < 0) {
      g_set_error_literal(error, G_FILE_ERROR, g_file_error_from_errno(errno), g_strerror(errno));
      return FALSE;
    }
    buffer += written;
    count -= (gsize)written;
  }
  return TRUE;
}

static void set_errno_error(GError **error)
{
  g_set_error_literal(error, G_FILE_ERROR, g_file_error_from_errno(errno), g_strerror(errno));
}

// Saves, flushes to disk and closes; a temporary's data must be on disk before the rename, or
// a crash could leave an empty file under the final name. A device has nothing to flush.
static gboolean save_png(PendingOutput *output, GdkPixbuf *image, GError **error)
{
  gboolean ok = gdk_pixbuf_save_to_callback(image, write_all, &output->fd, "png", error, nullptr);
  if (ok && !output->direct &&
      (fchmod(output->fd, output_mode(output->target)) != 0 || fsync(output->fd) != 0)) {
    set_errno_error(error);
    ok = FALSE;
  }
  if (close(output->fd) != 0 && ok) {
    set_errno_error(error);
    ok = FALSE;
  }
  output->fd = -1;
  return ok;
}

int write_pending_output(PendingOutput *output, GdkPixbuf *image)
{
  if (output->direct)
    output->fd = open_direct(output->target);
  output->opened = output->fd >= 0;
  GError *error = nullptr;
  if (!output->opened)
    set_errno_error(&error);
  else if (save_png(output, image, &error))
    return EXIT_STATUS_OK;
  if (interrupt_signal() == 0)
    report("%s: cannot write: %s", output->path, error->message);
  g_error_free(error);
  return EXIT_STATUS_FAILURE;
}

int commit_pending_output(PendingOutput *output)
{
  if (output->direct)
    return EXIT_STATUS_OK;
  if (rename(output->tempPath, output->target) != 0) {
    report("%s: cannot write: %s", output->path, g_strerror(errno));
    return EXIT_STATUS_FAILURE;
  }
  g_clear_pointer(&output->tempPath, g_free);
  return EXIT_STATUS_OK;
}

// A reader already waiting on a FIFO that is never written would wait for ever; opening and
// closing the FIFO hands it the end of an empty stream instead.
static void release_waiting_reader(const PendingOutput *output)
{
  const int fd = open(output->target, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0)
    close(fd);
}

void release_pending_output(PendingOutput *output)
{
  if (output->fd >= 0)
    close(output->fd);
  else if (output->fifo && !output->opened)
    release_waiting_reader(output);
  output->fd = -1;
  if (output->tempPath != nullptr)
    unlink(output->tempPath);
  g_clear_pointer(&output->tempPath, g_free);
  g_clear_pointer(&output->target, g_free);
  g_clear_pointer(&output->path, g_free);
}
