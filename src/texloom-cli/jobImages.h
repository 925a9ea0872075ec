// The images that one run of texloom-cli reads, checked against each other's sizes.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "cliOptions.h"
#include "map.h"

struct JobImages {
  GdkPixbuf *input;
  GdkPixbuf *corpus;    // the texture source: a second reference to input without --corpus
  GdkPixbuf *inputMap;  // registered with corpus; null without texture transfer
  GdkPixbuf *outputMap; // registered with the result; null without texture transfer
  Map mask;             // INPUT's selection values; data is null without --mask
  Map corpusMask;       // the corpus's selection values; data is null without --corpus-mask
};

// Reads every image the options name. Returns EXIT_STATUS_OK, or EXIT_STATUS_FAILURE after a
// one-line message naming the file that is missing, unreadable, not an image or of the wrong
// size. free_job_images releases what was read, on either result.
int load_job_images(const CliOptions *options, JobImages *images);
void free_job_images(JobImages *images);
