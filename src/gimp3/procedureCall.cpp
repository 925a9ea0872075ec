// The drawables' check and the return values of every GIMP 3 procedure.
#include "procedureCall.h"

#include <glib/gi18n.h>

gboolean check_one_drawable(GimpDrawable **drawables, GimpDrawable **drawable, GError **error)
{
  gint count = 0;
  // The array ends with a null entry; a null array counts as empty.
  while (drawables != nullptr && drawables[count] != nullptr)
    count++;
  if (count == 1) {
    *drawable = drawables[0];
    return TRUE;
  }
  // In the plural text count is passed twice: once to choose the grammatical form, once for the
  // %d.
  if (count == 0)
    g_set_error_literal(error, GIMP_PLUG_IN_ERROR, 0,
                        _("Texloom needs a layer to work on; none is selected."));
  else
    g_set_error(error, GIMP_PLUG_IN_ERROR, 0,
                ngettext("Texloom works on one layer at a time; %d is selected.",
                         "Texloom works on one layer at a time; %d are selected.", count),
                count);
  return FALSE;
}

GimpValueArray *finish(GimpProcedure *procedure, GimpPDBStatusType failure, GError *error)
{
  // A failing status is required even when the call succeeded, because error alone decides which
  // of the two is returned.
  g_assert(failure != GIMP_PDB_SUCCESS);
  if (error == nullptr)
    return gimp_procedure_new_return_values(procedure, GIMP_PDB_SUCCESS, nullptr);
  return gimp_procedure_new_return_values(procedure, failure, error);
}

void set_error(GError **error, const gchar *message)
{
  // The literal form keeps a percent sign in a translation from being read as a format.
  g_set_error_literal(error, GIMP_PLUG_IN_ERROR, 0, gettext(message));
}
