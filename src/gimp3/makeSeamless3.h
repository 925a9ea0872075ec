// Make Seamless (Keep the Middle) in GIMP 3.
#pragma once

#include "filterProcedure3.h"

extern const FilterProcedure3 seamless_filter;
