// The engine plug-in's registration: "plug-in-texloom" has no menu entry and no dialog; other
// plug-ins and scripts call it with the shared argument list.
#include "texloom-pdb.h"

#include <glib/gi18n.h>

#include "texloom-domain.h"
#include "texloom-parameters.h"
#include "texloom-version.h"

static void query()
{
  register_texloom_catalogue();
  gimp_install_procedure(TEXLOOM_ENGINE_PROC, N_("Engine for texloom kind of texture synthesis."),
                         N_("The texloom engine."), "The texloom developers",
                         "Copyright the texloom developers", TEXLOOM_PDB_DATE, "", "RGB*, GRAY*",
                         GIMP_PLUGIN, TEXLOOM_PARAMETER_COUNT, 0, texloom_paramdefs, nullptr);
}

const GimpPlugInInfo PLUG_IN_INFO = {
    nullptr, // init_proc
    nullptr, // quit_proc
    query,   // query_proc
    run,     // run_proc
};

int main(int argc, char *argv[])
{
  return gimp_main(&PLUG_IN_INFO, argc, argv);
}
