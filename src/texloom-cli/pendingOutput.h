// The output file, written beside its final place under a temporary name and renamed into
// place only once the job has succeeded, so that a failure or an interruption never leaves a
// partial file and never damages an existing one.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

struct PendingOutput {
  char *path;     // the final name, as given
  char *tempPath; // the temporary file beside it; null once committed or discarded
  int fd;
};

// Creates the temporary file now, so that an output that cannot be written fails before any
// work is done. Returns EXIT_STATUS_OK, or EXIT_STATUS_FAILURE after a message naming path.
int open_pending_output(const char *path, PendingOutput *output);
// Writes the image as PNG into the temporary file and flushes it to disk. Returns
// EXIT_STATUS_OK, or EXIT_STATUS_FAILURE after a message naming the output.
int write_pending_output(PendingOutput *output, GdkPixbuf *image);
// Renames the written temporary file to the final name: the one step that replaces an
// existing file. Returns EXIT_STATUS_OK, or EXIT_STATUS_FAILURE after a message.
int commit_pending_output(PendingOutput *output);
// Removes the temporary file unless the output was committed, and frees the record's names.
// Call it on every path, once open_pending_output has been called.
void release_pending_output(PendingOutput *output);
