// The command line of texloom-cli: parsing into CliOptions, and the help text.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cliOptions.h"
#include "engineMessages.h"
#include "exitStatus.h"
#include "filterMethod.h"
#include "filterOrders.h"
#include "healBand.h"
#include "messages.h"
#include "texloomVersion.h"

namespace
{

// The kind of a row fixes two things: how take_value looks for the option's text, and which type
// apply_value writes through the row's target. A new kind needs a case in apply_value, or its
// values fall through to the final FALSE and are refused.
enum ValueKind {
  VALUE_NONE,   // a switch: sets an int to 1
  VALUE_FILE,   // a file name
  VALUE_UINT,   // a whole number within [lowest, highest]
  VALUE_INT,    // the same, stored in an int
  VALUE_DOUBLE, // a number within [lowest, highest], or (lowest, highest] if lowestExcluded
  VALUE_SIZE,   // WxH
  VALUE_HEAL,   // an optional whole number
  VALUE_METHOD, // patch or pixel
};

// One command line option. The bounds are doubles so that whole and fractional kinds share them;
// parse_whole casts them to guint64, so for the whole kinds they must be whole and not negative.
struct OptionRow {
  const char *name; // long name, without the dashes
  char shortName;   // 0 when the option has no short form
  ValueKind kind;
  // Untyped, so the compiler cannot check it against kind: VALUE_NONE and VALUE_INT write an int,
  // VALUE_UINT a guint, VALUE_DOUBLE a double, VALUE_FILE a const char *, VALUE_METHOD a
  // CliMethod. VALUE_SIZE and VALUE_HEAL fill several fields and write through the options record
  // instead.
  void *target;
  double lowest;
  double highest;
  gboolean lowestExcluded;
};

// What the command line says beyond the options record itself.
struct ParseState {
  // The members are ints because a VALUE_NONE row stores an int 1 through its target.
  int help;
  int version;
  // No row points at heal or render: parse_option sets them once the value of --heal or --size has
  // been accepted, and settle_mode turns them into the mode.
  int heal;
  int render;
  int progress;
  int quiet;
};

// Also the upper bound of the --heal radius and of the --tile-band width.
constexpr guint LARGEST_SIDE = 65535; // the largest target side the fill orders support
// Outside the 0 to 8 that --context accepts, and parse_whole refuses a sign, so no command line
// can produce it. This keeps an explicit --context 0 distinct from no --context at all.
constexpr int CONTEXT_NOT_GIVEN = -1; // the mode then chooses

// The plug-in's defaults for everything a command line can leave out.
void set_defaults(CliOptions *options)
{
  *options = {};
  // Fields not set below stay zero from the line above, and later steps read that as "not given":
  // null file names, tileBand 0 and CLI_METHOD_DEFAULT, the first CliMethod.
  options->request = CLI_REQUEST_RUN;
  options->mode = CLI_MODE_SYNTHESIZE;
  // This pair applies when --heal has no number; --heal RADIUS replaces both fields together in
  // apply_value.
  options->healRadius = DEFAULT_SAMPLING_WIDTH;
  options->healFrom = DEFAULT_SAMPLE_FROM;
  options->engine.isMakeSeamlesslyTileableHorizontally = TEXLOOM_DEFAULT_HTILE;
  options->engine.isMakeSeamlesslyTileableVertically = TEXLOOM_DEFAULT_VTILE;
  // The plug-in's TEXLOOM_DEFAULT_USE_CONTEXT unless the mode says otherwise.
  options->engine.matchContextType = CONTEXT_NOT_GIVEN;
  options->engine.mapWeight = TEXLOOM_DEFAULT_MAP_WEIGHT;
  options->engine.sensitivityToOutliers = TEXLOOM_DEFAULT_AUTISM;
  options->engine.patchSize = TEXLOOM_DEFAULT_NEIGHBOURHOOD;
  options->engine.maxProbeCount = TEXLOOM_DEFAULT_TRYS;
}

// Must equal the number of rows in make_rows. Too small a count does not compile; too large a
// count leaves zeroed rows at the end, which the assertion there catches.
constexpr size_t OPTION_COUNT = 23;

// One row per option; file names, switches and numbers go straight into their fields.
std::array<OptionRow, OPTION_COUNT> make_rows(CliOptions *options, ParseState *state)
{
  TImageSynthParameters *engine = &options->engine;
  // The rows hold addresses inside *options and *state, so both must outlive the table and stay
  // where they are while it is in use.
  const std::array<OptionRow, OPTION_COUNT> rows = {{
      {"output", 'o', VALUE_FILE, &options->output, 0, 0, FALSE},
      {"mask", 0, VALUE_FILE, &options->mask, 0, 0, FALSE},
      {"corpus", 0, VALUE_FILE, &options->corpus, 0, 0, FALSE},
      {"corpus-mask", 0, VALUE_FILE, &options->corpusMask, 0, 0, FALSE},
      {"heal", 0, VALUE_HEAL, options, 1, LARGEST_SIDE, FALSE},
      {"size", 0, VALUE_SIZE, options, 1, LARGEST_SIDE, FALSE},
      {"htile", 0, VALUE_NONE, &engine->isMakeSeamlesslyTileableHorizontally, 0, 0, FALSE},
      {"vtile", 0, VALUE_NONE, &engine->isMakeSeamlesslyTileableVertically, 0, 0, FALSE},
      {"tile-band", 0, VALUE_UINT, &options->tileBand, 1, LARGEST_SIDE, FALSE},
      {"method", 0, VALUE_METHOD, &options->method, 0, 0, FALSE},
      {"exact-copies", 0, VALUE_NONE, &options->exactCopies, 0, 0, FALSE},
      {"context", 0, VALUE_INT, &engine->matchContextType, 0, 8, FALSE},
      {"neighbourhood", 0, VALUE_UINT, &engine->patchSize, 1, 64, FALSE},
      {"trys", 0, VALUE_UINT, &engine->maxProbeCount, 1, 10000, FALSE},
      {"sensitivity", 0, VALUE_DOUBLE, &engine->sensitivityToOutliers, 0, 1, TRUE},
      {"map-weight", 0, VALUE_DOUBLE, &engine->mapWeight, 0, 1, FALSE},
      {"input-map", 0, VALUE_FILE, &options->inputMap, 0, 0, FALSE},
      {"output-map", 0, VALUE_FILE, &options->outputMap, 0, 0, FALSE},
      {"progress", 0, VALUE_NONE, &state->progress, 0, 0, FALSE},
      {"quiet", 'q', VALUE_NONE, &state->quiet, 0, 0, FALSE},
      {"timings", 0, VALUE_NONE, &options->timings, 0, 0, FALSE},
      {"help", 'h', VALUE_NONE, &state->help, 0, 0, FALSE},
      {"version", 0, VALUE_NONE, &state->version, 0, 0, FALSE},
  }};
  // A surplus row would have a null name, and find_row calls strlen on the names.
  for (const OptionRow &row : rows)
    g_assert(row.name != nullptr); // OPTION_COUNT matches the table
  return rows;
}

// Finds the row of "--name", "--name=value", "-x" or "-xvalue"; *inlineValue is the text
// after '=' (or after a short option's letter), or null.
const OptionRow *find_row(const std::array<OptionRow, OPTION_COUNT> &rows, const char *arg,
                          const char **inlineValue)
{
  *inlineValue = nullptr;
  // The caller passes only arguments that begin with a dash and have at least one more character,
  // so arg[1] is never the terminator here.
  if (arg[1] == '-') {
    const char *name = arg + 2;
    // The first '=' ends the name, so a value may contain others: --output=a=b.png gives the value
    // a=b.png.
    const char *equals = strchr(name, '=');
    const size_t length = equals ? (size_t)(equals - name) : strlen(name);
    for (const OptionRow &row : rows) {
      // Lengths are compared as well, so abbreviations do not match, and --corpus cannot be
      // mistaken for --corpus-mask.
      if (strlen(row.name) == length && strncmp(row.name, name, length) == 0) {
        *inlineValue = equals ? equals + 1 : nullptr;
        return &row;
      }
    }
    // *inlineValue is still null here, even for --name=value, so typed_option returns the whole
    // argument for the "unknown option" message.
    return nullptr;
  }
  for (const OptionRow &row : rows) {
    // Everything after the letter is the value: -oout.png gives out.png. Switches therefore cannot
    // be bundled: -qh is -q with the value h, which take_value refuses.
    if (row.shortName != 0 && row.shortName == arg[1]) {
      *inlineValue = arg[2] != '\0' ? arg + 2 : nullptr;
      return &row;
    }
  }
  return nullptr;
}

// Both bounds are inclusive. Empty text, a sign, surrounding spaces and trailing characters are
// refused. The callers' highest bound is 65535, so their casts to guint or int lose nothing.
gboolean parse_whole(const char *text, double lowest, double highest, guint64 *value)
{
  return g_ascii_string_to_unsigned(text, 10, (guint64)lowest, (guint64)highest, value, nullptr);
}

// Reads "640x480" as width 640 and height 480. The separator is a small x only.
gboolean parse_size(const char *text, CliOptions *options)
{
  // With a limit of 3, surplus parts stay visible in the count: "1x2x3x4" splits into "1", "2" and
  // "3x4", three pieces, and is refused.
  gchar **sides = g_strsplit(text, "x", 3);
  guint64 width = 0;
  guint64 height = 0;
  // The count must be tested first: "640" gives a single piece, and sides[1] would then be the
  // null that ends the list.
  const gboolean ok = g_strv_length(sides) == 2 && parse_whole(sides[0], 1, LARGEST_SIDE, &width) &&
                      parse_whole(sides[1], 1, LARGEST_SIDE, &height);
  g_strfreev(sides);
  // Stored even when the text is refused, with 0 for a side that was not read; the FALSE returned
  // below makes parse_option fail and ends the parsing.
  options->renderWidth = (guint)width;
  options->renderHeight = (guint)height;
  return ok;
}

// The decimal separator is a point in every locale, because g_ascii_strtod ignores the locale.
gboolean parse_number(const OptionRow *row, const char *text, double *value)
{
  char *end = nullptr;
  *value = g_ascii_strtod(text, &end);
  // Refuses text without a number, text with anything after the number, such as "0.5x", and
  // infinities or NaN.
  if (end == text || *end != '\0' || !std::isfinite(*value))
    return FALSE;
  // With the bounds in make_rows, --sensitivity 0 is refused because its lowest value is excluded,
  // while --map-weight 0 is accepted.
  if (row->lowestExcluded ? *value <= row->lowest : *value < row->lowest)
    return FALSE;
  return *value <= row->highest;
}

// Called only after apply_value has returned FALSE. A switch never fails there, and a --heal
// without a number never gets there, so text is not null.
void report_bad_value(const OptionRow *row, const char *option, const char *text)
{
  switch (row->kind) {
  case VALUE_UINT:
  case VALUE_INT:
  case VALUE_HEAL:
    // %g keeps six significant digits, so 65535 prints in full; a bound of a million would appear
    // as 1e+06.
    report("%s: '%s' is not a whole number from %g to %g", option, text, row->lowest, row->highest);
    return;
  case VALUE_DOUBLE:
    report("%s: '%s' is not a number %s %g and at most %g", option, text,
           row->lowestExcluded ? "above" : "from", row->lowest, row->highest);
    return;
  case VALUE_SIZE:
    report("%s: '%s' is not a size WxH with sides from 1 to %u", option, text, LARGEST_SIDE);
    return;
  case VALUE_METHOD:
    report("%s: '%s' is not a method: patch or pixel", option, text);
    return;
  case VALUE_NONE:
  case VALUE_FILE:
    break;
  }
  // Reached for an empty file name, as in --output= with nothing after the sign.
  report("%s: '%s' is not a valid value", option, text);
}

// Stores the value of one option; FALSE when it is out of range or malformed.
gboolean apply_value(const OptionRow *row, const char *text, CliOptions *options)
{
  guint64 whole = 0;
  double number = 0;
  switch (row->kind) {
  // text is null for a switch, so this case must not read it.
  case VALUE_NONE:
    *(int *)row->target = 1;
    return TRUE;
  case VALUE_FILE:
    *(const char **)row->target = text;
    // The pointer into argv is stored, not a copy, so argv must live as long as the options. An
    // option given twice keeps its last value.
    return text[0] != '\0';
  case VALUE_UINT:
    if (!parse_whole(text, row->lowest, row->highest, &whole))
      return FALSE;
    *(guint *)row->target = (guint)whole;
    return TRUE;
  case VALUE_HEAL: // a radius: the band of that width all around the mask
    if (!parse_whole(text, row->lowest, row->highest, &whole))
      return FALSE;
    // Only an explicit number gets here. After --heal 20, a second bare --heal has no value to
    // apply and leaves the radius at 20.
    options->healRadius = (guint)whole;
    options->healFrom = SAMPLE_ALL_AROUND;
    return TRUE;
  case VALUE_INT:
    if (!parse_whole(text, row->lowest, row->highest, &whole))
      return FALSE;
    *(int *)row->target = (int)whole;
    return TRUE;
  case VALUE_DOUBLE:
    if (!parse_number(row, text, &number))
      return FALSE;
    *(double *)row->target = number;
    return TRUE;
  case VALUE_SIZE:
    return parse_size(text, options);
  case VALUE_METHOD:
    // The comparison is exact, so "Patch" is refused; the assignment below can then treat
    // everything but "patch" as "pixel".
    if (strcmp(text, "patch") != 0 && strcmp(text, "pixel") != 0)
      return FALSE;
    *(CliMethod *)row->target = strcmp(text, "patch") == 0 ? CLI_METHOD_PATCH : CLI_METHOD_PIXEL;
    return TRUE;
  }
  return FALSE;
}

// Looks at digits only, not at the range: in "--heal 0 in.png" the 0 is taken as the radius and
// then refused by apply_value, rather than becoming INPUT.
gboolean is_whole_number(const char *text)
{
  // Without this test, empty text would pass the loop and count as a number.
  if (*text == '\0')
    return FALSE;
  for (; *text != '\0'; text++) {
    if (!g_ascii_isdigit(*text))
      return FALSE;
  }
  return TRUE;
}

// The value of the option at argv[*index]: inline, the next argument, or none for a switch
// (and for --heal when no number follows). FALSE after a message when a value is missing.
gboolean take_value(const OptionRow *row, const char *option, const char *inlineValue, int argc,
                    char **argv, int *index, const char **value)
{
  *value = inlineValue;
  if (row->kind == VALUE_NONE) {
    // An inline value counts even when empty, so --quiet= is refused just as --quiet=1 is.
    if (inlineValue == nullptr)
      return TRUE;
    report("%s takes no value", option);
    return FALSE;
  }
  if (inlineValue != nullptr)
    return TRUE;
  if (row->kind == VALUE_HEAL) {
    // In "--heal in.png" the file name is left for the main loop to take as INPUT. An INPUT whose
    // name is all digits would be taken as the radius; "--heal -- 12" keeps the two apart.
    if (*index + 1 < argc && is_whole_number(argv[*index + 1]))
      *value = argv[++*index];
    return TRUE;
  }
  // The next argument is taken whatever it looks like, so "-o --quiet" names a file "--quiet".
  // Moving *index forward makes the loop in parse_cli_options skip it.
  if (*index + 1 < argc) {
    *value = argv[++*index];
    return TRUE;
  }
  report("%s needs a value (see %s --help)", option, PROGRAM_NAME);
  return FALSE;
}

// The option as the user typed it, without an inline value.
char *typed_option(const char *arg, const char *inlineValue)
{
  if (inlineValue == nullptr)
    return g_strdup(arg);
  // Drops the '=' of a long option too. For --size=3x4 the value starts at 7, and 7 - 1 = 6
  // characters give "--size"; for -oout.png it starts at 2, which gives "-o". The caller frees the
  // string.
  return g_strndup(arg, (size_t)(inlineValue - arg) - (arg[1] == '-' ? 1 : 0));
}

// One option argument, with its value if it takes one; FALSE after a message.
gboolean parse_option(const std::array<OptionRow, OPTION_COUNT> &rows, int argc, char **argv,
                      int *index, CliOptions *options, ParseState *state)
{
  const char *inlineValue = nullptr;
  // Sets inlineValue as well, so it has to run before typed_option.
  const OptionRow *row = find_row(rows, argv[*index], &inlineValue);
  char *option = typed_option(argv[*index], inlineValue);
  const char *value = nullptr;
  gboolean ok = row != nullptr;
  if (!ok)
    report("unknown option '%s' (see %s --help)", option, PROGRAM_NAME);
  else
    ok = take_value(row, option, inlineValue, argc, argv, index, &value);
  // A missing value is fine only for a switch, and for --heal, which keeps the default source.
  if (ok && (value != nullptr || row->kind == VALUE_NONE) && !apply_value(row, value, options)) {
    report_bad_value(row, option, value);
    ok = FALSE;
  }
  // Freed only here, after the last message that can name the option.
  g_free(option);
  if (ok) {
    // Recorded by kind because a bare --heal stores no value that could show it was given.
    state->heal |= row->kind == VALUE_HEAL;
    state->render |= row->kind == VALUE_SIZE;
  }
  return ok;
}

// The choices that depend on several options at once; FALSE after a message.
gboolean settle_mode(const ParseState *state, CliOptions *options)
{
  // Tested before any mode is set, so the blocks below need not consider both at once.
  if (state->heal && state->render) {
    report("--heal and --size cannot be combined");
    return FALSE;
  }
  // True when exactly one of the two is null. Later code can therefore test inputMap alone to know
  // whether there are maps.
  if ((options->inputMap == nullptr) != (options->outputMap == nullptr)) {
    report("%s needs %s as well", options->inputMap ? "--input-map" : "--output-map",
           options->inputMap ? "--output-map" : "--input-map");
    return FALSE;
  }
  if (state->heal) {
    if (options->mask == nullptr) {
      report("--heal needs --mask FILE, the area to remove");
      return FALSE;
    }
    if (options->corpus != nullptr) {
      report("--heal takes its texture source from INPUT: --corpus cannot be combined");
      return FALSE;
    }
    options->mode = CLI_MODE_HEAL;
  }
  // The option's lowest value is 1, so 0 can only mean that it was not given.
  if (options->tileBand != 0) {
    // The message names the first conflict in the order heal, size, mask, corpus, even if there
    // are several.
    if (state->heal || state->render || options->mask != nullptr || options->corpus != nullptr) {
      report("--tile-band makes INPUT itself tileable: --%s cannot be combined",
             state->heal     ? "heal"
             : state->render ? "size"
             : options->mask ? "mask"
                             : "corpus");
      return FALSE;
    }
    options->mode = CLI_MODE_TILE_BAND;
    // Without --htile or --vtile the band runs along all four edges.
    TImageSynthParameters *engine = &options->engine;
    // If either direction is already set, the other is left alone, so --htile by itself limits the
    // band to that direction.
    if (!engine->isMakeSeamlesslyTileableHorizontally &&
        !engine->isMakeSeamlesslyTileableVertically)
      engine->isMakeSeamlesslyTileableHorizontally = engine->isMakeSeamlesslyTileableVertically = 1;
  }
  // Neither --heal nor --tile-band can be in force here, since both combinations have returned
  // above; setting the mode overwrites neither.
  if (state->render) {
    if (options->mask != nullptr || options->corpus != nullptr) {
      report("--size renders a new image from INPUT: --%s cannot be combined",
             options->mask ? "mask" : "corpus");
      return FALSE;
    }
    options->mode = CLI_MODE_RENDER;
  }
  return TRUE;
}

// The mode's own order and context, unless --context chose.
void settle_context(CliOptions *options)
{
  if (options->engine.matchContextType != CONTEXT_NOT_GIVEN)
    return;
  // Depends on the mode, so settle_mode must have run before.
  switch (options->mode) {
  case CLI_MODE_HEAL:
  case CLI_MODE_TILE_BAND:
    options->engine.matchContextType = ORDER_INWARDS;
    return;
  case CLI_MODE_RENDER:
    options->engine.matchContextType = ORDER_RANDOM_WITHOUT_CONTEXT;
    return;
  case CLI_MODE_SYNTHESIZE:
    break;
  }
  options->engine.matchContextType = TEXLOOM_DEFAULT_USE_CONTEXT;
}

// The job's default method, the GIMP filters' own (filterMethod.h says why): the patch fill for
// healing, rendering and the tiling band; the pixel method for a fill of a mask, from INPUT or
// another texture source, and for texture transfer. Maps make a render or a tiling band a
// texture transfer; a heal with maps stays a heal.
FilterMethod default_method(const CliOptions *options)
{
  // One map stands for both, since settle_mode refuses a single one.
  const gboolean maps = options->inputMap != nullptr;
  switch (options->mode) {
  case CLI_MODE_HEAL:
    return DEFAULT_METHOD_HEAL;
  case CLI_MODE_RENDER:
    return maps ? DEFAULT_METHOD_TRANSFER : DEFAULT_METHOD_RENDER;
  case CLI_MODE_TILE_BAND:
    return maps ? DEFAULT_METHOD_TRANSFER : DEFAULT_METHOD_TILE_BAND;
  case CLI_MODE_SYNTHESIZE:
    break;
  }
  return maps ? DEFAULT_METHOD_TRANSFER : DEFAULT_METHOD_FILL;
}

// Whether the job's patch fill corrects its tones by default, as in the GIMP filters: a fill of
// a mask continues the layer around it as a heal does, or wraps as a tiling band does; a fill
// of every pixel makes a new texture, as a render does.
gboolean default_tones(const CliOptions *options)
{
  const TImageSynthParameters *engine = &options->engine;
  const gboolean tiles =
      engine->isMakeSeamlesslyTileableHorizontally || engine->isMakeSeamlesslyTileableVertically;
  switch (options->mode) {
  case CLI_MODE_HEAL:
    return TONES_HEAL;
  case CLI_MODE_RENDER:
    return TONES_RENDER;
  case CLI_MODE_TILE_BAND:
    return TONES_TILE_BAND;
  case CLI_MODE_SYNTHESIZE:
    break;
  }
  // Tested before tiles: without a mask, --htile and --vtile do not change the answer.
  if (options->mask == nullptr)
    return TONES_RENDER;
  return tiles ? TONES_TILE_BAND : TONES_HEAL;
}

// Replaces CLI_METHOD_DEFAULT with a real method, while a method named by --method stays. It reads
// the mode, the mask and the maps, so it must follow settle_mode.
void settle_method(CliOptions *options)
{
  if (options->method == CLI_METHOD_DEFAULT)
    options->method =
        default_method(options) == FILTER_METHOD_PATCH ? CLI_METHOD_PATCH : CLI_METHOD_PIXEL;
  // Uses the method settled just above, so the order matters. The pixel method always gets FALSE
  // here, with or without --exact-copies.
  options->correctTones =
      options->method == CLI_METHOD_PATCH && !options->exactCopies && default_tones(options);
}

// Only INPUT may stand without an option, so a second name, perhaps meant as the output, is
// refused with both names in the message.
gboolean take_positional(const char *arg, CliOptions *options)
{
  if (options->input == nullptr) {
    options->input = arg;
    return TRUE;
  }
  report("more than one INPUT: '%s' and '%s'", options->input, arg);
  return FALSE;
}

// Called only when neither help nor the version was asked for, so --help works without any file.
gboolean check_files_given(const CliOptions *options)
{
  if (options->input == nullptr) {
    report("no INPUT image given (see %s --help)", PROGRAM_NAME);
    return FALSE;
  }
  if (options->output == nullptr) {
    report("no OUTPUT given: use -o FILE");
    return FALSE;
  }
  return TRUE;
}

} // namespace

