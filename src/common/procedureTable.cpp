// The rows of the six procedures: the engine, its control panel and the four filters.
#include "procedureTable.h"

#include <glib/gi18n.h>

#include "engineMessages.h"
#include "filterMethod.h"
#include "healBand.h"

// Builds constant tables of argument rows and joins them into one table of procedures, which the
// three functions at the end search or read. Small constexpr builders each fill an argument row
// for one kind of argument, so the tables state only what differs. Procedure rows hold pointers to
// those static arrays together with their lengths. Positions matter throughout: the enums in the
// header index both the arguments and the procedures, so a row that moves must move in its enum
// too. Texts marked N_ are stored untranslated and need a gettext call when they are used.
static constexpr gdouble NO_SLIDER = 0;

static constexpr ArgumentRow toggle(const char *name, const char *label, const char *blurb,
                                    gint fallback)
{
  // The initialiser is positional, here and in the other builders, so a new or moved member of
  // ArgumentRow has to be matched in each of them.
  return ArgumentRow{ARGUMENT_TOGGLE, name,      label,   blurb, 0,       1,     (gdouble)fallback,
                     NO_SLIDER,       NO_SLIDER, nullptr, 0,     nullptr, FALSE, FALSE};
}

// The limits are doubles because ArgumentRow shares them with reals; a double holds every gint
// exactly, G_MAXINT included.
static constexpr ArgumentRow number(const char *name, const char *label, const char *blurb,
                                    gdouble lower, gdouble upper, gdouble fallback,
                                    gdouble slider_lower, gdouble slider_upper)
{
  return ArgumentRow{ARGUMENT_NUMBER, name,         label,   blurb, lower,   upper, fallback,
                     slider_lower,    slider_upper, nullptr, 0,     nullptr, FALSE, FALSE};
}

// Accepts any finite double, negatives too; only the slider range is narrower. The lower limit is
// -G_MAXDOUBLE because G_MINDOUBLE is the smallest positive value, not the most negative.
static constexpr ArgumentRow real(const char *name, const char *label, const char *blurb,
                                  gdouble fallback, gdouble slider_lower, gdouble slider_upper)
{
  return ArgumentRow{
      ARGUMENT_REAL, name,         label,   blurb, -G_MAXDOUBLE, G_MAXDOUBLE, fallback,
      slider_lower,  slider_upper, nullptr, 0,     nullptr,      FALSE,       FALSE};
}

// A drawable has no numeric range, so both limits and the default are 0 and carry no meaning.
static constexpr ArgumentRow drawable(const char *name, const char *label, const char *blurb,
                                      const char *none, gboolean gimp2_none)
{
  return ArgumentRow{ARGUMENT_DRAWABLE, name,      label,   blurb, 0,    0,          0,
                     NO_SLIDER,         NO_SLIDER, nullptr, 0,     none, gimp2_none, FALSE};
}

// Taking the array by reference lets the compiler deduce N, so the count and the upper limit
// follow the table: the four entries of SAMPLE_FROM_CHOICES give 0 to 3. The row keeps a pointer
// to the array, which therefore needs static storage.
template <gint N>
static constexpr ArgumentRow choice(const char *name, const char *label, const char *blurb,
                                    const ArgumentChoice (&choices)[N], gint fallback)
{
  return ArgumentRow{ARGUMENT_CHOICE, name,      label,   blurb, 0,       N - 1, (gdouble)fallback,
                     NO_SLIDER,       NO_SLIDER, choices, N,     nullptr, FALSE, FALSE};
}

// The order is that of EngineArgument. Names are spelled with hyphens here; gimp2_underscores in
// the procedure's row makes use-context into use_context for 2.10.
static constexpr ArgumentRow ENGINE_ROWS[] = {
    toggle("vtile", N_("Make _vertically tileable"), "Make tileable vertically",
           TEXLOOM_DEFAULT_VTILE),
    toggle("htile", N_("Make _horizontally tileable"), "Make tileable horizontally",
           TEXLOOM_DEFAULT_HTILE),
    number("use-context", N_("Conte_xt"), "Make edges match context 0,1,2,...", 0, 8,
           TEXLOOM_DEFAULT_USE_CONTEXT, NO_SLIDER, NO_SLIDER),
    drawable("corpus", N_("Texture so_urce"), "Layer to use as corpus", "the layer itself", FALSE),
    drawable("inmask", N_("_Input map"), "Layer to use as input mask", "none", TRUE),
    drawable("outmask", N_("Output m_ap"), "Layer to use as output mask", "none", TRUE),
    real("map-weight", N_("_Map importance"), "Weight to give to map, if map is used",
         TEXLOOM_DEFAULT_MAP_WEIGHT, 0.01, 1.0),
    real("autism", N_("Sensitivit_y to outliers"), "Sensitivity to outliers",
         TEXLOOM_DEFAULT_AUTISM, 0.01, 1.0),
    number("neighbourhood", N_("_Neighbourhood size"), "Neighbourhood size", 0, G_MAXINT,
           TEXLOOM_DEFAULT_NEIGHBOURHOOD, 1, 100),
    number("trys", N_("Search _thoroughness"), "Search thoroughness", 0, G_MAXINT,
           TEXLOOM_DEFAULT_TRYS, 1, 500),
};
// Catches a row added or dropped without its enum value, but not two rows that changed places.
static_assert(G_N_ELEMENTS(ENGINE_ROWS) == ENGINE_ARGUMENT_COUNT);

