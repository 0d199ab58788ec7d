/*
 * Exercises the dense real linear algebra routines on small row-major matrices: factorization,
 * solve, determinant, inverse and products, then the memory helper and mat_solve. M_FDecomp
 * overwrites the matrix with its factors and reports rank, exchange count and row and column
 * orders; M_FssuaG and M_FDeterm read those results, so a test must factor first. M_FGauss runs
 * the same steps behind a mode number and prints failures to standard output, which the tests
 * capture. Results are compared with hand-worked values, exact integer or closed-form
 * determinants, and residuals formed from copies of the input taken before it is overwritten.
 */
#include <gtest/gtest.h>
#include "support/sanitizer.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdint>
#include <unistd.h>
#include <string>
#include <vector>

#include "numeric/matrix_exp.h"
#include "numeric/real_solver.h"
#include "numeric/work_memory.h"
#include "test_support.h"

namespace {

using numtest::kEps;

// Carries what one factorization leaves behind to the solve and determinant calls. The -1 defaults
// differ from the codes, ranks and counts expected here, so an output that was never written shows
// up in a comparison.
struct Factored {
  std::vector<double> a;
  std::vector<int16_t> row, col;
  double ratio = -1.0;
  int16_t rank = -1, swaps = -1, code = -1;
};

// Takes the matrix by value because the factorization works in place, which leaves the caller's
// original usable for residuals. An lda of 0 stands for a tightly packed matrix, lda = n;
// otherwise a must hold rows lda apart.
Factored factor(int n, std::vector<double> a, double tol, int lda = 0) {
  Factored f;
  if (lda == 0) lda = n;
  f.a = std::move(a);
  f.row.assign(n, -1);
  f.col.assign(n, -1);
  f.code = M_FDecomp(int16_t(lda), int16_t(n), f.a.data(), tol, f.ratio, f.rank, f.swaps,
                     f.row.data(), f.col.data());
  return f;
}

// Passes n as the leading dimension too, so it fits only a Factored made without a larger lda. The
// -99 fill exposes a component the solve leaves unset, and b is a private copy.
std::vector<double> solve(int n, Factored& f, std::vector<double> b, int16_t* code) {
  std::vector<double> x(n, -99.0);
  *code = M_FssuaG(int16_t(n), int16_t(n), f.a.data(), x.data(), b.data(), f.rank, f.row.data(),
                   f.col.data());
  return x;
}

// The edge cases of the elimination, with what the factorization and the
// solve of a x = b must give.
struct EdgeCase {
  const char* name;
  int n;
  std::vector<double> a;
  // Expected from the factorization. The solve runs even when this code is not 0.
  int16_t code, rank, swaps;
  double ratio;
  std::vector<double> b;
  int16_t solve_code;
  // For a singular matrix this is one particular answer, with the last unknown in elimination
  // order set to 1.
  std::vector<double> x;
};

TEST(RealDecomp, EdgeCases) {
  // For the 3x3 of ones the rank is 1: the last unknown is 1, the other free one 0, and the
  // remaining equation x0 + 0 + 1 = 0 gives -1. A zero 1x1 factors with code 0 and fails only in
  // the solve, when b is not 0, whereas larger zero matrices already return 2 from the
  // factorization. The swap case reads y = 2, x = 3.
  const std::vector<EdgeCase> cases = {
      {"1x1 zero, b != 0", 1, {0}, 0, 0, 0, 1.0, {3}, 2, {1}},
      {"1x1 zero, b = 0", 1, {0}, 0, 0, 0, 1.0, {0}, 0, {1}},
      {"1x1 regular", 1, {4}, 0, 1, 0, 1.0, {2}, 0, {0.5}},
      {"2x2 all zero", 2, {0, 0, 0, 0}, 2, 0, 0, 0.0, {0, 0}, 0, {0, 1}},
      {"3x3 all zero", 3, std::vector<double>(9, 0.0), 2, 0, 0, 0.0, {0, 0, 0}, 0, {0, 0, 1}},
      {"3x3 all ones", 3, std::vector<double>(9, 1.0), 0, 1, 0, 0.0, {0, 0, 0}, 0, {-1, 0, 1}},
      {"3x3 all fives keep (0,0)", 3, std::vector<double>(9, 5.0), 0, 1, 0, 0.0, {0, 0, 0}, 0,
       {-1, 0, 1}},
      {"2x2 swap", 2, {0, 1, 1, 0}, 0, 2, 1, 1.0, {2, 3}, 0, {3, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Factored f = factor(c.n, c.a, 1e-10);
    EXPECT_EQ(f.code, c.code);
    EXPECT_EQ(f.rank, c.rank);
    EXPECT_EQ(f.swaps, c.swaps);
    EXPECT_DOUBLE_EQ(f.ratio, c.ratio);
    int16_t code;
    std::vector<double> x = solve(c.n, f, c.b, &code);
    EXPECT_EQ(code, c.solve_code);
    for (int i = 0; i < c.n; ++i) EXPECT_NEAR(x[i], c.x[i], 1e-15) << "component " << i;
  }
}

TEST(RealDecomp, ZeroRowGivesRankTwoAndNullVector) {
  const std::vector<double> a = {1, 2, 3, 0, 0, 0, 4, 5, 7};
  Factored f = factor(3, a, 1e-10);
  EXPECT_EQ(f.code, 0);
  EXPECT_EQ(f.rank, 2);
  int16_t code;
  std::vector<double> x = solve(3, f, {0, 0, 0}, &code);
  EXPECT_EQ(code, 0);
  // col maps elimination position to original column, so col[2] is the column left without a pivot
  // at rank 2. Its unknown is fixed at 1, which keeps the null vector from being trivially zero.
  EXPECT_EQ(x[f.col[2]], 1.0);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(a[i * 3] * x[0] + a[i * 3 + 1] * x[1] + a[i * 3 + 2] * x[2], 0.0, 1e-14);
  // Starts nonzero so that the 0 below must have been written by the call.
  double det = 7;
  EXPECT_EQ(M_FDeterm(3, 3, f.a.data(), f.swaps, f.row.data(), f.col.data(), det), 0);
  EXPECT_EQ(det, 0.0);
}

// Without an accepted pivot there is no last pivot to measure: ratio 0.
TEST(RealDecomp, ToleranceAboveOneGivesRankZeroAndRatioZero) {
  // A tolerance of 2 rejects even the first pivot. The code stays 0, unlike for a 2x2 zero matrix,
  // so a caller has to look at the rank as well.
  Factored f = factor(2, {1, 2, 3, 4}, 2.0);
  EXPECT_EQ(f.code, 0);
  EXPECT_EQ(f.rank, 0);
  EXPECT_EQ(f.ratio, 0.0);
}

TEST(RealDecomp, BadParameters) {
  struct Case { int16_t lda, n; };
  // Covers a zero order, an order above the leading dimension, a zero leading dimension and
  // negative values. In the last pair n is below lda, so comparing the two alone would not reject
  // it.
  for (Case c : {Case{1, 0}, Case{1, 2}, Case{0, 1}, Case{3, -1}, Case{-2, -3}}) {
    SCOPED_TRACE(testing::Message() << "lda " << c.lda << " n " << c.n);
    double a[4] = {1, 2, 3, 4}, x[2] = {0, 0}, b[2] = {1, 1}, ratio = 5, det = 5;
    int16_t rank = 5, swaps = 5, row[2] = {7, 7}, col[2] = {7, 7};
    EXPECT_EQ(M_FDecomp(c.lda, c.n, a, 1e-10, ratio, rank, swaps, row, col), BAD_PARM);
    // Rejected parameters leave the factorization's outputs at their preset values, while the
    // determinant is still set to 0 further down.
    EXPECT_EQ(rank, 5);
    EXPECT_EQ(row[0], 7);
    EXPECT_EQ(M_FssuaG(c.lda, c.n, a, x, b, 1, row, col), BAD_PARM);
    EXPECT_EQ(M_FDeterm(c.lda, c.n, a, 0, row, col, det), BAD_PARM);
    EXPECT_EQ(det, 0.0);
  }
}

TEST(RealDecomp, LeadingDimensionLargerThanOrder) {
  const int n = 3, lda = 5;
  // Only the leading 3x3 block gets numbers. The NAN around it would spread into the results if
  // the arithmetic read past the block.
  std::vector<double> a(lda * lda, NAN);
  const double block[9] = {2, -1, 0, -1, 2, -1, 0, -1, 2};
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a[i * lda + j] = block[i * 3 + j];
  std::vector<double> before = a;
  Factored f = factor(n, a, 1e-10, lda);
  ASSERT_EQ(f.code, 0);
  EXPECT_EQ(f.rank, 3);
  for (int i = 0; i < lda; ++i)
    for (int j = 0; j < lda; ++j)
      if (i >= n || j >= n) {
        // Compares bytes because NAN is unequal to itself, so a numeric comparison would fail even
        // on untouched padding.
        EXPECT_EQ(std::memcmp(&f.a[i * lda + j], &before[i * lda + j], sizeof(double)), 0);
      }
  double x[3], b[3] = {1, 0, 1}, det;
  ASSERT_EQ(M_FssuaG(lda, n, f.a.data(), x, b, f.rank, f.row.data(), f.col.data()), 0);
  // The rows give 2 - 1 = 1, -1 + 2 - 1 = 0 and -1 + 2 = 1, so the solution is all ones.
  for (double xi : x) EXPECT_NEAR(xi, 1.0, 1e-15);
  ASSERT_EQ(M_FDeterm(lda, n, f.a.data(), f.swaps, f.row.data(), f.col.data(), det), 0);
  EXPECT_NEAR(det, 4.0, 1e-14);
}

TEST(RealDeterm, RowExchangeNegates) {
  const std::vector<double> a = {1, 2, 0, 3, 1, 4, 2, 0, 5};
  const std::vector<double> swapped = {3, 1, 4, 1, 2, 0, 2, 0, 5};
  double d1, d2;
  Factored f1 = factor(3, a, 1e-10), f2 = factor(3, swapped, 1e-10);
  M_FDeterm(3, 3, f1.a.data(), f1.swaps, f1.row.data(), f1.col.data(), d1);
  M_FDeterm(3, 3, f2.a.data(), f2.swaps, f2.row.data(), f2.col.data(), d2);
  // 1*(5-0) - 2*(15-8) + 0 = -9
  EXPECT_NEAR(d1, -9.0, 1e-13);
  // Rows 0 and 1 are exchanged. The sign depends on the swaps count handed from the factorization
  // to M_FDeterm.
  EXPECT_NEAR(d2, 9.0, 1e-13);
}

// Exact determinant of a small integer matrix (fraction-free elimination).
int64_t exact_det(int n, std::vector<int64_t> m) {
  // prev is the pivot of the step before; dividing by it leaves no remainder and keeps the entries
  // equal to minors of the matrix. For {1, 2, 3, 4} the single step gives (4*1 - 3*2) / 1 = -2,
  // the determinant. With entries up to 9 and order 6 the minors stay below 1.2e8, so their
  // products fit in int64_t.
  int64_t sign = 1, prev = 1;
  for (int k = 0; k < n - 1; ++k) {
    if (m[k * n + k] == 0) {
      int p = k + 1;
      while (p < n && m[p * n + k] == 0) ++p;
      // No nonzero entry is left in this column, so the determinant is 0. Returning here also
      // keeps a zero pivot from becoming the next divisor.
      if (p == n) return 0;
      for (int j = 0; j < n; ++j) std::swap(m[k * n + j], m[p * n + j]);
      sign = -sign;
    }
    // Column k is left as it is: its entries are still needed as multipliers along the row, and
    // later steps do not use them.
    for (int i = k + 1; i < n; ++i)
      for (int j = k + 1; j < n; ++j)
        m[i * n + j] = (m[i * n + j] * m[k * n + k] - m[i * n + k] * m[k * n + j]) / prev;
    prev = m[k * n + k];
  }
  return sign * m[(n - 1) * n + n - 1];
}

// Determinants of random integer matrices against the exact integer value,
// within the rounding bound 100 n eps prod|row_i| (Hadamard), and to 1e-11
// relative where the matrix is not close to singular.
TEST(RealDeterm, RandomIntegerMatricesOrders1To6) {
  // The fixed seed repeats the same matrices, so a reported order and trial can be reproduced.
  numtest::Rng rng(20261220);
  for (int n = 1; n <= 6; ++n)
    for (int trial = 0; trial < 200; ++trial) {
      std::vector<int64_t> mi(n * n);
      std::vector<double> m(n * n);
      for (int i = 0; i < n * n; ++i) m[i] = double(mi[i] = rng.integer(-9, 9));
      double hadamard = 1;
      for (int i = 0; i < n; ++i) {
        double s = 0;
        for (int j = 0; j < n; ++j) s += m[i * n + j] * m[i * n + j];
        // The floor of 1 keeps a zero row from shrinking the bound to 0.
        hadamard *= std::sqrt(std::fmax(s, 1.0));
      }
      double exact = double(exact_det(n, mi));
      double det;
      Factored f = factor(n, m, 0.0);
      ASSERT_EQ(M_FDeterm(n, n, f.a.data(), f.swaps, f.row.data(), f.col.data(), det), 0);
      SCOPED_TRACE(testing::Message() << "n " << n << " trial " << trial);
      EXPECT_LE(std::fabs(det - exact), 100 * n * kEps * hadamard);
      // Near a singular matrix cancellation makes a relative error meaningless, so only the
      // absolute bound above applies there.
      if (std::fabs(exact) >= 1e-3 * hadamard) {
        EXPECT_LE(std::fabs(det - exact), 1e-11 * std::fabs(exact));
      }
    }
}

double hilbert_det(int n) {
  // Product of the factorials 1! to (k-1)!, with f as the running factorial. For n = 2, c(2) = 1
  // and c(4) = 1*2*6 = 12, giving 1/12, which matches 1 * 1/3 - 1/2 * 1/2.
  auto c = [](int k) {
    double p = 1, f = 1;
    for (int i = 1; i < k; ++i) p *= (f *= i);
    return p;
  };
  return std::pow(c(n), 4) / c(2 * n);
}

// Hilbert matrices are badly conditioned (cond(H6) ~ 1.5e7); the determinant
// is known in closed form.
TEST(RealDeterm, HilbertMatricesAgainstClosedForm) {
  // Indexed by order, so entry 0 is only a placeholder. The allowed relative error grows with the
  // condition number.
  const double cond[7] = {0, 1, 19.3, 524, 1.55e4, 4.77e5, 1.5e7};
  for (int n = 1; n <= 6; ++n) {
    std::vector<double> h(n * n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) h[i * n + j] = 1.0 / (i + j + 1);
    Factored f = factor(n, h, 0.0);
    double det;
    M_FDeterm(n, n, f.a.data(), f.swaps, f.row.data(), f.col.data(), det);
    double rel = std::fabs(det - hilbert_det(n)) / hilbert_det(n);
    EXPECT_LE(rel, 10 * n * cond[n] * kEps) << "n " << n;
  }
}

// a x = b: scaled residual |b - a x| / (|a| |x| n eps) as in LAPACK's tests,
// for well conditioned (uniform) and badly conditioned (nearly dependent
// rows, graded scales) random matrices.
TEST(RealSolve, ScaledResidualsOrders1To6) {
  numtest::Rng rng(4);
  double worst = 0;
  for (int n = 1; n <= 6; ++n)
    for (int trial = 0; trial < 300; ++trial) {
      std::vector<double> a(n * n), b(n);
      for (double& v : a) v = rng.uniform(-1, 1);
      const int kind = trial % 3;
      // Order 1 is left out because the combination reads row 1.
      if (kind == 1 && n > 1)  // last row nearly a combination of the others
        for (int j = 0; j < n; ++j)
          a[(n - 1) * n + j] = a[j] - 0.5 * a[n + j] + 1e-11 * rng.uniform(-1, 1);
      // Row i is scaled by 10^(-2.4 i), so the full 1e-12 is reached only in row 5 of order 6.
      if (kind == 2)  // graded: rows scaled from 1 to 1e-12
        for (int i = 0; i < n; ++i)
          for (int j = 0; j < n; ++j) a[i * n + j] *= std::pow(1e-12, double(i) / 5);
      for (double& v : b) v = rng.uniform(-1, 1);
      // The tolerance lies well below the 1e-11 perturbation and the 1e-12 scaling, since the test
      // requires full rank for these matrices too.
      Factored f = factor(n, a, 1e-15);
      ASSERT_EQ(f.code, 0);
      ASSERT_EQ(f.rank, n) << "n " << n << " trial " << trial;
      // The solve gets a copy because b is needed unchanged for the residual.
      std::vector<double> rhs = b, x(n);
      ASSERT_EQ(M_FssuaG(n, n, f.a.data(), x.data(), rhs.data(), f.rank, f.row.data(),
                         f.col.data()),
                0);
      double anorm = 0, xnorm = 0, rnorm = 0;
      for (int i = 0; i < n; ++i) {
        double r = b[i], rowsum = 0;
        for (int j = 0; j < n; ++j) {
          r -= a[i * n + j] * x[j];
          rowsum += std::fabs(a[i * n + j]);
        }
        anorm = std::fmax(anorm, rowsum);
        xnorm = std::fmax(xnorm, std::fabs(x[i]));
        rnorm = std::fmax(rnorm, std::fabs(r));
      }
      // Matrix norm is the largest absolute row sum, vector norms the largest component. Dividing
      // by them makes one limit serve all orders and scales.
      double scaled = rnorm / (anorm * xnorm * n * kEps);
      worst = std::fmax(worst, scaled);
      EXPECT_LT(scaled, 20.0) << "n " << n << " trial " << trial << " kind " << kind;
    }
  RecordProperty("worst_scaled_residual", std::to_string(worst));
}

TEST(RealGauss, InverseScaledResidualOrders1To6) {
  numtest::Rng rng(77);
  for (int n = 1; n <= 6; ++n)
    for (int trial = 0; trial < 100; ++trial) {
      std::vector<double> a(n * n), inv(n * n);
      for (double& v : a) v = rng.uniform(-1, 1);
      std::vector<double> work = a;
      testing::internal::CaptureStdout();
      // Mode 3 writes the inverse to the fifth argument. Failures are printed rather than
      // returned, so the empty capture is the success check.
      M_FGauss(n, n, work.data(), nullptr, inv.data(), 3);
      EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
      double r = 0;
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          // Starting at -1 on the diagonal makes s an entry of a * inv - I.
          double s = i == j ? -1.0 : 0.0;
          for (int k = 0; k < n; ++k) s += a[i * n + k] * inv[k * n + j];
          r = std::fmax(r, std::fabs(s));
        }
      double scaled = r / (numtest::frobenius(n, a.data(), n) *
                           numtest::frobenius(n, inv.data(), n) * n * kEps);
      EXPECT_LT(scaled, 20.0) << "n " << n << " trial " << trial;
    }
}

// Mode 1 puts the determinant in out[0], mode 2 solves as well, and mode 3 inverts. In mode 2 out
// is both input and output: it brings the right-hand side in and its first element comes back as
// the determinant, so the right-hand side must be saved if needed later.
TEST(RealGauss, Modes) {
  {
    double a[4] = {1, 0, 0, 1}, out[4];
    M_FGauss(2, 2, a, nullptr, out, 3);
    EXPECT_EQ(std::vector<double>(out, out + 4), (std::vector<double>{1, 0, 0, 1}));
  }
  {
    double a[4] = {0, 1, 1, 0}, out[4];
    M_FGauss(2, 2, a, nullptr, out, 3);
    EXPECT_EQ(std::vector<double>(out, out + 4), (std::vector<double>{0, 1, 1, 0}));
  }
  {
    double a[4] = {4, 3, 6, 3}, out[2];
    M_FGauss(2, 2, a, nullptr, out, 1);
    // 4*3 - 3*6 = -6.
    EXPECT_NEAR(out[0], -6.0, 1e-14);
  }
  {
    // 2x + y = 5, x + 3y = 10 -> x = 1, y = 3; det 5
    double a[4] = {2, 1, 1, 3}, x[2], out[2] = {5, 10};
    M_FGauss(2, 2, a, x, out, 2);
    EXPECT_NEAR(x[0], 1.0, 1e-15);
    EXPECT_NEAR(x[1], 3.0, 1e-15);
    EXPECT_NEAR(out[0], 5.0, 1e-14);
  }
  {
    double out[2] = {-3, -3};
    for (int16_t mode : {0, 7}) {
      double copy[4] = {2, 1, 1, 3};
      M_FGauss(2, 2, copy, nullptr, out, mode);
      EXPECT_EQ(out[0], -3.0);  // nothing but the factorization
      // pivot 3 at (1, 1); row 0 holds its multiplier 1/3 and 2 - 1/3
      EXPECT_DOUBLE_EQ(copy[1], 1.0 / 3.0);
      EXPECT_DOUBLE_EQ(copy[0], 2.0 - 1.0 / 3.0);
    }
  }
}

// The printed name tells which step failed: a zero 2x2 fails in the factorization, reported as
// M_FGauss, while a zero 1x1 passes it and fails in the solve. With lda 1 below n 2 both
// factorization and determinant complain, so the first error does not end the call.
TEST(RealGauss, ReportsEachFailingStep) {
  double a[4] = {0, 0, 0, 0}, x[2], out[2] = {1, 1};
  testing::internal::CaptureStdout();
  M_FGauss(2, 2, a, x, out, 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "?F-Error <SING_ERR> in <M_FGauss>.\n");
  EXPECT_EQ(out[0], 0.0);
  double z[1] = {0}, x1[1], o1[1] = {2};
  testing::internal::CaptureStdout();
  M_FGauss(1, 1, z, x1, o1, 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "?F-Error <SING_ERR> in <M_FssuaG>.\n");
  double b[4] = {1, 2, 3, 4};
  testing::internal::CaptureStdout();
  M_FGauss(1, 2, b, x, out, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "?F-Error <BAD_PARM> in <M_FGauss>.\n?F-Error <BAD_PARM> in <M_FDeterm>.\n");
}

TEST(RealError, Messages) {
  struct Case { int16_t code; const char* text; };
  for (Case c : {Case{0, ""}, Case{1, "?F-Error <BAD_PARM> in <M_Test>.\n"},
                 Case{2, "?F-Error <SING_ERR> in <M_Test>.\n"}}) {
    testing::internal::CaptureStdout();
    M_FError("M_Test", c.code);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
  }
  // Any code outside the known ones would need its own case; 3 ends the process with status 1, so
  // it runs in a death test's child process.
  EXPECT_EXIT(M_FError("M_Test", 3), testing::ExitedWithCode(1), "");
}

// The 99s pad each row to lda 3 and must not enter the sums: 1*5 + 2*7 = 19. Row 1 of the product
// starts at index 3, and the -1 left in c[2] shows that padding is not written.
TEST(RealMult, ProductsWithLeadingDimension) {
  const int lda = 3;
  double a[9] = {1, 2, 99, 3, 4, 99, 99, 99, 99};
  double b[9] = {5, 6, 99, 7, 8, 99, 99, 99, 99};
  double c[9];
  for (double& v : c) v = -1;
  M_FMult(lda, 2, a, b, c);
  EXPECT_EQ(c[0], 19);
  EXPECT_EQ(c[1], 22);
  EXPECT_EQ(c[3], 43);
  EXPECT_EQ(c[4], 50);
  EXPECT_EQ(c[2], -1);
  double v[2] = {1, -1}, w[2];
  M_FMultVec(lda, 2, a, v, w);
  EXPECT_EQ(w[0], -1);
  EXPECT_EQ(w[1], -1);
}

// Exhausted memory ends the computation with the message on standard output
// (sent to the error stream here, where the death test can see it).
TEST(WorkMemory, ExhaustionEndsTheProgram) {
#if defined(VIBE_TEST_ASAN)
  GTEST_SKIP() << "the address sanitizer stops oversized allocations itself";
#endif
  // SIZE_MAX / 16 elements of 16 bytes come close to SIZE_MAX without wrapping, so the request is
  // truly too large instead of overflowing to a small one.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        num_alloc(SIZE_MAX / 16, 16);
      },
      testing::ExitedWithCode(1), "\\?F-NOT Enough Memory\\.");
  void* block = num_alloc(4, 8);
  ASSERT_NE(block, nullptr);
  // Byte 31 is the last of the 4 * 8 requested, so the block must be zeroed to its end.
  EXPECT_EQ(static_cast<unsigned char*>(block)[31], 0);
  num_free(block);
}

}  // namespace

