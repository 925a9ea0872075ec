// The engine procedure's work in GIMP 3, shared by "plug-in-texloom" and the control panel:
// its arguments declared once, read from a call's config, checked, and run.
#pragma once

#include <libgimp/gimp.h>

#define TEXLOOM_ENGINE_PROC "plug-in-texloom"
#define TEXLOOM_CONTROLS_PROC "plug-in-texloom-controls"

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

// Declares the engine's arguments after the run mode, image and drawables, with the 2.10 names
// in GIMP 3's spelling (use-context, map-weight), their ranges and defaults.
void add_engine_arguments(GimpProcedure *procedure);

void engine_settings_from_config(GimpProcedureConfig *config, EngineSettings3 *settings);
void engine_settings_clear(EngineSettings3 *settings);

// Checks the call and synthesizes the target's selected pixels as one undo step. NULL on
// success, else the untranslated message of the refusal or failure; the target is then as it
// was.
const gchar *run_engine_call(GimpDrawable *target, const EngineSettings3 *settings);

// Exactly one drawable, or a translated message (g_free) that says why not.
gchar *check_one_drawable(GimpDrawable **drawables, GimpDrawable **drawable);

// The return values of a failure with message (translated here).
GimpValueArray *fail_with(GimpProcedure *procedure, const gchar *message);
