// The Poisson solve: on boxes, wrapping grids, lines one cell wide and scattered cells, the
// solution of a system whose answers are known, for several channels at once, and the same bits
// on one worker and on eight.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "patchfill/poissonSolve.h"

namespace
{

struct Case {
  const char *name;
  gint width;
  gint height;
  gboolean wrapX;
  gboolean wrapY;
  double share; // of the cells that are unknown, drawn from a hash; 1: all
};

struct System {
  std::vector<Coordinates> at;
  std::vector<gfloat> tie;
  std::vector<gfloat> right; // the weights of the links to the right and lower neighbours
  std::vector<gfloat> down;
  std::vector<gint> index; // per grid cell: its unknown, or -1
};

guint hash_of(gint x, gint y)
{
  guint h = (guint)x * 73856093u ^ (guint)y * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

// The unknowns of the case: a fifth of them tied with weight 1, the others weakly; links of
// weight 1, and some of 8, as the tone step weighs them.
System system_of(const Case &c)
{
  System s;
  s.index.assign((size_t)c.width * c.height, -1);
  for (gint y = 0; y < c.height; y++)
    for (gint x = 0; x < c.width; x++)
      if (c.share >= 1 || (hash_of(x, y) % 1000) < c.share * 1000) {
        s.index[(size_t)y * c.width + x] = (gint)s.at.size();
        s.at.push_back(Coordinates{x, y});
      }
  for (const Coordinates &at : s.at) {
    s.tie.push_back(hash_of(at.x + 7, at.y) % 5 == 0 ? 1.0f : 1e-4f);
    s.right.push_back(hash_of(at.x, at.y + 3) % 4 == 0 ? 8.0f : 1.0f);
    s.down.push_back(hash_of(at.x + 5, at.y) % 4 == 0 ? 8.0f : 1.0f);
  }
  return s;
}

// The neighbour's unknown one step along, following the case's wrapping; -1 for none.
gint neighbour(const Case &c, const System &s, gint x, gint y, gint dx, gint dy)
{
  gint nx = x + dx, ny = y + dy;
  if (nx < 0 || nx >= c.width) {
    if (!c.wrapX)
      return -1;
    nx = (nx + c.width) % c.width;
  }
  if (ny < 0 || ny >= c.height) {
    if (!c.wrapY)
      return -1;
    ny = (ny + c.height) % c.height;
  }
  return s.index[(size_t)ny * c.width + nx];
}

// A x, from the system's definition.
std::vector<double> apply(const Case &c, const System &s, const std::vector<double> &x)
{
  std::vector<double> y(x.size());
  const gint steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (size_t i = 0; i < s.at.size(); i++) {
    double sum = s.tie[i] * x[i];
    for (const auto &step : steps) {
      const gint j = neighbour(c, s, s.at[i].x, s.at[i].y, step[0], step[1]);
      if (j < 0 || j == (gint)i)
        continue;
      // A link left or up is the neighbour's link right or down.
      const double weight = step[0] > 0   ? s.right[i]
                            : step[0] < 0 ? s.right[j]
                            : step[1] > 0 ? s.down[i]
                                          : s.down[j];
      sum += weight * (x[i] - x[j]);
    }
    y[i] = sum;
  }
  return y;
}

std::vector<gfloat> solve(const Case &c, const System &s, const std::vector<gfloat> &b,
                          guint threads, guint *rounds = nullptr)
{
  PatchProgress progress;
  initPatchProgress(&progress, 0, nullptr, nullptr);
  int never = 0;
  PatchWork work = {startPatchPool(threads), &never, &progress};
  const PoissonCells cells = {c.width,     c.height,     c.wrapX,        c.wrapY,      s.at.size(),
                              s.at.data(), s.tie.data(), s.right.data(), s.down.data()};
  PoissonSolver *solver = newPoissonSolver(&cells, (guint)(b.size() / MAX(s.at.size(), 1)));
  std::vector<gfloat> x(b.size());
  const guint taken = solvePoisson(&work, solver, b.data(), 1e-6, x.data());
  if (rounds != nullptr)
    *rounds = taken;
  freePoissonSolver(solver);
  stopPatchPool(work.pool);
  clearPatchProgress(&progress);
  return x;
}

const Case CASES[] = {
    {"box", 40, 30, FALSE, FALSE, 1.0},
    {"wrapping both ways", 64, 48, TRUE, TRUE, 1.0},
    {"scattered cells, odd sides, wrapping", 37, 29, TRUE, TRUE, 0.7},
    {"a column one cell wide, wrapping across itself", 1, 200, TRUE, TRUE, 1.0},
    {"two columns wrapping into each other", 2, 33, TRUE, FALSE, 1.0},
    {"a large hole of many levels", 300, 200, FALSE, FALSE, 0.97},
};

// Smooth answers with a step in them, as a correction has where pieces meet, and one of zero,
// solved at once as the colour channels are.
constexpr guint CHANNELS = 3;

double answer(Coordinates at, guint channel)
{
  const double wave = 20 * std::sin(at.x * 0.05) * std::cos(at.y * 0.07) + (at.x > 17 ? 5 : 0);
  return channel == 0 ? wave : channel == 1 ? 0.1 * at.y - 0.5 * wave : 0.0;
}

TEST(PoissonSolve, findsTheSolutionOfAKnownSystem)
{
  for (const Case &c : CASES) {
    const System s = system_of(c);
    std::vector<gfloat> b(s.at.size() * CHANNELS);
    std::vector<double> truth[CHANNELS];
    for (guint channel = 0; channel < CHANNELS; channel++) {
      for (const Coordinates &at : s.at)
        truth[channel].push_back(answer(at, channel));
      const std::vector<double> column = apply(c, s, truth[channel]);
      for (size_t i = 0; i < column.size(); i++)
        b[i * CHANNELS + channel] = (gfloat)column[i];
    }
    guint rounds = 0;
    const std::vector<gfloat> x = solve(c, s, b, 4, &rounds);
    double worst = 0;
    for (size_t i = 0; i < s.at.size(); i++)
      for (guint channel = 0; channel < CHANNELS; channel++)
        worst = std::max(worst, std::fabs(x[i * CHANNELS + channel] - truth[channel][i]));
    EXPECT_LT(worst, 0.05) << c.name;
    // A multigrid preconditioner keeps the rounds few however large the system.
    EXPECT_LT(rounds, 60u) << c.name;
  }
}

TEST(PoissonSolve, sameBitsOnOneAndEightWorkers)
{
  for (const Case &c : CASES) {
    const System s = system_of(c);
    std::vector<gfloat> b;
    for (const Coordinates &at : s.at)
      for (guint channel = 0; channel < 2; channel++)
        b.push_back((gfloat)((hash_of(at.x + channel, at.y) % 201) - 100) / 10.0f);
    EXPECT_EQ(solve(c, s, b, 1), solve(c, s, b, 8)) << c.name;
  }
}

} // namespace
