// The message catalogue that every texloom program translates its texts from.
#pragma once

#include <libintl.h>

#define TEXLOOM_DOMAIN "texloom"
#define TEXLOOM_LOCALE_DIR "/usr/local/share/locale"

// Makes "texloom" the default domain, so that _() in the calling program translates from it.
inline void bind_texloom_catalogue()
{
  bindtextdomain(TEXLOOM_DOMAIN, TEXLOOM_LOCALE_DIR);
  bind_textdomain_codeset(TEXLOOM_DOMAIN, "UTF-8");
  textdomain(TEXLOOM_DOMAIN);
}
