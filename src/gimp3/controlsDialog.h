// The control panel's dialog in GIMP 3, built from the procedure's own arguments.
#pragma once

#include <libgimp/gimp.h>

// Shows the dialog on config: an Options page (texture source, tiling, context, texture
// transfer with its maps and their importance, greyed while the transfer is off) and a Tweaks
// page (neighbourhood, thoroughness, sensitivity). TRUE for OK; the config then holds the
// choices, the maps none without texture transfer.
gboolean run_controls_dialog(GimpProcedure *procedure, GimpProcedureConfig *config);
