// The texloom-filters plug-in: everyday jobs done with the engine procedure, each a procedure of
// its own with a small dialog: heal a selection, uncrop, render a texture, make a layer seamless.
#include <libintl.h>

#include <glib/gi18n.h>
#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include "filterDialog.h"
#include "catalogue.h"
#include "procedureDefs.h"
#include "catalogueDomain.h"
#include "healSelection.h"
#include "makeSeamless.h"
#include "renderTexture.h"
#include "uncrop.h"

#define PLUG_IN_BINARY "texloom-filters"

// The host reads the return values after run has returned.
static GimpParam return_values[2];

static const FilterProcedure *const procedures[] = {
    &heal_selection_procedure,
    &uncrop_procedure,
    &render_texture_procedure,
    &make_seamless_procedure,
};

static void query()
{
  register_texloom_catalogue();
  for (const FilterProcedure *procedure : procedures)
    install_row_procedure(filter_row(procedure));
}

static const FilterProcedure *find_procedure(const gchar *name)
{
  for (const FilterProcedure *procedure : procedures) {
    if (g_strcmp0(filter_row(procedure)->name, name) == 0)
      return procedure;
  }
  return NULL;
}

static void fail_calling(FilterOutcome *outcome, gchar *message)
{
  filter_fail(outcome, message);
  outcome->status = GIMP_PDB_CALLING_ERROR;
  g_free(message);
}

// FALSE when no display can be opened: the caller then fails cleanly instead of letting GTK end
// the process, which the host would report as a crash.
static gboolean init_ui()
{
  gint argc = 1;
  // GDK may keep pointers into the vector for the rest of the process, so it is never freed.
  gchar **argv = g_new(gchar *, 2);
  argv[0] = g_strdup(PLUG_IN_BINARY);
  argv[1] = NULL;
  if (!gtk_init_check(&argc, &argv))
    return FALSE;
  gimp_ui_init(PLUG_IN_BINARY, FALSE);
  return TRUE;
}

// The defaults, with those that follow the image filled in.
static void image_defaults(const FilterProcedure *procedure, gint32 image, gint32 drawable,
                           FilterValues *defaults)
{
  const FilterSettings settings = filter_settings(procedure);
  settings_set_defaults(&settings, defaults);
  if (procedure->image_defaults)
    procedure->image_defaults(image, drawable, defaults);
}

// The settings of this call by its run mode; FALSE with *outcome set when there are none.
static gboolean get_values(const FilterProcedure *procedure, GimpRunMode run_mode, gint32 image,
                           gint32 drawable, gint nparams, const GimpParam *param,
                           FilterValues *values, FilterOutcome *outcome)
{
  const FilterSettings settings = filter_settings(procedure);
  const gchar *name = filter_row(procedure)->name;
  FilterValues defaults;
  image_defaults(procedure, image, drawable, &defaults);
  *values = defaults;
  gchar *message = NULL;
  switch (run_mode) {
  case GIMP_RUN_INTERACTIVE:
    settings_load_last(&settings, name, values);
    // What follows the image (a rendered texture's size) follows it here too.
    if (procedure->image_defaults)
      procedure->image_defaults(image, drawable, values);
    if (!init_ui()) {
      filter_fail(outcome, _("Texloom cannot show its dialog: no display is available."));
      return FALSE;
    }
    if (!filter_dialog(procedure, &defaults, values)) {
      *outcome = FILTER_SUCCESS;
      outcome->status = GIMP_PDB_CANCEL;
      return FALSE;
    }
    settings_store_last(&settings, name, values);
    return TRUE;
  case GIMP_RUN_NONINTERACTIVE:
    if (settings_from_args(&settings, nparams, param, values, &message))
      return TRUE;
    fail_calling(outcome, message);
    return FALSE;
  case GIMP_RUN_WITH_LAST_VALS:
    settings_load_last(&settings, name, values);
    return TRUE;
  }
  fail_calling(outcome, g_strdup_printf(_("Unknown run mode %d."), run_mode));
  return FALSE;
}

static void call_procedure(const FilterProcedure *procedure, gint nparams, const GimpParam *param,
                           FilterOutcome *outcome)
{
  if (nparams < FILTER_ARG_FIRST_SETTING) {
    fail_calling(outcome,
                 g_strdup_printf(_("Expected %d arguments, got %d."),
                                 FILTER_ARG_FIRST_SETTING + filter_row(procedure)->n_arguments,
                                 nparams));
    return;
  }
  const GimpRunMode run_mode = (GimpRunMode)param[FILTER_ARG_RUN_MODE].data.d_int32;
  const gint32 image = param[FILTER_ARG_IMAGE].data.d_image;
  const gint32 drawable = param[FILTER_ARG_DRAWABLE].data.d_drawable;
  if (gchar *message = filter_check_drawable(image, drawable, procedure->writes_drawable)) {
    fail_calling(outcome, message);
    return;
  }
  FilterValues values;
  if (get_values(procedure, run_mode, image, drawable, nparams, param, &values, outcome))
    procedure->run(image, drawable, run_mode, &values, outcome);
}

static void run(const gchar *name, gint nparams, const GimpParam *param, gint *nreturn_vals,
                GimpParam **return_vals)
{
  bind_texloom_catalogue();

  FilterOutcome outcome = FILTER_SUCCESS;
  const FilterProcedure *procedure = find_procedure(name);
  if (procedure)
    call_procedure(procedure, nparams, param, &outcome);
  else
    fail_calling(&outcome, g_strdup_printf(_("Unknown procedure %s."), name));

  // The engine's own values tell its caller what went wrong, in the engine's words.
  if (outcome.engine_values && outcome.n_engine_values > 0) {
    *nreturn_vals = outcome.n_engine_values;
    *return_vals = outcome.engine_values;
    return;
  }
  *nreturn_vals = 1;
  *return_vals = return_values;
  if (outcome.message) {
    // Read by the host after run returns; the process ends soon after.
    return_values[1].type = GIMP_PDB_STRING;
    return_values[1].data.d_string = outcome.message;
    *nreturn_vals = 2;
  } else if (outcome.status == GIMP_PDB_SUCCESS && procedure &&
             filter_row(procedure)->return_image != nullptr) {
    return_values[1].type = GIMP_PDB_IMAGE;
    return_values[1].data.d_image = outcome.new_image;
    *nreturn_vals = 2;
  }
  return_values[0].type = GIMP_PDB_STATUS;
  return_values[0].data.d_status = outcome.status;
}

const GimpPlugInInfo PLUG_IN_INFO = {
    NULL,  // init_proc
    NULL,  // quit_proc
    query, // query_proc
    run,   // run_proc
};

MAIN()
