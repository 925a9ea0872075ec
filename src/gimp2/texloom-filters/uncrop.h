// "Uncrop": enlarges the canvas on every side and fills the new border from the image's own edge.
#pragma once

#include "filterProcedure.h"

extern const FilterProcedure uncrop_procedure;