// Works in two stages: the loop stores each option by itself, in any order, and the settle
// functions then decide what depends on several of them. No decision about the mode is made before
// the last argument is read.
int parse_cli_options(int argc, char **argv, gboolean stderr_is_terminal, CliOptions *options)
{
  // Must come before the loop, since it overwrites the whole record.
  set_defaults(options);
  ParseState state = {};
  const std::array<OptionRow, OPTION_COUNT> rows = make_rows(options, &state);
  gboolean ok = TRUE;
  gboolean endOfOptions = FALSE;
  // Stops at the first failure, so there is one message per run. parse_option may move i forward
  // past a separate value.
  for (int i = 1; ok && i < argc; i++) {
    const char *arg = argv[i];
    // Only the first "--" ends the options; a second one is taken as INPUT. A lone "-" is also a
    // file name, not an option.
    if (!endOfOptions && strcmp(arg, "--") == 0)
      endOfOptions = TRUE;
    else if (endOfOptions || arg[0] != '-' || arg[1] == '\0')
      ok = take_positional(arg, options);
    else
      ok = parse_option(rows, argc, argv, &i, options, &state);
  }
  // Tested after the whole line has parsed, so a bad option beside --help is still an error. Help
  // wins over the version. The settle functions are skipped, so for these requests the context may
  // still be CONTEXT_NOT_GIVEN.
  if (ok && (state.help || state.version)) {
    options->request = state.help ? CLI_REQUEST_HELP : CLI_REQUEST_VERSION;
    return EXIT_STATUS_OK;
  }
  // The order decides which message appears when several things are wrong: a missing file is
  // reported before a conflict between options.
  if (!ok || !check_files_given(options) || !settle_mode(&state, options))
    return EXIT_STATUS_USAGE;
  settle_context(options);
  settle_method(options);
  // --quiet wins over --progress, whichever comes first on the command line.
  options->progress = !state.quiet && (state.progress || stderr_is_terminal);
  return EXIT_STATUS_OK;
}

