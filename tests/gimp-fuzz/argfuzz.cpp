// A plug-in of the tests' own that calls other procedures a few hundred times with random
// arguments, in the host it runs in, and checks after each call that the callee did not
// crash, that a failure left every open image as it was, and that a success changed only
// selected pixels of the drawable it was given.
#include <map>
#include <string>
#include <vector>

#include <libgimp/gimp.h>

#include "fixtures.h"
#include "randomArguments.h"
#include "snapshot.h"

// Runs a seeded series of random procedure calls and reports success only if none broke a rule.
// The run procedure hands its arguments to fuzz, which makes the fixture images, looks up the
// callees and then makes one call at a time. Each call is framed by two snapshots of the images,
// which check_call compares according to the status returned. A Fuzzer carries the random
// generator, the pool of usable ids, the tallies and the violations through all of this. The pool
// must name images that still exist, so it is rebuilt whenever the fixtures are.
#define PLUG_IN_PROC "plug-in-texloom-argfuzz"

// These index the param array in run, so their order must match the args table in query.
enum { ARG_RUN_MODE, ARG_SEED, ARG_CALLS, ARG_PROCEDURES, ARG_INTERACTIVE, ARG_COUNT };

// Copies share the defs pointer, which fuzz frees once for each entry in callees.
struct Callee {
  std::string name;
  gboolean allowInteractive;
  gboolean isPlugIn; // a separate process that can crash
  gint count;
  GimpParamDef *defs;
};

// Each call adds to calls and to exactly one of the other three counts. Messages are counted only
// for calls that did not succeed.
struct Tally {
  gint calls, successes, failures, rejected;
  std::map<std::string, gint> messages;
};

struct Fuzzer {
  GRand *prng;
  IdPool pool;
  std::vector<Callee> callees;
  std::map<std::string, Tally> tallies;
  std::vector<std::string> violations;
};

static void query(void)
{
  static const GimpParamDef args[ARG_COUNT] = {
      {GIMP_PDB_INT32, (gchar *)"run-mode", (gchar *)"Non-interactive"},
      {GIMP_PDB_INT32, (gchar *)"seed", (gchar *)"Seed of the random arguments"},
      {GIMP_PDB_INT32, (gchar *)"calls", (gchar *)"Number of calls"},
      {GIMP_PDB_STRING, (gchar *)"procedures", (gchar *)"Procedures to call, comma-separated"},
      {GIMP_PDB_STRING, (gchar *)"interactive",
       (gchar *)"Those of them that may be called in interactive mode"},
  };
  gimp_install_procedure(PLUG_IN_PROC, "Calls procedures with random arguments",
                         "Checks that no call crashes or changes what it may not.", "texloom",
                         "texloom", "2024", "", nullptr, GIMP_PLUGIN, ARG_COUNT, 0, args, nullptr);
}

// Names are split at commas and not trimmed, so a space after a comma becomes part of the name. An
// empty list yields no callee and returns FALSE, as does an unknown name.
static gboolean load_callees(Fuzzer *f, const gchar *procedures, const gchar *interactive)
{
  gchar **names = g_strsplit(procedures, ",", -1);
  gchar **interactiveNames = g_strsplit(interactive, ",", -1);
  for (gchar **name = names; *name; name++) {
    Callee c = {*name, g_strv_contains(interactiveNames, *name), FALSE, 0, nullptr};
    gchar *blurb, *help, *author, *copyright, *date;
    GimpPDBProcType type;
    gint nValues;
    GimpParamDef *values;
    if (!gimp_procedural_db_proc_info(*name, &blurb, &help, &author, &copyright, &date, &type,
                                      &c.count, &nValues, &c.defs, &values)) {
      g_printerr("argfuzz: no procedure %s\n", *name);
      return FALSE;
    }
    c.isPlugIn = type == GIMP_PLUGIN || type == GIMP_EXTENSION;
    g_free(blurb), g_free(help), g_free(author), g_free(copyright), g_free(date);
    // Only the argument definitions are kept, since random_arguments builds its lists from them.
    gimp_destroy_paramdefs(values, nValues);
    f->callees.push_back(c);
  }
  g_strfreev(names);
  g_strfreev(interactiveNames);
  return !f->callees.empty();
}

