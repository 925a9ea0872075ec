// Uncrop in GIMP 3.
#pragma once

#include <libgimp/gimp.h>

#define UNCROP_PROC "plug-in-texloom-uncrop"

// The procedure with its arguments, menu entry and documentation.
GimpProcedure *uncrop_procedure(GimpPlugIn *plug_in);
