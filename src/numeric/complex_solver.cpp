/*
 * Factors dense complex matrices by Gaussian elimination with complete pivoting and uses the
 * factors for solutions, determinants and inverses. M_CDecomp overwrites the matrix with both
 * factors and records the pivot order in row and col; elements never change place, so logical
 * element (i, j) is a[row[i] * lda + col[j]]. M_CssuaG and M_CDeterm read the same matrix and
 * orders together with rank or swaps, so they must come after it. M_CGauss runs these steps in
 * sequence and passes their codes to M_CError.
 */
#include "numeric/complex_solver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "numeric/small_order.h"
#include "numeric/work_memory.h"

double c_abs(Complex z) { return std::sqrt(z.re * z.re + z.im * z.im); }

Complex c_mul(Complex a, Complex b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// Multiplies by the conjugate of z: (1 + i) / (1 - i) has d = 2 and gives 0 + 1i. A zero divisor
// yields the fixed value below, and the caller gets no other sign of it.
Complex c_div(Complex w, Complex z) {
  double d = z.re * z.re + z.im * z.im;
  if (d == 0.0) return {-3.14e21, -3.14e21};
  return {(w.re * z.re + w.im * z.im) / d, (w.im * z.re - w.re * z.im) / d};
}

namespace {

// lda is the distance between rows in elements; below n, neighbouring rows would overlap.
bool bad_parm(int16_t lda, int16_t n) { return n < 1 || lda < 1 || lda < n; }
bool is_zero(Complex z) { return z.re == 0.0 && z.im == 0.0; }
Complex c_sub(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }

// Returns the modulus of the chosen pivot. Only a strictly larger modulus
// replaces the kept position, so ties keep the earliest; (k, k) itself is
// the starting choice.
template <int N>
double find_pivot(int16_t lda, Order<N> order, const Complex* a, const int16_t* row,
                  const int16_t* col, int k, int& p, int& q) {
  const int n = order.get();
  p = q = k;
  double best = c_abs(a[row[k] * lda + col[k]]);
  for (int i = k; i < n; ++i) {
    const Complex* r = a + row[i] * lda;
    // The first row starts one column later because (k, k) is already in `best`.
    for (int j = i == k ? k + 1 : k; j < n; ++j) {
      double m = c_abs(r[col[j]]);
      if (m > best) {
        best = m;
        p = i;
        q = j;
      }
    }
  }
  return best;
}

// w / z with d = |z|^2 of c_div already formed.
Complex div_by(Complex w, Complex z, double d) {
  if (d == 0.0) return {-3.14e21, -3.14e21};
  return {(w.re * z.re + w.im * z.im) / d, (w.im * z.re - w.re * z.im) / d};
}

template <int N>
void eliminate(int16_t lda, Order<N> order, Complex* a, const int16_t* row, const int16_t* col,
               int k) {
  const int n = order.get();
  const Complex* pivot_row = a + row[k] * lda;
  const Complex pivot = pivot_row[col[k]];
  // Formed once per step, since every row below is divided by the same pivot.
  const double d = pivot.re * pivot.re + pivot.im * pivot.im;
  const int ck = col[k];
  for (int i = k + 1; i < n; ++i) {
    Complex* r = a + row[i] * lda;
    Complex m = div_by(r[ck], pivot, d);
    // The multiplier takes the place of the element it eliminates. solve needs it there to repeat
    // the same steps on the right-hand side.
    r[ck] = m;
    for (int j = k + 1; j < n; ++j) {
      const int cj = col[j];
      r[cj] = c_sub(r[cj], c_mul(pivot_row[cj], m));
    }
  }
}

// Asks for at least one element, so M_CGauss can allocate before M_CDecomp rejects an n below 1.
int16_t* alloc_order(int16_t n) {
  return static_cast<int16_t*>(num_alloc(n > 0 ? n : 1, sizeof(int16_t)));
}

void transpose(int16_t lda, int16_t n, Complex* m) {
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) std::swap(m[i * lda + j], m[j * lda + i]);
}

// Complete pivoting from order 2 on.
template <int N>
int16_t factor(int16_t lda, Order<N> order, Complex* a, double tol, double& ratio, int16_t& rank,
               int16_t& swaps, int16_t* row, int16_t* col) {
  const int n = order.get();
  // Moduli of the accepted pivots, kept for the rank test: an eliminated
  // pivot is never written again.
  constexpr int kKept = 8;
  double kept[kKept];
  double pmax = 0.0;
  // The last pivot needs no search or elimination, as only one element is left for it.
  for (int k = 0; k < n - 1; ++k) {
    int p, q;
    const double piv = find_pivot(lda, order, a, row, col, k, p, q);
    if (p > k) {
      std::swap(row[k], row[p]);
      // Each row or column exchange flips the sign of the determinant, so both kinds share one
      // counter.
      ++swaps;
    }
    if (q > k) {
      std::swap(col[k], col[q]);
      ++swaps;
    }
    if (k < kKept) kept[k] = piv;
    // The first search covers the whole matrix, so pmax is its largest modulus, and zero here
    // means that every element is zero.
    if (k == 0) pmax = piv;
    if (pmax == 0.0) {
      rank = 0;
      ratio = 0.0;
      return SING_ERR;
    }
    // With the largest remaining modulus zero, the rest of the matrix is zero and the rank is the
    // k pivots already taken. This is reported through rank, not as an error.
    if (piv == 0.0) {
      rank = int16_t(k);
      ratio = 0.0;
      return 0;
    }
    eliminate(lda, order, a, row, col, k);
  }
  // Pivots beyond the kept ones, and the last one, which was never searched for, are read back
  // from the matrix.
  auto pivot_modulus = [&](int i) {
    return i < n - 1 && i < kKept ? kept[i] : c_abs(a[row[i] * lda + col[i]]);
  };
  rank = n;
  // The first pivot below the threshold fixes the rank. Moduli 10, 2 and 1e-6 with tol 1e-6 give a
  // threshold of 1e-5, so rank is 2 and ratio 2 / 10 = 0.2.
  for (int i = 0; i < n; ++i)
    if (pivot_modulus(i) < tol * pmax) {
      rank = int16_t(i);
      break;
    }
  // No accepted pivot (possible only with tol > 1): there is no last pivot.
  ratio = rank > 0 ? pivot_modulus(rank - 1) / pmax : 0.0;
  return 0;
}

// Forward elimination on b and back substitution, from order 2 on.
template <int N>
int16_t solve(int16_t lda, Order<N> order, const Complex* a, Complex* x, Complex* b, int16_t rank,
              const int16_t* row, const int16_t* col) {
  const int n = order.get();
  // Applies the stored multipliers to b in the order of the factorization, so the caller's
  // right-hand side is overwritten.
  for (int k = 0; k < n - 1; ++k)
    for (int i = k + 1; i < n; ++i)
      b[row[i]] = c_sub(b[row[i]], c_mul(a[row[i] * lda + col[k]], b[row[k]]));
  // Below full rank the free unknowns are chosen: zero for all but the last, which becomes 1. With
  // n = 4 and rank 2, positions 2 and 3 get 0 and 1, and back substitution finds positions 1 and
  // 0.
  for (int i = rank; i < n - 1; ++i) x[col[i]] = {0.0, 0.0};
  const int last = n - 1;
  if (rank == n)
    x[col[last]] = c_div(b[row[last]], a[row[last] * lda + col[last]]);
  else
    x[col[last]] = {1.0, 0.0};
  // At full rank the last unknown is already solved, so the loop starts at n - 2; otherwise it
  // starts at the last accepted pivot.
  int s = rank == n ? n - 1 : rank;
  for (int i = s - 1; i >= 0; --i) {
    const Complex* r = a + row[i] * lda;
    Complex sum = {0.0, 0.0};
    for (int j = i + 1; j < n; ++j) {
      Complex t = c_mul(r[col[j]], x[col[j]]);
      sum.re += t.re;
      sum.im += t.im;
    }
    // Storing through col undoes the column exchanges, so x comes out in the caller's order of
    // unknowns.
    x[col[i]] = c_div(c_sub(b[row[i]], sum), r[col[i]]);
  }
  return 0;
}

}  // namespace

