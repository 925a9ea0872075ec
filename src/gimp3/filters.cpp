// The filters by procedure name. Each works on plain buffers in this process: the engine
// matches on 8-bit copies and every filled pixel is written as an exact copy of its source at
// the image's own precision, so no temporary image is ever made (filterRun3).
#include "filters.h"

#include <initializer_list>

#include "procedureTable.h"

GimpProcedure *filter_procedure(GimpPlugIn *plug_in, const gchar *name)
{
  for (const FilterProcedure3 *filter :
       {&heal_filter, &uncrop_filter, &render_filter, &seamless_filter})
    if (g_strcmp0(procedure_rows[filter->id].name, name) == 0)
      return new_filter_procedure(plug_in, filter);
  return nullptr;
}
