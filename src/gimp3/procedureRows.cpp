// Each kind of shared argument row as GIMP 3 declares it.
#include "procedureRows.h"

#include <glib/gi18n.h>

#include "texloomVersion.h"

// The release, as GIMP's procedure browser shows it in the date.
static constexpr const char *DATE = TEXLOOM_PDB_DATE;

// Gives each choice its index in the row as id, so code that reads the id gets a position in
// row->choices. Reordering the choices therefore changes what the ids mean, while the nicks stay
// the same.
static GimpChoice *new_choice(const ArgumentRow *row)
{
  GimpChoice *choice = gimp_choice_new();
  for (gint i = 0; i < row->n_choices; i++)
    gimp_choice_add(choice, row->choices[i].nick, i, gettext(row->choices[i].label), nullptr);
  return choice;
}

// A drawable's description says what none stands for.
static void add_drawable(GimpProcedure *procedure, const ArgumentRow *row)
{
  // The blurb is joined at run time: "Texture source" with a none text of "the layer itself" would
  // read "Texture source, none for the layer itself". The parameter keeps its own copy, so the
  // string can be freed afterwards. The TRUE below is what lets the argument be empty.
  gchar *blurb = g_strdup_printf("%s, none for %s", row->blurb, row->none);
  gimp_procedure_add_drawable_argument(procedure, row->name, gettext(row->label), blurb, TRUE,
                                       G_PARAM_READWRITE);
  g_free(blurb);
}

static void add_argument(GimpProcedure *procedure, const ArgumentRow *row)
{
  const gchar *label = gettext(row->label);
  switch (row->kind) {
  case ARGUMENT_NUMBER:
    // The row's bounds and default are shared with ARGUMENT_REAL, so they are cast here; a
    // fraction in a whole-number row would be cut off.
    gimp_procedure_add_int_argument(procedure, row->name, label, row->blurb, (gint)row->lower,
                                    (gint)row->upper, (gint)row->fallback, G_PARAM_READWRITE);
    return;
  case ARGUMENT_REAL:
    gimp_procedure_add_double_argument(procedure, row->name, label, row->blurb, row->lower,
                                       row->upper, row->fallback, G_PARAM_READWRITE);
    return;
  case ARGUMENT_TOGGLE:
    // An auxiliary argument lives in the config and the dialog but is not among the arguments a
    // caller passes to the procedure.
    if (row->aux)
      gimp_procedure_add_boolean_aux_argument(procedure, row->name, label, row->blurb,
                                              row->fallback != 0, G_PARAM_READWRITE);
    else
      gimp_procedure_add_boolean_argument(procedure, row->name, label, row->blurb,
                                          row->fallback != 0, G_PARAM_READWRITE);
    return;
  case ARGUMENT_CHOICE:
    // The default is given as a nick, not a number, so fallback serves as an index: 1 stands for
    // choices[1].nick, the choice that new_choice added with id 1. It must lie below n_choices.
    gimp_procedure_add_choice_argument(procedure, row->name, label, row->blurb, new_choice(row),
                                       row->choices[(gint)row->fallback].nick, G_PARAM_READWRITE);
    return;
  case ARGUMENT_DRAWABLE:
    add_drawable(procedure, row);
    return;
  }
  // Each case returns, so getting here means a row whose kind has no case above.
  g_assert_not_reached();
}

GimpProcedure *new_row_procedure(GimpPlugIn *plug_in, const ProcedureRow *row, GimpRunImageFunc run,
                                 gpointer run_data)
{
  GimpProcedure *procedure = gimp_image_procedure_new(plug_in, row->name, GIMP_PDB_PROC_TYPE_PLUGIN,
                                                      run, run_data, nullptr);
  // The star admits layers with and without alpha. Indexed images are left out, which fits
  // engine_format, where a drawable is either RGB or treated as grey.
  gimp_procedure_set_image_types(procedure, "RGB*, GRAY*");
  gimp_procedure_set_sensitivity_mask(procedure, GIMP_PROCEDURE_SENSITIVE_DRAWABLE);
  // A row without a menu label gets no menu entry and can still be called by name.
  if (row->menu_label != nullptr) {
    gimp_procedure_set_menu_label(procedure, gettext(row->menu_label));
    gimp_procedure_add_menu_path(procedure, row->menu_path);
  }
  gimp_procedure_set_documentation(procedure, gettext(row->blurb), gettext(row->help), row->name);
  gimp_procedure_set_attribution(procedure, PROCEDURE_AUTHORS, PROCEDURE_COPYRIGHT, DATE);
  // Arguments are declared in the order of the rows, which is also their order in the procedure's
  // signature.
  for (gint i = 0; i < row->n_arguments; i++)
    add_argument(procedure, &row->arguments[i]);
  if (row->return_image != nullptr)
    gimp_procedure_add_image_return_value(procedure, row->return_image, "New image",
                                          PROCEDURE_RETURN_IMAGE_BLURB, FALSE, G_PARAM_READWRITE);
  return procedure;
}

// Greys the idle argument out while its choice holds the value that leaves it unused.
static void idle_rule(GimpProcedureDialog *dialog, const ProcedureRow *row)
{
  // A negative row means no such rule. Otherwise, with row 3, choice_row 2 and choice 1, argument
  // 3 is greyed out while argument 2 holds the nick of its choice 1. The final FALSE turns the
  // test round: sensitive when the value is not in the array.
  const ArgumentIdleWhile idle = row->idle;
  if (idle.row < 0)
    return;
  const ArgumentRow *choice = &row->arguments[idle.choice_row];
  GimpValueArray *values = gimp_value_array_new(1);
  GValue value = G_VALUE_INIT;
  g_value_init(&value, G_TYPE_STRING);
  g_value_set_string(&value, choice->choices[idle.choice].nick);
  gimp_value_array_append(values, &value);
  // The array holds its own copy of the value, so the local one is released here.
  g_value_unset(&value);
  // The dialog takes the array.
  gimp_procedure_dialog_set_sensitive_if_in(dialog, row->arguments[idle.row].name, nullptr,
                                            choice->name, values, FALSE);
}

// The scale offers the slider's part; the entry takes what the argument allows.
static void slider(GimpProcedureDialog *dialog, const ArgumentRow *row)
{
  GtkWidget *entry = gimp_procedure_dialog_get_scale_entry(dialog, row->name, 1.0);
  gimp_scale_entry_set_bounds(GIMP_SCALE_ENTRY(entry), row->slider_lower, row->slider_upper, TRUE);
  // Real arguments show two decimals and move by 0.01, or 0.1 for the larger step; whole numbers
  // show none.
  if (row->kind == ARGUMENT_REAL) {
    gimp_label_spin_set_digits(GIMP_LABEL_SPIN(entry), 2);
    gimp_label_spin_set_increments(GIMP_LABEL_SPIN(entry), 0.01, 0.1);
  } else {
    gimp_label_spin_set_digits(GIMP_LABEL_SPIN(entry), 0);
  }
}

void row_dialog_sliders(GimpProcedureDialog *dialog, const ProcedureRow *row)
{
  for (gint i = 0; i < row->n_arguments; i++) {
    const ArgumentRow *argument = &row->arguments[i];
    const gboolean number = argument->kind == ARGUMENT_NUMBER || argument->kind == ARGUMENT_REAL;
    // Equal slider bounds, such as 0 and 0, mean that no separate slider range is set, and the
    // argument keeps the dialog's default widget.
    if (number && argument->slider_upper > argument->slider_lower)
      slider(dialog, argument);
  }
  idle_rule(dialog, row);
}
