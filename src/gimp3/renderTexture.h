// Render Texture in GIMP 3.
#pragma once

#include "filterProcedure.h"

extern const FilterProcedure3 render_filter;
