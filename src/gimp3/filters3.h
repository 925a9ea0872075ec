// The filters in GIMP 3: Heal Selection, Uncrop, Render Texture and Make Seamless, each a
// GimpImageProcedure over the engine in this same program.
#pragma once

#include <libgimp/gimp.h>

#define HEAL_SELECTION_PROC "plug-in-texloom-heal-selection"
#define UNCROP_PROC "plug-in-texloom-uncrop"
#define RENDER_TEXTURE_PROC "plug-in-texloom-render-texture"
#define MAKE_SEAMLESS_PROC "plug-in-texloom-make-seamless"

// The filter procedure of that name with its arguments, menu entry and documentation; null for
// any other name.
GimpProcedure *filter_procedure(GimpPlugIn *plug_in, const gchar *name);
