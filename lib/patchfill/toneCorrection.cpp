// The tone step: the Poisson system of the correction built from the copy's sources, solved per
// colour channel, and the correction added to the copy.
#include <cmath>

#include <glib.h>

#include "mapIndex.h"
#include "nnField.h"
#include "poissonSolve.h"
#include "toneCorrection.h"

namespace
{

// Every hole cell's tie to zero correction: small, so that a fill without known cells around
// it (a render) keeps its mean tone, while a hole's known edge, tied with weight 1 per
// neighbour, reaches hundreds of cells into it.
constexpr gfloat SCREENING = 1e-4f;
// The solve stops when the residual is this small against the right-hand side.
constexpr double TOLERANCE = 1e-4;
// The weight of a link where two copied pieces meet, or a piece meets a known cell, against 1
// within a piece. Where the pieces' steps cannot all be taken away (a seam that ends inside the
// hole, between pieces whose shading differs along it), the heavier seams push what is left
// into the pieces as gentle shading instead of a step, which the eye sees far more.
constexpr gfloat SEAM_WEIGHT = 8.0f;

struct ToneStep {
  const TargetLevel *target;
  const SourceLevel *source;
  guint stride;  // channels per cell of both levels
  guint colours; // the first of them
  PatchWindows windows;
  const Map *sources;
};

const gint STEPS[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// The source-level cell that hole cell (x, y) was copied from.
Coordinates source_of(const ToneStep *step, gint x, gint y)
{
  const Coordinates at = add_points(Coordinates{x, y}, step->windows.target);
  const Coordinates from = *coordmap_index(const_cast<Map *>(step->sources), at);
  g_assert(from.x >= 0);
  return subtract_points(from, step->windows.corpus);
}

gboolean usable_at(const SourceLevel *source, gint x, gint y)
{
  return x >= 0 && y >= 0 && x < source->width && y < source->height &&
         source->usable[cellIndex(source->width, x, y)];
}

const guint8 *source_pixel(const ToneStep *step, Coordinates at)
{
  return step->source->pixels + cellIndex(step->source->width, at.x, at.y) * step->stride;
}

// Channel c of the step the corpus takes from cell `from` one cell on along (dx, dy): the
// difference to that neighbour, or where it is not usable (a source beside the hole or the
// corpus's edge), the difference from the neighbour behind; FALSE when neither is usable.
gboolean source_step(const ToneStep *step, Coordinates from, gint dx, gint dy, guint c,
                     gfloat *difference)
{
  const gfloat here = (gfloat)source_pixel(step, from)[c];
  if (usable_at(step->source, from.x + dx, from.y + dy)) {
    *difference = (gfloat)source_pixel(step, Coordinates{from.x + dx, from.y + dy})[c] - here;
    return TRUE;
  }
  if (usable_at(step->source, from.x - dx, from.y - dy)) {
    *difference = here - (gfloat)source_pixel(step, Coordinates{from.x - dx, from.y - dy})[c];
    return TRUE;
  }
  return FALSE;
}

// Whether hole cells (x, y) and (qx, qy), neighbours one step (dx, dy) apart, belong to pieces
// copied from different places.
gboolean is_seam(const ToneStep *step, gint x, gint y, gint qx, gint qy, gint dx, gint dy)
{
  const Coordinates from = source_of(step, x, y);
  return !equal_points(source_of(step, qx, qy), Coordinates{from.x + dx, from.y + dy});
}

// The weight of the link from hole cell (x, y) to its neighbour one step (dx, dy) on, when that
// is a hole cell too.
gfloat link_weight(const ToneStep *step, gint x, gint y, gint dx, gint dy)
{
  const TargetLevel *target = step->target;
  gint qx = x + dx, qy = y + dy;
  if (!wrapCoordinate(&qx, target->width, target->wrapX) ||
      !wrapCoordinate(&qy, target->height, target->wrapY) ||
      target->role[cellIndex(target->width, qx, qy)] != CELL_HOLE)
    return 1.0f;
  return is_seam(step, x, y, qx, qy, dx, dy) ? SEAM_WEIGHT : 1.0f;
}

// The cell's right-hand side in channel c and, when tie is not null, its ties to known cells.
// A link to a hole neighbour q asks c_q - c_p = d, the mean of the two sources' own steps
// less the copy's step, so a seam between pieces gets the source's gradient; a known neighbour
// k asks f_p = T_k - g, g the source's own step towards k. Each as heavily as its link weighs.
gfloat right_hand_side(const ToneStep *step, gint x, gint y, guint c, gfloat *tie)
{
  const TargetLevel *target = step->target;
  const Coordinates from = source_of(step, x, y);
  const gfloat copy = (gfloat)source_pixel(step, from)[c];
  gfloat sum = 0;
  for (const auto &s : STEPS) {
    gint qx = x + s[0], qy = y + s[1];
    if (!wrapCoordinate(&qx, target->width, target->wrapX) ||
        !wrapCoordinate(&qy, target->height, target->wrapY) || (qx == x && qy == y))
      continue;
    const guint8 role = target->role[cellIndex(target->width, qx, qy)];
    gfloat own = 0;
    const gboolean hasOwn = source_step(step, from, s[0], s[1], c, &own);
    if (role == CELL_HOLE) {
      const Coordinates other = source_of(step, qx, qy);
      gfloat theirs = 0;
      const gboolean hasTheirs = source_step(step, other, -s[0], -s[1], c, &theirs);
      const gfloat copied = (gfloat)source_pixel(step, other)[c] - copy;
      // Without either source's step the copy's own is kept.
      const gfloat wanted = hasOwn && hasTheirs ? (own - theirs) / 2
                            : hasOwn            ? own
                            : hasTheirs         ? -theirs
                                                : copied;
      const gfloat weight = is_seam(step, x, y, qx, qy, s[0], s[1]) ? SEAM_WEIGHT : 1.0f;
      sum -= weight * (wanted - copied);
    } else if (role == CELL_KNOWN && hasOwn) {
      const gfloat known =
          (gfloat)target->pixels[cellIndex(target->width, qx, qy) * step->stride + c];
      sum += SEAM_WEIGHT * (known - own - copy);
      if (tie != nullptr)
        *tie += SEAM_WEIGHT;
    }
  }
  return sum;
}

void hole_cells(const TargetLevel *target, GArray *cells)
{
  for (gint y = 0; y < target->height; y++)
    for (gint x = 0; x < target->width; x++)
      if (target->role[cellIndex(target->width, x, y)] == CELL_HOLE) {
        const Coordinates at = {x, y};
        g_array_append_val(cells, at);
      }
}

} // namespace

void solveTones(PatchWork *work, const TargetLevel *target, const SourceLevel *source,
                const PatchChannels *channels, PatchWindows windows, const Map *sources,
                gfloat *tones)
{
  const ToneStep step = {target, source, channels->count, channels->colourCount, windows, sources};
  GArray *cells = g_array_new(FALSE, FALSE, sizeof(Coordinates));
  hole_cells(target, cells);
  const gsize count = cells->len;
  const Coordinates *at = (const Coordinates *)cells->data;
  gfloat *tie = g_new(gfloat, MAX(count, 1));
  gfloat *right = g_new(gfloat, MAX(count, 1)), *down = g_new(gfloat, MAX(count, 1));
  for (gsize i = 0; i < count; i++) {
    tie[i] = SCREENING;
    right_hand_side(&step, at[i].x, at[i].y, 0, &tie[i]);
    right[i] = link_weight(&step, at[i].x, at[i].y, 1, 0);
    down[i] = link_weight(&step, at[i].x, at[i].y, 0, 1);
  }
  const PoissonCells system = {
      target->width, target->height, target->wrapX, target->wrapY, count, at, tie, right, down};
  PoissonSolver *solver = newPoissonSolver(&system);
  gfloat *b = g_new(gfloat, MAX(count, 1));
  gfloat *x = g_new(gfloat, MAX(count, 1));
  for (guint c = 0; c < step.colours; c++) {
    for (gsize i = 0; i < count; i++)
      b[i] = right_hand_side(&step, at[i].x, at[i].y, c, nullptr);
    const char *t = g_getenv("TONE_TOL");
    const guint rounds =
        solvePoisson(work, solver, b, t ? g_ascii_strtod(t, nullptr) : TOLERANCE, x);
    if (g_getenv("TONE_DEBUG"))
      g_printerr("tones: %zu cells, channel %u, %u rounds\n", (size_t)count, c, rounds);
    for (gsize i = 0; i < count; i++)
      tones[cellIndex(target->width, at[i].x, at[i].y) * step.colours + c] = x[i];
  }
  g_free(x);
  g_free(b);
  freePoissonSolver(solver);
  g_free(down);
  g_free(right);
  g_free(tie);
  g_array_free(cells, TRUE);
}

namespace
{

struct ApplyStep {
  const TargetLevel *target;
  guint colours;
  PatchWindows windows;
  const gfloat *tones;
  Map *targetMap;
};

// Writes only the target map's cells of its own rows.
void apply_band(guint task, void *data)
{
  const ApplyStep *step = (const ApplyStep *)data;
  const TargetLevel *target = step->target;
  const gint rows = fieldBandRows(target->height);
  const gint end = MIN(target->height, (gint)(task + 1) * rows);
  for (gint y = (gint)task * rows; y < end; y++)
    for (gint x = 0; x < target->width; x++) {
      const gsize i = cellIndex(target->width, x, y);
      if (target->role[i] != CELL_HOLE)
        continue;
      Pixelel *cell =
          pixmap_index(step->targetMap, add_points(Coordinates{x, y}, step->windows.target));
      for (guint c = 0; c < step->colours; c++) {
        const float value = std::nearbyint((float)cell[1 + c] + step->tones[i * step->colours + c]);
        cell[1 + c] = (Pixelel)CLAMP(value, 0.0f, 255.0f);
      }
    }
}

} // namespace

void applyTones(PatchWork *work, const TargetLevel *target, const PatchChannels *channels,
                PatchWindows windows, const gfloat *tones, Map *targetMap, guint64 units)
{
  ApplyStep step = {target, channels->colourCount, windows, tones, targetMap};
  int never = 0;
  PatchWork uninterrupted = {work->pool, &never, work->progress};
  runPatchTasks(&uninterrupted, fieldBandCount(target->height), apply_band, &step, units);
}
