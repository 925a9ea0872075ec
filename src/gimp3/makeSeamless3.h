// Make Seamless (Keep the Middle) in GIMP 3.
#pragma once

#include <libgimp/gimp.h>

// The procedure, made from its shared row.
GimpProcedure *make_seamless_procedure(GimpPlugIn *plug_in);
