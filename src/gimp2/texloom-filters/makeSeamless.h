// "Make Seamless": makes a layer tileable while keeping its middle, remaking only a band along
// its edges so that it continues across the opposite edge.
#pragma once

#include "filterProcedure.h"

#define MAKE_SEAMLESS_PROC "plug-in-texloom-make-seamless"

extern const FilterProcedure make_seamless_procedure;
