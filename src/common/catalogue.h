// The message catalogue that every texloom plug-in translates its texts from, and where it lies.
#pragma once

#include <glib.h>

#define TEXLOOM_DOMAIN "texloom"

// The locale folder of the running program: "locale" beside the program when that folder
// exists, as a per-user install lays it out, else the system's locale folder that a package
// fills. Newly allocated.
gchar *texloom_locale_dir();

// Whether the catalogues lie in a "locale" folder beside the running program.
gboolean texloom_catalogue_beside_program();

// Binds the catalogue to its folder and makes "texloom" the default domain, so that _() in the
// calling program translates from it.
void bind_texloom_catalogue();
