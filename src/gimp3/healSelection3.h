// Heal Selection in GIMP 3.
#pragma once

#include <libgimp/gimp.h>

#define HEAL_SELECTION_PROC "plug-in-texloom-heal-selection"

// The procedure with its arguments, menu entry and documentation.
GimpProcedure *heal_selection_procedure(GimpPlugIn *plug_in);
