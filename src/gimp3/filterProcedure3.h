// What every GIMP 3 filter procedure is made of: its run on one checked layer, its dialog over
// its own arguments with the method's choice last, and the registration they all share.
#pragma once

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include "filterMethod.h"

// One filter, handed to its procedure as run data; a static table of the filter's file.
struct FilterProcedure3 {
  const char *name;
  const char *title;      // of the dialog, translatable (N_)
  const char *blurb;      // translatable (N_)
  const char *help;       // as it is
  const char *menu_label; // translatable (N_)
  const char *menu_path;
  gboolean writes_drawable; // FALSE: the drawable is only read
  // Interactive runs, before the dialog: the defaults that follow the image; may be NULL.
  void (*image_defaults)(GimpImage *image, GimpDrawable *drawable, GimpProcedureConfig *config);
  // The dialog's widgets for the filter's own arguments, before the method's; may be NULL.
  void (*dialog_widgets)(GimpProcedureDialog *dialog);
  // The filter's work on the one checked drawable, with the config's values; its return values.
  GimpValueArray *(*run)(GimpProcedure *procedure, GimpRunMode run_mode, GimpImage *image,
                         GimpDrawable *drawable, GimpProcedureConfig *config);
};

// A new image procedure that runs filter on RGB and grey drawables, with the filter's menu
// entry and documentation; the caller adds the arguments.
GimpProcedure *new_filter_procedure(GimpPlugIn *plug_in, const FilterProcedure3 *filter);

// The method argument, the last of every filter's, with the filter's default.
void add_method_argument(GimpProcedure *procedure, FilterMethod fallback);

// The values of a call that ended with message (a translated message, freed here), or of a
// success when message is NULL.
GimpValueArray *finish(GimpProcedure *procedure, gchar *message);

// A combo box for the whole-number argument property over 0 to count - 1, labelled as given.
void choice_combo(GimpProcedureDialog *dialog, const gchar *property, const gchar **labels,
                  gint count);
