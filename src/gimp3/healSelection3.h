// Heal Selection in GIMP 3.
#pragma once

#include <libgimp/gimp.h>

// The procedure, made from its shared row.
GimpProcedure *heal_selection_procedure(GimpPlugIn *plug_in);
