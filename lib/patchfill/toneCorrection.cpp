// The tone step: the Poisson system of the correction built from the copy's sources, solved for
// the colour channels at once, and the correction added to the copy.
#include <cmath>
#include <cstring>

#include <glib.h>

#include "mapIndex.h"
#include "nnField.h"
#include "poissonSolve.h"
#include "toneCorrection.h"

namespace
{

// Every hole cell's tie to zero correction: small, so that a fill without known cells around
// it (a render) keeps its mean tone, while a hole's known edge, tied far more heavily, reaches
// hundreds of cells into it.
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
  const Coordinates from =
      *coordmap_index(const_cast<Map *>(step->sources), subtract_points(at, step->windows.sources));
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

// The half-width of the window over which two places' tones are compared: wide enough that a
// texture's grain averages out, so that only the difference in tone is corrected and the
// grain's own steps stay as they were copied.
constexpr gint MISMATCH_RADIUS = 2;
// Differences in tone of up to half of this, in 8-bit levels (the root mean square over the
// colour channels), are corrected in full, larger ones less, and from this on not at all.
constexpr gfloat LARGEST_TONE_STEP = 32.0f;

// The mean over the window's offsets o of first(o) - second(o), per colour channel, where both
// have a value (has(o)), and in *spread the variance of those differences, summed over the
// channels; FALSE when none has.
template <typename Has, typename First, typename Second>
gboolean window_mean(const ToneStep *step, Has has, First first, Second second, gfloat *mean,
                     gfloat *spread)
{
  gint sums[MAX_PATCH_CHANNELS] = {};
  gint64 squares = 0;
  gint count = 0;
  for (gint oy = -MISMATCH_RADIUS; oy <= MISMATCH_RADIUS; oy++)
    for (gint ox = -MISMATCH_RADIUS; ox <= MISMATCH_RADIUS; ox++) {
      if (!has(ox, oy))
        continue;
      const guint8 *a = first(ox, oy), *b = second(ox, oy);
      for (guint c = 0; c < step->colours; c++) {
        const gint d = (gint)a[c] - (gint)b[c];
        sums[c] += d;
        squares += d * d;
      }
      count++;
    }
  gfloat meanSquares = 0;
  for (guint c = 0; c < step->colours; c++) {
    mean[c] = count > 0 ? (gfloat)sums[c] / (gfloat)count : 0.0f;
    meanSquares += mean[c] * mean[c];
  }
  *spread = count > 0 ? MAX(0.0f, (gfloat)squares / (gfloat)count - meanSquares) : 0.0f;
  return count > 0;
}

// How much lighter the corpus is around a than around b, per channel, over the offsets where
// both are usable.
gboolean source_mismatch(const ToneStep *step, Coordinates a, Coordinates b, gfloat *mean,
                         gfloat *spread)
{
  const SourceLevel *source = step->source;
  return window_mean(
      step,
      [&](gint ox, gint oy) {
        return usable_at(source, a.x + ox, a.y + oy) && usable_at(source, b.x + ox, b.y + oy);
      },
      [&](gint ox, gint oy) {
        return source_pixel(step, Coordinates{a.x + ox, a.y + oy});
      },
      [&](gint ox, gint oy) {
        return source_pixel(step, Coordinates{b.x + ox, b.y + oy});
      },
      mean, spread);
}

// How much lighter the known cells around target cell k are than the corpus around b, per
// channel, over the offsets where the target cell is known and the corpus cell usable.
gboolean known_mismatch(const ToneStep *step, Coordinates k, Coordinates b, gfloat *mean,
                        gfloat *spread)
{
  const TargetLevel *target = step->target;
  const auto known = [&](gint ox, gint oy, gsize *cell) {
    gint x = k.x + ox, y = k.y + oy;
    if (!wrapCoordinate(&x, target->width, target->wrapX) ||
        !wrapCoordinate(&y, target->height, target->wrapY))
      return FALSE;
    *cell = cellIndex(target->width, x, y);
    return target->role[*cell] == CELL_KNOWN ? TRUE : FALSE;
  };
  return window_mean(
      step,
      [&](gint ox, gint oy) {
        gsize cell;
        return known(ox, oy, &cell) && usable_at(step->source, b.x + ox, b.y + oy);
      },
      [&](gint ox, gint oy) {
        gsize cell = 0;
        known(ox, oy, &cell);
        return target->pixels + cell * step->stride;
      },
      [&](gint ox, gint oy) {
        return source_pixel(step, Coordinates{b.x + ox, b.y + oy});
      },
      mean, spread);
}

// How much of a difference between two places is one of tone, which the step corrects, 0 to
// 1: all of it where the two differ by about the same everywhere in the window and not by
// much; little where the difference varies (the grain of a texture, a pattern out of phase) or
// is large (an edge between two flat regions, which a fill that missed it would only smear).
gfloat tone_share(const ToneStep *step, const gfloat *mismatch, gfloat spread)
{
  gfloat squares = 0;
  for (guint c = 0; c < step->colours; c++)
    squares += mismatch[c] * mismatch[c];
  const gfloat size = std::sqrt(squares / (gfloat)step->colours);
  const gfloat even = squares / (squares + spread + (gfloat)step->colours);
  return even * CLAMP((LARGEST_TONE_STEP - size) / (LARGEST_TONE_STEP / 2), 0.0f, 1.0f);
}

// Whether the corpus around a and around b is the same wherever both are usable, as where a
// periodic pattern repeats.
gboolean same_around(const ToneStep *step, Coordinates a, Coordinates b)
{
  const SourceLevel *source = step->source;
  gint count = 0;
  for (gint oy = -MISMATCH_RADIUS; oy <= MISMATCH_RADIUS; oy++)
    for (gint ox = -MISMATCH_RADIUS; ox <= MISMATCH_RADIUS; ox++) {
      if (!usable_at(source, a.x + ox, a.y + oy) || !usable_at(source, b.x + ox, b.y + oy))
        continue;
      if (memcmp(source_pixel(step, Coordinates{a.x + ox, a.y + oy}),
                 source_pixel(step, Coordinates{b.x + ox, b.y + oy}), step->colours) != 0)
        return FALSE;
      count++;
    }
  return count > 0;
}

// Whether hole cells (x, y) and (qx, qy), neighbours one step (dx, dy) apart, belong to pieces
// copied from different places: the neighbour's source is not the one that continues the
// cell's, nor the same around as that one (another period of a pattern).
gboolean is_seam(const ToneStep *step, gint x, gint y, gint qx, gint qy, gint dx, gint dy)
{
  const Coordinates from = source_of(step, x, y);
  const Coordinates next = {from.x + dx, from.y + dy};
  const Coordinates other = source_of(step, qx, qy);
  return !equal_points(other, next) && !same_around(step, other, next);
}

// The hole's cells in row-major order, where each row's start is, and per cell the links to
// its right and lower neighbours: their weights and, per channel, the change of correction
// they ask for from the cell to the neighbour.
struct ToneLinks {
  const ToneStep *step;
  const Coordinates *at;
  gsize count;
  gsize *rowStart;  // target->height + 1 entries
  gfloat *weight;   // 2 per cell: right, down
  gfloat *change;   // 2 * colours per cell
  gfloat *tie;      // per cell: its ties to known cells and to zero
  gfloat *boundary; // colours per cell: the sum of its ties' corrections, times their weights
};

// The hole neighbour of cell (x, y) one step (dx, dy) on, wrapping where the target wraps; -1
// for none.
gint64 hole_neighbour(const ToneLinks *links, gint x, gint y, gint dx, gint dy)
{
  const TargetLevel *target = links->step->target;
  gint qx = x + dx, qy = y + dy;
  if (!wrapCoordinate(&qx, target->width, target->wrapX) ||
      !wrapCoordinate(&qy, target->height, target->wrapY) || (qx == x && qy == y) ||
      target->role[cellIndex(target->width, qx, qy)] != CELL_HOLE)
    return -1;
  gsize low = links->rowStart[qy], high = links->rowStart[qy + 1];
  while (low < high) {
    const gsize middle = (low + high) / 2;
    if (links->at[middle].x < qx)
      low = middle + 1;
    else
      high = middle;
  }
  return (gint64)low;
}

// How the corpus around the neighbour's source differs from the corpus that continues the
// cell's own source there, which tells a difference of tone from one of grain or structure
// (tone_share): compared at the same offsets; where nothing there is usable (sources beside
// the hole, facing each other across it), around the two sources themselves, less the corpus's
// own step.
void seam_difference(const ToneStep *step, Coordinates from, Coordinates other, gint dx, gint dy,
                     gfloat *mean, gfloat *spread)
{
  const Coordinates next = {from.x + dx, from.y + dy};
  if (source_mismatch(step, other, next, mean, spread) ||
      source_mismatch(step, Coordinates{other.x - dx, other.y - dy}, from, mean, spread))
    return;
  gfloat natural[MAX_PATCH_CHANNELS], unused;
  source_mismatch(step, other, from, mean, spread);
  if (source_mismatch(step, next, from, natural, &unused) ||
      source_mismatch(step, other, Coordinates{other.x - dx, other.y - dy}, natural, &unused))
    for (guint c = 0; c < step->colours; c++)
      mean[c] -= natural[c];
}

// A seam asks the correction to take away the step in tone between the two pieces: how far the
// copy's step there is off the corpus's own (what each side's source steps to its neighbour
// that way), as much as the pieces' difference is one of tone.
void link_of(const ToneLinks *links, gsize i, gint dx, gint dy, gfloat *weight, gfloat *change)
{
  const ToneStep *step = links->step;
  const Coordinates p = links->at[i];
  for (guint c = 0; c < step->colours; c++)
    change[c] = 0;
  *weight = 1.0f;
  const gint64 j = hole_neighbour(links, p.x, p.y, dx, dy);
  if (j < 0 || !is_seam(step, p.x, p.y, links->at[j].x, links->at[j].y, dx, dy))
    return;
  const Coordinates from = source_of(step, p.x, p.y);
  const Coordinates other = source_of(step, links->at[j].x, links->at[j].y);
  gfloat difference[MAX_PATCH_CHANNELS], spread;
  seam_difference(step, from, other, dx, dy, difference, &spread);
  // A tile's join, where the copies on both sides of the wrapped edge meet, is corrected as far
  // as the two sides' steps agree, whatever the tones: a step there shows wherever the tile is
  // repeated.
  const TargetLevel *target = step->target;
  const gboolean join =
      (dx > 0 && p.x + 1 == target->width) || (dy > 0 && p.y + 1 == target->height);
  const gfloat share = join ? 1.0f : tone_share(step, difference, spread);
  *weight = 1.0f + (SEAM_WEIGHT - 1.0f) * share;
  for (guint c = 0; c < step->colours; c++) {
    gfloat own = 0, theirs = 0;
    const gboolean hasOwn = source_step(step, from, dx, dy, c, &own);
    const gboolean hasTheirs = source_step(step, other, -dx, -dy, c, &theirs);
    const gfloat copied =
        (gfloat)source_pixel(step, other)[c] - (gfloat)source_pixel(step, from)[c];
    // Each side's natural step says how far the copy's step is off; where they disagree about
    // the sign, the copy's step lies between them and stays, otherwise the smaller is taken.
    const gfloat ownOff = copied - own, theirOff = copied + theirs;
    const gfloat off = !hasOwn && !hasTheirs ? 0.0f
                       : !hasTheirs          ? ownOff
                       : !hasOwn             ? theirOff
                       : ownOff * theirOff <= 0.0f
                           ? 0.0f
                           : (std::fabs(ownOff) < std::fabs(theirOff) ? ownOff : theirOff);
    change[c] = -share * off;
  }
}

// A known neighbour k ties the cell's correction to how much lighter the known cells around k
// are than the corpus where the cell's source continues towards them (where nothing there is
// usable, around the source itself, less the corpus's own step), as much as that difference is
// one of tone; or to k less the step the cell's source takes towards it, less the copy, where
// that is smaller and of the same sign. Tied to k alone, a cell beside a crack or an edge at k
// was pulled towards its darkness, and shaded the fill with it; tied to the windows alone, a
// copy that continues into k exactly was shaded by what differs elsewhere in them.
void ties_of(const ToneLinks *links, gsize i)
{
  const ToneStep *step = links->step;
  const TargetLevel *target = step->target;
  const Coordinates p = links->at[i];
  const Coordinates from = source_of(step, p.x, p.y);
  gfloat *boundary = links->boundary + i * step->colours;
  links->tie[i] = SCREENING;
  for (guint c = 0; c < step->colours; c++)
    boundary[c] = 0;
  for (const auto &s : STEPS) {
    gint qx = p.x + s[0], qy = p.y + s[1];
    if (!wrapCoordinate(&qx, target->width, target->wrapX) ||
        !wrapCoordinate(&qy, target->height, target->wrapY) ||
        target->role[cellIndex(target->width, qx, qy)] != CELL_KNOWN)
      continue;
    gfloat mismatch[MAX_PATCH_CHANNELS], natural[MAX_PATCH_CHANNELS], spread, unused;
    const Coordinates ahead = {from.x + s[0], from.y + s[1]};
    if (!known_mismatch(step, Coordinates{qx, qy}, ahead, mismatch, &spread)) {
      known_mismatch(step, Coordinates{qx, qy}, from, mismatch, &spread);
      if (source_mismatch(step, ahead, from, natural, &unused) ||
          source_mismatch(step, from, Coordinates{from.x - s[0], from.y - s[1]}, natural, &unused))
        for (guint c = 0; c < step->colours; c++)
          mismatch[c] -= natural[c];
    }
    const gfloat weight = SEAM_WEIGHT * tone_share(step, mismatch, spread);
    if (weight == 0.0f)
      continue;
    // The windows' difference, or the cell's own source continued into k where that asks
    // less: a copy that continues into k exactly asks for nothing.
    for (guint c = 0; c < step->colours; c++) {
      gfloat own = 0;
      const gfloat copy = (gfloat)source_pixel(step, from)[c];
      const gfloat value =
          (gfloat)target->pixels[cellIndex(target->width, qx, qy) * step->stride + c];
      const gfloat pixel =
          source_step(step, from, s[0], s[1], c, &own) ? value - own - copy : mismatch[c];
      const gfloat asked = pixel * mismatch[c] <= 0.0f                 ? 0.0f
                           : std::fabs(pixel) < std::fabs(mismatch[c]) ? pixel
                                                                       : mismatch[c];
      boundary[c] += weight * asked;
    }
    links->tie[i] += weight;
  }
}

// The links and ties of the cells of the band of rows the task owns.
void links_band(guint task, void *data)
{
  const ToneLinks *links = (const ToneLinks *)data;
  const gint height = links->step->target->height;
  const gint rows = fieldBandRows(height);
  const gint end = MIN(height, (gint)(task + 1) * rows);
  const guint colours = links->step->colours;
  for (gsize i = links->rowStart[task * rows]; i < links->rowStart[end]; i++) {
    link_of(links, i, 1, 0, &links->weight[2 * i], &links->change[2 * i * colours]);
    link_of(links, i, 0, 1, &links->weight[2 * i + 1], &links->change[(2 * i + 1) * colours]);
    ties_of(links, i);
  }
}

// The right-hand side of cell i in channel c: its ties, less the changes its links ask for
// from it, plus those its left and upper neighbours' links ask for towards it.
gfloat right_hand_side(const ToneLinks *links, gsize i, guint c)
{
  const guint colours = links->step->colours;
  const Coordinates p = links->at[i];
  gfloat sum = links->boundary[i * colours + c];
  for (guint d = 0; d < 2; d++)
    sum -= links->weight[2 * i + d] * links->change[(2 * i + d) * colours + c];
  const gint64 left = hole_neighbour(links, p.x, p.y, -1, 0);
  if (left >= 0)
    sum += links->weight[2 * left] * links->change[2 * left * colours + c];
  const gint64 up = hole_neighbour(links, p.x, p.y, 0, -1);
  if (up >= 0)
    sum += links->weight[2 * up + 1] * links->change[(2 * up + 1) * colours + c];
  return sum;
}

void hole_cells(const TargetLevel *target, GArray *cells, gsize *rowStart)
{
  for (gint y = 0; y < target->height; y++) {
    rowStart[y] = cells->len;
    for (gint x = 0; x < target->width; x++)
      if (target->role[cellIndex(target->width, x, y)] == CELL_HOLE) {
        const Coordinates at = {x, y};
        g_array_append_val(cells, at);
      }
  }
  rowStart[target->height] = cells->len;
}

} // namespace

