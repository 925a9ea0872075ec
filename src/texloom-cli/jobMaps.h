// The engine's input for one run: the target and corpus pixmaps with their cell layout, and
// the image that receives the synthesized pixels.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "cliOptions.h"
#include "imageFormatIndicies.h"
#include "jobImages.h"
#include "map.h"

struct JobMaps {
  TFormatIndices indices;
  Map target;
  Map corpus;
  GdkPixbuf *result;     // the image written to OUTPUT
  GdkPixbuf *targetArea; // the part of result that target covers, sharing its pixels
};

// Builds both pixmaps for the options' mode: the whole of INPUT, the part of INPUT around
// the mask when healing, or a new image when rendering. Returns EXIT_STATUS_OK, or
// EXIT_STATUS_FAILURE after a message (a heal mask that selects nothing). free_job_maps
// releases what was built, on either result.
int prepare_job_maps(const CliOptions *options, const JobImages *images, JobMaps *maps);
// Writes the synthesized colours into the result, blended by each pixel's selection value
// as a partial selection blends in GIMP; alpha stays as it was.
void store_job_result(JobMaps *maps);
void free_job_maps(JobMaps *maps);
