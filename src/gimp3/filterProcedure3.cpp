// The filter procedures' shared run in GIMP 3: one drawable checked, the dialog on interactive
// calls, then the filter's own work.
#include "filterProcedure3.h"

#include <glib/gi18n.h>

#include "engineCall3.h"
#include "filterRun3.h"

// The method's choice, labelled as in 2.10.
static void method_combo(GimpProcedureDialog *dialog)
{
  // Label and value pairs ended by nullptr. The stored value is the enum constant, not the row's
  // position. A further method needs a pair here and a higher maximum in add_method_argument.
  GtkListStore *store = gimp_int_store_new(
      gettext(filter_method_choices[FILTER_METHOD_PIXEL]), FILTER_METHOD_PIXEL,
      gettext(filter_method_choices[FILTER_METHOD_PATCH]), FILTER_METHOD_PATCH, nullptr);
  gimp_procedure_dialog_get_int_combo(dialog, "method", GIMP_INT_STORE(store));
}

// The filter's dialog over all of its arguments; TRUE for OK.
static gboolean filter_dialog(GimpProcedure *procedure, GimpProcedureConfig *config,
                              const FilterProcedure3 *filter)
{
  gimp_ui_init("texloom");
  GtkWidget *window = gimp_procedure_dialog_new(procedure, config, gettext(filter->title));
  GimpProcedureDialog *dialog = GIMP_PROCEDURE_DIALOG(window);
  if (filter->dialog_widgets != nullptr)
    filter->dialog_widgets(dialog);
  // Made before the fill, which would otherwise give this integer argument a plain number widget.
  method_combo(dialog);
  gimp_procedure_dialog_fill(dialog, nullptr);
  const gboolean ok = gimp_procedure_dialog_run(dialog);
  gtk_widget_destroy(window);
  return ok;
}

// Each check hands back null or an allocated message, and finish turns that message into return
// values and frees it. The filter's own run builds the values of a call that gets past the checks
// and the dialog.
static GimpValueArray *run_filter(GimpProcedure *procedure, GimpRunMode run_mode, GimpImage *image,
                                  GimpDrawable **drawables, GimpProcedureConfig *config,
                                  gpointer run_data)
{
  const FilterProcedure3 *filter = static_cast<const FilterProcedure3 *>(run_data);
  GimpDrawable *drawable = nullptr;
  if (gchar *message = check_one_drawable(drawables, &drawable))
    return finish(procedure, message);
  if (gchar *message = check_filter_drawable(image, drawable, filter->writes_drawable))
    return finish(procedure, message);
  if (run_mode == GIMP_RUN_INTERACTIVE) {
    if (filter->image_defaults != nullptr)
      filter->image_defaults(image, drawable, config);
    // The message is duplicated because finish frees what it gets, and a translated string belongs
    // to gettext.
    if (!gtk_init_check(nullptr, nullptr))
      return finish(procedure,
                    g_strdup(_("Texloom cannot show its dialog: no display is available.")));
    if (!filter_dialog(procedure, config, filter))
      return gimp_procedure_new_return_values(procedure, GIMP_PDB_CANCEL, nullptr);
  }
  return filter->run(procedure, run_mode, image, drawable, config);
}

GimpProcedure *new_filter_procedure(GimpPlugIn *plug_in, const FilterProcedure3 *filter)
{
  GimpProcedure *procedure =
      gimp_image_procedure_new(plug_in, filter->name, GIMP_PDB_PROC_TYPE_PLUGIN, run_filter,
                               const_cast<FilterProcedure3 *>(filter), nullptr);
  // The star covers each mode with and without alpha; indexed images are left out.
  gimp_procedure_set_image_types(procedure, "RGB*, GRAY*");
  // Enables the menu entry only for a single selected drawable. A script can still pass none or
  // several, which is why run_filter counts them itself.
  gimp_procedure_set_sensitivity_mask(procedure, GIMP_PROCEDURE_SENSITIVE_DRAWABLE);
  gimp_procedure_set_menu_label(procedure, gettext(filter->menu_label));
  gimp_procedure_add_menu_path(procedure, filter->menu_path);
  // The name serves a second time, as the help ID.
  gimp_procedure_set_documentation(procedure, gettext(filter->blurb), filter->help, filter->name);
  return procedure;
}

// The limits are the first and last method, so the accepted values are the 0 and 1 that the
// description names.
void add_method_argument(GimpProcedure *procedure, FilterMethod fallback)
{
  gimp_procedure_add_int_argument(procedure, "method", _("_Method"),
                                  "How the texture is made { pixel by pixel (0), patch by patch, "
                                  "keeping structure (1) }",
                                  FILTER_METHOD_PIXEL, FILTER_METHOD_PATCH, fallback,
                                  G_PARAM_READWRITE);
}

// Takes ownership of message. Null means success, so a caller must not pass null for a failure.
GimpValueArray *finish(GimpProcedure *procedure, gchar *message)
{
  if (message == nullptr)
    return gimp_procedure_new_return_values(procedure, GIMP_PDB_SUCCESS, nullptr);
  GimpValueArray *values = fail_with(procedure, message);
  // Can be freed now, since fail_with copied the text into its GError.
  g_free(message);
  return values;
}

// Each label's value is its index: with three labels the last one stores 2. The argument's
// declared range therefore has to run from 0 to count - 1.
void choice_combo(GimpProcedureDialog *dialog, const gchar *property, const gchar **labels,
                  gint count)
{
  GtkListStore *store = gimp_int_store_new_array(count, labels);
  gimp_procedure_dialog_get_int_combo(dialog, property, GIMP_INT_STORE(store));
}
