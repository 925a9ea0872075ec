// The engine procedure's settings and messages as both hosts' plug-ins declare and speak them:
// the defaults, the descriptions of the arguments and every refusal, untranslated (mark them
// with N_ where used, translate with _ when shown). No host calls.
#pragma once

#include <glib.h>
#include <glib/gi18n.h>

#include "pixel/engineParams.h"

// The defaults of the settings.
constexpr gint32 TEXLOOM_DEFAULT_VTILE = 0;          // not tileable top to bottom
constexpr gint32 TEXLOOM_DEFAULT_HTILE = 0;          // not tileable left to right
constexpr gint32 TEXLOOM_DEFAULT_USE_CONTEXT = 1;    // random order, matching the context
constexpr gdouble TEXLOOM_DEFAULT_MAP_WEIGHT = 0.5;  // maps and colours count alike
constexpr gdouble TEXLOOM_DEFAULT_AUTISM = 0.117;    // a moderate dislike of single bad pixels
constexpr gint32 TEXLOOM_DEFAULT_NEIGHBOURHOOD = 30; // pixels compared per patch
constexpr gint32 TEXLOOM_DEFAULT_TRYS = 200;         // random probes per pixel

// The messages that refuse a drawable of the call, by its role.
struct TexloomDrawableRole {
  const char *no_drawable;
  const char *bad_mode;
};
inline constexpr TexloomDrawableRole TEXLOOM_CORPUS_ROLE = {
    N_("The texture source (corpus) is not a drawable."),
    N_("The texture source (corpus) must be an RGB or grey drawable."),
};
inline constexpr TexloomDrawableRole TEXLOOM_INPUT_MAP_ROLE = {
    N_("The input map (inmask) is not a drawable."),
    N_("The input map (inmask) must be an RGB or grey drawable."),
};
inline constexpr TexloomDrawableRole TEXLOOM_OUTPUT_MAP_ROLE = {
    N_("The output map (outmask) is not a drawable."),
    N_("The output map (outmask) must be an RGB or grey drawable."),
};

inline constexpr const char *TEXLOOM_MSG_INCOMPATIBLE_MODE = N_("Incompatible image mode.");
inline constexpr const char *TEXLOOM_MSG_GROUP_TARGET =
    N_("The target is a layer group, whose pixels cannot be changed.");
inline constexpr const char *TEXLOOM_MSG_LOCKED_TARGET = N_("The target's pixels are locked.");
inline constexpr const char *TEXLOOM_MSG_NEGATIVE_NEIGHBOURHOOD =
    N_("The neighbourhood size (neighbourhood) must not be negative.");
inline constexpr const char *TEXLOOM_MSG_NEGATIVE_TRYS =
    N_("The search thoroughness (trys) must not be negative.");
inline constexpr const char *TEXLOOM_MSG_CHANNEL_COUNTS =
    N_("The input texture and output image must have the same number of color channels.");
inline constexpr const char *TEXLOOM_MSG_MAP_MODES =
    N_("The input and output maps must have the same mode");
inline constexpr const char *TEXLOOM_MSG_INPUT_MAP_SIZE =
    N_("The input map should be the same size as the input texture image");
inline constexpr const char *TEXLOOM_MSG_OUTPUT_MAP_SIZE =
    N_("The output map should be the same size as the output image");
inline constexpr const char *TEXLOOM_MSG_NOT_WRITTEN =
    N_("The synthesized pixels could not be written into the target.");

// The message of an engine result other than success.
const char *texloom_engine_failure_message(int result);
