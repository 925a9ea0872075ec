// Draws argument values by type and name.
#include <climits>
#include <cmath>
#include <cstring>

#include "randomArguments.h"

// Builds the argument list for one procedure call and renders it as text for the log.
// random_arguments first draws one layer as the target, then decides for each parameter whether it
// gets a plausible or a wrong value. random_value makes that draw by parameter type, and for
// integers by name too, with plausible image and drawable values tied to the target so that they
// fit together. The randomness comes from the caller's prng, so the same seed, pool and
// definitions give the same list. describe_arguments then reads the stored values back by their
// type.
template <typename T, size_t N> static T pick(const T (&values)[N], GRand *prng)
{
  return values[g_rand_int_range(prng, 0, (gint32)N)];
}

// An empty list gives -1, because g_rand_int_range needs an upper bound above its lower one.
static gint32 pick_id(const std::vector<gint32> &ids, GRand *prng)
{
  return ids.empty() ? -1 : ids[g_rand_int_range(prng, 0, (gint32)ids.size())];
}

// Ids that name nothing, or name something only by accident.
static gint32 wild_id(const IdPool *pool, GRand *prng)
{
  const gint32 nothing[] = {-1, 0, -2, 9999, INT_MAX, INT_MIN};
  // The upper bound is exclusive, so each of the four sources has an equal chance. An image id may
  // land where a drawable is expected, and the reverse.
  switch (g_rand_int_range(prng, 0, 4)) {
  case 0:
    return pick_id(pool->images, prng);
  case 1:
    return pick_id(pool->drawables, prng);
  case 2:
    return pick(nothing, prng);
  default:
    return g_rand_int_range(prng, -5, 200);
  }
}

// Values that are valid but only make a call run for minutes: a huge probe count, a huge
// rendered image. The wrong values around them are still drawn.
struct ExpensiveArgument {
  const char *name;
  gint32 cheapest, largestValid; // valid values above cheapest become cheapest
};
constexpr ExpensiveArgument EXPENSIVE[] = {
    {"trys", 1000, G_MAXINT32},
    {"width", 64, 10000},
    {"height", 64, 10000},
};

// Half the draws come from the fixed values and half are ids. For "width", 100 or 9999 becomes 64,
// while INT_MAX lies above largestValid and passes through as a wrong value. For "trys", INT_MAX
// counts as valid and becomes 1000.
static gint32 wild_int(const IdPool *pool, const std::string &name, GRand *prng)
{
  const gint32 values[] = {-1, 0, 1, 2, 3, 8, 9, 64, 65, -2, 100, 1000, INT_MAX, INT_MIN, -1000};
  gint32 v = g_rand_boolean(prng) ? pick(values, prng) : wild_id(pool, prng);
  for (const ExpensiveArgument &e : EXPENSIVE)
    if (name == e.name && v > e.cheapest && v <= e.largestValid)
      v = e.cheapest;
  return v;
}

static gdouble wild_float(GRand *prng)
{
  const gdouble values[] = {NAN,    INFINITY, -INFINITY, -1.0, 0.0, -0.0, 1e308,
                            -1e308, 1e-308,   5e-324,    0.5,  1e9, 2.0,  100.0};
  return pick(values, prng);
}

// Plausible ranges by argument name, for the engine procedure and the filters; any other
// integer is drawn from 0 to 10.
struct PlausibleRange {
  const char *name;
  gint32 lowest, highest;
};
constexpr PlausibleRange PLAUSIBLE[] = {
    {"vtile", 0, 1},    {"htile", 0, 1},           {"use_context", 0, 8}, {"neighbourhood", 1, 64},
    {"trys", 1, 60},    {"sampling-width", 1, 30}, {"sample-from", 0, 3}, {"fill-order", 0, 2},
    {"percent", 1, 60}, {"width", 1, 40},          {"height", 1, 40},     {"tileable", 0, 1},
};

// The names are compared exactly, and the two kinds that hold layer ids are handled before the
// table. A "corpus" is the target half the time, otherwise a random layer.
static gint32 plausible_int(const std::string &name, const IdPool *pool, gint32 target, GRand *prng)
{
  if (name == "corpus")
    return g_rand_boolean(prng) ? target : pick_id(pool->layers, prng);
  // Three draws in four give -1, the fourth a layer from the pool.
  if (name == "inmask" || name == "outmask")
    return g_rand_int_range(prng, 0, 4) ? -1 : pick_id(pool->layers, prng);
  for (const PlausibleRange &r : PLAUSIBLE)
    if (name == r.name)
      return g_rand_int_range(prng, r.lowest, r.highest + 1);
  return g_rand_int_range(prng, 0, 11);
}

static gint32 run_mode(gboolean allowInteractive, GRand *prng)
{
  const gint32 modes[] = {GIMP_RUN_NONINTERACTIVE, GIMP_RUN_WITH_LAST_VALS, -1, 3, 1000, INT_MIN};
  const gint32 mode = pick(modes, prng);
  return allowInteractive && g_rand_int_range(prng, 0, 4) == 0 ? GIMP_RUN_INTERACTIVE : mode;
}

