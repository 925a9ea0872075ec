// The texloom plug-in for GIMP 3: one GimpPlugIn that registers the engine procedure, the
// control panel and the four filters, each a GimpImageProcedure whose arguments are declared
// once in its create function.
#include <initializer_list>

#include <glib/gi18n.h>
#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include "controlsDialog3.h"
#include "engineCall3.h"
#include "filters3.h"
#include "texloom-catalogue.h"
#include "texloom-version.h"

#define TEXLOOM_TYPE_PLUG_IN (texloom_plug_in_get_type())
G_DECLARE_FINAL_TYPE(TexloomPlugIn, texloom_plug_in, TEXLOOM, PLUG_IN, GimpPlugIn)

struct _TexloomPlugIn {
  GimpPlugIn parent_instance;
};

G_DEFINE_TYPE(TexloomPlugIn, texloom_plug_in, GIMP_TYPE_PLUG_IN)

namespace
{

constexpr const char *AUTHORS = "The texloom developers";
constexpr const char *COPYRIGHT = "Copyright the texloom developers";
// The release, as GIMP's procedure browser shows it in the date.
constexpr const char *DATE = TEXLOOM_PDB_DATE;

GimpValueArray *finish(GimpProcedure *procedure, const gchar *failure)
{
  if (failure != nullptr)
    return fail_with(procedure, gettext(failure));
  return gimp_procedure_new_return_values(procedure, GIMP_PDB_SUCCESS, nullptr);
}

GimpValueArray *run_engine_procedure(GimpProcedure *procedure, GimpRunMode run_mode, GimpImage *,
                                     GimpDrawable **drawables, GimpProcedureConfig *config,
                                     gpointer)
{
  GimpDrawable *target = nullptr;
  if (gchar *message = check_one_drawable(drawables, &target)) {
    GimpValueArray *values = fail_with(procedure, message);
    g_free(message);
    return values;
  }
  // As in 2.10: an interactive call runs on the last settings.
  if (run_mode == GIMP_RUN_INTERACTIVE)
    g_message(_("Texloom engine should not be called interactively"));
  EngineSettings3 settings;
  engine_settings_from_config(config, &settings);
  const gchar *failure = run_engine_call(target, &settings);
  engine_settings_clear(&settings);
  return finish(procedure, failure);
}

// The texture source is remembered as "the layer the panel is opened on" (none) when it is
// that layer, as in 2.10. (GIMP 3.0 restores no drawable from last values at all; a GIMP that
// does then still reopens the panel on the layer it is opened on.)
GimpValueArray *run_controls(GimpProcedure *procedure, GimpRunMode run_mode, GimpImage *,
                             GimpDrawable **drawables, GimpProcedureConfig *config, gpointer)
{
  GimpDrawable *target = nullptr;
  if (gchar *message = check_one_drawable(drawables, &target)) {
    GimpValueArray *values = fail_with(procedure, message);
    g_free(message);
    return values;
  }
  if (run_mode == GIMP_RUN_INTERACTIVE) {
    if (!gtk_init_check(nullptr, nullptr))
      return fail_with(procedure, _("Texloom cannot show its dialog: no display is available."));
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
  const gchar *failure = run_engine_call(target, &settings);
  engine_settings_clear(&settings);
  return finish(procedure, failure);
}

GimpProcedure *engine_procedure(GimpPlugIn *plug_in, const gchar *name)
{
  const gboolean controls = g_strcmp0(name, TEXLOOM_CONTROLS_PROC) == 0;
  GimpProcedure *procedure =
      gimp_image_procedure_new(plug_in, name, GIMP_PDB_PROC_TYPE_PLUGIN,
                               controls ? run_controls : run_engine_procedure, nullptr, nullptr);
  gimp_procedure_set_image_types(procedure, "RGB*, GRAY*");
  gimp_procedure_set_sensitivity_mask(procedure, GIMP_PROCEDURE_SENSITIVE_DRAWABLE);
  if (controls) {
    gimp_procedure_set_menu_label(procedure, _("_Texloom..."));
    gimp_procedure_add_menu_path(procedure, "<Image>/Filters/Map");
    gimp_procedure_set_documentation(
        procedure, _("Make tiles, apply themes, render texture, remove features, etc."),
        "The texloom control panel.", name);
  } else {
    gimp_procedure_set_documentation(procedure, "Engine for texloom kind of texture synthesis.",
                                     "The texloom engine.", name);
  }
  gimp_procedure_set_attribution(procedure, AUTHORS, COPYRIGHT, DATE);
  add_engine_arguments(procedure);
  if (controls)
    gimp_procedure_add_boolean_aux_argument(procedure, "texture-transfer",
                                            _("Use textur_e transfer"), "Whether the maps are used",
                                            FALSE, G_PARAM_READWRITE);
  return procedure;
}

GList *query_procedures(GimpPlugIn *)
{
  GList *names = nullptr;
  for (const char *name : {TEXLOOM_ENGINE_PROC, TEXLOOM_CONTROLS_PROC, HEAL_SELECTION_PROC,
                           UNCROP_PROC, RENDER_TEXTURE_PROC, MAKE_SEAMLESS_PROC})
    names = g_list_append(names, g_strdup(name));
  return names;
}

GimpProcedure *create_procedure(GimpPlugIn *plug_in, const gchar *name)
{
  if (g_strcmp0(name, TEXLOOM_ENGINE_PROC) == 0 || g_strcmp0(name, TEXLOOM_CONTROLS_PROC) == 0)
    return engine_procedure(plug_in, name);
  GimpProcedure *procedure = filter_procedure(plug_in, name);
  if (procedure != nullptr)
    gimp_procedure_set_attribution(procedure, AUTHORS, COPYRIGHT, DATE);
  return procedure;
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
