// The run mode and argument count checks of the control panel, kept apart from the host calls so
// that a short argument array is never read past its end.
#include "controlsCall.h"

#include "engineArguments.h"

static bool can_build_engine_list(gint nparams)
{
  return nparams >= ARG_DRAWABLE + 1 && nparams <= TEXLOOM_PARAMETER_COUNT;
}

SettingsSource settings_source(gint nparams, const GimpParam *param)
{
  if (nparams < 1)
    return SETTINGS_NONE;
  switch (param[ARG_RUN_MODE].data.d_int32) {
  case GIMP_RUN_INTERACTIVE:
    return can_build_engine_list(nparams) ? SETTINGS_FROM_USER : SETTINGS_NONE;
  case GIMP_RUN_NONINTERACTIVE:
    return SETTINGS_FROM_LIST;
  case GIMP_RUN_WITH_LAST_VALS:
    return can_build_engine_list(nparams) ? SETTINGS_FROM_LAST : SETTINGS_NONE;
  default:
    return SETTINGS_NONE;
  }
}
