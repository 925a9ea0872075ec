// "Heal Selection": removes what the selection covers by filling it from its surroundings.
#pragma once

#include "filterProcedure.h"

extern const FilterProcedure heal_selection_procedure;