// mat_solve (the exact solution's and the matrix exponential's solve) runs
// through the factorization above: scaled residuals over orders 1..8 with
// several right-hand sides, and the singular cases refused.
TEST(MatSolve, ResidualsAndSingularCases) {
  for (int n = 1; n <= 8; ++n) {
    // b holds three right-hand sides side by side, one row per unknown, and is overwritten by the
    // solutions. orig and rhs keep the inputs for the residual.
    std::vector<double> a(n * n), b(n * 3), orig, rhs;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) a[i * n + j] = 1.0 / (i + j + 1) + (i == j ? 0.5 : 0.0);
    for (int i = 0; i < n * 3; ++i) b[i] = std::sin(1.0 + i);
    orig = a;
    rhs = b;
    ASSERT_TRUE(mat_solve(n, a.data(), 3, b.data())) << n;
    double worst = 0, norm = 0;
    // Here the norm is the largest single entry, not a row sum.
    for (double v : orig) norm = std::fmax(norm, std::fabs(v));
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < 3; ++k) {
        double r = -rhs[i * 3 + k];
        for (int j = 0; j < n; ++j) r += orig[i * n + j] * b[j * 3 + k];
        worst = std::fmax(worst, std::fabs(r));
      }
    EXPECT_LT(worst / (norm * n * DBL_EPSILON), 20.0) << "order " << n;
  }
  struct Singular {
    const char* name;
    int n;
    std::vector<double> a;
  };
  // The 1e-300 case is not singular in exact arithmetic; it pins down that a pivot negligible
  // beside the rest is refused too.
  const std::vector<Singular> singular = {
      {"zero 1x1", 1, {0}},
      {"rank 1", 2, {1, 2, 2, 4}},
      {"a row far below n eps", 2, {1, 0, 0, 1e-300}},
      {"all zero 3x3", 3, std::vector<double>(9, 0.0)},
  };
  for (const auto& c : singular) {
    std::vector<double> a = c.a, b(c.n, 1.0);
    // Refusal is signalled by the return value, so callers must test it before using b.
    EXPECT_FALSE(mat_solve(c.n, a.data(), 1, b.data())) << c.name;
  }
}
