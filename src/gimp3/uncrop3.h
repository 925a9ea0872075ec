// Uncrop in GIMP 3.
#pragma once

#include "filterProcedure3.h"

extern const FilterProcedure3 uncrop_filter;
