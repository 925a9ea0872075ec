// The Poisson solve: flexible conjugate gradients, preconditioned by one multigrid V-cycle whose
// coarser levels merge the unknown cells of 2 x 2 blocks and sum their links and ties.
#include <cstring>
#include <utility>

#include <glib.h>

#include "poissonSolve.h"

namespace
{

enum Direction { LEFT, RIGHT, UP, DOWN, DIRECTIONS };
typedef gint32 Links[DIRECTIONS];
typedef gfloat Weights[DIRECTIONS];

// One level: its unknowns in row-major order. A missing link points at the cell itself with
// weight 0, so that the loops need not test for it.
struct PoissonLevel {
  gsize count;
  gint width;
  gint height;
  Coordinates *at;
  gsize *rowStart; // height + 1 entries: the first unknown of each row
  Links *link;
  Weights *weight;
  gfloat *diagonal; // tie + the links' weights
  gint32 *parent;   // the unknown of the next coarser level that holds it; null at the coarsest
  // Work space of a V-cycle, channels values per unknown: right-hand side, solution, residual.
  gfloat *b;
  gfloat *x;
  gfloat *r;
};

} // namespace

constexpr guint MAX_LEVELS = 32;
constexpr guint MAX_CHANNELS = 4;

struct PoissonSolver {
  guint levelCount;
  guint channels;
  gboolean wrapX;
  gboolean wrapY;
  PoissonLevel level[MAX_LEVELS];
};

