#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "numeric/eigen_solver.h"
#include "numeric/real_solver.h"
#include "test_support.h"

namespace {

using cd = std::complex<double>;

struct QrResult {
  std::vector<double> a;  // the final matrix
  std::vector<double> rr, ri;
  std::vector<int16_t> kind;
  std::vector<cd> values() const {
    std::vector<cd> v;
    for (std::size_t i = 0; i < rr.size(); ++i) v.emplace_back(rr[i], ri[i]);
    return v;
  }
};

// Hessenberg reduction and QR of a matrix given by columns.
QrResult qr_route(int n, std::vector<double> by_columns, bool hessen = true) {
  QrResult r;
  r.a = std::move(by_columns);
  r.rr.assign(n, NAN);
  r.ri.assign(n, NAN);
  r.kind.assign(n, -1);
  if (hessen) {
    EXPECT_EQ(M_FHessen(int16_t(n), r.a.data(), int16_t(n)), 0);
  }
  EXPECT_EQ(M_FQREig(int16_t(n), r.a.data(), r.rr.data(), r.ri.data(), r.kind.data(),
                     int16_t(n)),
            0);
  return r;
}

// kind runs from the bottom: 1 alone, or 2 above 0 for a pair.
void expect_kinds_well_formed(const std::vector<int16_t>& kind) {
  int k = int(kind.size()) - 1;
  while (k >= 0) {
    if (kind[k] == 1) {
      --k;
    } else {
      ASSERT_EQ(kind[k], 0) << "position " << k;
      ASSERT_GE(k, 1);
      ASSERT_EQ(kind[k - 1], 2) << "position " << k - 1;
      k -= 2;
    }
  }
}

// x D x^-1 with x = I + 0.3 * uniform, so the eigenvalues are those of the
// block diagonal D (real values and rotation blocks) and well conditioned.
std::vector<double> similar_to(int n, const std::vector<double>& d_by_rows, numtest::Rng& rng) {
  std::vector<double> x(n * n), xi(n * n), t(n * n), a(n * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) x[i * n + j] = (i == j ? 1.0 : 0.0) + 0.3 * rng.uniform(-1, 1);
  std::vector<double> work = x;
  M_FGauss(int16_t(n), int16_t(n), work.data(), nullptr, xi.data(), 3);
  M_FMult(int16_t(n), int16_t(n), x.data(), d_by_rows.data(), t.data());
  M_FMult(int16_t(n), int16_t(n), t.data(), xi.data(), a.data());
  return a;  // by rows; read by columns it is the transpose: same eigenvalues
}

TEST(Hessen, UpperTriangularIsUnchanged) {
  const int n = 5;
  std::vector<double> a(n * n, 0.0);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i <= j; ++i) a[j * n + i] = 1.0 + i + 2 * j;
  std::vector<double> before = a;
  M_FHessen(n, a.data(), n);
  EXPECT_EQ(a, before);
}

TEST(Hessen, RandomMatricesBecomeHessenbergWithTheSameEigenvalues) {
  numtest::Rng rng(11);
  for (int n = 1; n <= 6; ++n)
    for (int trial = 0; trial < 50; ++trial) {
      std::vector<double> a(n * n);
      for (double& v : a) v = rng.uniform(-1, 1);
      std::vector<double> h = a;
      M_FHessen(n, h.data(), n);
      for (int j = 1; j <= n; ++j)
        for (int i = j + 2; i <= n; ++i) EXPECT_EQ(h[(j - 1) * n + i - 1], 0.0);
      double err = numtest::max_matched_error(numtest::lapack_eigenvalues(n, a.data()),
                                              numtest::lapack_eigenvalues(n, h.data()),
                                              numtest::frobenius(n, a.data(), n));
      EXPECT_LT(err, 1e-13) << "n " << n << " trial " << trial;
    }
}

