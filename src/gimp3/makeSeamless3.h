// Make Seamless (Keep the Middle) in GIMP 3.
#pragma once

#include <libgimp/gimp.h>

#define MAKE_SEAMLESS_PROC "plug-in-texloom-make-seamless"

// The procedure with its arguments, menu entry and documentation.
GimpProcedure *make_seamless_procedure(GimpPlugIn *plug_in);
