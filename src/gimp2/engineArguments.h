// The argument list that both plug-ins speak to the host, and the settings record that the host
// keeps between calls as the record of last settings.
#pragma once

#include <cstddef>

#include <libgimp/gimp.h>

// The engine procedure and the control panel, which alone stores the last settings, with their
// rows.
#include "procedureTable.h"

constexpr int TEXLOOM_PARAMETER_COUNT = 13;

// Positions in the argument list; the order is the order of every call.
enum TexloomArgument {
  ARG_RUN_MODE = 0,
  ARG_IMAGE = 1,
  ARG_DRAWABLE = 2,
  ARG_VTILE = 3,
  ARG_HTILE = 4,
  ARG_USE_CONTEXT = 5,
  ARG_CORPUS = 6,
  ARG_INMASK = 7,
  ARG_OUTMASK = 8,
  ARG_MAP_WEIGHT = 9,
  ARG_AUTISM = 10,
  ARG_NEIGHBOURHOOD = 11,
  ARG_TRYS = 12,
};

// Also the stored record of last settings: the host keeps it as 48 bytes in the machine's byte
// order, so its layout must never change (pinned below).
struct GIMPAdapterParametersStruct {
  gint32 h_tile;        // seamlessly tileable left to right, 0 or 1
  gint32 v_tile;        // seamlessly tileable top to bottom, 0 or 1
  gint32 use_border;    // match context type, 0 to 8
  gint32 corpus_id;     // texture source; -1 when stored: the drawable the procedure runs on
  gint32 input_map_id;  // -1 for none
  gint32 output_map_id; // -1 for none
  gdouble map_weight;
  gdouble autism; // sensitivity to outliers
  gint32 neighbours;
  gint32 trys;
};
typedef struct GIMPAdapterParametersStruct TGimpAdapterParameters;

constexpr gint TEXLOOM_STORED_RECORD_SIZE = 48;
static_assert(sizeof(TGimpAdapterParameters) == TEXLOOM_STORED_RECORD_SIZE);
static_assert(offsetof(TGimpAdapterParameters, h_tile) == 0);
static_assert(offsetof(TGimpAdapterParameters, v_tile) == 4);
static_assert(offsetof(TGimpAdapterParameters, use_border) == 8);
static_assert(offsetof(TGimpAdapterParameters, corpus_id) == 12);
static_assert(offsetof(TGimpAdapterParameters, input_map_id) == 16);
static_assert(offsetof(TGimpAdapterParameters, output_map_id) == 20);
static_assert(offsetof(TGimpAdapterParameters, map_weight) == 24);
static_assert(offsetof(TGimpAdapterParameters, autism) == 32);
static_assert(offsetof(TGimpAdapterParameters, neighbours) == 40);
static_assert(offsetof(TGimpAdapterParameters, trys) == 44);

// Writes the default of every field.
void setDefaultPluginParams(TGimpAdapterParameters *param);

// Loads the record stored under plugin_name, or the defaults (with the host message "No last
// settings, using defaults.") when nothing of the record's size is stored; a corpus of -1
// becomes default_drawable. Always returns TRUE.
gboolean get_last_parameters(TGimpAdapterParameters *param, gint32 default_drawable,
                             const gchar *plugin_name);

// Stores the record under the control panel's name, the corpus written as -1 when it is
// drawable_id; *params is the same as before on return.
void set_last_parameters(TGimpAdapterParameters *params, gint32 drawable_id);

// Fills the record from a host argument list of exactly TEXLOOM_PARAMETER_COUNT entries. Any
// other count shows "Wrong parameter count.", leaves the record untouched and returns FALSE.
// No value is checked here.
gboolean get_parameters_from_list(TGimpAdapterParameters *param, gint n_args,
                                  const GimpParam *args);

// Builds a full argument list in temp (TEXLOOM_PARAMETER_COUNT entries): the first nargs
// entries of args, run mode replaced by runmode, then the record. Asserts 3 <= nargs <= 13.
void set_parameters_to_list(const TGimpAdapterParameters *param, const GimpParam *args, gint nargs,
                            gint32 runmode, GimpParam *temp);