TEST(QrEig, EdgeCases) {
  {  // a(1,2) * a(2,1) = 0: the diagonal, larger first
    QrResult r = qr_route(2, {1, 0, 5, 3});
    EXPECT_EQ(r.rr, (std::vector<double>{3, 1}));
    EXPECT_EQ(r.ri, (std::vector<double>{0, 0}));
    EXPECT_EQ(r.kind, (std::vector<int16_t>{2, 0}));
  }
  {  // undamped oscillator [[0, 1], [-k, 0]], by columns
    const double k = 7.0;
    QrResult r = qr_route(2, {0, -k, 1, 0});
    EXPECT_EQ(r.rr[0], 0.0);
    EXPECT_EQ(r.rr[1], 0.0);
    EXPECT_DOUBLE_EQ(r.ri[0], std::sqrt(k));
    EXPECT_DOUBLE_EQ(r.ri[1], -std::sqrt(k));
    EXPECT_EQ(r.kind, (std::vector<int16_t>{2, 0}));
  }
  {  // upper triangular of order 5: pairs split at once, a(1,1) alone
    const int n = 5;
    const double diag[n] = {4, -1, 6, 2, 9};
    std::vector<double> a(n * n, 0.0);
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < j; ++i) a[j * n + i] = 0.5 * (i + j);
      a[j * n + j] = diag[j];
    }
    QrResult r = qr_route(n, a, false);
    EXPECT_EQ(r.kind, (std::vector<int16_t>{1, 2, 0, 2, 0}));
    EXPECT_EQ(r.rr, (std::vector<double>{4, 6, -1, 9, 2}));
    EXPECT_EQ(r.ri, (std::vector<double>(n, 0.0)));
    EXPECT_EQ(r.a, a);
  }
  {  // order 1
    QrResult r = qr_route(1, {-2.5});
    EXPECT_EQ(r.rr[0], -2.5);
    EXPECT_EQ(r.ri[0], 0.0);
    EXPECT_EQ(r.kind[0], 1);
  }
}

// Orders and leading dimensions that do not fit are refused before anything is
// read or written (N = 4 with lda = 2 used to run over the end of a).
TEST(HessenQr, BadArgumentsTouchNothing) {
  struct Case {
    int16_t n, lda;
  };
  const Case cases[] = {{4, 2}, {3, 2}, {0, 1}, {-1, 3}, {1, 0}, {2, -2}};
  for (const auto& c : cases) {
    SCOPED_TRACE("N " + std::to_string(c.n) + " lda " + std::to_string(c.lda));
    const std::size_t size = std::size_t(std::max<int>(c.lda, 1)) * std::max<int>(c.n, 1);
    std::vector<double> a(size, 7.0), rr(8, 3.0), ri(8, 3.0);
    std::vector<int16_t> kind(8, 9);
    EXPECT_EQ(M_FHessen(c.n, a.data(), c.lda), BAD_PARM);
    EXPECT_EQ(M_FQREig(c.n, a.data(), rr.data(), ri.data(), kind.data(), c.lda), BAD_PARM);
    EXPECT_EQ(a, std::vector<double>(size, 7.0));
    EXPECT_EQ(rr, std::vector<double>(8, 3.0));
    EXPECT_EQ(ri, std::vector<double>(8, 3.0));
    EXPECT_EQ(kind, std::vector<int16_t>(8, 9));
  }
}

// Every value split off alone is the final diagonal element at its place.
TEST(QrEig, SingleValuesAreFinalDiagonalElements) {
  numtest::Rng rng(3);
  int singles_at_top = 0;
  for (int n = 3; n <= 6; ++n)
    for (int trial = 0; trial < 100; ++trial) {
      std::vector<double> a(n * n);
      for (double& v : a) v = rng.uniform(-1, 1);
      QrResult r = qr_route(n, a);
      expect_kinds_well_formed(r.kind);
      for (int k = 0; k < n; ++k)
        if (r.kind[k] == 1) {
          EXPECT_EQ(r.rr[k], r.a[k * n + k]);
          EXPECT_EQ(r.ri[k], 0.0);
          if (k == 0 && n == 3 && r.kind[1] == 2) ++singles_at_top;
        }
    }
  EXPECT_GT(singles_at_top, 0);  // the order-3 case "pair, then a(1,1)" occurred
}

