// What every GIMP 3 procedure's run shares: the check of its drawables and its return values,
// as GIMP 3's own plug-ins make them: a fallible step takes a GError **, a call that the
// procedure cannot take ends with GIMP_PDB_CALLING_ERROR, a run that fails with
// GIMP_PDB_EXECUTION_ERROR.
#pragma once

#include <libgimp/gimp.h>

// Exactly one drawable in *drawable; else FALSE with error set to say why not.
gboolean check_one_drawable(GimpDrawable **drawables, GimpDrawable **drawable, GError **error);

// The return values of a call: success when error is NULL, else failure with error's message.
// Takes error.
GimpValueArray *finish(GimpProcedure *procedure, GimpPDBStatusType failure, GError *error);

// Sets error to the translation of message, a text marked with N_.
void set_error(GError **error, const gchar *message);
