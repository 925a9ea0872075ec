// How one call of the control panel obtains its settings, decided from its run mode and its
// argument count before any other argument is read.
#pragma once

#include <libgimp/gimp.h>

enum SettingsSource {
  SETTINGS_NONE,      // the call fails at once
  SETTINGS_FROM_USER, // the dialog, opened on the last settings
  SETTINGS_FROM_LIST, // the call's own arguments
  SETTINGS_FROM_LAST, // the last settings, without a dialog
};

// Reads param[0] only when nparams is at least 1. A run mode other than the three known ones,
// and an interactive or last-values call whose count lies outside 3 to TEXLOOM_PARAMETER_COUNT,
// give SETTINGS_NONE; a non-interactive call of any count goes to the list, which checks it.
SettingsSource settings_source(gint nparams, const GimpParam *param);
