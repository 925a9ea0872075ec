// Finds the plug-ins' message catalogue beside the program or in the system's locale folder.
#include "catalogue.h"

#include <libintl.h>

// The "locale" folder beside the running program, or nullptr when there is none.
static gchar *locale_dir_beside_program()
{
  // GIMP starts a plug-in by its full path, but the kernel's link is exact even when it does not.
  gchar *program = g_file_read_link("/proc/self/exe", nullptr);
  if (program == nullptr)
    return nullptr;
  gchar *folder = g_path_get_dirname(program);
  gchar *beside = g_build_filename(folder, "locale", nullptr);
  g_free(folder);
  g_free(program);
  if (g_file_test(beside, G_FILE_TEST_IS_DIR))
    return beside;
  g_free(beside);
  return nullptr;
}

gchar *texloom_locale_dir()
{
  gchar *beside = locale_dir_beside_program();
  return beside != nullptr ? beside : g_strdup(TEXLOOM_SYSTEM_LOCALE_DIR);
}

gboolean texloom_catalogue_beside_program()
{
  gchar *beside = locale_dir_beside_program();
  g_free(beside);
  return beside != nullptr;
}

void bind_texloom_catalogue()
{
  gchar *folder = texloom_locale_dir();
  bindtextdomain(TEXLOOM_DOMAIN, folder);
  g_free(folder);
  bind_textdomain_codeset(TEXLOOM_DOMAIN, "UTF-8");
  textdomain(TEXLOOM_DOMAIN);
}
