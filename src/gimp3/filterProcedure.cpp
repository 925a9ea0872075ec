// The filter procedures' shared run in GIMP 3: one drawable checked, the dialog on interactive
// calls, then the filter's own work.
#include "filterProcedure.h"

#include <glib/gi18n.h>
#include <libgimp/gimpui.h>

#include "filterMethod.h"
#include "filterRun.h"
#include "procedureCall.h"
#include "procedureRows.h"

// The filter's dialog over all of its arguments, in the rows' order; TRUE for OK.
static gboolean filter_dialog(GimpProcedure *procedure, GimpProcedureConfig *config,
                              const ProcedureRow *row)
{
  gimp_ui_init("texloom");
  GtkWidget *window = gimp_procedure_dialog_new(procedure, config, gettext(row->title));
  GimpProcedureDialog *dialog = GIMP_PROCEDURE_DIALOG(window);
  row_dialog_sliders(dialog, row);
  // A null list stands for all of the procedure's arguments. The sliders are set up before this,
  // since filling uses the widgets that already exist.
  gimp_procedure_dialog_fill(dialog, nullptr);
  // The dialog edits config itself, so run_filter passes the same object on and the filter sees
  // the user's values.
  const gboolean ok = gimp_procedure_dialog_run(dialog);
  gtk_widget_destroy(window);
  return ok;
}

// Whether the call can take its drawables; FALSE with error set when not.
static gboolean check_call(const FilterProcedure3 *filter, GimpImage *image,
                           GimpDrawable **drawables, GimpDrawable **drawable, GError **error)
{
  // The order matters: check_one_drawable sets *drawable, which the later checks read. Evaluation
  // stops at the first failure, so error is set at most once.
  return check_one_drawable(drawables, drawable, error) &&
         check_filter_drawable(image, *drawable, filter->writes_drawable, error) &&
         (filter->check == nullptr || filter->check(image, *drawable, error));
}

// Refused drawables end as a calling error, while a missing display or a failed filter ends as an
// execution error.
static GimpValueArray *run_filter(GimpProcedure *procedure, GimpRunMode run_mode, GimpImage *image,
                                  GimpDrawable **drawables, GimpProcedureConfig *config,
                                  gpointer run_data)
{
  const FilterProcedure3 *filter = static_cast<const FilterProcedure3 *>(run_data);
  GimpDrawable *drawable = nullptr;
  GError *error = nullptr;
  if (!check_call(filter, image, drawables, &drawable, &error))
    return finish(procedure, GIMP_PDB_CALLING_ERROR, error);
  if (run_mode == GIMP_RUN_INTERACTIVE) {
    // Runs before the dialog so that it opens with these values. Non-interactive calls skip this
    // and keep the values they were given.
    if (filter->image_defaults != nullptr)
      filter->image_defaults(image, drawable, config);
    // gtk_init_check reports a missing display, where gtk_init would end the process. It has to
    // come before filter_dialog makes any widget.
    if (!gtk_init_check(nullptr, nullptr)) {
      g_set_error_literal(&error, GIMP_PLUG_IN_ERROR, 0,
                          _("Texloom cannot show its dialog: no display is available."));
      return finish(procedure, GIMP_PDB_EXECUTION_ERROR, error);
    }
    // Cancelling returns before the filter's work starts.
    if (!filter_dialog(procedure, config, &procedure_rows[filter->id]))
      return gimp_procedure_new_return_values(procedure, GIMP_PDB_CANCEL, nullptr);
  }
  GimpImage *new_image = nullptr;
  if (!filter->run(image, drawable, run_mode, config, &new_image, &error))
    return finish(procedure, GIMP_PDB_EXECUTION_ERROR, error);
  GimpValueArray *values = finish(procedure, GIMP_PDB_EXECUTION_ERROR, nullptr);
  // Index 0 holds the call's status, so the image is the value at 1.
  if (procedure_rows[filter->id].return_image != nullptr)
    GIMP_VALUES_SET_IMAGE(values, 1, new_image);
  return values;
}

GimpProcedure *new_filter_procedure(GimpPlugIn *plug_in, const FilterProcedure3 *filter)
{
  // The const_cast only satisfies the untyped run data parameter; run_filter casts the pointer
  // back to const.
  return new_row_procedure(plug_in, &procedure_rows[filter->id], run_filter,
                           const_cast<FilterProcedure3 *>(filter));
}

FilterMethod config_method(GimpProcedureConfig *config)
{
  return (FilterMethod)gimp_procedure_config_get_choice_id(config, "method");
}
