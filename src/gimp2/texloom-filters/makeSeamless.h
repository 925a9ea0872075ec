// "Make Seamless": makes a layer tileable while keeping its middle, remaking only a band along
// its edges so that it continues across the opposite edge.
#pragma once

#include "filterProcedure.h"

extern const FilterProcedure make_seamless_procedure;
