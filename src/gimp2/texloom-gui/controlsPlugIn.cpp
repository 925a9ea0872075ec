// The control panel plug-in: registers "_Texloom..." in the image's Filters > Map menu, obtains
// the settings from its dialog, its arguments or its last settings, and has the host run the
// engine procedure with them.
#include <glib/gi18n.h>
#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include "catalogue.h"
#include "catalogueDomain.h"
#include "controlsDialog.h"
#include "controlsCall.h"
#include "procedureDefs.h"
#include "engineArguments.h"

static void query();
static void run(const gchar *name, gint nparams, const GimpParam *param, gint *nreturn_vals,
                GimpParam **return_vals);

const GimpPlugInInfo PLUG_IN_INFO = {
    nullptr, // init_proc
    nullptr, // quit_proc
    query,
    run,
};

static void query()
{
  register_texloom_catalogue();
  install_row_procedure(&procedure_rows[PROCEDURE_CONTROLS]);
}

// FALSE when no display can be opened: the caller then fails cleanly instead of letting GTK
// end the process, which the host would report as a crash.
static gboolean init_gtk()
{
  gint argc = 1;
  // GDK may keep pointers into the vector for the rest of the process, so it is never freed.
  gchar **argv = g_new(gchar *, 2);
  argv[0] = g_strdup("texloom");
  argv[1] = nullptr;
  if (!gtk_init_check(&argc, &argv))
    return FALSE;
  gtk_rc_parse(gimp_gtkrc());
  return TRUE;
}

// Fills *parameters as the call's run mode asks; FALSE when there are no settings to run with.
// Only settings confirmed in the dialog are remembered.
static gboolean obtain_settings(gint nparams, const GimpParam *param,
                                TGimpAdapterParameters *parameters)
{
  switch (settings_source(nparams, param)) {
  case SETTINGS_FROM_USER: {
    const gint32 drawable_id = param[ARG_DRAWABLE].data.d_drawable;
    get_last_parameters(parameters, drawable_id, TEXLOOM_CONTROLS_PROC);
    if (!init_gtk()) {
      gimp_message(_("Texloom cannot show its dialog: no display is available."));
      return FALSE;
    }
    if (!get_parameters_by_asking(parameters))
      return FALSE;
    set_last_parameters(parameters, drawable_id);
    return TRUE;
  }
  case SETTINGS_FROM_LIST:
    return get_parameters_from_list(parameters, nparams, param);
  case SETTINGS_FROM_LAST:
    return get_last_parameters(parameters, param[ARG_DRAWABLE].data.d_drawable,
                               TEXLOOM_CONTROLS_PROC);
  case SETTINGS_NONE:
    return FALSE;
  }
  return FALSE;
}

// The host reads the return values after run() has returned.
static GimpParam values[1];

static void run(const gchar *, gint nparams, const GimpParam *param, gint *nreturn_vals,
                GimpParam **return_vals)
{
  *nreturn_vals = 1;
  *return_vals = values;
  values[0].type = GIMP_PDB_STATUS;
  values[0].data.d_status = GIMP_PDB_SUCCESS;
  bind_texloom_catalogue();

  TGimpAdapterParameters parameters;
  if (!obtain_settings(nparams, param, &parameters)) {
    values[0].data.d_status = GIMP_PDB_EXECUTION_ERROR;
    return;
  }
  GimpParam temp[TEXLOOM_PARAMETER_COUNT];
  set_parameters_to_list(&parameters, param, nparams, GIMP_RUN_NONINTERACTIVE, temp);

  gint engine_n_return_vals = 0;
  GimpParam *engine_result = gimp_run_procedure2(TEXLOOM_ENGINE_PROC, &engine_n_return_vals,
                                                 TEXLOOM_PARAMETER_COUNT, temp);
  g_assert(engine_n_return_vals >= 1);
  if (engine_result[0].data.d_status == GIMP_PDB_SUCCESS) {
    gimp_destroy_params(engine_result, engine_n_return_vals);
    return;
  }
  // The caller sees the engine's own status and message. They stay allocated: the host reads
  // them after run() has returned, and the process ends with this call.
  *nreturn_vals = engine_n_return_vals;
  *return_vals = engine_result;
}

MAIN()
