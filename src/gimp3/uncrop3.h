// Uncrop in GIMP 3.
#pragma once

#include <libgimp/gimp.h>

// The procedure, made from its shared row.
GimpProcedure *uncrop_procedure(GimpPlugIn *plug_in);
