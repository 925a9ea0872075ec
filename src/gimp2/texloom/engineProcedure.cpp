// The engine plug-in's registration: "plug-in-texloom" has no menu entry and no dialog; other
// plug-ins and scripts call it with the shared argument list.
#include "engineProcedure.h"

#include <glib/gi18n.h>

#include "procedureDefs.h"
#include "catalogueDomain.h"

static void query()
{
  register_texloom_catalogue();
  install_row_procedure(&procedure_rows[PROCEDURE_ENGINE]);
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
