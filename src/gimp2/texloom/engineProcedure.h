// Registration of the engine procedure with the host: the entry points that the host's plug-in
// main loop calls.
#pragma once

#include <libgimp/gimp.h>

// Runs one call of the engine procedure; return_vals points to storage that outlives the call.
void run(const gchar *name, gint nparams, const GimpParam *param, gint *nreturn_vals,
         GimpParam **return_vals);