TEST(QrEig, WellConditionedOrders1To6AgainstLapackAndClosedForm) {
  numtest::Rng rng(2026);
  double worst = 0;
  int above_1e10 = 0, cases = 0;
  for (int n = 1; n <= 6; ++n)
    for (int trial = 0; trial < 100; ++trial) {
      // D: rotation blocks [[s, w], [-w, s]] (values s +- i w) and real values,
      // all of modulus 0.5..3 and distinct.
      std::vector<double> d(n * n, 0.0);
      std::vector<cd> exact;
      int i = 0;
      while (i < n) {
        double s = rng.uniform(-2, 2);
        if (i + 1 < n && rng.uniform(0, 1) < 0.5) {
          double w = rng.uniform(0.5, 2);
          d[i * n + i] = d[(i + 1) * n + i + 1] = s;
          d[i * n + i + 1] = w;
          d[(i + 1) * n + i] = -w;
          exact.emplace_back(s, w);
          exact.emplace_back(s, -w);
          i += 2;
        } else {
          double v = (s >= 0 ? 0.5 : -0.5) + s * 0.75 + 0.1 * i;
          d[i * n + i] = v;
          exact.emplace_back(v, 0.0);
          i += 1;
        }
      }
      // keep the spectrum well separated
      bool separated = true;
      for (std::size_t p = 0; p < exact.size(); ++p)
        for (std::size_t q = p + 1; q < exact.size(); ++q)
          if (std::abs(exact[p] - exact[q]) < 0.1) separated = false;
      if (!separated) continue;
      std::vector<double> a = similar_to(n, d, rng);
      ++cases;
      std::vector<cd> lapack = numtest::lapack_eigenvalues(n, a.data());
      QrResult r = qr_route(n, a);
      expect_kinds_well_formed(r.kind);
      double e1 = numtest::max_matched_error(lapack, r.values(), 0.0);
      double e2 = numtest::max_matched_error(exact, r.values(), 0.0);
      worst = std::fmax(worst, e1);
      if (e1 > 1e-10) ++above_1e10;
      // The trailing 2x2 block gives its diagonal as roots once
      // |4 a(N-1,N) a(N,N-1)| <= 1e-8 (a(N-1,N-1) - a(N,N))^2, which leaves
      // an error of up to about 1e-8 |a(N-1,N-1) - a(N,N)| / 4.
      EXPECT_LT(e1, 1e-8) << "n " << n << " trial " << trial;
      EXPECT_LT(e2, 1e-8) << "n " << n << " trial " << trial;
    }
  std::printf("[ QR well-conditioned ] worst relative difference to dgeev %.3g; %d of %d above 1e-10\n",
              worst, above_1e10, cases);
}

// Smallest relative gap between the moduli of the eigenvalues, a complex
// pair counting once.
double modulus_gap(const std::vector<cd>& values) {
  std::vector<double> m;
  for (cd v : values)
    if (v.imag() >= 0) m.push_back(std::abs(v));
  std::sort(m.begin(), m.end());
  double gap = INFINITY;
  for (std::size_t i = 1; i < m.size(); ++i) gap = std::fmin(gap, (m[i] - m[i - 1]) / m[i]);
  return gap;
}

// The shifts start only once the trailing roots have settled (moved by less
// than half their size); until then the sweeps are unshifted, and unshifted
// QR does not separate eigenvalues of equal modulus and separates close
// ones only linearly, and after 30 sweeps the estimates are accepted.
// Matrices whose eigenvalue moduli differ by 5 % or more agree with dgeev to
// 1e-5 of |A| at worst; the others are counted and shown.
TEST(QrEig, UniformRandomOrders1To6AgainstLapack) {
  numtest::Rng rng(8);
  double worst = 0;
  int close_moduli = 0, close_off = 0, above_1e10 = 0;
  for (int n = 1; n <= 6; ++n)
    for (int trial = 0; trial < 300; ++trial) {
      std::vector<double> a(n * n);
      for (double& v : a) v = rng.uniform(-1, 1);
      std::vector<cd> ref = numtest::lapack_eigenvalues(n, a.data());
      QrResult r = qr_route(n, a);
      expect_kinds_well_formed(r.kind);
      double e = numtest::max_matched_error(ref, r.values(), numtest::frobenius(n, a.data(), n));
      if (modulus_gap(ref) < 0.05) {
        ++close_moduli;
        if (e > 1e-8) ++close_off;
        continue;
      }
      worst = std::fmax(worst, e);
      if (e > 1e-10) ++above_1e10;
      EXPECT_LT(e, 1e-5) << "n " << n << " trial " << trial;
    }
  std::printf("[ QR uniform random ] %d of the separated ones differ by more than 1e-10\n",
              above_1e10);
  std::printf("[ QR uniform random ] separated moduli: worst difference to dgeev / |A| %.3g; "
              "moduli within 5 %%: %d matrices, %d of them off by more than 1e-8\n",
              worst, close_moduli, close_off);
}

