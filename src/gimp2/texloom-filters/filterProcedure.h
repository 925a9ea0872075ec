// What every filter procedure is made of: its registration, its settings table and the work it
// does, and what that work hands back to the host.
#pragma once

#include <libgimp/gimp.h>

#include "filterSettings.h"

// The end of one filter call. Exactly one of message and engine_values is set on failure.
struct FilterOutcome {
  GimpPDBStatusType status;
  gchar *message;           // the filter's own failure, translated, owned here
  GimpParam *engine_values; // the engine procedure's values when it failed: passed on as they are
  gint n_engine_values;
  gint32 new_image; // an image the filter made and hands back, or -1
};

constexpr FilterOutcome FILTER_SUCCESS = {GIMP_PDB_SUCCESS, nullptr, nullptr, 0, -1};

// Sets *outcome to an execution error with a newly allocated copy of message.
void filter_fail(FilterOutcome *outcome, const gchar *message);

struct FilterProcedure {
  const char *name;
  const char *title; // of the dialog, translatable
  const char *blurb;
  const char *help;
  const char *menu_label;
  const char *menu_path;
  gboolean writes_drawable; // FALSE: the drawable is only read
  const FilterSettings *settings;
  const GimpParamDef *return_defs; // after the status
  gint n_return_defs;
  // Interactive and last-values runs: fills the defaults that depend on the image; may be NULL.
  void (*image_defaults)(gint32 image, gint32 drawable, FilterValues *values);
  // Does the filter's work on checked values.
  void (*run)(gint32 image, gint32 drawable, GimpRunMode run_mode, const FilterValues *values,
              FilterOutcome *outcome);
};

// NULL when a filter can work on drawable of image, writing into it when writes, else a newly
// allocated, translated message.
gchar *filter_check_drawable(gint32 image, gint32 drawable, gboolean writes);
