// Make Seamless (Keep the Middle) in GIMP 3.
#pragma once

#include "filterProcedure.h"

extern const FilterProcedure3 seamless_filter;
