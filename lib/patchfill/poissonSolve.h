// A Poisson system on some cells of a grid and its solve by conjugate gradients with a
// multigrid preconditioner: what the tone step after the patch fill's copy solves.
#pragma once

#include <glib.h>

#include "map.h"
#include "patchWorkers.h"

// The unknown cells of a width x height grid whose axes may wrap, listed in row-major order
// (by y, then x), each once. Each is linked to each of its four neighbours that is also
// unknown, across an edge that wraps: cell i to its right neighbour with weight right[i] and to
// its lower one with down[i] (> 0; the others' values unused); tie[i] (>= 0) ties cell i to
// fixed values. The system A x = b holds for every unknown cell i:
//   (tie[i] + the weights of its links) x[i] - (the sum over its linked neighbours j of the
//   link's weight times x[j]) = b[i],
// a weighted graph Laplacian plus the ties. Every group of linked cells needs a tie somewhere to
// make A definite; a small tie on every cell does.
struct PoissonCells {
  gint width;
  gint height;
  gboolean wrapX;
  gboolean wrapY;
  gsize count;
  const Coordinates *at;
  const gfloat *tie;
  const gfloat *right;
  const gfloat *down;
};

struct PoissonSolver;

// The multigrid levels of cells' system, for any number of solves of channels right-hand sides
// at once (1 to 4); cells may go once this returns. Free with freePoissonSolver.
PoissonSolver *newPoissonSolver(const PoissonCells *cells, guint channels);
void freePoissonSolver(PoissonSolver *solver);

// Solves A x = b for each channel, channels values per unknown cell interleaved, in the cells'
// order, until each channel's residual's 2-norm is at most tolerance times its b's or a fixed
// number of rounds has run; x needs no first value. The
// work is spread over work's pool in blocks of cells set by the system alone, so x does not
// depend on the number of workers; it ignores the cancel flag and counts no progress. Returns
// the rounds it took.
guint solvePoisson(PatchWork *work, PoissonSolver *solver, const gfloat *b, double tolerance,
                   gfloat *x);