// layers and layerImages are parallel lists and must have equal length. A layer that is not in the
// pool, such as -1 from an empty one, gets the first image, or -1 when there is none.
static gint32 image_of(const IdPool *pool, gint32 layer)
{
  for (size_t i = 0; i < pool->layers.size(); i++)
    if (pool->layers[i] == layer)
      return pool->layerImages[i];
  return pool->images.empty() ? -1 : pool->images[0];
}

// Narrow types keep only the low bits: -1 is stored as 255 in an INT8, and INT_MAX as -1 in an
// INT16.
static void set_int(GimpParam *p, const GimpParamDef *def, gint32 v)
{
  p->type = def->type;
  switch (def->type) {
  case GIMP_PDB_INT16:
    p->data.d_int16 = (gint16)v;
    break;
  case GIMP_PDB_INT8:
    p->data.d_int8 = (guint8)v;
    break;
  default:
    p->data.d_int32 = v; // every id type shares this member
  }
}

static const char *wild_string(GRand *prng)
{
  const char *values[] = {"", "x", "%s%n%s", "\xff\xfe", "plug-in-texloom", "../../etc/passwd"};
  return pick(values, prng);
}

static void random_value(const GimpParamDef *def, const IdPool *pool, gboolean wild,
                         gboolean allowInteractive, gint32 target, GRand *prng, Arguments *args,
                         GimpParam *p)
{
  std::string name = def->name;
  // Sets the type and a zero for every kind of parameter. The cases below that store no integer
  // then only fill in their own member.
  set_int(p, def, 0);
  switch (def->type) {
  case GIMP_PDB_INT32:
  case GIMP_PDB_INT16:
  case GIMP_PDB_INT8:
    if (name == "run_mode" || name == "run-mode")
      set_int(p, def, wild ? run_mode(allowInteractive, prng) : GIMP_RUN_NONINTERACTIVE);
    else
      set_int(p, def, wild ? wild_int(pool, name, prng) : plausible_int(name, pool, target, prng));
    break;
  case GIMP_PDB_FLOAT:
    p->data.d_float = wild ? wild_float(prng) : g_rand_double_range(prng, 0.01, 1.0);
    break;
  case GIMP_PDB_STRING:
    args->strings.push_back(wild ? wild_string(prng) : "texloom");
    // The pointer is borrowed from args->strings. It lasts until that list is cleared or
    // destroyed, must not be released with g_free, and in a copy of args would still point into
    // the original.
    p->data.d_string = (gchar *)args->strings.back().c_str();
    break;
  case GIMP_PDB_IMAGE:
    p->data.d_image = wild ? wild_id(pool, prng) : image_of(pool, target);
    break;
  case GIMP_PDB_DRAWABLE:
  case GIMP_PDB_LAYER:
  case GIMP_PDB_CHANNEL:
    p->data.d_drawable = wild ? wild_id(pool, prng) : target;
    break;
  default:
    break; // colours, arrays and the rest keep a zeroed value of their type
  }
}

void random_arguments(const GimpParamDef *defs, gint count, const IdPool *pool, gdouble wildness,
                      gboolean allowInteractive, GRand *prng, Arguments *args)
{
  // Drawn once for the whole call, so that the plausible image, drawable and corpus values agree
  // with each other.
  const gint32 target = pick_id(pool->layers, prng);
  args->params.assign(count, GimpParam{});
  args->strings.clear();
  args->target = -1;
  for (gint i = 0; i < count; i++) {
    // g_rand_double is below 1, so a wildness of 0 gives no wrong values and a wildness of 1 gives
    // nothing else.
    const gboolean wild = g_rand_double(prng) < wildness;
    random_value(&defs[i], pool, wild, allowInteractive, target, prng, args, &args->params[i]);
    const GimpPDBArgType type = defs[i].type;
    const gboolean isDrawable =
        type == GIMP_PDB_DRAWABLE || type == GIMP_PDB_LAYER || type == GIMP_PDB_CHANNEL;
    // Only parameters of a drawable type count, not layer ids passed as plain integers. A value of
    // -1 leaves the place open for a later drawable argument.
    if (isDrawable && args->target == -1)
      args->target = args->params[i].data.d_drawable;
  }
}

static std::string describe(const GimpParam *p)
{
  switch (p->type) {
  case GIMP_PDB_FLOAT: {
    char text[G_ASCII_DTOSTR_BUF_SIZE];
    // Writes a decimal point in every locale, with enough digits to read the same double back.
    return g_ascii_dtostr(text, sizeof text, p->data.d_float);
  }
  case GIMP_PDB_STRING:
    return "\"" + std::string(p->data.d_string) + "\"";
  case GIMP_PDB_INT16:
    return std::to_string(p->data.d_int16);
  case GIMP_PDB_INT8:
    return std::to_string(p->data.d_int8);
  default:
    return std::to_string(p->data.d_int32);
  }
}

std::string describe_arguments(const Arguments *args)
{
  std::string text;
  // No value is described by an empty text, since even an empty string has its quotes, so an empty
  // text marks the first value and a space goes before each later one.
  for (const GimpParam &p : args->params)
    text += (text.empty() ? "" : " ") + describe(&p);
  return text;
}
