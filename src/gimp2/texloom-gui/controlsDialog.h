// The control panel's settings dialog, which shows every setting of a settings record and lets
// the user edit it in place.
#pragma once

#include <glib.h>

#include "engineArguments.h"

// Shows the dialog, runs a nested main loop until the user leaves it, and returns TRUE for OK,
// FALSE for Cancel or a closed window. The widgets write into *parameters as they change, so a
// cancelled dialog leaves it edited all the same: the caller then discards it. When "Use texture
// transfer" ends unticked, both map ids come back as -1. The toolkit must be initialised.
gboolean get_parameters_by_asking(TGimpAdapterParameters *parameters);
