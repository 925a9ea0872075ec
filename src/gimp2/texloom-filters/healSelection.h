// "Heal Selection": removes what the selection covers by filling it from its surroundings.
#pragma once

#include "filterProcedure.h"

#define HEAL_SELECTION_PROC "plug-in-texloom-heal-selection"

extern const FilterProcedure heal_selection_procedure;