void print_help()
{
  printf("Usage: %s INPUT -o OUTPUT [OPTION...]\n", PROGRAM_NAME);
  // The ranges and defaults in this text are typed by hand, not taken from make_rows or
  // set_defaults. A change there, such as a new upper limit for --trys, must be repeated here.
  fputs("Fills the masked pixels of INPUT (or all of them) with texture copied from a texture\n"
        "source, pixel by pixel or patch by patch (--method), and writes the result to OUTPUT\n"
        "as PNG. Images are read with\n"
        "gdk-pixbuf (PNG, JPEG, TIFF, ...). An RGBA INPUT gives an RGBA OUTPUT with INPUT's\n"
        "alpha. OUTPUT is replaced only when the whole job has succeeded.\n"
        "\n"
        "What to do:\n"
        "  -o, --output FILE       where to write the result (PNG)\n"
        "  --mask FILE             the pixels to synthesize: a grey (or RGB: its luminance)\n"
        "                          image of INPUT's size; 0 keeps a pixel, 255 synthesizes it,\n"
        "                          values between blend the result in as a partial selection\n"
        "                          does in GIMP (default: every pixel)\n"
        "  --corpus FILE           the texture source (default: INPUT)\n"
        "  --corpus-mask FILE      the usable pixels of the texture source: 255 (white) marks\n"
        "                          them (default: all of them)\n"
        "  --heal [RADIUS]         remove the masked area of INPUT, using only INPUT's pixels:\n"
        "                          all of them outside the mask (default), or those within\n"
        "                          RADIUS columns and rows of it; needs --mask\n"
        "  --size WxH              render a new image of that size from INPUT\n"
        "  --tile-band N           make INPUT seamlessly tileable while keeping its middle:\n"
        "                          only a band N pixels wide along its edges is made again,\n"
        "                          continuing across the opposite edge (along all four edges,\n"
        "                          or only those that --htile or --vtile name)\n"
        "  --method patch|pixel    patch: a multi-scale fill with whole patches, which keeps\n"
        "                          structure such as rows of bricks, lines and stripes;\n"
        "                          pixel: texture copied pixel by pixel (default: patch for\n"
        "                          --heal, and for --size and --tile-band without maps;\n"
        "                          pixel otherwise)\n"
        "  --exact-copies          keep every pixel the patch method fills an exact copy of a\n"
        "                          source pixel; without it the patch method corrects the\n"
        "                          tones of its copies, keeping their detail, so that pieces\n"
        "                          copied from lighter and darker places meet without a step\n"
        "                          (the pixel method always copies exactly)\n"
        "\n"
        "Settings (the plug-in's defaults; --context, --neighbourhood, --trys and\n"
        "--sensitivity tune the pixel method only):\n"
        "  --htile, --vtile        make the result seamlessly tileable across its left and\n"
        "                          right, or its top and bottom, edges\n"
        "  --context N             0: random order, the unmasked pixels are not context;\n"
        "                          1: random order with context (default; --heal: 2, --size: 0);\n"
        "                          2, 3, 4: randomized bands inwards (concentric, horizontal,\n"
        "                          vertical); 5, 6, 7: outwards; 8: inwards and outwards\n"
        "  --neighbourhood N       pixels compared around each pixel, 1 to 64 (default 30)\n"
        "  --trys N                texture-source locations tried per pixel, 1 to 10000\n"
        "                          (default 200)\n"
        "  --sensitivity S         sensitivity to outliers, above 0 and at most 1\n"
        "                          (default 0.117)\n"
        "  --input-map FILE        texture transfer: a map registered with the texture source\n"
        "  --output-map FILE       and one registered with the result; give both\n"
        "  --map-weight W          weight of the maps in matching, 0 to 1 (default 0.5)\n"
        "\n"
        "Reporting:\n"
        "  --progress              show a progress bar on standard error (default when standard\n"
        "                          error is a terminal)\n"
        "  -q, --quiet             no progress bar\n"
        "  --timings               print the wall time of loading, preparation, synthesis and\n"
        "                          writing on standard error\n"
        "  -h, --help              show this help and exit\n"
        "  --version               show the version and exit\n"
        "\n"
        "OUTPUT is written beside it under a temporary name and renamed into place; through a\n"
        "symbolic link, to the link's target (a dangling link's target is created); a FIFO\n"
        "or character device (a pipe, /dev/stdout) is written in place and never replaced.\n"
        "\n"
        "Exit status: 0 on success, 1 when a file or the job fails (a job too large for the\n"
        "memory the process may use is refused before the work), 2 for a wrong command line,\n"
        "128 + the signal's number when interrupted: 130 by Ctrl-C, 143 by SIGTERM, 129 by\n"
        "SIGHUP (nothing is written then).\n",
        stdout);
}

// parse_cli_options only records that the version was asked for; the printing is left to its
// caller.
void print_version()
{
  printf("%s %s\n", PROGRAM_NAME, TEXLOOM_VERSION);
}