// Repeated roots are ill conditioned for any method: a double root moves by
// about sqrt(eps), a triple root by about eps^(1/3).
TEST(QrEig, HardCasesRepeatedRoots) {
  struct Case {
    const char* name;
    int n;
    std::vector<double> by_columns;
    std::vector<cd> exact;
    double bound;
  };
  const std::vector<Case> cases = {
      {"Jordan block, double root 1", 2, {1, 0, 1, 1}, {1, 1}, 1e-7},
      {"companion (x-1)^3, triple root", 3, {0, 0, 1, 1, 0, -3, 0, 1, 3}, {1, 1, 1}, 1e-4},
      {"2I, derogatory double root", 2, {2, 0, 0, 2}, {2, 2}, 1e-15},
      {"zero matrix", 3, std::vector<double>(9, 0.0), {0, 0, 0}, 1e-300},
      {"double complex pair (+-i twice)", 4,
       {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0},
       {cd(0, 1), cd(0, -1), cd(0, 1), cd(0, -1)},
       1e-12},
      {"companion (x^2+1)^2, defective pair", 4,
       {0, 0, 0, -1, 1, 0, 0, 0, 0, 1, 0, -2, 0, 0, 1, 0},
       {cd(0, 1), cd(0, -1), cd(0, 1), cd(0, -1)},
       1e-5},
  };
  for (const auto& c : cases) {
    QrResult r = qr_route(c.n, c.by_columns);
    double e = numtest::max_matched_error(c.exact, r.values(), 1.0);
    std::printf("[ QR hard ] %-38s error %.3g\n", c.name, e);
    EXPECT_LE(e, c.bound) << c.name;
  }
}

TEST(Jacobi, DiagonalIsOnlySorted) {
  double a[6] = {1, 0, 3, 0, 0, 2};  // diag (1, 3, 2) packed
  double r[9];
  M_FJacobi(a, r, 3, 0);
  EXPECT_EQ(a[0], 3);
  EXPECT_EQ(a[2], 2);
  EXPECT_EQ(a[5], 1);
  EXPECT_EQ(a[1], 0);
  EXPECT_EQ(a[3], 0);
  EXPECT_EQ(a[4], 0);
  // eigenvectors e2, e3, e1 along with their values
  EXPECT_EQ(std::vector<double>(r, r + 9), (std::vector<double>{0, 1, 0, 0, 0, 1, 1, 0, 0}));
}

TEST(Jacobi, VectorSwitch) {
  double a[3] = {1, 2, 1}, r[4] = {7, 7, 7, 7};
  M_FJacobi(a, r, 2, 1);
  EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>(4, 7.0)));
  EXPECT_NEAR(a[0], 3.0, 1e-12);
  EXPECT_NEAR(a[2], -1.0, 1e-12);
  double b[3] = {1, 2, 1};
  M_FJacobi(b, r, 2, 5);  // anything but 1 computes vectors
  EXPECT_NEAR(std::fabs(r[0]), std::sqrt(0.5), 1e-7);
  EXPECT_NEAR(r[0], r[1], 1e-7);
}

std::vector<double> full_from_packed(int n, const std::vector<double>& p) {
  std::vector<double> f(n * n);
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= j; ++i)
      f[(i - 1) * n + j - 1] = f[(j - 1) * n + i - 1] = p[i + j * (j - 1) / 2 - 1];
  return f;
}

double eigvec_residual(int n, const std::vector<double>& full, const double* r,
                       const std::vector<double>& values) {
  double worst = 0;
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < n; ++i) {
      double s = -values[k] * r[k * n + i];
      for (int j = 0; j < n; ++j) s += full[i * n + j] * r[k * n + j];
      worst = std::fmax(worst, std::fabs(s));
    }
  return worst;
}

