// Outcomes of the filter procedures.
#include "filterProcedure.h"

#include <glib/gi18n.h>

// Gives each filter its table row and its settings, vets the drawable before the filter runs, and
// records failures. The procedure's id indexes procedure_rows directly, so that table must keep
// the order of the ids. filter_fail copies its text, so a caller still frees a message it
// allocated.
void filter_fail(FilterOutcome *outcome, const gchar *message)
{
  *outcome = FILTER_SUCCESS;
  outcome->status = GIMP_PDB_EXECUTION_ERROR;
  outcome->message = g_strdup(message);
}

const ProcedureRow *filter_row(const FilterProcedure *procedure)
{
  return &procedure_rows[procedure->id];
}

FilterSettings filter_settings(const FilterProcedure *procedure)
{
  const ProcedureRow *row = filter_row(procedure);
  // FilterValues has FILTER_MAX_SETTINGS slots indexed by row, so a sixth row would run past its
  // array.
  g_assert(row->n_arguments <= FILTER_MAX_SETTINGS);
  return FilterSettings{row->arguments, row->n_arguments, procedure->optional_from, row->idle};
}

gchar *filter_check_drawable(gint32 image, gint32 drawable, gboolean writes)
{
  // Scripts may pass a drawable of another image; the host checks only that both exist.
  if (gimp_item_get_image(drawable) != image)
    return g_strdup(_("The drawable does not belong to the image."));
  if (gimp_item_is_group(drawable))
    return g_strdup(_("Texloom cannot work on a layer group; choose one of its layers."));
  if (!gimp_drawable_is_rgb(drawable) && !gimp_drawable_is_gray(drawable))
    return g_strdup(_("Texloom works on RGB and grey images only."));
  // A filter that only reads, such as Render Texture, still runs on a locked layer.
  if (writes && gimp_item_get_lock_content(drawable))
    return g_strdup(_("The layer's pixels are locked."));
  return NULL;
}
