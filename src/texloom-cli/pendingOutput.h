// The output file. A regular file (new or existing, named directly or through symbolic links)
// is written beside its final place under a temporary name and renamed into place only once the
// job has succeeded, so that a failure or an interruption never leaves a partial file and never
// damages an existing one. A FIFO or a character device (a pipe's reader, /dev/stdout,
// /dev/null) is written directly, since a rename would replace it with a regular file.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

struct PendingOutput {
  char *path;      // the final name, as given
  char *target;    // the file written: path with its symbolic links followed
  char *tempPath;  // the temporary file beside target; null once committed or discarded, and
                   // for a direct output
  gboolean direct; // target is a FIFO or character device, written in place
  gboolean fifo;   // target is a FIFO
  gboolean opened; // the image's writing has begun
  int fd;
};

// Follows path's symbolic links and, for a regular or new target, creates the temporary file
// now, so that an output that cannot be written fails before any work is done. Refuses a
// folder, a block device and a socket. Returns EXIT_STATUS_OK, or EXIT_STATUS_FAILURE after a
// message naming path.
int open_pending_output(const char *path, PendingOutput *output);
// Writes the image as PNG: into the temporary file, flushed to disk, or straight into a direct
// output, which is opened only now (a FIFO's open waits for its reader). Stops early when an
// interrupt arrives. Returns EXIT_STATUS_OK, or EXIT_STATUS_FAILURE after a message naming the
// output (none when interrupted: the caller reports the interrupt).
int write_pending_output(PendingOutput *output, GdkPixbuf *image);
// Renames the written temporary file to the final name: the one step that replaces an
// existing file; nothing for a direct output. Returns EXIT_STATUS_OK, or EXIT_STATUS_FAILURE
// after a message.
int commit_pending_output(PendingOutput *output);
// Removes the temporary file unless the output was committed, and frees the record's names.
// Call it on every path, once open_pending_output has been called.
void release_pending_output(PendingOutput *output);
