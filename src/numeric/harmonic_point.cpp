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

namespace {
// The binary exponent of the largest part of count values (0 when none is a
// finite non-zero number): dividing by 2^e brings them below 1.
int scale_exponent(const Complex* v, int count) {
  double most = 0.0;
  for (int i = 0; i < count; ++i) most = std::max({most, std::fabs(v[i].re), std::fabs(v[i].im)});
  if (most == 0.0 || !std::isfinite(most)) return 0;
  int e = 0;
  std::frexp(most, &e);
  return e;
}

void scale(Complex* v, int count, int e) {
  for (int i = 0; i < count; ++i) v[i] = {std::ldexp(v[i].re, e), std::ldexp(v[i].im, e)};
}
}  // namespace

bool harmonic_point(const HarmonicProblem& problem, double omega, Complex* x) {
  const int16_t n = problem.n;
  Complex matrix[NUM_NMAX * NUM_NMAX], rhs[NUM_NMAX];
  int16_t row[NUM_NMAX], col[NUM_NMAX];
  for (int v = 0; v < n * n; ++v)
    matrix[v] = {problem.c[v] - omega * omega * problem.a[v],
                 problem.friction != 0 ? omega * problem.b[v] : 0.0};
  std::copy(problem.h, problem.h + n, rhs);
  // The solver squares moduli and multiplies parts: with a forcing near the
  // largest double an intermediate overflows though X is finite. Matrix and
  // forcing are brought near 1 by powers of two, which are exact, so an
  // ordinary point gives the same bits as unscaled.
  const int matrix_e = scale_exponent(matrix, n * n), rhs_e = scale_exponent(rhs, n);
  scale(matrix, n * n, -matrix_e);
  scale(rhs, n, -rhs_e);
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
  scale(x, n, rhs_e - matrix_e);
  return true;
}
