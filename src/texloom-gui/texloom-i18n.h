// The control panel's message catalogue: every text a user sees is looked up in it.
#pragma once

#include <libintl.h>

#define TEXLOOM_GETTEXT_DOMAIN "texloom"
#define TEXLOOM_LOCALE_DIR "/usr/local/share/locale"

#define _(String) gettext(String)
