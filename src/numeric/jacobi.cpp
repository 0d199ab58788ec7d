// Cyclic threshold Jacobi on packed symmetric matrices and the generalized
// symmetric problem built on it (see eigen_solver.h).
#include <cfloat>
#include <cmath>
#include <utility>

#include "numeric/eigen_solver.h"
#include "numeric/real_solver.h"
#include "numeric/work_memory.h"

namespace {

struct Packed {
  double* a;
  double& operator()(int i, int j) const {
    if (i > j) std::swap(i, j);
    return a[i + j * (j - 1) / 2 - 1];
  }
};

// Component i of eigenvector k, both from 1.
struct Vectors {
  double* r;
  int n;
  double& operator()(int i, int k) const { return r[(k - 1) * n + (i - 1)]; }
};

// Guards against an endless repetition at one threshold; a convergent sweep
// sequence needs far fewer.
constexpr int kMaxSweepsPerThreshold = 100;

void rotate(const Packed& A, const Vectors& R, int n, bool vectors, int l, int m) {
  const double alm = A(l, m), all = A(l, l), amm = A(m, m);
  double x = 0.5 * (all - amm);
  double y = -alm / std::sqrt(alm * alm + x * x);
  if (x < 0.0) y = -y;
  const double sn = y / std::sqrt(2.0 * (1.0 + std::sqrt(1.0 - y * y)));
  const double cs = std::sqrt(1.0 - sn * sn);
  for (int i = 1; i <= n; ++i) {
    if (i == l || i == m) continue;
    double ail = A(i, l), aim = A(i, m);
    A(i, m) = ail * sn + aim * cs;
    A(i, l) = ail * cs - aim * sn;
  }
  if (vectors)
    for (int i = 1; i <= n; ++i) {
      double ril = R(i, l), rim = R(i, m);
      R(i, m) = ril * sn + rim * cs;
      R(i, l) = ril * cs - rim * sn;
    }
  const double sin2 = sn * sn, cos2 = cs * cs, sincs = sn * cs;
  x = 2.0 * alm * sincs;
  A(l, m) = (all - amm) * sincs + alm * (cos2 - sin2);
  A(l, l) = all * cos2 + amm * sin2 - x;
  A(m, m) = all * sin2 + amm * cos2 + x;
}

bool sweep(const Packed& A, const Vectors& R, int n, bool vectors, double thr) {
  bool rotated = false;
  for (int l = 1; l <= n - 1; ++l)
    for (int m = l + 1; m <= n; ++m)
      if (std::fabs(A(l, m)) >= thr) {
        rotate(A, R, n, vectors, l, m);
        rotated = true;
      }
  return rotated;
}

void sort_descending(const Packed& A, const Vectors& R, int n, bool vectors) {
  for (int i = 1; i <= n; ++i)
    for (int j = i; j <= n; ++j)
      if (A(i, i) < A(j, j)) {
        std::swap(A(i, i), A(j, j));
        if (vectors)
          for (int k = 1; k <= n; ++k) std::swap(R(k, i), R(k, j));
      }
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

void set_identity(double* v, int n) {
  for (int i = 0; i < n * n; ++i) v[i] = 0.0;
  for (int i = 0; i < n; ++i) v[i * n + i] = 1.0;
}

}  // namespace

void M_FJacobi(double* a, double* r, int16_t n, int16_t mv) {
  if (n < 1) return;
  if (mv != 0 && mv != 1) mv = 0;
  const bool vectors = mv != 1;
  if (vectors) set_identity(r, n);
  Packed A{a};
  Vectors R{r, n};
  // Upper triangle only; the factor 1.414 accounts for the lower one.
  double s = 0.0;
  for (int j = 2; j <= n; ++j)
    for (int i = 1; i < j; ++i) s += A(i, j) * A(i, j);
  if (s > 0.0) {
    const double norm = 1.414 * std::sqrt(s);
    const double fin = norm * 1e-6 / n;
    double thr = norm;
    do {
      thr = thr / n;
      for (int k = 0; k < kMaxSweepsPerThreshold; ++k)
        if (!sweep(A, R, n, vectors, thr)) break;
    } while (thr > fin);
  }
  sort_descending(A, R, n, vectors);
}

int16_t M_FGenEig(int16_t n, double* c, double* a, double* w, double* v) {
  if (n < 1) return BAD_PARM;
  pack_upper(a, n);
  M_FJacobi(a, v, n, 0);
  Packed D{a};
  double dmax = 0.0;
  for (int j = 1; j <= n; ++j) dmax = std::fmax(dmax, std::fabs(D(j, j)));
  bool singular = !(dmax > 0.0);
  for (int j = 1; j <= n && !singular; ++j)
    if (std::fabs(D(j, j)) <= n * DBL_EPSILON * dmax) singular = true;
  if (singular) {
    for (int j = 0; j < n; ++j) w[j] = 0.0;
    set_identity(v, n);
    return SING_ERR;
  }
  for (int j = 1; j <= n; ++j) w[j - 1] = 1.0 / std::sqrt(std::fabs(D(j, j)));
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
  Packed M{c};
  for (int k = 1; k <= n; ++k)
    for (int l = 1; l <= k; ++l) {
      double sum = 0.0;
      for (int i = 0; i < n; ++i) sum += a[(l - 1) * n + i] * v[(k - 1) * n + i];
      M(l, k) = sum;
    }
  M_FJacobi(c, v, n, 0);
  for (int j = 1; j <= n; ++j) w[j - 1] = M(j, j);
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
