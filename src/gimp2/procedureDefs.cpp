// Each kind of shared argument row as GIMP 2.10 declares it: whole numbers, toggles, choices
// and drawable ids are INT32, whose descriptions list the values a call may pass.
#include "procedureDefs.h"

#include "texloomVersion.h"

// Turns a procedure row into the parameter table GIMP expects, registers the procedure with it and
// frees the table again. install_row_procedure drives this: procedure_paramdefs sizes the table
// and fills it through argument_type, argument_name and argument_description. Every name and
// description in the table is a heap string of its own, so free_procedure_paramdefs can release
// them all alike. argument_type also tags the values in set_parameters_to_list, which keeps
// declared and sent types in step.
GimpPDBArgType argument_type(ArgumentKind kind)
{
  return kind == ARGUMENT_REAL ? GIMP_PDB_FLOAT : GIMP_PDB_INT32;
}

static gchar *argument_name(const ProcedureRow *procedure, const ArgumentRow *row)
{
  gchar *name = g_strdup(row->name);
  // g_strdelimit edits in place, hence the copy above: "run-mode" would become "run_mode" without
  // touching the shared row.
  if (procedure->gimp2_underscores)
    g_strdelimit(name, "-", '_');
  return name;
}

// "Filling order { random (0), inwards from the edge (1), outwards from the centre (2) }"
static gchar *argument_description(const ArgumentRow *row)
{
  GString *text = g_string_new(row->blurb);
  switch (row->kind) {
  case ARGUMENT_TOGGLE:
    g_string_append(text, " (0, 1)");
    break;
  case ARGUMENT_CHOICE:
    g_string_append(text, " {");
    // The number printed is the choice's index, which is the value a call passes, so reordering
    // choices changes the procedure's interface.
    for (gint i = 0; i < row->n_choices; i++) {
      const ArgumentChoice *choice = &row->choices[i];
      g_string_append_printf(text, "%s %s (%d)", i > 0 ? "," : "",
                             choice->help != nullptr ? choice->help : choice->label, i);
    }
    g_string_append(text, " }");
    break;
  case ARGUMENT_DRAWABLE:
    if (row->gimp2_none)
      g_string_append(text, ", -1 for none");
    break;
  case ARGUMENT_NUMBER:
  case ARGUMENT_REAL:
    break;
  }
  // FALSE frees only the GString wrapper; the caller owns the returned characters.
  return g_string_free(text, FALSE);
}

// Takes over both strings without copying, so they must come from GLib's allocator.
static GimpParamDef paramdef(GimpPDBArgType type, gchar *name, gchar *description)
{
  return GimpParamDef{type, name, description};
}

GimpParamDef *procedure_paramdefs(const ProcedureRow *row, gint *n_params)
{
  // This count must skip the same rows as the filling loop below, or that loop would overrun the
  // array. With 10 arguments of which 2 are auxiliary, the table has 3 + 8 = 11 entries.
  gint passed = 0;
  for (gint i = 0; i < row->n_arguments; i++)
    passed += !row->arguments[i].aux;
  *n_params = 3 + passed;
  GimpParamDef *defs = g_new(GimpParamDef, *n_params);
  defs[0] = paramdef(GIMP_PDB_INT32, g_strdup(row->gimp2_underscores ? "run_mode" : "run-mode"),
                     g_strdup("The run mode { RUN-INTERACTIVE (0), RUN-NONINTERACTIVE (1), "
                              "RUN-WITH-LAST-VALS (2) }"));
  defs[1] = paramdef(GIMP_PDB_IMAGE, g_strdup("image"), g_strdup("Input image"));
  defs[2] = paramdef(GIMP_PDB_DRAWABLE, g_strdup("drawable"), g_strdup("Input drawable"));
  gint next = 3;
  for (gint i = 0; i < row->n_arguments; i++) {
    const ArgumentRow *argument = &row->arguments[i];
    if (!argument->aux)
      defs[next++] = paramdef(argument_type(argument->kind), argument_name(row, argument),
                              argument_description(argument));
  }
  return defs;
}

void free_procedure_paramdefs(GimpParamDef *defs, gint n_params)
{
  for (gint i = 0; i < n_params; i++) {
    g_free(defs[i].name);
    g_free(defs[i].description);
  }
  g_free(defs);
}

void install_row_procedure(const ProcedureRow *row)
{
  gint n_params = 0;
  GimpParamDef *params = procedure_paramdefs(row, &n_params);
  // The host's table type predates const strings; it never writes through them.
  GimpParamDef return_image = {GIMP_PDB_IMAGE, const_cast<gchar *>(row->return_image),
                               const_cast<gchar *>(PROCEDURE_RETURN_IMAGE_BLURB)};
  const gint n_returns = row->return_image != nullptr ? 1 : 0;
  gimp_install_procedure(row->name, row->blurb, row->help, PROCEDURE_AUTHORS, PROCEDURE_COPYRIGHT,
                         TEXLOOM_PDB_DATE, row->menu_label != nullptr ? row->menu_label : "",
                         "RGB*, GRAY*", GIMP_PLUGIN, n_params, n_returns, params,
                         n_returns > 0 ? &return_image : nullptr);
  // GIMP accepts a menu path only for a procedure already installed, so this follows the call
  // above.
  if (row->menu_path != nullptr)
    gimp_plugin_menu_register(row->name, row->menu_path);
  free_procedure_paramdefs(params, n_params);
}
