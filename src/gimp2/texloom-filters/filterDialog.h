// The small settings dialog every filter shows: one row per setting, Reset, Cancel and OK.
#pragma once

#include "filterProcedure.h"

// Shows the dialog of procedure with *values, which the widgets edit in place; Reset puts
// *defaults back. TRUE for OK, FALSE for Cancel or a closed window. The caller has initialised
// libgimpui.
gboolean filter_dialog(const FilterProcedure *procedure, const FilterValues *defaults,
                       FilterValues *values);
