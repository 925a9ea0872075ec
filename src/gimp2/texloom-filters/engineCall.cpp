// The filters' one way into the engine: the 13-argument list through the procedure database.
#include "engineCall.h"

#include "texloom-parameters.h"

gboolean run_engine(const EngineRequest *request, FilterOutcome *outcome)
{
  TGimpAdapterParameters settings;
  setDefaultPluginParams(&settings);
  settings.corpus_id = request->corpus;
  settings.use_border = request->order;
  settings.h_tile = request->tileable;
  settings.v_tile = request->tileable;

  GimpParam target[3];
  target[ARG_RUN_MODE].type = GIMP_PDB_INT32;
  target[ARG_RUN_MODE].data.d_int32 = GIMP_RUN_NONINTERACTIVE;
  target[ARG_IMAGE].type = GIMP_PDB_IMAGE;
  target[ARG_IMAGE].data.d_image = request->image;
  target[ARG_DRAWABLE].type = GIMP_PDB_DRAWABLE;
  target[ARG_DRAWABLE].data.d_drawable = request->drawable;
  GimpParam args[TEXLOOM_PARAMETER_COUNT];
  set_parameters_to_list(&settings, target, 3, GIMP_RUN_NONINTERACTIVE, args);

  gint n_values = 0;
  GimpParam *values =
      gimp_run_procedure2(TEXLOOM_ENGINE_PROC, &n_values, TEXLOOM_PARAMETER_COUNT, args);
  if (n_values > 0 && values[0].data.d_status == GIMP_PDB_SUCCESS) {
    gimp_destroy_params(values, n_values);
    return TRUE;
  }
  *outcome = FILTER_SUCCESS;
  outcome->status = n_values > 0 ? values[0].data.d_status : GIMP_PDB_EXECUTION_ERROR;
  outcome->engine_values = values;
  outcome->n_engine_values = n_values;
  return FALSE;
}