int16_t M_CDecomp(int16_t lda, int16_t n, Complex* a, double tol, double& ratio,
                  int16_t& rank, int16_t& swaps, int16_t* row, int16_t* col) {
  if (bad_parm(lda, n)) return BAD_PARM;
  swaps = 0;
  // Both orders start as the identity; factor only exchanges entries in them.
  for (int i = 0; i < n; ++i) row[i] = col[i] = int16_t(i);
  if (n == 1) {
    rank = is_zero(a[0]) ? 0 : 1;
    ratio = 1.0;
    return 0;
  }
  return with_order(n, [&](auto order) {
    return factor(lda, order, a, tol, ratio, rank, swaps, row, col);
  });
}

int16_t M_CssuaG(int16_t lda, int16_t n, const Complex* a, Complex* x, Complex* b,
                 int16_t rank, const int16_t* row, const int16_t* col) {
  if (bad_parm(lda, n)) return BAD_PARM;
  if (n == 1) {
    // For 0 * x = b any x fits when b is zero, and 1 is returned; a nonzero b has no solution.
    if (is_zero(a[0])) {
      x[0] = {1.0, 0.0};
      return is_zero(b[0]) ? 0 : SING_ERR;
    }
    x[0] = c_div(b[0], a[0]);
    return 0;
  }
  return with_order(n, [&](auto order) { return solve(lda, order, a, x, b, rank, row, col); });
}

