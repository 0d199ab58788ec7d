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
int16_t eigen_point_shapes = 1;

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
  // The undamped route's shapes are made exact against the matrices of the
  // point, which the solve destroys.
  double a[NUM_NMAX * NUM_NMAX], c[NUM_NMAX * NUM_NMAX];
  std::copy(aa, aa + n * n, a);
  std::copy(cc, cc + n * n, c);
  double raw_re[2 * NUM_NMAX], raw_im[2 * NUM_NMAX];
  bool growing = false;
  const int16_t code = eigen_point_values(n, cur_problem->friction, aa, bb, cc, first_order_matrix,
                                          p, q, growing, raw_re, raw_im);
  if (growing) report_growing();  // computed as it is; the user is warned
  if (code != 0 || eigen_point_shapes == 0) return code;
  if (cur_problem->friction != 0) damped_shapes(n, p, q, raw_re, raw_im);
  else undamped_shapes(n, p, first_order_matrix, a, c);
  return 0;
}