namespace
{

// A level of at most this many unknowns is solved on its own, without coarser ones.
constexpr gsize COARSEST_UNKNOWNS = 256;
// Unknowns per block of work: set by the system alone, never by the number of workers.
constexpr gsize BLOCK = 8192;
constexpr gsize SERIAL_UNKNOWNS = 4 * BLOCK;
// Smoothing: sweeps of Jacobi's method before and after the coarser level's correction, and
// their damping.
constexpr guint SWEEPS = 2;
constexpr gfloat DAMPING = 0.8f;
// The outer rounds' most, and the coarsest level's.
constexpr guint MOST_ROUNDS = 200;
constexpr double COARSEST_TOLERANCE = 1e-7;

// The unknown at (x, y) of level, or -1.
gint32 find_unknown(const PoissonLevel *level, gint x, gint y)
{
  gsize low = level->rowStart[y], high = level->rowStart[y + 1];
  while (low < high) {
    const gsize middle = (low + high) / 2;
    if (level->at[middle].x < x)
      low = middle + 1;
    else
      high = middle;
  }
  return low < level->rowStart[y + 1] && level->at[low].x == x ? (gint32)low : -1;
}

// The neighbour's coordinate one step along an axis of size cells, or -1 off an edge that does
// not wrap.
gint step_along(gint value, gint step, gint size, gboolean wraps)
{
  gint next = value + step;
  if (next >= 0 && next < size)
    return next;
  if (!wraps)
    return -1;
  return (next + size) % size;
}

void allocate_level(PoissonLevel *level, gsize count, gint width, gint height, guint channels)
{
  level->count = count;
  level->width = width;
  level->height = height;
  level->at = g_new(Coordinates, MAX(count, 1));
  level->rowStart = g_new0(gsize, (gsize)height + 1);
  level->link = g_new(Links, MAX(count, 1));
  level->weight = g_new0(Weights, MAX(count, 1));
  level->diagonal = g_new(gfloat, MAX(count, 1));
  level->parent = nullptr;
  level->b = g_new(gfloat, MAX(count, 1) * channels);
  level->x = g_new(gfloat, MAX(count, 1) * channels);
  level->r = g_new(gfloat, MAX(count, 1) * channels);
}

void free_level(PoissonLevel *level)
{
  g_free(level->at);
  g_free(level->rowStart);
  g_free(level->link);
  g_free(level->weight);
  g_free(level->diagonal);
  g_free(level->parent);
  g_free(level->b);
  g_free(level->x);
  g_free(level->r);
  *level = {};
}

void count_rows(PoissonLevel *level)
{
  for (gsize i = 0; i < level->count; i++)
    level->rowStart[level->at[i].y + 1]++;
  for (gint y = 0; y < level->height; y++)
    level->rowStart[y + 1] += level->rowStart[y];
}

// Each unknown's links to its neighbours on the level; weights as they are, a link of weight 0
// dropped.
void link_neighbours(PoissonLevel *level, gboolean wrapX, gboolean wrapY)
{
  static const gint steps[DIRECTIONS][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (gsize i = 0; i < level->count; i++) {
    const Coordinates at = level->at[i];
    for (guint d = 0; d < DIRECTIONS; d++) {
      const gint x = step_along(at.x, steps[d][0], level->width, wrapX);
      const gint y = step_along(at.y, steps[d][1], level->height, wrapY);
      const gint32 j = x < 0 || y < 0 ? -1 : find_unknown(level, x, y);
      if (j < 0 || j == (gint32)i || level->weight[i][d] == 0.0f) {
        level->link[i][d] = (gint32)i;
        level->weight[i][d] = 0.0f;
      } else {
        level->link[i][d] = j;
      }
    }
  }
}

void set_diagonal(PoissonLevel *level, const gfloat *tie)
{
  for (gsize i = 0; i < level->count; i++) {
    gfloat sum = tie[i];
    for (guint d = 0; d < DIRECTIONS; d++)
      sum += level->weight[i][d];
    level->diagonal[i] = sum;
  }
}

// The links of the cells given; a link to the left or up takes the weight that the neighbour
// there gives its link to the right or down, which is this one.
void finest_level(const PoissonCells *cells, guint channels, PoissonLevel *level)
{
  allocate_level(level, cells->count, cells->width, cells->height, channels);
  memcpy(level->at, cells->at, cells->count * sizeof(Coordinates));
  for (gsize i = 0; i < cells->count; i++)
    for (guint d = 0; d < DIRECTIONS; d++)
      level->weight[i][d] = 1.0f;
  count_rows(level);
  link_neighbours(level, cells->wrapX, cells->wrapY);
  for (gsize i = 0; i < cells->count; i++) {
    level->weight[i][LEFT] = level->weight[i][LEFT] * cells->right[level->link[i][LEFT]];
    level->weight[i][RIGHT] = level->weight[i][RIGHT] * cells->right[i];
    level->weight[i][UP] = level->weight[i][UP] * cells->down[level->link[i][UP]];
    level->weight[i][DOWN] = level->weight[i][DOWN] * cells->down[i];
  }
  set_diagonal(level, cells->tie);
}

// The coarser level of fine: the 2 x 2 blocks that hold an unknown, in row-major order; each
// fine unknown's parent set. *tie receives the coarse ties (g_free).
void coarser_level(const PoissonLevel *fine, const gfloat *fineTie, gboolean wrapX, gboolean wrapY,
                   guint channels, PoissonLevel *coarse, gfloat **tie)
{
  const gint width = (fine->width + 1) / 2, height = (fine->height + 1) / 2;
  // Every fine unknown maps to one block: at most as many blocks as fine unknowns.
  Coordinates *at = g_new(Coordinates, MAX(fine->count, 1));
  gint32 *parent = g_new(gint32, MAX(fine->count, 1));
  gsize count = 0;
  for (gint y = 0; y < height; y++) {
    // Merge the block columns of fine rows 2y and 2y + 1, both sorted.
    gsize a = fine->rowStart[2 * y], aEnd = fine->rowStart[2 * y + 1];
    gsize b = aEnd, bEnd = 2 * y + 1 < fine->height ? fine->rowStart[2 * y + 2] : aEnd;
    const gsize rowFirst = count;
    while (a < aEnd || b < bEnd) {
      const gint xa = a < aEnd ? fine->at[a].x / 2 : G_MAXINT;
      const gint xb = b < bEnd ? fine->at[b].x / 2 : G_MAXINT;
      const gint x = MIN(xa, xb);
      if (count == rowFirst || at[count - 1].x != x)
        at[count++] = Coordinates{x, y};
      if (xa == x)
        parent[a++] = (gint32)(count - 1);
      else
        parent[b++] = (gint32)(count - 1);
    }
  }
  allocate_level(coarse, count, width, height, channels);
  memcpy(coarse->at, at, count * sizeof(Coordinates));
  g_free(at);
  count_rows(coarse);
  *tie = g_new0(gfloat, MAX(count, 1));
  for (gsize i = 0; i < fine->count; i++) {
    const gint32 p = parent[i];
    (*tie)[p] += fineTie[i];
    for (guint d = 0; d < DIRECTIONS; d++)
      if (parent[fine->link[i][d]] != p)
        coarse->weight[p][d] += fine->weight[i][d];
  }
  link_neighbours(coarse, wrapX, wrapY);
  set_diagonal(coarse, *tie);
  g_free(const_cast<gint32 *>(fine->parent));
  const_cast<PoissonLevel *>(fine)->parent = parent;
}

// Runs body(first, end) over the level's unknowns in blocks, on the pool when there are many.
template <typename Body> void for_blocks(PatchWork *work, gsize count, Body body)
{
  const guint blocks = (guint)((count + BLOCK - 1) / BLOCK);
  struct Call {
    Body *body;
    gsize count;
  } call = {&body, count};
  const PatchTask task = [](guint block, void *data) {
    const Call *c = (const Call *)data;
    const gsize first = (gsize)block * BLOCK;
    (*c->body)(first, MIN(c->count, first + BLOCK));
  };
  // A level of a few blocks runs on the calling thread: waking the workers for it costs more.
  if (count < SERIAL_UNKNOWNS) {
    for (guint block = 0; block < blocks; block++)
      task(block, &call);
    return;
  }
  int never = 0;
  PatchWork uninterrupted = {work->pool, &never, work->progress};
  runPatchTasks(&uninterrupted, blocks, task, &call, 0);
}

// Per channel, the sum over the unknowns of term(i, c), in double, added up block by block in
// their order, into sums.
template <typename Term>
void sum_blocks(PatchWork *work, gsize count, guint channels, Term term, double *sums)
{
  const guint blocks = (guint)((count + BLOCK - 1) / BLOCK);
  double *partial = g_new0(double, MAX(blocks, 1) * channels);
  for_blocks(work, count, [&](gsize first, gsize end) {
    double *sum = partial + first / BLOCK * channels;
    for (gsize i = first; i < end; i++)
      for (guint c = 0; c < channels; c++)
        sum[c] += term(i, c);
  });
  for (guint c = 0; c < channels; c++) {
    sums[c] = 0;
    for (guint block = 0; block < blocks; block++)
      sums[c] += partial[block * channels + c];
  }
  g_free(partial);
}

// Row i of A x for every channel of x (channels values per unknown), into out.
inline void apply_row(const PoissonLevel *level, guint channels, const gfloat *x, gsize i,
                      gfloat *out)
{
  for (guint c = 0; c < channels; c++)
    out[c] = level->diagonal[i] * x[i * channels + c];
  for (guint d = 0; d < DIRECTIONS; d++) {
    const gfloat weight = level->weight[i][d];
    const gfloat *neighbour = x + (gsize)level->link[i][d] * channels;
    for (guint c = 0; c < channels; c++)
      out[c] -= weight * neighbour[c];
  }
}

// r = b - A x.
void residual(PatchWork *work, const PoissonLevel *level, guint channels, const gfloat *b,
              const gfloat *x, gfloat *r)
{
  for_blocks(work, level->count, [&](gsize first, gsize end) {
    gfloat row[MAX_CHANNELS];
    for (gsize i = first; i < end; i++) {
      apply_row(level, channels, x, i, row);
      for (guint c = 0; c < channels; c++)
        r[i * channels + c] = b[i * channels + c] - row[c];
    }
  });
}

// One damped Jacobi sweep on level->x for level->b, from x = 0 when fromZero: the new values
// go into level->r, which then changes places with level->x.
void smooth(PatchWork *work, PoissonLevel *level, guint channels, gboolean fromZero)
{
  for_blocks(work, level->count, [&](gsize first, gsize end) {
    gfloat row[MAX_CHANNELS] = {};
    for (gsize i = first; i < end; i++) {
      if (!fromZero)
        apply_row(level, channels, level->x, i, row);
      const gfloat step = DAMPING / level->diagonal[i];
      for (guint c = 0; c < channels; c++) {
        const gsize k = i * channels + c;
        level->r[k] = fromZero ? step * level->b[k] : level->x[k] + step * (level->b[k] - row[c]);
      }
    }
  });
  std::swap(level->x, level->r);
}

// coarse->b = the sums of fine->r over each block, serially in a fixed order.
void restrict_residual(const PoissonLevel *fine, guint channels, PoissonLevel *coarse)
{
  memset(coarse->b, 0, coarse->count * channels * sizeof(gfloat));
  for (gsize i = 0; i < fine->count; i++)
    for (guint c = 0; c < channels; c++)
      coarse->b[(gsize)fine->parent[i] * channels + c] += fine->r[i * channels + c];
}

void prolong_correction(PatchWork *work, PoissonLevel *fine, guint channels,
                        const PoissonLevel *coarse)
{
  for_blocks(work, fine->count, [&](gsize first, gsize end) {
    for (gsize i = first; i < end; i++)
      for (guint c = 0; c < channels; c++)
        fine->x[i * channels + c] += coarse->x[(gsize)fine->parent[i] * channels + c];
  });
}

void solve_coarsest(PoissonLevel *level, guint channels);

// One V-cycle from level down: level->x for level->b, from x = 0.
void v_cycle(PatchWork *work, PoissonSolver *solver, guint index)
{
  PoissonLevel *level = &solver->level[index];
  const guint channels = solver->channels;
  if (index + 1 == solver->levelCount) {
    solve_coarsest(level, channels);
    return;
  }
  for (guint sweep = 0; sweep < SWEEPS; sweep++)
    smooth(work, level, channels, sweep == 0);
  residual(work, level, channels, level->b, level->x, level->r);
  PoissonLevel *coarse = &solver->level[index + 1];
  restrict_residual(level, channels, coarse);
  v_cycle(work, solver, index + 1);
  prolong_correction(work, level, channels, coarse);
  for (guint sweep = 0; sweep < SWEEPS; sweep++)
    smooth(work, level, channels, FALSE);
}

// Conjugate gradients with Jacobi's preconditioner, in double, to a tight tolerance, channel by
// channel: the coarsest level is small, and its ties can be weak.
void solve_coarsest_channel(PoissonLevel *level, guint channels, guint channel, double *x,
                            double *r, double *p, double *q)
{
  const gsize n = level->count;
  double bb = 0, rz = 0;
  for (gsize i = 0; i < n; i++) {
    x[i] = 0;
    r[i] = level->b[i * channels + channel];
    p[i] = r[i] / level->diagonal[i];
    bb += r[i] * r[i];
    rz += r[i] * p[i];
  }
  for (gsize round = 0; round < 2 * n + 16 && rz > 0; round++) {
    double pq = 0;
    for (gsize i = 0; i < n; i++) {
      double sum = level->diagonal[i] * p[i];
      for (guint d = 0; d < DIRECTIONS; d++)
        sum -= level->weight[i][d] * p[level->link[i][d]];
      q[i] = sum;
      pq += p[i] * q[i];
    }
    if (pq <= 0)
      break;
    const double alpha = rz / pq;
    double rr = 0, rzNext = 0;
    for (gsize i = 0; i < n; i++) {
      x[i] += alpha * p[i];
      r[i] -= alpha * q[i];
      rr += r[i] * r[i];
      rzNext += r[i] * r[i] / level->diagonal[i];
    }
    if (rr <= COARSEST_TOLERANCE * COARSEST_TOLERANCE * bb)
      break;
    const double beta = rzNext / rz;
    rz = rzNext;
    for (gsize i = 0; i < n; i++)
      p[i] = r[i] / level->diagonal[i] + beta * p[i];
  }
  for (gsize i = 0; i < n; i++)
    level->x[i * channels + channel] = (gfloat)x[i];
}

void solve_coarsest(PoissonLevel *level, guint channels)
{
  const gsize room = MAX(level->count, 1);
  double *x = g_new(double, room), *r = g_new(double, room);
  double *p = g_new(double, room), *q = g_new(double, room);
  for (guint c = 0; c < channels; c++)
    solve_coarsest_channel(level, channels, c, x, r, p, q);
  g_free(x);
  g_free(r);
  g_free(p);
  g_free(q);
}

} // namespace

PoissonSolver *newPoissonSolver(const PoissonCells *cells, guint channels)
{
  g_assert(channels >= 1 && channels <= MAX_CHANNELS);
  PoissonSolver *solver = g_new0(PoissonSolver, 1);
  solver->wrapX = cells->wrapX;
  solver->wrapY = cells->wrapY;
  solver->channels = channels;
  finest_level(cells, channels, &solver->level[0]);
  solver->levelCount = 1;
  gfloat *tie = nullptr;
  const gfloat *fineTie = cells->tie;
  while (solver->levelCount < MAX_LEVELS &&
         solver->level[solver->levelCount - 1].count > COARSEST_UNKNOWNS) {
    PoissonLevel *fine = &solver->level[solver->levelCount - 1];
    gfloat *coarseTie = nullptr;
    coarser_level(fine, fineTie, cells->wrapX, cells->wrapY, channels,
                  &solver->level[solver->levelCount], &coarseTie);
    g_free(tie);
    tie = coarseTie;
    fineTie = tie;
    solver->levelCount++;
  }
  g_free(tie);
  return solver;
}

void freePoissonSolver(PoissonSolver *solver)
{
  for (guint l = 0; l < solver->levelCount; l++)
    free_level(&solver->level[l]);
  g_free(solver);
}

guint solvePoisson(PatchWork *work, PoissonSolver *solver, const gfloat *b, double tolerance,
                   gfloat *x)
{
  PoissonLevel *finest = &solver->level[0];
  const gsize n = finest->count;
  const guint channels = solver->channels;
  const gsize values = MAX(n, 1) * channels;
  // The V-cycle's right-hand side at the finest level is the residual r, its result z (whose
  // buffer the sweeps change, so it is read after each cycle).
  gfloat *r = finest->b, *z = finest->x;
  // p starts at 0: the first round's beta of 0 must not meet whatever the memory held.
  gfloat *p = g_new0(gfloat, values), *q = g_new(gfloat, values);
  gfloat *previous = g_new(gfloat, values);
  memcpy(r, b, n * channels * sizeof(gfloat));
  memset(x, 0, n * channels * sizeof(gfloat));
  double bb[MAX_CHANNELS], rr[MAX_CHANNELS], rz[MAX_CHANNELS] = {};
  sum_blocks(
      work, n, channels,
      [&](gsize i, guint c) { return (double)b[i * channels + c] * b[i * channels + c]; }, bb);
  // A channel stops once its residual is small enough; the others go on.
  gboolean going[MAX_CHANNELS];
  guint left = 0;
  for (guint c = 0; c < channels; c++) {
    rr[c] = bb[c];
    going[c] = rr[c] > tolerance * tolerance * bb[c];
    left += going[c];
  }
  guint round = 0;
  for (; round < MOST_ROUNDS && left > 0; round++) {
    v_cycle(work, solver, 0);
    z = finest->x;
    // Flexible: the V-cycle's coarsest solve stops at a tolerance, so the preconditioner is
    // not exactly linear; Polak and Ribiere's beta keeps the rounds converging.
    double products[2 * MAX_CHANNELS];
    sum_blocks(
        work, n, 2 * channels,
        [&](gsize i, guint k) {
          const guint c = k % channels;
          const gfloat *with = k < channels ? r : previous;
          return round == 0 && k >= channels ? 0.0
                                             : (double)with[i * channels + c] * z[i * channels + c];
        },
        products);
    gfloat beta[MAX_CHANNELS];
    for (guint c = 0; c < channels; c++) {
      beta[c] =
          round == 0 || !going[c] ? 0.0f : (gfloat)((products[c] - products[channels + c]) / rz[c]);
      rz[c] = products[c];
    }
    for_blocks(work, n, [&](gsize first, gsize end) {
      for (gsize i = first; i < end; i++)
        for (guint c = 0; c < channels; c++)
          p[i * channels + c] = z[i * channels + c] + beta[c] * p[i * channels + c];
    });
    double pq[MAX_CHANNELS];
    sum_blocks(
        work, n, channels,
        [&](gsize i, guint c) {
          if (c == 0)
            apply_row(finest, channels, p, i, q + i * channels);
          return (double)p[i * channels + c] * q[i * channels + c];
        },
        pq);
    gfloat alpha[MAX_CHANNELS];
    for (guint c = 0; c < channels; c++) {
      if (going[c] && (pq[c] <= 0 || rz[c] <= 0)) {
        going[c] = FALSE;
        left--;
      }
      alpha[c] = going[c] ? (gfloat)(rz[c] / pq[c]) : 0.0f;
    }
    sum_blocks(
        work, n, channels,
        [&](gsize i, guint c) {
          const gsize k = i * channels + c;
          previous[k] = r[k];
          x[k] += alpha[c] * p[k];
          r[k] -= alpha[c] * q[k];
          return (double)r[k] * r[k];
        },
        rr);
    for (guint c = 0; c < channels; c++)
      if (going[c] && rr[c] <= tolerance * tolerance * bb[c]) {
        going[c] = FALSE;
        left--;
      }
  }
  g_free(p);
  g_free(q);
  g_free(previous);
  return round;
}
