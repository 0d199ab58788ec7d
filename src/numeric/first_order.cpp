#include "numeric/first_order.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numeric/dyn_params.h"
#include "numeric/real_solver.h"

namespace {

// m = -(a * m), n x n by rows; work is n x n.
void negated_product(int16_t n, const double* a, double* m, double* work) {
  M_FMult(n, n, a, m, work);
  for (int i = 0; i < n * n; ++i) m[i] = -work[i];
}

// a <- A^-1 through the factored copy in work; returns the first failing
// code. The order vectors live on the stack: a point allocates nothing.
int16_t invert_mass(int16_t n, double* a, double* work) {
  double unit[NUM_NMAX];
  int16_t row[NUM_NMAX], col[NUM_NMAX];
  double ratio = 0.0;
  int16_t rank = 0, swaps = 0;
  int16_t code = M_FDecomp(n, n, work, 1e-7, ratio, rank, swaps, row, col);
  for (int r = 0; r < n && code == 0; ++r) {
    for (int i = 0; i < n; ++i) unit[i] = i == r ? 1.0 : 0.0;
    code = M_FssuaG(n, n, work, a + r * n, unit, rank, row, col);
  }
  if (code == 0)
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) std::swap(a[i * n + j], a[j * n + i]);
  return code;
}

}  // namespace

int16_t first_order_form(int16_t n, int16_t friction, double* a, double* b, double* c) {
  if (n < 1 || n > NUM_NMAX) return BAD_PARM;
  double work[NUM_NMAX * NUM_NMAX];
  std::copy(a, a + n * n, work);
  int16_t code = invert_mass(n, a, work);
  if (code != 0) return code;
  negated_product(n, a, c, work);
  if (friction != 0) negated_product(n, a, b, work);
  return 0;
}

void eigen_companion(int16_t n, const double* nb, const double* nc, double* F) {
  const int m = 2 * n;
  std::fill(F, F + m * m, 0.0);
  for (int i = 0; i < n; ++i) {
    F[(n + i) * m + i] = 1.0;
    for (int j = 0; j < n; ++j) {
      F[i * m + n + j] = nc[j * n + i];
      F[(n + i) * m + n + j] = nb[j * n + i];
    }
  }
}

void eigen_undamped_order(int16_t n, double* p, double* V) {
  // Values 9, 4, -1 become -1, 4, 9 and then -1, 2, 3; the signed root keeps them ascending.
  std::reverse(p, p + n);
  for (int i = 0; i < n; ++i) p[i] = p[i] >= 0.0 ? std::sqrt(p[i]) : -std::sqrt(-p[i]);
  for (int lo = 0, hi = n - 1; lo < hi; ++lo, --hi)
    std::swap_ranges(V + lo * n, V + lo * n + n, V + hi * n);
}

void eigen_damped_order(int16_t m, double* p, double* q) {
  for (int i = 0; i < m; ++i) {
    double re = p[i];
    p[i] = q[i];
    q[i] = -re;
  }
  for (int i = 0; i < m; ++i) {
    int best = i;
    for (int j = i + 1; j < m; ++j)
      if (p[j] > p[best]) best = j;
    if (best != i) {
      std::swap(p[i], p[best]);
      std::swap(q[i], q[best]);
    }
  }
  double mod = -1.0;
  for (int i = 0; i < m; ++i) mod = std::max(mod, std::sqrt(p[i] * p[i] + q[i] * q[i]));
  if (mod <= 0.0) mod = 1.0;
  // An overflowed root makes every other part "tiny": keep them as they are,
  // so that the caller sees the overflow instead of exact zeros.
  if (!std::isfinite(mod)) return;
  const double tiny = 1e-7 * mod;
  for (int i = 0; i < m; ++i) {
    if (std::fabs(p[i]) <= tiny) p[i] = 0.0;
    if (std::fabs(q[i]) <= tiny) q[i] = 0.0;
  }
}
