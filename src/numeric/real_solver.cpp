/*
 * Solves, inverts and takes determinants of small real matrices by Gauss elimination with complete
 * pivoting. M_FDecomp factors the matrix in place and fills row, col, rank and swaps; M_FssuaG and
 * M_FDeterm read that factored form, so they must come after it and use the same lda. Pivoting
 * permutes only row and col, through which the later steps find their elements. M_FGauss runs
 * these steps in order with its own order vectors and passes each result code to M_FError.
 */
#include "numeric/real_solver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "numeric/small_order.h"
#include "numeric/work_memory.h"

namespace {

bool bad_parm(int16_t lda, int16_t n) { return n < 1 || lda < 1 || lda < n; }

// Row-by-row scan of the trailing block from (k, k); only a strictly larger
// modulus replaces the kept position, so ties keep the earliest.
template <int N>
void find_pivot(int16_t lda, Order<N> order, const double* a, const int16_t* row,
                const int16_t* col, int k, int& p, int& q) {
  const int n = order.get();
  p = q = k;
  double best = std::fabs(a[row[k] * lda + col[k]]);
  for (int i = k; i < n; ++i) {
    const double* r = a + row[i] * lda;
    for (int j = k; j < n; ++j) {
      double m = std::fabs(r[col[j]]);
      if (m > best) {
        best = m;
        p = i;
        q = j;
      }
    }
  }
}

// One elimination step. The pivot is nonzero because factor returns before this call otherwise,
// and as the largest element of its block it keeps the modulus of each multiplier at 1 or less.
template <int N>
void eliminate(int16_t lda, Order<N> order, double* a, const int16_t* row, const int16_t* col,
               int k) {
  const int n = order.get();
  const double* pivot_row = a + row[k] * lda;
  const double pivot = pivot_row[col[k]];
  const int ck = col[k];
  for (int i = k + 1; i < n; ++i) {
    double* r = a + row[i] * lda;
    double m = r[ck] / pivot;
    // The multiplier takes the place of the element it cancels, and solve later applies it to b.
    // With pivot 4 and element 2, m = 0.5, and an entry 3 below a pivot-row entry 2 becomes 2.
    r[ck] = m;
    for (int j = k + 1; j < n; ++j) {
      const int cj = col[j];
      r[cj] = r[cj] - pivot_row[cj] * m;
    }
  }
}

int16_t* alloc_order(int16_t n) {
  return static_cast<int16_t*>(num_alloc(n > 0 ? n : 1, sizeof(int16_t)));
}

void transpose(int16_t lda, int16_t n, double* m) {
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) std::swap(m[i * lda + j], m[j * lda + i]);
}

// Complete pivoting from order 2 on.
template <int N>
int16_t factor(int16_t lda, Order<N> order, double* a, double tol, double& ratio, int16_t& rank,
               int16_t& swaps, int16_t* row, int16_t* col) {
  const int n = order.get();
  double pmax = 0.0;
  for (int k = 0; k < n - 1; ++k) {
    int p, q;
    find_pivot(lda, order, a, row, col, k, p, q);
    if (p > k) {
      std::swap(row[k], row[p]);
      ++swaps;
    }
    if (q > k) {
      std::swap(col[k], col[q]);
      ++swaps;
    }
    double piv = std::fabs(a[row[k] * lda + col[k]]);
    if (k == 0) pmax = piv;
    if (pmax == 0.0) {
      rank = 0;
      ratio = 0.0;
      return SING_ERR;
    }
    // The largest element left is 0, so the whole trailing block is 0 and elimination has nothing
    // more to do.
    if (piv == 0.0) {
      rank = int16_t(k);
      ratio = 0.0;
      return 0;
    }
    eliminate(lda, order, a, row, col, k);
  }
  rank = n;
  // The first pivot under the threshold ends the rank: pivots 4, 2, 1e-12 with tol 1e-10 give the
  // threshold 4e-10, rank 2 and ratio 0.5.
  for (int i = 0; i < n; ++i)
    if (std::fabs(a[row[i] * lda + col[i]]) < tol * pmax) {
      rank = int16_t(i);
      break;
    }
  // No accepted pivot (possible only with tol > 1): there is no last pivot.
  ratio = rank > 0 ? std::fabs(a[row[rank - 1] * lda + col[rank - 1]]) / pmax : 0.0;
  return 0;
}

// Forward elimination on b and back substitution, from order 2 on.
template <int N>
int16_t solve(int16_t lda, Order<N> order, const double* a, double* x, double* b, int16_t rank,
              const int16_t* row, const int16_t* col) {
  const int n = order.get();
  // b is indexed by stored row and x by stored column, which undoes the exchanges without moving
  // any element.
  for (int k = 0; k < n - 1; ++k)
    for (int i = k + 1; i < n; ++i)
      b[row[i]] = b[row[i]] - b[row[k]] * a[row[i] * lda + col[k]];
  // The free components need their values before back substitution uses them: for n = 3 and rank
  // 1, positions 1 and 2 get 0 and 1, and only position 0 is solved.
  for (int i = rank; i < n - 1; ++i) x[col[i]] = 0.0;
  const int last = n - 1;
  if (rank == n)
    x[col[last]] = b[row[last]] / a[row[last] * lda + col[last]];
  else
    x[col[last]] = 1.0;
  int s = rank == n ? n - 1 : rank;
  for (int i = s - 1; i >= 0; --i) {
    const double* r = a + row[i] * lda;
    double sum = 0.0;
    for (int j = i + 1; j < n; ++j) sum += r[col[j]] * x[col[j]];
    x[col[i]] = (b[row[i]] - sum) / r[col[i]];
  }
  return 0;
}

