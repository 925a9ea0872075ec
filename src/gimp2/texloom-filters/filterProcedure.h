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
  ProcedureId id;           // its row: name, texts, menu entry and settings
  gboolean writes_drawable; // FALSE: the drawable is only read
  // A call may leave out the settings from this one on, which keep their defaults: those added
  // after the procedure was first published (0: every setting is required).
  int optional_from;
  // Interactive and last-values runs: fills the defaults that depend on the image; may be NULL.
  void (*image_defaults)(gint32 image, gint32 drawable, FilterValues *values);
  // Does the filter's work on checked values.
  void (*run)(gint32 image, gint32 drawable, GimpRunMode run_mode, const FilterValues *values,
              FilterOutcome *outcome);
};

// The procedure's row, and its settings as its row declares them.
const ProcedureRow *filter_row(const FilterProcedure *procedure);
FilterSettings filter_settings(const FilterProcedure *procedure);

// NULL when a filter can work on drawable of image, writing into it when writes, else a newly
// allocated, translated message.
gchar *filter_check_drawable(gint32 image, gint32 drawable, gboolean writes);
