// Render Texture in GIMP 3.
#pragma once

#include <libgimp/gimp.h>

// The procedure with its arguments, return value, menu entry and documentation.
GimpProcedure *render_texture_procedure(GimpPlugIn *plug_in);
