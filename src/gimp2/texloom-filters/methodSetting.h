// The row of a filter's settings that offers the choice of method, for the GIMP 2.10 filters.
#pragma once

#include <glib/gi18n.h>

#include "filterMethod.h"
#include "filterSettings.h"

// The method row, the last of a filter's settings, with the filter's default.
constexpr FilterSetting filter_method_row(gint32 fallback)
{
  return FilterSetting{SETTING_CHOICE,
                       "method",
                       "How the texture is made { pixel by pixel (0), "
                       "patch by patch, keeping structure (1) }",
                       N_("_Method:"),
                       FILTER_METHOD_PIXEL,
                       FILTER_METHOD_PATCH,
                       fallback,
                       0,
                       filter_method_choices};
}
