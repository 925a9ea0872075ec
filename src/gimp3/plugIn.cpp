// The texloom plug-in for GIMP 3: one GimpPlugIn that registers the engine procedure, the
// control panel and the four filters, each a GimpImageProcedure made from its shared row.
#include <glib/gi18n.h>
#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include "controlsDialog.h"
#include "engineCall.h"
#include "filters.h"
#include "procedureCall.h"
#include "procedureRows.h"
#include "catalogue.h"

#define TEXLOOM_TYPE_PLUG_IN (texloom_plug_in_get_type())
G_DECLARE_FINAL_TYPE(TexloomPlugIn, texloom_plug_in, TEXLOOM, PLUG_IN, GimpPlugIn)

struct _TexloomPlugIn {
  GimpPlugIn parent_instance;
};

G_DEFINE_TYPE(TexloomPlugIn, texloom_plug_in, GIMP_TYPE_PLUG_IN)

namespace
{

// The one drawable of the call, checked and run on the config's settings.
GimpValueArray *run_on_settings(GimpProcedure *procedure, GimpDrawable *target,
                                const EngineSettings3 *settings)
{
  GError *error = nullptr;
  if (!check_engine_call(target, settings, &error))
    return finish(procedure, GIMP_PDB_CALLING_ERROR, error);
  run_engine_call(target, settings, &error);
  return finish(procedure, GIMP_PDB_EXECUTION_ERROR, error);
}

GimpValueArray *run_engine_procedure(GimpProcedure *procedure, GimpRunMode run_mode, GimpImage *,
                                     GimpDrawable **drawables, GimpProcedureConfig *config,
                                     gpointer)
{
  GimpDrawable *target = nullptr;
  GError *error = nullptr;
  if (!check_one_drawable(drawables, &target, &error))
    return finish(procedure, GIMP_PDB_CALLING_ERROR, error);
  // As in 2.10: an interactive call runs on the last settings.
  if (run_mode == GIMP_RUN_INTERACTIVE)
    g_message(_("Texloom engine should not be called interactively"));
  EngineSettings3 settings;
  engine_settings_from_config(config, &settings);
  GimpValueArray *values = run_on_settings(procedure, target, &settings);
  engine_settings_clear(&settings);
  return values;
}

// The texture source is remembered as "the layer the panel is opened on" (none) when it is
// that layer, as in 2.10. (GIMP 3.0 restores no drawable from last values at all; a GIMP that
// does then still reopens the panel on the layer it is opened on.)
GimpValueArray *run_controls(GimpProcedure *procedure, GimpRunMode run_mode, GimpImage *,
                             GimpDrawable **drawables, GimpProcedureConfig *config, gpointer)
{
  GimpDrawable *target = nullptr;
  GError *error = nullptr;
  if (!check_one_drawable(drawables, &target, &error))
    return finish(procedure, GIMP_PDB_CALLING_ERROR, error);
  if (run_mode == GIMP_RUN_INTERACTIVE) {
    if (!gtk_init_check(nullptr, nullptr)) {
      g_set_error_literal(&error, GIMP_PLUG_IN_ERROR, 0,
                          _("Texloom cannot show its dialog: no display is available."));
      return finish(procedure, GIMP_PDB_EXECUTION_ERROR, error);
    }
    GimpDrawable *corpus = nullptr;
    g_object_get(config, "corpus", &corpus, nullptr);
    if (corpus == nullptr)
      g_object_set(config, "corpus", target, nullptr);
    g_clear_object(&corpus);
    if (!run_controls_dialog(procedure, config))
      return gimp_procedure_new_return_values(procedure, GIMP_PDB_CANCEL, nullptr);
  }
  EngineSettings3 settings;
  engine_settings_from_config(config, &settings);
  if (settings.corpus == target) {
    g_clear_object(&settings.corpus);
    g_object_set(config, "corpus", nullptr, nullptr);
  }
  GimpValueArray *values = run_on_settings(procedure, target, &settings);
  engine_settings_clear(&settings);
  return values;
}

GList *query_procedures(GimpPlugIn *)
{
  GList *names = nullptr;
  for (const ProcedureRow &row : procedure_rows)
    names = g_list_append(names, g_strdup(row.name));
  return names;
}

GimpProcedure *create_procedure(GimpPlugIn *plug_in, const gchar *name)
{
  const ProcedureRow *row = find_procedure_row(name);
  if (row == &procedure_rows[PROCEDURE_ENGINE])
    return new_row_procedure(plug_in, row, run_engine_procedure, nullptr);
  if (row == &procedure_rows[PROCEDURE_CONTROLS])
    return new_row_procedure(plug_in, row, run_controls, nullptr);
  return filter_procedure(plug_in, name);
}

// The catalogue "texloom", which the 2.10 plug-ins share, bound by the plug-in itself so that
// _() translates from it. GIMP 3 takes a catalogue only from a folder inside the plug-in's own,
// which is where a per-user install puts it, and is told of it there; a package's lies in the
// system's locale folder, out of GIMP's reach, so GIMP is told to bind nothing.
gboolean set_i18n(GimpPlugIn *, const gchar *, gchar **gettext_domain, gchar **catalog_dir)
{
  bind_texloom_catalogue();
  if (!texloom_catalogue_beside_program())
    return FALSE;
  *gettext_domain = g_strdup(TEXLOOM_DOMAIN);
  *catalog_dir = g_strdup("locale");
  return TRUE;
}

} // namespace

static void texloom_plug_in_class_init(TexloomPlugInClass *klass)
{
  GimpPlugInClass *plug_in_class = GIMP_PLUG_IN_CLASS(klass);
  plug_in_class->query_procedures = query_procedures;
  plug_in_class->create_procedure = create_procedure;
  plug_in_class->set_i18n = set_i18n;
}

static void texloom_plug_in_init(TexloomPlugIn *) {}

GIMP_MAIN(TEXLOOM_TYPE_PLUG_IN)