TEST(Jacobi, RandomSymmetricOrders1To6AgainstLapack) {
  numtest::Rng rng(21);
  double worst_value = 0, worst_vector = 0;
  for (int n = 1; n <= 6; ++n)
    for (int trial = 0; trial < 200; ++trial) {
      std::vector<double> p(n * (n + 1) / 2);
      for (double& v : p) v = rng.uniform(-1, 1);
      std::vector<double> full = full_from_packed(n, p);
      std::vector<double> ref = numtest::lapack_symmetric_eigenvalues(n, full.data());
      std::vector<double> r(n * n);
      M_FJacobi(p.data(), r.data(), n, 0);
      std::vector<double> values(n);
      double norm = numtest::frobenius(n, full.data(), n);
      for (int k = 1; k <= n; ++k) {
        values[k - 1] = p[k + k * (k - 1) / 2 - 1];
        if (k > 1) {
          EXPECT_GE(values[k - 2], values[k - 1]);
        }
        double e = std::fabs(values[k - 1] - ref[n - k]) / norm;
        worst_value = std::fmax(worst_value, e);
        EXPECT_LT(e, 1e-10) << "n " << n << " trial " << trial;
      }
      double res = eigvec_residual(n, full, r.data(), values) / norm;
      worst_vector = std::fmax(worst_vector, res);
      EXPECT_LT(res, 1e-6) << "n " << n << " trial " << trial;
    }
  std::printf("[ Jacobi ] worst eigenvalue difference to dsyev / |A| %.3g, worst |Ar - lr| / |A| %.3g\n",
              worst_value, worst_vector);
}

// The off-diagonal measure sets both thresholds. Counting the diagonal into
// it (as reading (3,1) through the packed formula does, which lands on
// (2,2)) would put the final threshold above these small couplings and leave
// the vectors wrong by about 1e-3.
TEST(Jacobi, DiagonalDominantMatrixStillRotatesSmallCouplings) {
  std::vector<double> p = {1e4, 1e-3, 1e4 + 1, 1e-3, 1e-3, 1e4 + 2};
  std::vector<double> full = full_from_packed(3, p);
  std::vector<double> r(9), values(3);
  M_FJacobi(p.data(), r.data(), 3, 0);
  for (int k = 1; k <= 3; ++k) values[k - 1] = p[k + k * (k - 1) / 2 - 1];
  EXPECT_LT(eigvec_residual(3, full, r.data(), values), 1e-9);
}

TEST(GenEig, IdentityMassDiagonalStiffness) {
  double a[4] = {1, 0, 0, 1}, c[4] = {4, 0, 0, 9}, w[2], v[4];
  EXPECT_EQ(M_FGenEig(2, c, a, w, v), 0);
  EXPECT_DOUBLE_EQ(w[0], 9);
  EXPECT_DOUBLE_EQ(w[1], 4);
  EXPECT_EQ(std::vector<double>(v, v + 4), (std::vector<double>{0, 1, 1, 0}));
}

// Symmetric positive definite M'M + n I.
std::vector<double> random_spd(int n, numtest::Rng& rng, double shift) {
  std::vector<double> m(n * n), a(n * n, 0.0);
  for (double& x : m) x = rng.uniform(-1, 1);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      for (int k = 0; k < n; ++k) a[i * n + j] += m[k * n + i] * m[k * n + j];
      if (i == j) a[i * n + j] += shift;
    }
  return a;
}

struct GenResult {
  int16_t code;
  std::vector<double> w, v;
};

GenResult gen_eig(int n, std::vector<double> c, std::vector<double> a) {
  GenResult g{0, std::vector<double>(n), std::vector<double>(n * n)};
  g.code = M_FGenEig(int16_t(n), c.data(), a.data(), g.w.data(), g.v.data());
  return g;
}

TEST(GenEig, RandomOrders1To6AgainstLapack) {
  numtest::Rng rng(31);
  double worst = 0, worst_res = 0;
  int values = 0, above_1e10 = 0;
  for (int n = 1; n <= 6; ++n)
    for (int trial = 0; trial < 200; ++trial) {
      std::vector<double> a = random_spd(n, rng, 0.5 * n);
      std::vector<double> c = random_spd(n, rng, 0.1);
      std::vector<double> ref = numtest::lapack_generalized(n, c.data(), a.data());
      GenResult g = gen_eig(n, c, a);
      ASSERT_EQ(g.code, 0);
      for (int k = 0; k < n; ++k) {
        double e = std::fabs(g.w[k] - ref[n - 1 - k]) / std::fabs(ref[n - 1 - k]);
        worst = std::fmax(worst, e);
        ++values;
        if (e > 1e-10) ++above_1e10;
        // The first diagonalisation stops once every coupling of A is below
        // its final threshold 1e-6 |off(A)| / n; the generalized values are
        // exact for A without those couplings, up to a few 1e-7 relative off.
        EXPECT_LT(e, 1e-6) << "n " << n << " trial " << trial << " k " << k;
        // |C x - l A x| / (|C| + |l| |A|) for the unit vector x
        double len = 0, res = 0;
        for (int i = 0; i < n; ++i) {
          len += g.v[k * n + i] * g.v[k * n + i];
          double s = 0;
          for (int j = 0; j < n; ++j)
            s += (c[i * n + j] - g.w[k] * a[i * n + j]) * g.v[k * n + j];
          res = std::fmax(res, std::fabs(s));
        }
        EXPECT_NEAR(len, 1.0, 1e-14);
        res /= numtest::frobenius(n, c.data(), n) +
               std::fabs(g.w[k]) * numtest::frobenius(n, a.data(), n);
        worst_res = std::fmax(worst_res, res);
        EXPECT_LT(res, 1e-6);
      }
    }
  std::printf("[ GenEig ] worst relative eigenvalue difference to dsygv %.3g (%d of %d above "
              "1e-10), worst scaled residual %.3g\n",
              worst, above_1e10, values, worst_res);
}

