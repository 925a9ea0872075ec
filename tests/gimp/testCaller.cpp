// A test-only plug-in that calls "plug-in-texloom" with a cut-down or lengthened argument list,
// which Script-Fu cannot send, and hands back the engine procedure's values as its own.
#include <libgimp/gimp.h>

#include "engineArguments.h"

#define CALLER_PROC "plug-in-texloom-test-caller"

// Room for the longest list a test sends.
constexpr gint MAX_SENT = TEXLOOM_PARAMETER_COUNT + 2;

static void query()
{
  static const GimpParamDef args[] = {
      {GIMP_PDB_INT32, const_cast<gchar *>("run-mode"), const_cast<gchar *>("Run mode")},
      {GIMP_PDB_IMAGE, const_cast<gchar *>("image"), const_cast<gchar *>("Input image")},
      {GIMP_PDB_DRAWABLE, const_cast<gchar *>("drawable"), const_cast<gchar *>("Target")},
      {GIMP_PDB_INT32, const_cast<gchar *>("count"), const_cast<gchar *>("Arguments to send")},
  };
  gimp_install_procedure(CALLER_PROC, "Calls plug-in-texloom with a given argument count",
                         "Test helper.", "texloom tests", "texloom tests", "2024", "",
                         "RGB*, GRAY*", GIMP_PLUGIN, G_N_ELEMENTS(args), 0, args, nullptr);
}

// The engine's values, passed on unchanged, outlive run().
static GimpParam *engine_values = nullptr;
static gint engine_count = 0;

static void run(const gchar *, gint, const GimpParam *param, gint *nreturn_vals,
                GimpParam **return_vals)
{
  TGimpAdapterParameters settings;
  setDefaultPluginParams(&settings);
  settings.corpus_id = param[2].data.d_drawable;
  GimpParam sent[MAX_SENT];
  set_parameters_to_list(&settings, param, 3, GIMP_RUN_NONINTERACTIVE, sent);
  for (gint i = TEXLOOM_PARAMETER_COUNT; i < MAX_SENT; i++)
    sent[i] = GimpParam{GIMP_PDB_INT32, {.d_int32 = 0}};
  const gint count = CLAMP(param[3].data.d_int32, 0, MAX_SENT);
  engine_values = gimp_run_procedure2(TEXLOOM_ENGINE_PROC, &engine_count, count, sent);
  *nreturn_vals = engine_count;
  *return_vals = engine_values;
}

const GimpPlugInInfo PLUG_IN_INFO = {nullptr, nullptr, query, run};

int main(int argc, char *argv[])
{
  return gimp_main(&PLUG_IN_INFO, argc, argv);
}
