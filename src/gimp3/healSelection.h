// Heal Selection in GIMP 3.
#pragma once

#include "filterProcedure.h"

extern const FilterProcedure3 heal_filter;