TEST(GenEig, SingularOrIndefiniteMassIsReported) {
  struct Case {
    const char* name;
    int n;
    std::vector<double> a;
    int16_t code;
  };
  const std::vector<Case> cases = {
      {"1x1 zero", 1, {0}, SING_ERR},
      {"2x2 zero", 2, {0, 0, 0, 0}, SING_ERR},
      {"rank one [[1,1],[1,1]]", 2, {1, 1, 1, 1}, SING_ERR},
      {"zero row and column", 3, {2, 0, 1, 0, 0, 0, 1, 0, 3}, SING_ERR},
      {"1x1 negative", 1, {-2}, NOT_POSDEF},
      // the " L12 Effect " inductances: L12^2 > L11 L22
      {"coupling above sqrt(L11 L22)", 2, {1, 3, 3, 2}, NOT_POSDEF},
      {"negative definite", 2, {-1, 0, 0, -3}, NOT_POSDEF},
      {"one negative root of three, non-zero diagonal", 3, {2, 0, 3, 0, 1, 0, 3, 0, 2},
       NOT_POSDEF},
      {"positive definite, nearly singular", 2, {1, 1 - 1e-9, 1 - 1e-9, 1}, 0},
      {"positive definite, coupled", 3, {4, 1, 0, 1, 3, 1, 0, 1, 2}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(M_FDefinite(int16_t(c.n), c.a.data()), c.code);
    std::vector<double> stiff(c.n * c.n, 0.0);
    for (int i = 0; i < c.n; ++i) stiff[i * c.n + i] = 1.0 + i;
    GenResult g = gen_eig(c.n, stiff, c.a);
    EXPECT_EQ(g.code, c.code);
    if (c.code == 0) continue;
    for (int k = 0; k < c.n; ++k) {
      EXPECT_EQ(g.w[k], 0.0);
      for (int i = 0; i < c.n; ++i) EXPECT_EQ(g.v[k * c.n + i], i == k ? 1.0 : 0.0);
    }
  }
  const double a[1] = {1};
  EXPECT_EQ(M_FDefinite(0, a), BAD_PARM);
  EXPECT_EQ(M_FDefinite(4, a), BAD_PARM);
}

TEST(GenEig, HardCases) {
  struct Case {
    const char* name;
    int n;
    std::vector<double> c, a;
  };
  const std::vector<Case> cases = {
      {"near-singular mass diag(1, 1e-8)", 2, {2, -1, -1, 2}, {1, 0, 0, 1e-8}},
      {"near-singular coupled mass, cond 4e8", 2, {3, -1, -1, 1}, {1, 1 - 5e-9, 1 - 5e-9, 1}},
      {"repeated root C = 2A", 3, {4, 2, 0, 2, 6, 2, 0, 2, 8}, {2, 1, 0, 1, 3, 1, 0, 1, 4}},
      {"repeated root C = A = I", 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    std::vector<double> ref = numtest::lapack_generalized(c.n, c.c.data(), c.a.data());
    GenResult g = gen_eig(c.n, c.c, c.a);
    EXPECT_EQ(g.code, 0) << c.name;
    double worst = 0;
    for (int k = 0; k < c.n; ++k)
      worst = std::fmax(worst, std::fabs(g.w[k] - ref[c.n - 1 - k]) / std::fabs(ref[c.n - 1 - k]));
    std::printf("[ GenEig hard ] %-38s relative difference to dsygv %.3g\n", c.name, worst);
    EXPECT_LT(worst, 1e-6) << c.name;
  }
}

}  // namespace
