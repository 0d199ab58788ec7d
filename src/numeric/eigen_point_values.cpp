#include "numeric/eigen_point_values.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "numeric/dyn_params.h"
#include "numeric/eigen_solver.h"
#include "numeric/first_order.h"
#include "numeric/real_solver.h"

namespace {
bool all_finite(int count, const double* v) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// b <- -A^-1 B and c <- -A^-1 C (n x n by rows) by solving with A factored
// once, column by column: A itself is never inverted. a is destroyed.
// Returns the first failing code of M_FDecomp / M_FssuaG (as first_order_form).
int16_t reduce_by_mass(int16_t n, double* a, double* b, double* c) {
  int16_t row[NUM_NMAX], col[NUM_NMAX];
  double ratio = 0.0;
  int16_t rank = 0, swaps = 0;
  int16_t code = M_FDecomp(n, n, a, 1e-7, ratio, rank, swaps, row, col);
  for (double* m : {c, b}) {
    for (int j = 0; j < n && code == 0; ++j) {
      double rhs[NUM_NMAX], x[NUM_NMAX];
      for (int i = 0; i < n; ++i) rhs[i] = m[i * n + j];
      code = M_FssuaG(n, n, a, x, rhs, rank, row, col);
      for (int i = 0; i < n; ++i) m[i * n + j] = -x[i];
    }
  }
  return code;
}
}  // namespace

int16_t eigen_point_values(int16_t n, int16_t friction, double* a, double* b, double* c,
                           double* f, double* p, double* q, bool& growing, double* raw_re,
                           double* raw_im) {
  growing = false;
  if (friction != 0) {
    growing = M_FDefinite(n, a) == NOT_POSDEF;
    if (n < 1 || n > NUM_NMAX) return BAD_PARM;
    const int16_t code = reduce_by_mass(n, a, b, c);
    if (code != 0) return code;
    const int16_t m = int16_t(2 * n);
    // Matrices that overflowed have no roots to compute (QR would return
    // finite garbage): the roots are not numbers, which a run reports.
    if (!all_finite(n * n, b) || !all_finite(n * n, c)) {
      for (int i = 0; i < m; ++i) p[i] = q[i] = std::numeric_limits<double>::quiet_NaN();
      return 0;
    }
    int16_t kind[2 * NUM_NMAX];
    eigen_companion(n, b, c, f);
    M_FHessen(m, f, m);
    M_FQREig(m, f, p, q, kind, m);
    for (int i = 0; raw_re && raw_im && i < m; ++i) {
      raw_re[i] = p[i];
      raw_im[i] = q[i];
    }
    eigen_damped_order(m, p, q);
    return 0;
  }
  // A singular or indefinite mass matrix (reached by varying a parameter)
  // is the caller's error, not stored as frequencies.
  const int16_t code = M_FGenEig(n, c, a, p, f);
  if (code != 0) return code;
  eigen_undamped_order(n, p, f);
  for (int i = 0; i < n; ++i) q[i] = 0.0;
  return 0;
}