// Entries of layers and layerImages with the same index belong together: a layer and the image
// that holds it. Drawables that are not layers go only into the general list.
static void fill_pool(Fuzzer *f, const Snapshot *s)
{
  for (const ImageState &image : s->images) {
    f->pool.images.push_back(image.id);
    for (const DrawableState &d : image.drawables) {
      f->pool.drawables.push_back(d.id);
      if (gimp_item_is_layer(d.id)) {
        f->pool.layers.push_back(d.id);
        f->pool.layerImages.push_back(image.id);
      }
    }
  }
}

// Most calls are plausible so that successes are checked as often as failures.
static gdouble pick_wildness(GRand *prng)
{
  // Each entry has one chance in six, so 0.0, being listed twice, comes up in a third of the calls
  // and 1.0 in a sixth.
  const gdouble levels[] = {0.0, 0.0, 0.05, 0.15, 0.4, 1.0};
  return levels[g_rand_int_range(prng, 0, G_N_ELEMENTS(levels))];
}

// Printed at once, so the log shows it next to the call concerned, and stored, since the list
// decides the final status.
static void violation(Fuzzer *f, gint call, const Callee *c, const Arguments *args,
                      const std::string &what)
{
  const std::string text = "call " + std::to_string(call) + " (" + c->name + " " +
                           describe_arguments(args) + "): " + what;
  g_printerr("argfuzz: VIOLATION %s\n", text.c_str());
  f->violations.push_back(text);
}

static void delete_images(const std::vector<gint32> &images)
{
  for (gint32 image : images)
    gimp_image_delete(image);
}

// The comparisons also collect images that the call created. Those are deleted on both paths, so
// that the next call starts with the fixtures alone.
static void check_call(Fuzzer *f, gint call, const Callee *c, const Arguments *args,
                       GimpPDBStatusType status, const std::string &message, const Snapshot *before)
{
  Snapshot after;
  take_snapshot(&after);
  std::vector<gint32> added;
  std::string why;
  Tally *t = &f->tallies[c->name];
  t->calls++;
  if (status == GIMP_PDB_SUCCESS) {
    t->successes++;
    if (!changed_only_selected(before, &after, args->target, &added, &why))
      violation(f, call, c, args, "success, but " + why);
    delete_images(added);
    return;
  }
  // The host's words for a plug-in process that ended without answering.
  if (c->isPlugIn && message.find("returned no return values") != std::string::npos)
    violation(f, call, c, args, "the plug-in crashed");
  // A calling error counts as refused by the host; every other status but success counts as a
  // failure.
  status == GIMP_PDB_CALLING_ERROR ? t->rejected++ : t->failures++;
  t->messages[message]++;
  if (!is_unchanged(before, &after, &added, &why))
    violation(f, call, c, args, "failure (" + message + "), but " + why);
  if (!added.empty())
    violation(f, call, c, args, "failure left a new image behind");
  delete_images(added);
}

// Uncrop grows an image with every success; past this side the images are made afresh, so
// that calls stay quick and the ids in the pool keep naming the fixtures.
constexpr gint LARGEST_FIXTURE_SIDE = 64;

static gboolean fixtures_grew(const Snapshot *s)
{
  for (const ImageState &image : s->images)
    if (image.width > LARGEST_FIXTURE_SIDE || image.height > LARGEST_FIXTURE_SIDE)
      return TRUE;
  return FALSE;
}

// The old images go first, because the pool is filled from a snapshot and would otherwise take
// them in again. On the first use the pool is empty and nothing is deleted.
static void make_fixtures(Fuzzer *f)
{
  delete_images(f->pool.images);
  f->pool = IdPool{};
  make_fixture_images(f->prng);
  Snapshot start;
  take_snapshot(&start);
  fill_pool(f, &start);
}

