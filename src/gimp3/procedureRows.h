// GIMP 3's declarations of the shared procedure rows: a procedure with its documentation, menu
// entry and every argument made from its row in one loop, and the dialog's sliders from the
// same rows.
#pragma once

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include "procedureTable.h"

// A new image procedure of row's name that runs on RGB and grey drawables, with row's
// documentation (translated), attribution, menu entry, arguments and return value.
GimpProcedure *new_row_procedure(GimpPlugIn *plug_in, const ProcedureRow *row, GimpRunImageFunc run,
                                 gpointer run_data);

// Makes the scale entries of row's numbers and reals with the sliders over the part of the
// range the row names, and greys out the argument the row's idle rule names.
void row_dialog_sliders(GimpProcedureDialog *dialog, const ProcedureRow *row);