// The engine's, then whether texture transfer is on, which the dialog switches and the maps
// follow.
static constexpr ArgumentRow with_transfer()
{
  ArgumentRow transfer =
      toggle("texture-transfer", N_("Use textur_e transfer"), "Whether the maps are used", FALSE);
  // toggle() leaves aux FALSE, so it is set on a local copy, which is still evaluated at compile
  // time.
  transfer.aux = TRUE;
  return transfer;
}
// Repeating the engine's rows in the same order keeps EngineArgument valid for both tables; the
// transfer toggle comes after them, at index ENGINE_ARGUMENT_COUNT.
static constexpr ArgumentRow CONTROLS_ROWS[] = {
    ENGINE_ROWS[0], ENGINE_ROWS[1], ENGINE_ROWS[2], ENGINE_ROWS[3], ENGINE_ROWS[4],  ENGINE_ROWS[5],
    ENGINE_ROWS[6], ENGINE_ROWS[7], ENGINE_ROWS[8], ENGINE_ROWS[9], with_transfer(),
};
static_assert(G_N_ELEMENTS(CONTROLS_ROWS) == ENGINE_ARGUMENT_COUNT + 1);

// A choice's value is its index here, so the entries follow FilterMethod.
static constexpr ArgumentChoice METHOD_CHOICES[] = {
    {"pixel", N_("pixel by pixel"), nullptr},
    {"patch", N_("patch by patch (keeps structure)"), "patch by patch, keeping structure"},
};
// Fails the build if the enum is renumbered; the order of the entries above has to be kept by
// hand.
static_assert(FILTER_METHOD_PIXEL == 0 && FILTER_METHOD_PATCH == 1);

// The last argument of every filter, with the filter's default.
static constexpr ArgumentRow method(FilterMethod fallback)
{
  return choice("method", N_("_Method"), "How the texture is made", METHOD_CHOICES, fallback);
}

// Indexed by SampleFrom, so whole-layer has to stay at index 3, which the heal's idle rule also
// relies on.
static constexpr ArgumentChoice SAMPLE_FROM_CHOICES[] = {
    {"all-around", N_("all around"), nullptr},
    {"sides", N_("the sides only"), nullptr},
    {"above-below", N_("above and below only"), nullptr},
    {"whole-layer", N_("the whole layer"), nullptr},
};
static_assert(SAMPLE_ALL_AROUND == 0 && SAMPLE_SIDES == 1 && SAMPLE_ABOVE_BELOW == 2 &&
              SAMPLE_WHOLE_LAYER == 3);

// As heal_engine_orders numbers them.
static constexpr ArgumentChoice FILL_ORDER_CHOICES[] = {
    {"random", N_("random"), nullptr},
    {"inwards", N_("inwards from the edge"), nullptr},
    {"outwards", N_("outwards from the centre"), nullptr},
};

// In the order of HealArgument. The fill order's default 0 is an index into heal_engine_orders,
// not a use-context value: 0 stands for ORDER_RANDOM, which is 1, and 2 for ORDER_OUTWARDS, which
// is 5.
static constexpr ArgumentRow HEAL_ROWS[] = {
    number("sampling-width", N_("Sampling _width"),
           "Width in pixels of the band the texture is taken from (not used with the whole "
           "layer)",
           1, 10000, DEFAULT_SAMPLING_WIDTH, 1, 200),
    choice("sample-from", N_("Sample _from"), "Where to sample from", SAMPLE_FROM_CHOICES,
           DEFAULT_SAMPLE_FROM),
    choice("fill-order", N_("Fill_ing order"), "Filling order", FILL_ORDER_CHOICES, 0),
    method(DEFAULT_METHOD_HEAL),
};

// The percentage counts for each side: 20 on a layer 500 wide adds 100 left and right, making it
// 700, and 100 triples the size.
static constexpr ArgumentRow UNCROP_ROWS[] = {
    number("percent", N_("_Enlarge each side by (%)"),
           "How much to add on each side, in percent of the layer's size", 1, 100, 20, 1, 100),
    method(DEFAULT_METHOD_UNCROP),
};

static constexpr ArgumentRow RENDER_ROWS[] = {
    number("width", N_("_Width"), "Width of the new image in pixels", 1, RENDER_MAX_SIZE, 256, 1,
           2000),
    number("height", N_("H_eight"), "Height of the new image in pixels", 1, RENDER_MAX_SIZE, 256, 1,
           2000),
    toggle("tileable", N_("_Tileable"), "Make the texture seamlessly tileable both ways", FALSE),
    method(DEFAULT_METHOD_RENDER),
};

// The range knows nothing of the layer's size, so a value within it can still leave no middle: a
// band of 32 uses up a layer 64 pixels wide.
static constexpr ArgumentRow SEAMLESS_ROWS[] = {
    number("band-width", N_("_Band width"),
           "Width in pixels of the band along the edges that is made again", 1, 5000, 32, 1, 200),
    method(DEFAULT_METHOD_TILE_BAND),
};