void solveTones(PatchWork *work, const TargetLevel *target, const SourceLevel *source,
                const PatchChannels *channels, PatchWindows windows, const Map *sources,
                gfloat *tones)
{
  const ToneStep step = {target, source, channels->count, channels->colourCount, windows, sources};
  GArray *cells = g_array_new(FALSE, FALSE, sizeof(Coordinates));
  gsize *rowStart = g_new(gsize, (gsize)target->height + 1);
  hole_cells(target, cells, rowStart);
  const gsize count = cells->len;
  const gsize room = MAX(count, 1);
  ToneLinks links = {&step,
                     (const Coordinates *)cells->data,
                     count,
                     rowStart,
                     g_new(gfloat, 2 * room),
                     g_new(gfloat, 2 * room * step.colours),
                     g_new(gfloat, room),
                     g_new(gfloat, room * step.colours)};
  int never = 0;
  PatchWork uninterrupted = {work->pool, &never, work->progress};
  runPatchTasks(&uninterrupted, fieldBandCount(target->height), links_band, &links, 0);
  gfloat *right = g_new(gfloat, room), *down = g_new(gfloat, room);
  for (gsize i = 0; i < count; i++) {
    right[i] = links.weight[2 * i];
    down[i] = links.weight[2 * i + 1];
  }
  const PoissonCells system = {target->width, target->height, target->wrapX, target->wrapY, count,
                               links.at,      links.tie,      right,         down};
  const guint colours = step.colours;
  PoissonSolver *solver = newPoissonSolver(&system, colours);
  gfloat *b = g_new(gfloat, room * colours);
  gfloat *x = g_new(gfloat, room * colours);
  for (gsize i = 0; i < count; i++)
    for (guint c = 0; c < colours; c++)
      b[i * colours + c] = right_hand_side(&links, i, c);
  solvePoisson(work, solver, b, TOLERANCE, x);
  for (gsize i = 0; i < count; i++)
    for (guint c = 0; c < colours; c++)
      tones[cellIndex(target->width, links.at[i].x, links.at[i].y) * colours + c] =
          x[i * colours + c];
  g_free(x);
  g_free(b);
  freePoissonSolver(solver);
  g_free(down);
  g_free(right);
  g_free(links.weight);
  g_free(links.change);
  g_free(links.tie);
  g_free(links.boundary);
  g_free(rowStart);
  g_array_free(cells, TRUE);
}

// Per hole cell: its position, ties, link weights, the links and weights of the finest level
// and a third more for the coarser ones; per value (cell and channel): the right-hand side, the
// solution, the levels' three vectors, the solve's three and the window's correction.
constexpr guint64 TONE_BYTES_PER_CELL = 8 + 4 * 6 + (16 + 16 + 8) * 4 / 3;
constexpr guint64 TONE_BYTES_PER_VALUE = 4 * (2 + 3 * 4 / 3 + 3 + 1);

guint64 toneMemoryNeed(guint64 targetWindowCells, guint colours, guint64 targetMapCells)
{
  const guint64 perCell = TONE_BYTES_PER_CELL + TONE_BYTES_PER_VALUE * colours;
  const guint64 handedOut = (guint64)colours * sizeof(gfloat) + sizeof(Coordinates);
  const guint64 window =
      targetWindowCells > G_MAXUINT64 / perCell ? G_MAXUINT64 : targetWindowCells * perCell;
  const guint64 map =
      targetMapCells > G_MAXUINT64 / handedOut ? G_MAXUINT64 : targetMapCells * handedOut;
  return window > G_MAXUINT64 - map ? G_MAXUINT64 : window + map;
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
