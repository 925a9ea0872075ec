// Argument lists for a host procedure, drawn at random from its own parameter definitions:
// most values plausible for the parameter's name, the rest wrong in every way the host lets
// through (ids of the wrong kind or of nothing, negative and huge numbers, NaN).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <libgimp/gimp.h>

// What ids there are to choose from.
struct IdPool {
  std::vector<gint32> images;
  std::vector<gint32> layers;
  std::vector<gint32> layerImages; // the image of each layer
  std::vector<gint32> drawables;   // layers, masks, channels and selections
};

struct Arguments {
  std::vector<GimpParam> params;
  std::deque<std::string> strings; // storage for string values; a deque keeps them in place
  gint32 target;                   // the first drawable argument, or -1
};

// wildness: the chance, 0 to 1, that one value is drawn from the wrong values.
// allowInteractive: run mode 0 may be drawn.
void random_arguments(const GimpParamDef *defs, gint count, const IdPool *pool, gdouble wildness,
                      gboolean allowInteractive, GRand *prng, Arguments *args);

// The values, as Script-Fu would write them, for the log.
std::string describe_arguments(const Arguments *args);
