// A plug-in of the tests' own that tells a script GIMP's resident size: a script cannot read
// another process's status, but GIMP is this plug-in's parent process.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <libgimp/gimp.h>

#define PLUG_IN_PROC "plug-in-texloom-host-rss"

static void query(void)
{
  static const GimpParamDef args[] = {
      {GIMP_PDB_INT32, (gchar *)"run-mode", (gchar *)"Non-interactive"},
  };
  static const GimpParamDef values[] = {
      {GIMP_PDB_INT32, (gchar *)"kilobytes", (gchar *)"GIMP's resident size (VmRSS)"},
  };
  gimp_install_procedure(PLUG_IN_PROC, "GIMP's resident size", "For the long-session test.",
                         "texloom", "texloom", "2024", "", nullptr, GIMP_PLUGIN, G_N_ELEMENTS(args),
                         G_N_ELEMENTS(values), args, values);
}

// VmRSS of the process, in kilobytes, or -1.
static gint32 resident_kilobytes(pid_t pid)
{
  char path[64];
  g_snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE *status = fopen(path, "r");
  if (status == nullptr)
    return -1;
  char line[256];
  gint32 kilobytes = -1;
  while (fgets(line, sizeof line, status))
    if (strncmp(line, "VmRSS:", 6) == 0)
      kilobytes = (gint32)g_ascii_strtoll(line + 6, nullptr, 10);
  fclose(status);
  return kilobytes;
}

static void run(const gchar *, gint, const GimpParam *, gint *nreturn_vals, GimpParam **return_vals)
{
  static GimpParam values[2];
  values[0].type = GIMP_PDB_STATUS;
  values[1].type = GIMP_PDB_INT32;
  values[1].data.d_int32 = resident_kilobytes(getppid());
  values[0].data.d_status =
      values[1].data.d_int32 > 0 ? GIMP_PDB_SUCCESS : GIMP_PDB_EXECUTION_ERROR;
  *nreturn_vals = 2;
  *return_vals = values;
}

const GimpPlugInInfo PLUG_IN_INFO = {nullptr, nullptr, query, run};

MAIN()