// The -1 in row switches the rule off, so the choice value 0 is not a real choice.
static constexpr ArgumentIdleWhile NEVER_IDLE = {-1, -1, 0};

// Indexed by ProcedureId. An extra row would not compile, but a missing one would leave a zeroed
// row at the end. The engine and the control panel have no progress text, so progress_text must
// not be called for them.
const ProcedureRow procedure_rows[PROCEDURE_COUNT] = {
    {TEXLOOM_ENGINE_PROC, nullptr, N_("Engine for texloom kind of texture synthesis."),
     N_("The texloom engine."), nullptr, nullptr, ENGINE_ROWS, G_N_ELEMENTS(ENGINE_ROWS), TRUE,
     nullptr, NEVER_IDLE, nullptr},
    {TEXLOOM_CONTROLS_PROC, N_("Texloom"),
     N_("Make tiles, apply themes, render texture, remove features, etc."),
     N_("The texloom control panel."), N_("_Texloom..."), "<Image>/Filters/Map", CONTROLS_ROWS,
     G_N_ELEMENTS(CONTROLS_ROWS), TRUE, nullptr, NEVER_IDLE, nullptr},
    {HEAL_SELECTION_PROC, N_("Heal Selection"),
     N_("Remove what the selection covers by filling it from its surroundings"),
     N_("Fills the selection with texture taken from the rest of the layer, or from a band around "
        "the selection, so that the result matches what surrounds it. The whole layer is searched "
        "coarse to fine, so that a repeating pattern comes back in its own phase however wide its "
        "period; from a band, only the region around the selection is worked on, so a small spot "
        "in a large photo heals more quickly still."),
     N_("_Heal Selection..."), "<Image>/Filters/Enhance", HEAL_ROWS, G_N_ELEMENTS(HEAL_ROWS), FALSE,
     nullptr,
     // The whole layer has no band, so no width.
     ArgumentIdleWhile{HEAL_SAMPLING_WIDTH, HEAL_SAMPLE_FROM, SAMPLE_WHOLE_LAYER},
     N_("Healing...")},
    {UNCROP_PROC, N_("Uncrop"),
     N_("Enlarge the canvas and fill the new border from the image's own edge"),
     N_("Adds a border of the given percentage of the layer's width and height on every side of "
        "the canvas and the layer, and fills it with texture continued outwards from the "
        "layer's edge."),
     N_("_Uncrop..."), "<Image>/Filters/Enhance", UNCROP_ROWS, G_N_ELEMENTS(UNCROP_ROWS), FALSE,
     nullptr, NEVER_IDLE, N_("Uncropping...")},
    {RENDER_TEXTURE_PROC, N_("Render Texture"),
     N_("Make a new image filled with texture like the selection or the whole layer"),
     N_("Renders a new image of the given size with texture like the selected part of the layer, "
        "or the whole layer without a selection, optionally seamlessly tileable both ways. Run "
        "interactively, the new image is shown; a script receives it as the return value."),
     N_("Render _Texture..."), "<Image>/Filters/Render/Pattern", RENDER_ROWS,
     G_N_ELEMENTS(RENDER_ROWS), FALSE, "new-image", NEVER_IDLE, N_("Rendering texture...")},
    {MAKE_SEAMLESS_PROC, N_("Make Seamless"),
     N_("Make the layer tileable while keeping its middle"),
     N_("Makes the band of the given width along the layer's edges again, continuing across the "
        "opposite edge, so that the layer tiles without a seam; everything inside the band stays "
        "as it was."),
     N_("Make _Seamless (Keep the Middle)..."), "<Image>/Filters/Map", SEAMLESS_ROWS,
     G_N_ELEMENTS(SEAMLESS_ROWS), FALSE, nullptr, NEVER_IDLE, N_("Making seamless...")},
};

// g_strcmp0 accepts NULL, so a NULL name simply matches no row. The result points into the static
// table and is not to be freed.
const ProcedureRow *find_procedure_row(const char *name)
{
  for (const ProcedureRow &row : procedure_rows)
    if (g_strcmp0(row.name, name) == 0)
      return &row;
  return nullptr;
}

const char *progress_text(const char *name)
{
  const ProcedureRow *row = find_procedure_row(name);
  // An unknown name, or a procedure without its own progress text, is a programming error and
  // aborts here.
  g_assert(row != nullptr && row->progress != nullptr);
  // Translated at each call, since the table holds the untranslated text; the string belongs to
  // gettext and must not be freed.
  return gettext(row->progress);
}

// Compares with the hyphenated spelling, so map-weight gives 6 in the engine's rows while
// map_weight gives -1. The same name can have another index elsewhere: method is 3 for the heal
// and 1 for the uncrop. Check for -1 before using the result as an index.
gint find_argument_row(const ProcedureRow *procedure, const char *name)
{
  for (gint i = 0; i < procedure->n_arguments; i++)
    if (g_strcmp0(procedure->arguments[i].name, name) == 0)
      return i;
  return -1;
}
