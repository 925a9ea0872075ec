// The filters by procedure name. Each works on plain buffers in this process: the engine
// matches on 8-bit copies and every filled pixel is written as an exact copy of its source at
// the image's own precision, so no temporary image is ever made (filterRun3).
#include "filters3.h"

#include "procedureTable.h"

GimpProcedure *filter_procedure(GimpPlugIn *plug_in, const gchar *name)
{
  if (g_strcmp0(name, HEAL_SELECTION_PROC) == 0)
    return heal_selection_procedure(plug_in);
  if (g_strcmp0(name, UNCROP_PROC) == 0)
    return uncrop_procedure(plug_in);
  if (g_strcmp0(name, RENDER_TEXTURE_PROC) == 0)
    return render_texture_procedure(plug_in);
  if (g_strcmp0(name, MAKE_SEAMLESS_PROC) == 0)
    return make_seamless_procedure(plug_in);
  return nullptr;
}
