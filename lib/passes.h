// The table of passes: for each of the synthesis passes, the first and the end index
// (exclusive) into the ordered target points.
#pragma once

#include <glib.h>

constexpr guint PASS_COUNT = 6;

typedef guint TRepetionParameters[PASS_COUNT][2];
