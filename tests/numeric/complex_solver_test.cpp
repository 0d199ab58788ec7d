/*
 * Checks the complex linear solver on small square systems held by rows. Most tests run one chain:
 * the decomposition overwrites the matrix with its factors and yields a rank, an exchange count
 * and row and column orders, and the solve and determinant calls then need those same results.
 * Hand-worked cases pin return codes and degenerate answers, while random systems are judged by
 * their residual and by a determinant computed independently. The last test goes through the
 * driver M_CGauss and compares the text it prints.
 */
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/complex_solver.h"
#include "test_support.h"

namespace {

using cd = std::complex<double>;
using numtest::kEps;

cd to_std(Complex z) { return {z.re, z.im}; }

// The -1 defaults are not valid results, so an output the decomposition leaves unset fails the
// comparisons.
struct Factored {
  std::vector<Complex> a;
  std::vector<int16_t> row, col;
  double ratio = -1;
  int16_t rank = -1, swaps = -1, code = -1;
};

// Takes the matrix by value because the decomposition works in place; the caller's copy stays
// usable for residuals and reference determinants.
Factored factor(int n, std::vector<Complex> a, double tol) {
  Factored f;
  f.a = std::move(a);
  f.row.assign(n, -1);
  f.col.assign(n, -1);
  f.code = M_CDecomp(int16_t(n), int16_t(n), f.a.data(), tol, f.ratio, f.rank, f.swaps,
                     f.row.data(), f.col.data());
  return f;
}

// code, rank and swaps are expected from the decomposition, solve_code and x from M_CssuaG with
// right side b, and det from M_CDeterm.
struct EdgeCase {
  const char* name;
  int n;
  std::vector<Complex> a;
  int16_t code, rank, swaps;
  std::vector<Complex> b;
  int16_t solve_code;
  std::vector<Complex> x;
  Complex det;
};

TEST(ComplexDecomp, EdgeCases) {
  const Complex o{0, 0}, one{1, 0}, i{0, 1};
  // A rank-deficient system still has a definite expected x: for all ones with b = 0 the free
  // unknown is set to 1, and x0 + x1 = 0 gives (-1, 1). For 1x1 (0,2), 4 / 2i = -2i. The
  // antidiagonal has determinant -(i * i) = 1, the sign coming from its one exchange.
  const std::vector<EdgeCase> cases = {
      {"1x1 zero", 1, {o}, 0, 0, 0, {i}, 2, {one}, o},
      {"1x1 zero, b = 0", 1, {o}, 0, 0, 0, {o}, 0, {one}, o},
      {"1x1 (0,2)", 1, {{0, 2}}, 0, 1, 0, {{4, 0}}, 0, {{0, -2}}, {0, 2}},
      {"2x2 zero", 2, {o, o, o, o}, 2, 0, 0, {o, o}, 0, {o, one}, o},
      {"diag(i, i) keeps (0,0)", 2, {i, o, o, i}, 0, 2, 0, {i, {0, 2}}, 0, {one, {2, 0}},
       {-1, 0}},
      {"antidiag(i, i) one column exchange", 2, {o, i, i, o}, 0, 2, 1, {i, o}, 0, {o, one},
       {1, 0}},
      {"all ones", 2, {one, one, one, one}, 0, 1, 0, {o, o}, 0, {{-1, 0}, one}, o},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Factored f = factor(c.n, c.a, 1e-7);
    EXPECT_EQ(f.code, c.code);
    EXPECT_EQ(f.rank, c.rank);
    EXPECT_EQ(f.swaps, c.swaps);
    // The -9 filler exposes entries of x the solver does not write.
    std::vector<Complex> x(c.n, Complex{-9, -9}), b = c.b;
    EXPECT_EQ(M_CssuaG(c.n, c.n, f.a.data(), x.data(), b.data(), f.rank, f.row.data(),
                       f.col.data()),
              c.solve_code);
    for (int k = 0; k < c.n; ++k) {
      EXPECT_NEAR(x[k].re, c.x[k].re, 1e-15) << k;
      EXPECT_NEAR(x[k].im, c.x[k].im, 1e-15) << k;
    }
    // Starts non-zero so that the singular cases prove a zero is really stored.
    Complex det{7, 7};
    EXPECT_EQ(M_CDeterm(c.n, c.n, f.a.data(), f.swaps, f.row.data(), f.col.data(), det), 0);
    EXPECT_NEAR(det.re, c.det.re, 1e-15);
    EXPECT_NEAR(det.im, c.det.im, 1e-15);
  }
}

TEST(ComplexDecomp, ToleranceAboveOneGivesRatioZero) {
  // The matrix is regular, with determinant 1 * 4i - 2i * 3 = -2i, so rank 0 here comes from the
  // tolerance alone, and it is not reported as an error code.
  Factored f = factor(2, {{1, 0}, {0, 2}, {3, 0}, {0, 4}}, 2.0);
  EXPECT_EQ(f.code, 0);
  EXPECT_EQ(f.rank, 0);
  EXPECT_EQ(f.ratio, 0.0);
}

TEST(ComplexDecomp, BadParameters) {
  // det starts at (3,3) to show that a refused M_CDeterm call still clears it.
  Complex a[4] = {}, x[2], b[2] = {}, det{3, 3};
  double ratio;
  int16_t rank, swaps, row[2], col[2];
  EXPECT_EQ(M_CDecomp(1, 2, a, 1e-7, ratio, rank, swaps, row, col), BAD_PARM);
  EXPECT_EQ(M_CDecomp(2, 0, a, 1e-7, ratio, rank, swaps, row, col), BAD_PARM);
  EXPECT_EQ(M_CssuaG(0, 1, a, x, b, 1, row, col), BAD_PARM);
  EXPECT_EQ(M_CDeterm(1, 2, a, 0, row, col, det), BAD_PARM);
  EXPECT_EQ(det.re, 0.0);
  EXPECT_EQ(det.im, 0.0);
}

TEST(ComplexDivision, RuleAndZeroDivisor) {
  struct Case { Complex w, z; };
  // The divisors have a dominant imaginary part, no real part and no imaginary part. First case:
  // (1 + 2i)(3 + 4i) / 25 = -0.2 + 0.4i.
  for (Case c : {Case{{1, 2}, {3, -4}}, Case{{-5, 0.5}, {0, 2}}, Case{{1e-3, 7}, {2.5, 0}}}) {
    cd expect = to_std(c.w) / to_std(c.z);
    Complex q = c_div(c.w, c.z);
    EXPECT_NEAR(q.re, expect.real(), 1e-15 * std::abs(expect));
    EXPECT_NEAR(q.im, expect.imag(), 1e-15 * std::abs(expect));
  }
  // Division by zero yields a fixed finite marker in both parts rather than infinity or NaN.
  Complex q = c_div({1, 1}, {0, 0});
  EXPECT_EQ(q.re, -3.14e21);
  EXPECT_EQ(q.im, -3.14e21);
  Complex p = c_mul({1, 2}, {3, 4});
  EXPECT_EQ(p.re, -5);
  EXPECT_EQ(p.im, 10);
}

// Determinant by Laplace expansion along the first row, in long double.
std::complex<long double> laplace(const std::vector<std::complex<long double>>& m, int n) {
  if (n == 1) return m[0];
  std::complex<long double> sum = 0;
  for (int c = 0; c < n; ++c) {
    // The minor drops row 0 and column c. Work grows like n!, which is affordable only for small
    // orders.
    std::vector<std::complex<long double>> minor;
    for (int i = 1; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (j != c) minor.push_back(m[i * n + j]);
    std::complex<long double> t = m[c] * laplace(minor, n - 1);
    sum += (c % 2 == 0) ? t : -t;
  }
  return sum;
}

TEST(ComplexSolve, RandomResidualsAndDeterminantsOrders1To6) {
  numtest::Rng rng(99);
  for (int n = 1; n <= 6; ++n)
    for (int trial = 0; trial < 100; ++trial) {
      std::vector<Complex> a(n * n), b(n);
      for (auto& z : a) z = {rng.uniform(-1, 1), rng.uniform(-1, 1)};
      // The last row becomes twice the first plus about 1e-10 in the real parts. Order 1 is left
      // out, since its first and last rows are the same.
      if (trial % 2 == 1 && n > 1)  // nearly dependent last row
        for (int j = 0; j < n; ++j)
          a[(n - 1) * n + j] = {a[j].re * 2 + 1e-10 * rng.uniform(-1, 1), a[j].im * 2};
      for (auto& z : b) z = {rng.uniform(-1, 1), rng.uniform(-1, 1)};
      // The tolerance must lie well below the 1e-10 disturbance, or the odd trials would lose full
      // rank.
      Factored f = factor(n, a, 1e-15);
      ASSERT_EQ(f.code, 0);
      ASSERT_EQ(f.rank, n);
      std::vector<Complex> x(n), rhs = b;
      ASSERT_EQ(M_CssuaG(n, n, f.a.data(), x.data(), rhs.data(), f.rank, f.row.data(),
                         f.col.data()),
                0);
      double anorm = 0, xnorm = 0, rnorm = 0;
      for (int i = 0; i < n; ++i) {
        cd r = to_std(b[i]);
        double rowsum = 0;
        for (int j = 0; j < n; ++j) {
          r -= to_std(a[i * n + j]) * to_std(x[j]);
          rowsum += std::abs(to_std(a[i * n + j]));
        }
        anorm = std::fmax(anorm, rowsum);
        xnorm = std::fmax(xnorm, std::abs(to_std(x[i])));
        rnorm = std::fmax(rnorm, std::abs(r));
      }
      // Scaling by |A|, |x|, n and the rounding unit keeps the bound meaningful for nearly
      // dependent rows, where x itself may be inaccurate.
      EXPECT_LT(rnorm / (anorm * xnorm * n * kEps), 20.0) << "n " << n << " trial " << trial;
      // Odd trials are skipped because their determinant is nearly zero, so rounding would be
      // large relative to it.
      if (trial % 2 == 0) {
        std::vector<std::complex<long double>> m;
        for (auto z : a) m.emplace_back(z.re, z.im);
        std::complex<long double> exact = laplace(m, n);
        Complex det;
        M_CDeterm(n, n, f.a.data(), f.swaps, f.row.data(), f.col.data(), det);
        double err = std::abs(std::complex<long double>(det.re, det.im) - exact);
        EXPECT_LE(err, 1e-11 * double(std::abs(exact))) << "n " << n << " trial " << trial;
      }
    }
}

TEST(ComplexGauss, InverseAndDriverMessages) {
  numtest::Rng rng(5);
  for (int n = 1; n <= 4; ++n) {
    std::vector<Complex> a(n * n), inv(n * n);
    for (auto& z : a) z = {rng.uniform(-1, 1), rng.uniform(-1, 1)};
    std::vector<Complex> work = a;
    M_CGauss(n, n, work.data(), nullptr, inv.data(), 3);
    std::vector<Complex> prod(n * n);
    M_CMult(n, n, a.data(), inv.data(), prod.data());
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        EXPECT_NEAR(prod[i * n + j].re, i == j ? 1.0 : 0.0, 1e-13);
        EXPECT_NEAR(prod[i * n + j].im, 0.0, 1e-13);
      }
  }
  // With final argument 2, out carries the right side and x receives the solution. The 2x2 zero
  // matrix already fails in the decomposition, so the message names M_CGauss.
  Complex z[4] = {}, x[2], out[2] = {{1, 0}, {0, 0}};
  testing::internal::CaptureStdout();
  M_CGauss(2, 2, z, x, out, 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "?F-Error <SING_ERR> in <M_CGauss>.\n");
  // A 1x1 zero passes the decomposition with code 0; the non-zero right side then fails in the
  // solve step, hence the other name in the message.
  Complex z1[1] = {{0, 0}}, x1[1], o1[1] = {{0, 1}};
  testing::internal::CaptureStdout();
  M_CGauss(1, 1, z1, x1, o1, 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "?F-Error <SING_ERR> in <M_FssuaG>.\n");
  testing::internal::CaptureStdout();
  // A bad size does not stop the driver: it goes on to the determinant step, which reports the
  // error again.
  M_CGauss(1, 2, z, x, out, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "?F-Error <BAD_PARM> in <M_CGauss>.\n?F-Error <BAD_PARM> in <M_FDeterm>.\n");
  Complex d[4] = {{2, 0}, {0, 1}, {0, -1}, {3, 0}}, det[1];
  M_CGauss(2, 2, d, nullptr, det, 1);
  EXPECT_NEAR(det[0].re, 5.0, 1e-14);  // 6 - (i)(-i) = 5
  EXPECT_NEAR(det[0].im, 0.0, 1e-14);
  // This code ends the process, unlike the errors above, so the call needs the child process of
  // EXPECT_EXIT.
  EXPECT_EXIT(M_CError("M_Test", -4), testing::ExitedWithCode(1), "");
}

}  // namespace