static void one_call(Fuzzer *f, gint call)
{
  // Callees take turns: with three of them, call 7 goes to index 1. The list cannot be empty here,
  // as load_callees then returns FALSE and fuzz makes no call.
  const Callee *c = &f->callees[call % f->callees.size()];
  Snapshot before;
  take_snapshot(&before);
  if (fixtures_grew(&before)) {
    make_fixtures(f);
    // The earlier snapshot describes images that have just been deleted, so comparing against it
    // would report false changes.
    take_snapshot(&before);
  }
  Arguments args;
  random_arguments(c->defs, c->count, &f->pool, pick_wildness(f->prng), c->allowInteractive,
                   f->prng, &args);
  // Now and then a short list: the callee must not read past its end.
  if (g_rand_int_range(f->prng, 0, 25) == 0)
    args.params.resize(g_rand_int_range(f->prng, 0, c->count));
  gint nValues = 0;
  GimpParam *values =
      gimp_run_procedure2(c->name.c_str(), &nValues, (gint)args.params.size(), args.params.data());
  const GimpPDBStatusType status = values[0].data.d_status;
  // Prefers the text returned by the callee, then the host's last error, then an empty string. It
  // is copied because the return values are freed next.
  std::string message = nValues > 1 && values[1].type == GIMP_PDB_STRING
                            ? values[1].data.d_string
                            : (gimp_get_pdb_error() ? gimp_get_pdb_error() : "");
  gimp_destroy_params(values, nValues);
  g_printerr("argfuzz: call %d %s %s -> %d %s\n", call, c->name.c_str(),
             describe_arguments(&args).c_str(), status, message.c_str());
  check_call(f, call, c, &args, status, message, &before);
}

static void report(const Fuzzer *f)
{
  for (const auto &[name, t] : f->tallies) {
    g_printerr("argfuzz: %s: %d calls, %d succeeded, %d failed, %d refused by the host\n",
               name.c_str(), t.calls, t.successes, t.failures, t.rejected);
    for (const auto &[message, n] : t.messages)
      g_printerr("argfuzz:   %4d x %s\n", n, message.c_str());
  }
  g_printerr("argfuzz: %zu violations\n", f->violations.size());
}

// Fixtures and calls draw from the same generator, so the order of these steps is part of what a
// seed reproduces. If the callees fail to load, no call is made but the clean-up still runs and
// the result is FALSE.
static gboolean fuzz(gint32 seed, gint calls, const gchar *procedures, const gchar *interactive,
                     Fuzzer *f)
{
  f->prng = g_rand_new_with_seed(seed);
  make_fixtures(f);
  gboolean ok = load_callees(f, procedures, interactive);
  for (gint call = 0; ok && call < calls; call++)
    one_call(f, call);
  report(f);
  delete_images(f->pool.images);
  for (Callee &c : f->callees)
    gimp_destroy_paramdefs(c.defs, c.count);
  g_rand_free(f->prng);
  return ok && f->violations.empty();
}

static void run(const gchar *name, gint nparams, const GimpParam *param, gint *nreturn_vals,
                GimpParam **return_vals)
{
  // The host library reads the return values after run has returned, so they and the text they
  // point to must be static.
  static GimpParam values[2];
  static std::string message;
  *nreturn_vals = 1;
  *return_vals = values;
  values[0].type = GIMP_PDB_STATUS;
  values[0].data.d_status = GIMP_PDB_CALLING_ERROR;
  if (g_strcmp0(name, PLUG_IN_PROC) != 0 || nparams != ARG_COUNT)
    return;
  // The fixtures are filled through GEGL buffers, so GEGL must be ready before fuzz starts.
  gegl_init(nullptr, nullptr);
  Fuzzer f = {};
  const gboolean ok =
      fuzz(param[ARG_SEED].data.d_int32, param[ARG_CALLS].data.d_int32,
           param[ARG_PROCEDURES].data.d_string, param[ARG_INTERACTIVE].data.d_string, &f);
  g_printerr("argfuzz: %s\n", ok ? "passed" : "FAILED");
  values[0].data.d_status = ok ? GIMP_PDB_SUCCESS : GIMP_PDB_EXECUTION_ERROR;
  if (ok)
    return;
  // A failed run without violations means that load_callees gave up, hence the wording for an
  // empty list.
  message = std::to_string(f.violations.size()) + " violations, the first: " +
            (f.violations.empty() ? "none (no procedure to call)" : f.violations[0]);
  *nreturn_vals = 2;
  values[1].type = GIMP_PDB_STRING;
  values[1].data.d_string = (gchar *)message.c_str();
}

const GimpPlugInInfo PLUG_IN_INFO = {nullptr, nullptr, query, run};

MAIN()
