// The shared argument list and the conversions between it, the settings record and the host's
// stored record of last settings.
#include "engineArguments.h"

#include "engineMessages.h"
#include "procedureDefs.h"

// The list is the run mode, image and drawable, then the engine's rows in order.
static_assert((int)ARG_TRYS - (int)ARG_VTILE == (int)ENGINE_TRYS - (int)ENGINE_VTILE);
static_assert(TEXLOOM_PARAMETER_COUNT == (int)ARG_VTILE + (int)ENGINE_ARGUMENT_COUNT);

void setDefaultPluginParams(TGimpAdapterParameters *param)
{
  param->corpus_id = -1;     // the drawable the procedure runs on
  param->input_map_id = -1;  // no texture transfer
  param->output_map_id = -1; // no texture transfer
  param->v_tile = TEXLOOM_DEFAULT_VTILE;
  param->h_tile = TEXLOOM_DEFAULT_HTILE;
  param->use_border = TEXLOOM_DEFAULT_USE_CONTEXT;
  param->map_weight = TEXLOOM_DEFAULT_MAP_WEIGHT;
  param->autism = TEXLOOM_DEFAULT_AUTISM;
  param->neighbours = TEXLOOM_DEFAULT_NEIGHBOURHOOD;
  param->trys = TEXLOOM_DEFAULT_TRYS;
}

// The host copies a stored block whole, whatever its size, so only a block of exactly the
// record's size may be copied into it; an older or foreign block is passed over.
static gboolean load_stored_record(TGimpAdapterParameters *param, const gchar *plugin_name)
{
  const gint size = gimp_procedural_db_get_data_size(plugin_name);
  if (size != TEXLOOM_STORED_RECORD_SIZE) {
    if (size > 0)
      g_debug("Ignoring %d stored bytes under %s: a settings record has %d.", size, plugin_name,
              TEXLOOM_STORED_RECORD_SIZE);
    return FALSE;
  }
  return gimp_procedural_db_get_data(plugin_name, param);
}

gboolean get_last_parameters(TGimpAdapterParameters *param, gint32 default_drawable,
                             const gchar *plugin_name)
{
  setDefaultPluginParams(param);
  if (!load_stored_record(param, plugin_name)) {
    setDefaultPluginParams(param);
    gimp_message("No last settings, using defaults.");
  }
  if (param->corpus_id == -1)
    param->corpus_id = default_drawable;
  return TRUE;
}

void set_last_parameters(TGimpAdapterParameters *params, gint32 drawable_id)
{
  if (params->corpus_id == drawable_id)
    params->corpus_id = -1;
  gimp_procedural_db_set_data(TEXLOOM_CONTROLS_PROC, params, TEXLOOM_STORED_RECORD_SIZE);
  if (params->corpus_id == -1)
    params->corpus_id = drawable_id;
}

gboolean get_parameters_from_list(TGimpAdapterParameters *param, gint n_args, const GimpParam *args)
{
  if (n_args != TEXLOOM_PARAMETER_COUNT) {
    gimp_message("Wrong parameter count.");
    return FALSE;
  }
  param->v_tile = args[ARG_VTILE].data.d_int32;
  param->h_tile = args[ARG_HTILE].data.d_int32;
  param->use_border = args[ARG_USE_CONTEXT].data.d_int32;
  param->corpus_id = args[ARG_CORPUS].data.d_int32;
  param->input_map_id = args[ARG_INMASK].data.d_int32;
  param->output_map_id = args[ARG_OUTMASK].data.d_int32;
  param->map_weight = args[ARG_MAP_WEIGHT].data.d_float;
  param->autism = args[ARG_AUTISM].data.d_float;
  param->neighbours = args[ARG_NEIGHBOURHOOD].data.d_int32;
  param->trys = args[ARG_TRYS].data.d_int32;
  return TRUE;
}

void set_parameters_to_list(const TGimpAdapterParameters *param, const GimpParam *args, gint nargs,
                            gint32 runmode, GimpParam *temp)
{
  // The assertion reports the expression exactly as written here.
  // clang-format off
  g_assert(nargs>=3 && nargs<=TEXLOOM_PARAMETER_COUNT);
  // clang-format on
  for (gint i = 0; i < nargs; i++)
    temp[i] = args[i];
  temp[ARG_RUN_MODE].data.d_int32 = runmode;
  temp[ARG_VTILE].data.d_int32 = param->v_tile;
  temp[ARG_HTILE].data.d_int32 = param->h_tile;
  temp[ARG_USE_CONTEXT].data.d_int32 = param->use_border;
  temp[ARG_CORPUS].data.d_int32 = param->corpus_id;
  temp[ARG_INMASK].data.d_int32 = param->input_map_id;
  temp[ARG_OUTMASK].data.d_int32 = param->output_map_id;
  temp[ARG_MAP_WEIGHT].data.d_float = param->map_weight;
  temp[ARG_AUTISM].data.d_float = param->autism;
  temp[ARG_NEIGHBOURHOOD].data.d_int32 = param->neighbours;
  temp[ARG_TRYS].data.d_int32 = param->trys;
  const ArgumentRow *rows = procedure_rows[PROCEDURE_ENGINE].arguments;
  for (gint i = ARG_VTILE; i < TEXLOOM_PARAMETER_COUNT; i++)
    temp[i].type = argument_type(rows[i - ARG_VTILE].kind);
}
