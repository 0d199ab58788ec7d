// One point of the free-vibration analysis, shared by the Eigens run and the
// step estimate of the Dynamics run.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "investigations/investigations.h"
#include "investigations/run_support.h"
#include "numeric/numeric.h"
#include "problem/problem.h"

double first_order_matrix[36];
double point_mode_re[NUM_NMAX * NUM_NMAX], point_mode_im[NUM_NMAX * NUM_NMAX];

namespace {
// The shapes of the n stored roots (frequency p, damping q) from the roots
// as QR left them (re, im: 2n), before the ordering rounded their small
// parts to zero: each stored root takes the nearest of them.
void damped_shapes(int16_t n, const double* p, const double* q, const double* re,
                   const double* im) {
  for (int k = 0; k < n; ++k) {
    int best = 0;
    double gap = INFINITY;
    for (int j = 0; j < 2 * n; ++j) {
      const double d = std::hypot(im[j] - p[k], -re[j] - q[k]);
      if (d < gap) {
        gap = d;
        best = j;
      }
    }
    mode_of_root(n, bb, cc, true, re[best], im[best], point_mode_re + k * n,
                 point_mode_im + k * n);
  }
}

// The Jacobi route's shapes V (in the order of p) made exact against the
// matrices a and c of the point.
void undamped_shapes(int16_t n, const double* p, const double* V, const double* a,
                     const double* c) {
  for (int k = 0; k < n * n; ++k) {
    point_mode_re[k] = V[k];
    point_mode_im[k] = 0.0;
  }
  for (int k = 0; k < n; ++k)
    mode_refine_real(n, a, c, p[k] * std::fabs(p[k]), point_mode_re + k * n);
}
}  // namespace

int16_t eigen_point(double* p, double* q) {
  const int16_t n = cur_problem->nstsv;
  cur_problem->rhs(GET_MATRICES);
  if (cur_problem->friction != 0) {
    // Computed as it is; the growing roots make the user's warning.
    if (M_FDefinite(n, aa) == NOT_POSDEF) report_growing();
    const int16_t code = eigen_first_order();
    if (code != 0) return code;
    const int16_t m = int16_t(2 * n);
    int16_t kind[2 * NUM_NMAX];  // on the stack: nothing to run out of
    eigen_companion(n, bb, cc, first_order_matrix);
    M_FHessen(m, first_order_matrix, m);
    M_FQREig(m, first_order_matrix, p, q, kind, m);
    double raw_re[2 * NUM_NMAX], raw_im[2 * NUM_NMAX];
    for (int i = 0; i < m; ++i) {
      raw_re[i] = p[i];
      raw_im[i] = q[i];
    }
    eigen_damped_order(m, p, q);
    damped_shapes(n, p, q, raw_re, raw_im);
  } else {
    // A singular or indefinite mass matrix (reached by varying a parameter)
    // is reported like the friction route's, not stored as frequencies.
    double a[NUM_NMAX * NUM_NMAX], c[NUM_NMAX * NUM_NMAX];
    std::copy(aa, aa + n * n, a);
    std::copy(cc, cc + n * n, c);
    const int16_t code = M_FGenEig(n, cc, aa, p, first_order_matrix);
    if (code != 0) return code;
    eigen_undamped_order(n, p, first_order_matrix);
    for (int i = 0; i < n; ++i) q[i] = 0.0;
    undamped_shapes(n, p, first_order_matrix, a, c);
  }
  return 0;
}
