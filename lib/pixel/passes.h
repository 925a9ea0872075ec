// The table of passes: for each of the synthesis passes, the first and the end index
// (exclusive) into the ordered target points.
#pragma once

#include <glib.h>

constexpr guint PASS_COUNT = 6;

typedef guint TRepetionParameters[PASS_COUNT][2];

// Fills the table for countTargetPoints target points: the first two passes cover them all,
// each later pass three quarters of the prefix before it, rounded down.
void prepare_repetition_parameters(guint repetition_params[][2], guint countTargetPoints);

// TRUE when a pass that changed `betters` of all countTargetPoints (> 0) target points changed
// too few for another pass to be worth running: under one tenth, the quotient taken in single
// precision, so that exactly one tenth still lets the next pass run.
gboolean isLastPassByChanges(gulong betters, guint countTargetPoints);
