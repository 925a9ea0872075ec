// The output file, written under a temporary name beside it and renamed after success.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "exitStatus.h"
#include "messages.h"
#include "pendingOutput.h"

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

int open_pending_output(const char *path, PendingOutput *output)
{
  *output = {nullptr, nullptr, -1};
  if (g_file_test(path, G_FILE_TEST_IS_DIR)) {
    report("%s: is a directory", path);
    return EXIT_STATUS_FAILURE;
  }
  char *directory = g_path_get_dirname(path);
  char *name = g_path_get_basename(path);
  char *pattern = g_strdup_printf(".%s.XXXXXX", name);
  output->path = g_strdup(path);
  output->tempPath = g_build_filename(directory, pattern, nullptr);
  output->fd = g_mkstemp_full(output->tempPath, O_WRONLY, 0600);
  const int error = errno;
  g_free(pattern);
  g_free(name);
  g_free(directory);
  if (output->fd >= 0)
    return EXIT_STATUS_OK;
  report("%s: cannot write beside it: %s", path, g_strerror(error));
  g_clear_pointer(&output->tempPath, g_free);
  return EXIT_STATUS_FAILURE;
}

static gboolean write_all(const gchar *buffer, gsize count, GError **error, gpointer data)
{
  const int fd = *(const int *)data;
  while (count > 0) {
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

// Saves, flushes to disk and closes; the data must be on disk before the rename, or a crash
// could leave an empty file under the final name.
static gboolean save_png(PendingOutput *output, GdkPixbuf *image, GError **error)
{
  gboolean ok = gdk_pixbuf_save_to_callback(image, write_all, &output->fd, "png", error, nullptr);
  if (ok && (fchmod(output->fd, output_mode(output->path)) != 0 || fsync(output->fd) != 0)) {
    g_set_error_literal(error, G_FILE_ERROR, g_file_error_from_errno(errno), g_strerror(errno));
    ok = FALSE;
  }
  if (close(output->fd) != 0 && ok) {
    g_set_error_literal(error, G_FILE_ERROR, g_file_error_from_errno(errno), g_strerror(errno));
    ok = FALSE;
  }
  output->fd = -1;
  return ok;
}

int write_pending_output(PendingOutput *output, GdkPixbuf *image)
{
  GError *error = nullptr;
  if (save_png(output, image, &error))
    return EXIT_STATUS_OK;
  report("%s: cannot write: %s", output->path, error->message);
  g_error_free(error);
  return EXIT_STATUS_FAILURE;
}

int commit_pending_output(PendingOutput *output)
{
  if (rename(output->tempPath, output->path) != 0) {
    report("%s: cannot write: %s", output->path, g_strerror(errno));
    return EXIT_STATUS_FAILURE;
  }
  g_clear_pointer(&output->tempPath, g_free);
  return EXIT_STATUS_OK;
}

void release_pending_output(PendingOutput *output)
{
  if (output->fd >= 0)
    close(output->fd);
  output->fd = -1;
  if (output->tempPath != nullptr)
    unlink(output->tempPath);
  g_clear_pointer(&output->tempPath, g_free);
  g_clear_pointer(&output->path, g_free);
}
