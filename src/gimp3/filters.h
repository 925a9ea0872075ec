// The filters in GIMP 3: Heal Selection, Uncrop, Render Texture and Make Seamless, each a
// GimpImageProcedure over the engine in this same program, in a file of its own.
#pragma once

#include <libgimp/gimp.h>

#include "healSelection.h"
#include "makeSeamless.h"
#include "renderTexture.h"
#include "uncrop.h"

// The filter procedure of that name, made from its row and its filter table; null for
// any other name.
GimpProcedure *filter_procedure(GimpPlugIn *plug_in, const gchar *name);
