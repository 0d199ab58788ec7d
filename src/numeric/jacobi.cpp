// Cyclic threshold Jacobi on packed symmetric matrices and the generalized
// symmetric problem built on it (see eigen_solver.h).
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <utility>

#include "numeric/eigen_solver.h"
#include "numeric/real_solver.h"
#include "numeric/small_order.h"
#include "numeric/work_memory.h"
#include "platform/portable.h"

namespace {

// std::fmax without the library call: the larger of x and y, the other one
// when either is a NaN.
inline double fmax_inline(double x, double y) { return (x > y || y != y) ? x : y; }

// Guards against an endless repetition at one threshold; a convergent sweep
// sequence needs far fewer.
constexpr int kMaxSweepsPerThreshold = 100;

// Start of packed column j (from 1) less one: element (i, j), i <= j, is at
// a[i + col(j)].
constexpr int col(int j) { return j * (j - 1) / 2 - 1; }

template <int N>
void rotate(double* a, double* r, Order<N> order, bool vectors, int l, int m) {
  const int n = order.get();
  const int cl = col(l), cm = col(m);
  const double alm = a[l + cm], all = a[l + cl], amm = a[m + cm];
  double x = 0.5 * (all - amm);
  double y = -alm / std::sqrt(alm * alm + x * x);
  // y = -y for x < 0, without a branch that a sweep cannot predict.
  y = bits_as<double>(bits_as<uint64_t>(y) ^ (uint64_t(x < 0.0) << 63));
  const double sn = y / std::sqrt(2.0 * (1.0 + std::sqrt(1.0 - y * y)));
  const double cs = std::sqrt(1.0 - sn * sn);
  // Every i other than l and m, by the three stretches of the packed index.
  for (int i = 1; i < l; ++i) {
    double& ail = a[i + cl];
    double& aim = a[i + cm];
    const double vl = ail, vm = aim;
    aim = vl * sn + vm * cs;
    ail = vl * cs - vm * sn;
  }
  for (int i = l + 1; i < m; ++i) {
    double& ail = a[l + col(i)];
    double& aim = a[i + cm];
    const double vl = ail, vm = aim;
    aim = vl * sn + vm * cs;
    ail = vl * cs - vm * sn;
  }
  for (int i = m + 1; i <= n; ++i) {
    const int ci = col(i);
    double& ail = a[l + ci];
    double& aim = a[m + ci];
    const double vl = ail, vm = aim;
    aim = vl * sn + vm * cs;
    ail = vl * cs - vm * sn;
  }
  if (vectors) {
    double* rl = r + (l - 1) * n;
    double* rm = r + (m - 1) * n;
    for (int i = 0; i < n; ++i) {
      const double ril = rl[i], rim = rm[i];
      rm[i] = ril * sn + rim * cs;
      rl[i] = ril * cs - rim * sn;
    }
  }
  const double sin2 = sn * sn, cos2 = cs * cs, sincs = sn * cs;
  x = 2.0 * alm * sincs;
  a[l + cm] = (all - amm) * sincs + alm * (cos2 - sin2);
  a[l + cl] = all * cos2 + amm * sin2 - x;
  a[m + cm] = all * sin2 + amm * cos2 + x;
}

template <int N>
bool sweep(double* a, double* r, Order<N> order, bool vectors, double thr) {
  const int n = order.get();
  bool rotated = false;
#pragma GCC unroll 6
  for (int l = 1; l <= n - 1; ++l)
#pragma GCC unroll 6
    for (int m = l + 1; m <= n; ++m)
      if (std::fabs(a[l + col(m)]) >= thr) {
        rotate(a, r, order, vectors, l, m);
        rotated = true;
      }
  return rotated;
}

template <int N>
void sort_descending(double* a, double* r, Order<N> order, bool vectors) {
  const int n = order.get();
  for (int i = 1; i <= n; ++i)
    for (int j = i; j <= n; ++j) {
      double& aii = a[i + col(i)];
      double& ajj = a[j + col(j)];
      if (aii < ajj) {
        std::swap(aii, ajj);
        if (vectors)
          for (int k = 0; k < n; ++k) std::swap(r[(i - 1) * n + k], r[(j - 1) * n + k]);
      }
    }
}

void set_identity(double* v, int n) {
  for (int i = 0; i < n * n; ++i) v[i] = 0.0;
  for (int i = 0; i < n; ++i) v[i * n + i] = 1.0;
}

template <int N>
void jacobi(double* a, double* r, Order<N> order, bool vectors) {
  const int n = order.get();
  if (vectors) set_identity(r, n);
  // Upper triangle only; the factor 1.414 accounts for the lower one.
  double s = 0.0;
  for (int j = 2; j <= n; ++j)
    for (int i = 1; i < j; ++i) s += a[i + col(j)] * a[i + col(j)];
  if (s > 0.0) {
    const double norm = 1.414 * std::sqrt(s);
    const double fin = norm * 1e-6 / n;
    double thr = norm;
    do {
      thr = thr / n;
      for (int k = 0; k < kMaxSweepsPerThreshold; ++k)
        if (!sweep(a, r, order, vectors, thr)) break;
    } while (thr > fin);
  }
  sort_descending(a, r, order, vectors);
}

// Packs the upper triangle of the full n x n matrix m (by rows) in place.
void pack_upper(double* m, int n) {
  double small[21];
  const int size = n * (n + 1) / 2;
  double* tmp = size <= 21 ? small : static_cast<double*>(num_alloc(size, sizeof(double)));
  int k = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i <= j; ++i) tmp[k++] = m[i * n + j];
  for (int i = 0; i < size; ++i) m[i] = tmp[i];
  if (tmp != small) num_free(tmp);
}

}  // namespace