// c = a * b; c shares no storage with a or b.
template <int N>
void multiply(int16_t lda, Order<N> order, const double* a, const double* b,
              double* __restrict c) {
  const int n = order.get();
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double s = 0.0;
      for (int k = 0; k < n; ++k) s += a[i * lda + k] * b[k * lda + j];
      c[i * lda + j] = s;
    }
}

// w must not overlap v, which is read again for the next row after w[i] is stored.
template <int N>
void multiply_vector(int16_t lda, Order<N> order, const double* a, const double* v, double* w) {
  const int n = order.get();
  for (int i = 0; i < n; ++i) {
    double s = 0.0;
    for (int j = 0; j < n; ++j) s += a[i * lda + j] * v[j];
    w[i] = s;
  }
}

}  // namespace

int16_t M_FDecomp(int16_t lda, int16_t n, double* a, double tol, double& ratio,
                  int16_t& rank, int16_t& swaps, int16_t* row, int16_t* col) {
  if (bad_parm(lda, n)) return BAD_PARM;
  swaps = 0;
  for (int i = 0; i < n; ++i) row[i] = col[i] = int16_t(i);
  if (n == 1) {
    rank = a[0] != 0.0 ? 1 : 0;
    ratio = 1.0;
    return 0;
  }
  return with_order(n, [&](auto order) {
    return factor(lda, order, a, tol, ratio, rank, swaps, row, col);
  });
}

int16_t M_FssuaG(int16_t lda, int16_t n, const double* a, double* x, double* b,
                 int16_t rank, const int16_t* row, const int16_t* col) {
  if (bad_parm(lda, n)) return BAD_PARM;
  if (n == 1) {
    if (a[0] != 0.0) {
      x[0] = b[0] / a[0];
      return 0;
    }
    // With a zero element, any x solves the equation when b is 0, and 1 is a nonzero choice; x is
    // set even when SING_ERR is returned.
    x[0] = 1.0;
    return b[0] != 0.0 ? SING_ERR : 0;
  }
  return with_order(n, [&](auto order) { return solve(lda, order, a, x, b, rank, row, col); });
}

int16_t M_FDeterm(int16_t lda, int16_t n, const double* a, int16_t swaps, const int16_t* row,
                  const int16_t* col, double& det) {
  det = 0.0;
  if (bad_parm(lda, n)) return BAD_PARM;
  if (n == 1) {
    det = a[0];
    return 0;
  }
  double d = 1.0;
  // The rank is not consulted: pivots rejected by tol still enter the product, and an exact zero
  // makes it 0. Each exchange flips the sign, so 3 swaps negate the product.
  for (int i = 0; i < n; ++i) d *= a[row[i] * lda + col[i]];
  det = (swaps % 2 != 0) ? -d : d;
  return 0;
}

void M_FGauss(int16_t lda, int16_t n, double* a, double* x, double* out, int16_t mode) {
  int16_t* row = alloc_order(n);
  int16_t* col = alloc_order(n);
  double ratio = 0.0;
  int16_t rank = 0, swaps = 0;
  M_FError("M_FGauss", M_FDecomp(lda, n, a, 1e-10, ratio, rank, swaps, row, col));
  if (mode == 1) {
    M_FError("M_FDeterm", M_FDeterm(lda, n, a, swaps, row, col, out[0]));
  } else if (mode == 2) {
    // out holds b until the solve is done, so the determinant can go into out[0] only afterwards.
    M_FError("M_FssuaG", M_FssuaG(lda, n, a, x, out, rank, row, col));
    M_FError("M_FDeterm", M_FDeterm(lda, n, a, swaps, row, col, out[0]));
  } else if (mode == 3) {
    double* unit = static_cast<double*>(num_alloc(n > 0 ? n : 1, sizeof(double)));
    for (int i = 0; i < n; ++i) {
      // The solve overwrites its right-hand side, so unit is rebuilt for each i. The solution for
      // unit vector i is column i of the inverse but lands in row i of out, hence the transpose.
      for (int j = 0; j < n; ++j) unit[j] = (i == j) ? 1.0 : 0.0;
      M_FError("M_FssuaG", M_FssuaG(lda, n, a, out + i * lda, unit, rank, row, col));
    }
    transpose(lda, n, out);
    num_free(unit);
  }
  num_free(row);
  num_free(col);
}

void M_FMult(int16_t lda, int16_t n, const double* a, const double* b, double* c) {
  with_order(n, [&](auto order) { multiply(lda, order, a, b, c); });
}

void M_FMultVec(int16_t lda, int16_t n, const double* a, const double* v, double* w) {
  with_order(n, [&](auto order) { multiply_vector(lda, order, a, v, w); });
}

void M_FError(const char* name, int16_t code) {
  switch (code) {
    case 0:
      return;
    case BAD_PARM:
      std::printf("?F-Error <%s> in <%s>.\n", "BAD_PARM", name);
      return;
    case SING_ERR:
      std::printf("?F-Error <%s> in <%s>.\n", "SING_ERR", name);
      return;
    default:
      std::printf("?W-Wrong Case in <%s>.\n", "Gauss_Error");
      std::fflush(stdout);
      std::exit(1);
  }
}
