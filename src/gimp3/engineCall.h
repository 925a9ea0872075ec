// The engine procedure's work in GIMP 3, shared by "plug-in-texloom" and the control panel:
// its settings read from a call's config, checked, and run.
#pragma once

#include <libgimp/gimp.h>

// The settings of one call; the drawables are the config's references (engine_settings_clear).
struct EngineSettings3 {
  gboolean vtile;
  gboolean htile;
  gint use_context;
  GimpDrawable *corpus; // null: the target itself
  GimpDrawable *inmask; // texture transfer takes both maps; null for none
  GimpDrawable *outmask;
  gdouble map_weight;
  gdouble autism;
  gint neighbourhood;
  gint trys;
};

void engine_settings_from_config(GimpProcedureConfig *config, EngineSettings3 *settings);
void engine_settings_clear(EngineSettings3 *settings);

// Whether the call can take its drawables: the target and the texture source, and the maps of
// a texture transfer. FALSE with error set to the refusal otherwise.
gboolean check_engine_call(GimpDrawable *target, const EngineSettings3 *settings, GError **error);

// Synthesizes the checked target's selected pixels as one undo step. FALSE with error set when
// the run failed; the target is then as it was.
gboolean run_engine_call(GimpDrawable *target, const EngineSettings3 *settings, GError **error);
