// "Render Texture": a new image filled with texture like the selection or the whole layer.
#pragma once

#include "filterProcedure.h"

extern const FilterProcedure render_texture_procedure;
