#include "numeric/exact_solution.h"

#include <algorithm>
#include <cmath>

#include "numeric/dyn_params.h"
#include "numeric/integrator.h"
#include "numeric/matrix_exp.h"
#include "numeric/real_solver.h"

namespace {
constexpr int NZ = 2 * NUM_NMAX + 2;  // largest augmented order

struct Augmented {
  int n, m, N;        // order, state length 2n, augmented length 2n + 2
  double M[NZ * NZ];  // z' = M z, z = (x, x', u1, u2), h = u1
  bool cosine;
  const DynSystem* s;  // the order, friction and forcing
};

// A^-1 of the n x n matrix a; false when it is singular.
bool inverse(int n, const double* a, double* inv) {
  double work[NUM_NMAX * NUM_NMAX];
  std::copy(a, a + n * n, work);
  for (int i = 0; i < n * n; ++i) inv[i] = i % (n + 1) == 0 ? 1.0 : 0.0;
  return mat_solve(n, work, n, inv);
}

// -(a b) into the block of M at (row0, col0).
void put_negated_product(Augmented& z, const double* a, const double* b, int row0, int col0) {
  for (int i = 0; i < z.n; ++i)
    for (int j = 0; j < z.n; ++j) {
      double s = 0.0;
      for (int k = 0; k < z.n; ++k) s += a[i * z.n + k] * b[k * z.n + j];
      z.M[(row0 + i) * z.N + col0 + j] = -s;
    }
}

bool build(Augmented& z, const DynSystem& s, const double* A, const double* B, const double* C) {
  z.s = &s;
  z.n = s.nstsv;
  z.m = 2 * z.n;
  z.N = z.m + 2;
  z.cosine = s.rhsvar == 9;
  std::fill(z.M, z.M + NZ * NZ, 0.0);
  double inv[NUM_NMAX * NUM_NMAX];
  if (!inverse(z.n, A, inv)) return false;
  const int n = z.n, N = z.N;
  for (int i = 0; i < n; ++i) z.M[i * N + n + i] = 1.0;
  put_negated_product(z, inv, C, n, 0);
  if (s.friction != 0) put_negated_product(z, inv, B, n, n);
  for (int i = 0; i < n; ++i) {
    double f = 0.0;
    for (int k = 0; k < n; ++k) f += inv[i * n + k] * s.fampl[k] * s.Fmult;
    z.M[(n + i) * N + z.m] = f;
  }
  if (z.cosine) {  // u = (cos(w t + p), sin(w t + p))
    z.M[z.m * N + z.m + 1] = -s.Fomega;
    z.M[(z.m + 1) * N + z.m] = s.Fomega;
  } else {  // u = (h, h') of a straight line
    z.M[z.m * N + z.m + 1] = 1.0;
  }
  return true;
}

void exponential(const Augmented& z, double tau, double* e) {
  double a[NZ * NZ];
  for (int i = 0; i < z.N * z.N; ++i) a[i] = z.M[i] * tau;
  mat_expm(z.N, a, e);
}

// The forcing state at t on the piece that holds mid.
void forcing_state(const Augmented& z, double t, double mid, double* u) {
  const DynSystem& s = *z.s;
  if (z.cosine) {
    u[0] = std::cos(s.Fomega * t + s.Fphase);
    u[1] = std::sin(s.Fomega * t + s.Fphase);
    return;
  }
  double c0 = 0.0, c1 = 0.0;
  dyn_forcing_line(s, s.rhsvar, mid, c0, c1);
  u[0] = c0 + c1 * t;
  u[1] = c1;
}

// y (m doubles) <- the state tau later, from time t, by the exponential e.
void advance(const Augmented& z, const double* e, double t, double tau, double* y) {
  double in[NZ], out[NZ];
  std::copy(y, y + z.m, in);
  forcing_state(z, t, t + tau / 2, in + z.m);
  for (int i = 0; i < z.m; ++i) {
    double s = 0.0;
    for (int k = 0; k < z.N; ++k) s += e[i * z.N + k] * in[k];
    out[i] = s;
  }
  std::copy(out, out + z.m, y);
}

// The switching times strictly between a and c, in the order met from a.
int switches_between(const DynSystem& s, double a, double c, double* times) {
  if (s.rhsvar < 1 || s.rhsvar > 8) return 0;
  const double lo = std::min(a, c), hi = std::max(a, c);
  int count = 0;
  for (double t : {0.0, s.Tick1, s.Tick2, s.Tick3})
    if (t > lo && t < hi) times[count++] = t;
  // Four at most: sorted in place by insertion, in the direction of travel.
  const bool forward = c >= a;
  for (int i = 1; i < count; ++i)
    for (int j = i; j > 0 && (forward ? times[j] < times[j - 1] : times[j] > times[j - 1]); --j)
      std::swap(times[j], times[j - 1]);
  return count;
}
}  // namespace

int16_t dyn_exact(const DynSystem& s, const double* A, const double* B, const double* C, double t0,
                  double step, int points, const double* y0, double* out) {
  Augmented z;
  if (!build(z, s, A, B, C)) return SING_ERR;
  if (points < 1) return 0;
  double whole[NZ * NZ], part[NZ * NZ];
  exponential(z, step, whole);
  double y[2 * NUM_NMAX];
  std::copy(y0, y0 + z.m, y);
  std::copy(y, y + z.m, out);
  for (int k = 1; k < points; ++k) {
    const double a = t0 + (k - 1) * step, c = t0 + k * step;
    double times[4];
    const int count = switches_between(*z.s, a, c, times);
    if (count == 0) {
      advance(z, whole, a, step, y);
    } else {
      double from = a;
      for (int j = 0; j <= count; ++j) {
        const double to = j < count ? times[j] : c;
        if (to == from) continue;
        exponential(z, to - from, part);
        advance(z, part, from, to - from, y);
        from = to;
      }
    }
    std::copy(y, y + z.m, out + k * z.m);
  }
  return 0;
}

double dyn_energy(int n, const double* A, const double* C, const double* y) {
  const double* x = y;
  const double* v = y + n;
  double e = 0.0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) e += v[i] * A[i * n + j] * v[j] + x[i] * C[i * n + j] * x[j];
  return e / 2;
}

double exact_max_error(int points, const double* approx, const double* exact) {
  double err = 0.0, size = 0.0;
  for (int k = 0; k < points; ++k) {
    err = std::fmax(err, std::fabs(approx[k] - exact[k]));
    size = std::fmax(size, std::fabs(exact[k]));
  }
  return size > 0.0 ? err / size : err;
}
