// The procedures that both GIMPs register, as rows: each procedure's name, texts and menu
// entry, and each of its arguments after the run mode, image and drawables, with its kind,
// range, default and choices. Each host turns the rows into its own declarations in one loop,
// so a text or a range is one row in one place. No host calls.
#pragma once

#include <glib.h>

// What an argument holds, and so how each host declares it.
enum ArgumentKind {
  ARGUMENT_NUMBER,   // a whole number: INT32 in 2.10, int in GIMP 3
  ARGUMENT_REAL,     // FLOAT in 2.10, double in GIMP 3
  ARGUMENT_TOGGLE,   // INT32 0 or 1 in 2.10, boolean in GIMP 3
  ARGUMENT_CHOICE,   // INT32 0 to count - 1 in 2.10, a GimpChoice of nicks in GIMP 3
  ARGUMENT_DRAWABLE, // an INT32 drawable id in 2.10, a drawable in GIMP 3
};

// One value of a choice: its index is its number in 2.10 and its id in GIMP 3.
struct ArgumentChoice {
  const char *nick;  // GIMP 3's value, as scripts name it
  const char *label; // the dialogs' label, translatable (N_)
  const char *help;  // how 2.10's description lists it; NULL: as labelled
};

struct ArgumentRow {
  ArgumentKind kind;
  const char *name;  // in GIMP 3's spelling (ProcedureRow::gimp2_underscores)
  const char *label; // the dialogs' label, with a mnemonic and no colon, translatable (N_)
  const char *blurb; // the description the procedure browsers show, untranslated; 2.10 adds
                     // the values of a toggle or a choice, both hosts what no drawable means
  gdouble lower;     // numbers and reals; a choice's run from 0 to count - 1
  gdouble upper;
  gdouble fallback;     // the default; a choice's index, a toggle's 0 or 1
  gdouble slider_lower; // numbers and reals: the part of the range a dialog's slider offers
  gdouble slider_upper;
  const ArgumentChoice *choices; // choices only
  gint n_choices;
  const char *none;    // drawables: what no drawable stands for in GIMP 3 (2.10 below)
  gboolean gimp2_none; // drawables: 2.10 takes -1 for none
  gboolean aux;        // GIMP 3 only, as an auxiliary argument that no call passes
};

// A number argument that a dialog greys out while a choice argument holds one value: a
// setting that the choice leaves unused.
struct ArgumentIdleWhile {
  gint row;        // the number's index in the arguments; -1: none
  gint choice_row; // the choice's index
  gint choice;     // the choice's index of the value
};

struct ProcedureRow {
  const char *name;
  const char *title;      // of its dialog, translatable (N_); NULL: the host's own
  const char *blurb;      // translatable (N_)
  const char *help;       // translatable (N_)
  const char *menu_label; // translatable (N_); NULL: no menu entry
  const char *menu_path;  // NULL: no menu entry
  const ArgumentRow *arguments;
  gint n_arguments;
  // 2.10 spells this procedure's argument names with '_' for '-', as it was first published.
  gboolean gimp2_underscores;
  const char *return_image; // the name of the new image it returns; NULL: none
  ArgumentIdleWhile idle;
  const char *progress; // what the progress bar says while it runs, translatable (N_); NULL:
                        // the engine's own steps
};

// Every procedure's attribution, in both hosts.
inline constexpr const char *PROCEDURE_AUTHORS = "The texloom developers";
inline constexpr const char *PROCEDURE_COPYRIGHT = "Copyright the texloom developers";
// The description of a procedure's new image, in both hosts.
inline constexpr const char *PROCEDURE_RETURN_IMAGE_BLURB = "The new image";

#define TEXLOOM_ENGINE_PROC "plug-in-texloom"
#define TEXLOOM_CONTROLS_PROC "plug-in-texloom-controls"
#define HEAL_SELECTION_PROC "plug-in-texloom-heal-selection"
#define UNCROP_PROC "plug-in-texloom-uncrop"
#define RENDER_TEXTURE_PROC "plug-in-texloom-render-texture"
#define MAKE_SEAMLESS_PROC "plug-in-texloom-make-seamless"

// The procedures in the order both hosts register them.
enum ProcedureId {
  PROCEDURE_ENGINE,
  PROCEDURE_CONTROLS,
  PROCEDURE_HEAL_SELECTION,
  PROCEDURE_UNCROP,
  PROCEDURE_RENDER_TEXTURE,
  PROCEDURE_MAKE_SEAMLESS,
  PROCEDURE_COUNT
};

extern const ProcedureRow procedure_rows[PROCEDURE_COUNT];

// The engine procedure's arguments by index into its rows, shared by the control panel.
enum EngineArgument {
  ENGINE_VTILE,
  ENGINE_HTILE,
  ENGINE_USE_CONTEXT,
  ENGINE_CORPUS,
  ENGINE_INMASK,
  ENGINE_OUTMASK,
  ENGINE_MAP_WEIGHT,
  ENGINE_AUTISM,
  ENGINE_NEIGHBOURHOOD,
  ENGINE_TRYS,
  ENGINE_ARGUMENT_COUNT
};

// The filters' arguments by index into their rows.
enum HealArgument { HEAL_SAMPLING_WIDTH, HEAL_SAMPLE_FROM, HEAL_FILL_ORDER, HEAL_METHOD };
enum UncropArgument { UNCROP_PERCENT, UNCROP_METHOD };
enum RenderArgument { RENDER_WIDTH, RENDER_HEIGHT, RENDER_TILEABLE, RENDER_METHOD };
enum SeamlessArgument { SEAMLESS_BAND, SEAMLESS_METHOD };

// The largest texture Render Texture makes, each way.
inline constexpr gint RENDER_MAX_SIZE = 10000;

// The row of the procedure of that name; NULL for any other name.
const ProcedureRow *find_procedure_row(const char *name);
// What the progress bar says while the named procedure runs, translated.
const char *progress_text(const char *name);

// The index of the argument of that name in procedure's rows; -1 for none.
gint find_argument_row(const ProcedureRow *procedure, const char *name);