int16_t M_CDeterm(int16_t lda, int16_t n, const Complex* a, int16_t swaps, const int16_t* row,
                  const int16_t* col, Complex& det) {
  // Set before the check so that det is defined even when BAD_PARM is returned.
  det = {0.0, 0.0};
  if (bad_parm(lda, n)) return BAD_PARM;
  if (n == 1) {
    det = a[0];
    return 0;
  }
  Complex d = {1.0, 0.0};
  // The determinant is the product of the pivots, as the multipliers belong to a factor with ones
  // on its diagonal. An odd number of exchanges then reverses the sign.
  for (int i = 0; i < n; ++i) d = c_mul(d, a[row[i] * lda + col[i]]);
  if (swaps % 2 != 0) d = {-d.re, -d.im};
  det = d;
  return 0;
}

// The step names in the reports are those of the real driver.
void M_CGauss(int16_t lda, int16_t n, Complex* a, Complex* x, Complex* out, int16_t mode) {
  int16_t* row = alloc_order(n);
  int16_t* col = alloc_order(n);
  double ratio = 0.0;
  int16_t rank = 0, swaps = 0;
  M_CError("M_CGauss", M_CDecomp(lda, n, a, 1e-6, ratio, rank, swaps, row, col));
  if (mode == 1) {
    M_CError("M_FDeterm", M_CDeterm(lda, n, a, swaps, row, col, out[0]));
  } else if (mode == 2) {
    // `out` enters as the right-hand side and is used up by the solution. The determinant must
    // come second because it replaces out[0].
    M_CError("M_FssuaG", M_CssuaG(lda, n, a, x, out, rank, row, col));
    M_CError("M_FDeterm", M_CDeterm(lda, n, a, swaps, row, col, out[0]));
  } else if (mode == 3) {
    Complex* unit = static_cast<Complex*>(num_alloc(n > 0 ? n : 1, sizeof(Complex)));
    for (int i = 0; i < n; ++i) {
      // The unit vector is rebuilt for each i because the solver overwrites it.
      for (int j = 0; j < n; ++j) unit[j] = {i == j ? 1.0 : 0.0, 0.0};
      M_CError("M_FssuaG", M_CssuaG(lda, n, a, out + i * lda, unit, rank, row, col));
    }
    // Each solution is a column of the inverse but was written as a row of `out`, hence the
    // transposition.
    transpose(lda, n, out);
    num_free(unit);
  }
  num_free(row);
  num_free(col);
}

// `c` must not overlap `a` or `b`: its elements are written while later ones still read both
// inputs.
void M_CMult(int16_t lda, int16_t n, const Complex* a, const Complex* b, Complex* c) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double re = 0.0, im = 0.0;
      for (int k = 0; k < n; ++k) {
        Complex t = c_mul(a[i * lda + k], b[k * lda + j]);
        re += t.re;
        im += t.im;
      }
      c[i * lda + j] = {re, im};
    }
}

// Accepts 0, BAD_PARM and SING_ERR and returns to the caller for these; any other code ends the
// program with status 1.
void M_CError(const char* name, int16_t code) {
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
