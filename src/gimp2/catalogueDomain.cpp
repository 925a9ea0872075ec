// Registers the plug-ins' message catalogue with GIMP 2.10, which translates their menu labels
// and blurbs from it.
#include "catalogueDomain.h"

#include <libgimp/gimp.h>

#include "catalogue.h"

void register_texloom_catalogue()
{
  gchar *folder = texloom_locale_dir();
  gimp_plugin_domain_register(TEXLOOM_DOMAIN, folder);
  g_free(folder);
}
