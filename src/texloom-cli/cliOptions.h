// The command line of texloom-cli: what it asks for, with the plug-in's defaults, and its
// parsing and help text.
#pragma once

#include <glib.h>

#include "pixel/engineParams.h"
#include "filterGeometry.h"

// What the program is to do with the images.
enum CliMode {
  CLI_MODE_SYNTHESIZE, // fill INPUT's masked (or every) pixel from the texture source
  CLI_MODE_HEAL,       // remove INPUT's masked area using only its own surroundings
  CLI_MODE_RENDER,     // render a new image of a given size from INPUT
  CLI_MODE_TILE_BAND,  // make INPUT tileable, making again only a band along its edges
};

// How the pixels are made: the engine's pixel-by-pixel synthesis or the multi-scale patch fill.
enum CliMethod {
  CLI_METHOD_DEFAULT, // the job's default (filterMethod.h)
  CLI_METHOD_PIXEL,
  CLI_METHOD_PATCH,
};

enum CliRequest {
  CLI_REQUEST_RUN,
  CLI_REQUEST_HELP,
  CLI_REQUEST_VERSION,
};

// File names point into argv. The engine settings are filled exactly as the plug-in fills
// them, so a setting left out behaves as the plug-in's default.
struct CliOptions {
  CliRequest request;
  CliMode mode;
  const char *input;
  const char *output;
  const char *mask;
  const char *corpus; // null: INPUT is the texture source
  const char *corpusMask;
  const char *inputMap;
  const char *outputMap;
  guint healRadius;    // the band's width (--heal RADIUS)
  SampleFrom healFrom; // the band around the mask, or the whole of INPUT
  guint renderWidth;
  guint renderHeight;
  guint tileBand; // the band's width in pixels; 0 without --tile-band
  CliMethod method;
  int exactCopies;       // --exact-copies: no tone correction after the patch fill's copy
  gboolean correctTones; // the patch fill corrects its tones: the job's default, unless
                         // exactCopies
  gboolean progress;
  gboolean timings;
  TImageSynthParameters engine;
};

// Fills options from the command line. Returns EXIT_STATUS_OK, or EXIT_STATUS_USAGE after
// a one-line message naming the offending option or argument.
int parse_cli_options(int argc, char **argv, gboolean stderr_is_terminal, CliOptions *options);
void print_help();
void print_version();
