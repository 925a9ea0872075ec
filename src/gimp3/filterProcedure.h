// What every GIMP 3 filter procedure is made of: its shared row, its checks of the drawable,
// its run on one checked layer and its dialog over its own arguments.
#pragma once

#include <libgimp/gimp.h>

#include "filterMethod.h"
#include "procedureTable.h"

// One filter, handed to its procedure as run data; a static table of the filter's file.
struct FilterProcedure3 {
  ProcedureId id;
  gboolean writes_drawable; // FALSE: the drawable is only read
  // The filter's own refusal of a drawable beyond the shared ones, before any dialog: FALSE
  // with error set when the call cannot take it; may be NULL.
  gboolean (*check)(GimpImage *image, GimpDrawable *drawable, GError **error);
  // Interactive runs, before the dialog: the defaults that follow the image; may be NULL.
  void (*image_defaults)(GimpImage *image, GimpDrawable *drawable, GimpProcedureConfig *config);
  // The filter's work on the checked drawable with the config's values: FALSE with error set
  // when it failed. A filter whose row returns an image sets *new_image on success.
  gboolean (*run)(GimpImage *image, GimpDrawable *drawable, GimpRunMode run_mode,
                  GimpProcedureConfig *config, GimpImage **new_image, GError **error);
};

// The procedure of filter: its row's declarations, run on one checked drawable with the dialog
// on interactive calls.
GimpProcedure *new_filter_procedure(GimpPlugIn *plug_in, const FilterProcedure3 *filter);

// The index of the method a config holds.
FilterMethod config_method(GimpProcedureConfig *config);