void M_FJacobi(double* a, double* r, int16_t n, int16_t mv) {
  if (n < 1) return;
  if (mv != 0 && mv != 1) mv = 0;
  const bool vectors = mv != 1;
  with_order(n, [&](auto order) { jacobi(a, r, order, vectors); });
}

namespace {

// What the eigenvalues on the diagonal of the packed matrix a say about it:
// SING_ERR when one has a modulus of at most n * DBL_EPSILON times the
// largest (or all are 0), NOT_POSDEF when one is negative, else 0.
int16_t diagonal_kind(const double* a, int n) {
  double dmax = 0.0;
  for (int j = 1; j <= n; ++j) dmax = fmax_inline(dmax, std::fabs(a[j + col(j)]));
  if (!(dmax > 0.0)) return SING_ERR;
  for (int j = 1; j <= n; ++j)
    if (std::fabs(a[j + col(j)]) <= n * DBL_EPSILON * dmax) return SING_ERR;
  for (int j = 1; j <= n; ++j)
    if (a[j + col(j)] < 0.0) return NOT_POSDEF;
  return 0;
}

// The steps of M_FGenEig after the packing of A; the arrays are distinct.
template <int N>
int16_t gen_eig(Order<N> order, double* __restrict c, double* __restrict a, double* __restrict w,
                double* __restrict v) {
  const int n = order.get();
  jacobi(a, v, order, true);
  const int16_t kind = diagonal_kind(a, n);
  if (kind != 0) {
    for (int j = 0; j < n; ++j) w[j] = 0.0;
    set_identity(v, n);
    return kind;
  }
  for (int j = 1; j <= n; ++j) w[j - 1] = 1.0 / std::sqrt(a[j + col(j)]);
  // Scaled vectors s_j = q_j / sqrt|d_j| over the array of A.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) a[j * n + i] = v[j * n + i] * w[j];
  // v <- C s_j, then M(l, k) = s_l' C s_k packed over the array of C.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      double sum = 0.0;
      for (int k = 0; k < n; ++k) sum += c[i * n + k] * a[j * n + k];
      v[j * n + i] = sum;
    }
  for (int k = 1; k <= n; ++k)
    for (int l = 1; l <= k; ++l) {
      double sum = 0.0;
      for (int i = 0; i < n; ++i) sum += a[(l - 1) * n + i] * v[(k - 1) * n + i];
      c[l + col(k)] = sum;
    }
  jacobi(c, v, order, true);
  for (int j = 1; j <= n; ++j) w[j - 1] = c[j + col(j)];
  // x_m = sum_f y_m[f] s_f over the array of C, then normalized into v.
  for (int m = 0; m < n; ++m)
    for (int i = 0; i < n; ++i) {
      double sum = 0.0;
      for (int f = 0; f < n; ++f) sum += v[m * n + f] * a[f * n + i];
      c[m * n + i] = sum;
    }
  for (int m = 0; m < n; ++m) {
    double len = 0.0;
    for (int i = 0; i < n; ++i) len += c[m * n + i] * c[m * n + i];
    len = std::sqrt(len);
    for (int i = 0; i < n; ++i) v[m * n + i] = c[m * n + i] / len;
  }
  return 0;
}

}  // namespace

int16_t M_FGenEig(int16_t n, double* c, double* a, double* w, double* v) {
  if (n < 1) return BAD_PARM;
  pack_upper(a, n);
  return with_order(n, [&](auto order) { return gen_eig(order, c, a, w, v); });
}

int16_t M_FDefinite(int16_t n, const double* a) {
  if (n < 1 || n > 3) return BAD_PARM;
  double packed[6];
  int k = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i <= j; ++i) packed[k++] = a[i * n + j];
  double unused[1];
  with_order(n, [&](auto order) { jacobi(packed, unused, order, false); });
  return diagonal_kind(packed, n);
}
