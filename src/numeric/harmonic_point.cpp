#include "numeric/harmonic_point.h"

#include <algorithm>
#include <cmath>

HarmonicProblem harmonic_problem(int16_t n, int16_t friction, const double* a, const double* b,
                                 const double* c, const double* fampl, double fmult,
                                 double fphase) {
  HarmonicProblem p;
  p.n = n;
  p.friction = friction;
  std::copy(a, a + n * n, p.a);
  std::copy(b, b + n * n, p.b);
  std::copy(c, c + n * n, p.c);
  for (int v = 0; v < n; ++v) {
    const double amplitude = fampl[v] * fmult;
    p.h[v] = {amplitude * std::cos(fphase), amplitude * std::sin(fphase)};
  }
  return p;
}

bool harmonic_point(const HarmonicProblem& problem, double omega, Complex* x) {
  const int16_t n = problem.n;
  Complex matrix[NUM_NMAX * NUM_NMAX], rhs[NUM_NMAX];
  int16_t row[NUM_NMAX], col[NUM_NMAX];
  for (int v = 0; v < n * n; ++v)
    matrix[v] = {problem.c[v] - omega * omega * problem.a[v],
                 problem.friction != 0 ? omega * problem.b[v] : 0.0};
  std::copy(problem.h, problem.h + n, rhs);
  double ratio = 0.0;
  int16_t rank = 0, swaps = 0;
  const int16_t code = M_CDecomp(n, n, matrix, 1e-7, ratio, rank, swaps, row, col);
  // A rank below n is a singular system as well: its "solution" is no
  // response at all.
  if (code != 0 || rank < n) {
    for (int v = 0; v < n; ++v) x[v] = {0.0, 0.0};
    return false;
  }
  M_CssuaG(n, n, matrix, x, rhs, rank, row, col);
  return true;
}
