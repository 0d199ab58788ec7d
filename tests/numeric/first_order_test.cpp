#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "problem/problem_data.h"
#include "numeric/eigen_point_values.h"
#include "numeric/eigen_solver.h"
#include "numeric/first_order.h"
#include "numeric/harmonic_point.h"
#include "numeric/work_memory.h"
#include "test_support.h"
#include "variant_fixture.h"

namespace {

using Mat = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// Copies n * n values by rows, without gaps, to the front of the global arrays; anything behind
// them stays from an earlier call. The vectors must hold at least n * n entries.
void load(int n, int friction, const std::vector<double>& a, const std::vector<double>& b,
          const std::vector<double>& c) {
  dyn_system.nstsv = int16_t(n);
  dyn_system.friction = int16_t(friction);
  std::copy(a.begin(), a.begin() + n * n, aa);
  std::copy(b.begin(), b.begin() + n * n, bb);
  std::copy(c.begin(), c.begin() + n * n, cc);
}

// Pairs belong together by index: p[i] is a frequency, q[i] its damping. Both have length 2n with
// friction and n without, and they mean something only when code is 0.
struct Spectrum {
  int16_t code = 0;
  std::vector<double> p, q;
};

// One free-vibration point as the Eigens run computes it: the library's
// point routine on copies of the matrices, which must allocate nothing.
Spectrum eigens_point(int n, int friction, const std::vector<double>& a,
                      const std::vector<double>& b, const std::vector<double>& c) {
  double A[9] = {}, B[9] = {}, C[9] = {}, F[36];
  std::copy(a.begin(), a.begin() + n * n, A);
  std::copy(b.begin(), b.begin() + n * n, B);
  std::copy(c.begin(), c.begin() + n * n, C);
  Spectrum s;
  s.p.assign(2 * n, 0.0);
  s.q.assign(2 * n, 0.0);
  bool growing = false;
  const long blocks = num_blocks_in_use();
  s.code = eigen_point_values(int16_t(n), int16_t(friction), A, B, C, F, s.p.data(), s.q.data(),
                              growing);
  EXPECT_EQ(num_blocks_in_use(), blocks) << "the point took work memory";
  s.p.resize(friction ? 2 * n : n);
  s.q.resize(friction ? 2 * n : n);
  return s;
}

TEST(FirstOrder, MatricesAgainstEigen) {
  for (int friction : {0, 1}) {
    const std::vector<double> a = {4, 1, 0, 1, 3, 1, 0, 1, 2};
    const std::vector<double> b = {0.3, 0.1, 0, 0.1, 0.2, 0, 0, 0, 0.1};
    const std::vector<double> c = {5, -2, 0, -2, 6, -1, 0, -1, 4};
    // Loaded inside the loop because the call below replaces aa, bb and cc with its results.
    load(3, friction, a, b, c);
    ASSERT_EQ(eigen_first_order(), 0);
    Mat A = Eigen::Map<const Mat>(a.data(), 3, 3);
    Mat Ai = A.inverse();
    Mat C = -Ai * Eigen::Map<const Mat>(c.data(), 3, 3);
    Mat B = -Ai * Eigen::Map<const Mat>(b.data(), 3, 3);
    for (int i = 0; i < 9; ++i) {
      EXPECT_NEAR(aa[i], Ai.data()[i], 1e-15);
      EXPECT_NEAR(cc[i], C.data()[i], 1e-14);
      // Without friction the damping matrix is left as it was loaded, so b itself is expected.
      EXPECT_NEAR(bb[i], friction ? B.data()[i] : b[i], 1e-15);
    }
  }
}

TEST(FirstOrder, SingularMass) {
  struct Case {
    const char* name;
    int n;
    std::vector<double> a;
    int16_t code;
  };
  const std::vector<Case> cases = {
      {"1x1 zero", 1, {0}, 2},
      {"2x2 zero", 2, {0, 0, 0, 0}, 2},
      // rank deficient but not zero: no error, the matrix test guards
      {"[[1,1],[1,1]]", 2, {1, 1, 1, 1}, 0},
      // pivot ratio below the tolerance 1e-7: rank 1, no error either
      {"diag(1, 1e-8)", 2, {1, 0, 0, 1e-8}, 0},
  };
  for (const auto& c : cases) {
    std::vector<double> one(c.n * c.n, 1.0);
    // Damping and stiffness are filled with ones merely to have values; the mass matrix alone
    // decides the expected code.
    load(c.n, 1, c.a, one, one);
    EXPECT_EQ(eigen_first_order(), c.code) << c.name;
  }
}

TEST(Companion, Layout) {
  // c goes into the lower left block with its sign unchanged, because eigen_first_order() has
  // already put the minus sign into cc and bb.
  const double b[4] = {1, 2, 3, 4}, c[4] = {5, 6, 7, 8};
  double F[16];
  eigen_companion(2, b, c, F);
  // by rows: [[0, 0, 1, 0], [0, 0, 0, 1], [5, 6, 1, 2], [7, 8, 3, 4]]
  const double rows[16] = {0, 0, 1, 0, 0, 0, 0, 1, 5, 6, 1, 2, 7, 8, 3, 4};
  // F is stored by columns and the table by rows, hence the exchanged indices: the 5 in row 2,
  // column 0 is F[2], the 2 in row 2, column 3 is F[14].
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(F[j * 4 + i], rows[i * 4 + j]) << i << "," << j;
}

TEST(UndampedOrder, ReversesAndTakesSignedRoots) {
  // Eigenvalues come in falling and leave in rising order, each as a root that keeps its sign: 9
  // becomes 3, and -1 becomes -1 instead of NaN. The vectors are stored one after another, so 1,
  // 2, 3 moves to the end along with its eigenvalue 9.
  double p[3] = {9, 4, -1};
  double V[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  eigen_undamped_order(3, p, V);
  EXPECT_EQ(std::vector<double>(p, p + 3), (std::vector<double>{-1, 2, 3}));
  EXPECT_EQ(std::vector<double>(V, V + 9), (std::vector<double>{7, 8, 9, 4, 5, 6, 1, 2, 3}));
}

TEST(DampedOrder, SortAndZeroing) {
  struct Case {
    const char* name;
    std::vector<double> re, im, p, q;
  };
  // Frequencies must fall along the array, with the negated real part carried along: real parts
  // -0.5 and -0.2 give dampings 0.5 and 0.2. Equal frequencies are not exchanged, and parts that
  // are tiny beside the largest, such as 1e-9 beside 5, become exact zeros.
  const std::vector<Case> cases = {
      {"pair", {-0.1, -0.1}, {-2, 2}, {2, -2}, {0.1, 0.1}},
      {"two pairs, larger first",
       {-0.5, -0.5, -0.2, -0.2},
       {1, -1, 3, -3},
       {3, 1, -1, -3},
       {0.2, 0.5, 0.5, 0.2}},
      {"overdamped keeps the QR order", {-4, -1}, {0, 0}, {0, 0}, {4, 1}},
      {"tiny parts become exact zeros", {-1e-9, -1e-9}, {-5, 5}, {5, -5}, {0, 0}},
      {"all zero", {0, 0}, {0, 0}, {0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    // The ordering works in place, so p goes in as real parts and comes out as frequencies, and q
    // goes from imaginary parts to dampings.
    std::vector<double> p = c.re, q = c.im;
    eigen_damped_order(int16_t(p.size()), p.data(), q.data());
    EXPECT_EQ(p, c.p) << c.name;
    EXPECT_EQ(q, c.q) << c.name;
  }
}

// A single oscillator m x'' + b x' + k x = 0: omega = sqrt(k/m - b^2/4m^2),
// delta = b / 2m; overdamped: (0, the larger decay rate).
TEST(EigensPoint, SingleOscillatorClosedForms) {
  struct Case {
    const char* name;
    double m, b, k;
    int friction;
    double omega, delta;
  };
  // For the first case k/m = 4 and b^2/4m^2 = 0.16/16 = 0.01. The overdamped case has the roots -1
  // and -4, of which -4 has to come first. Without friction b = 0.4 is ignored, and k/m = -9 is
  // reported as -3.
  const std::vector<Case> cases = {
      {"underdamped", 2, 0.4, 8, 1, std::sqrt(4 - 0.01), 0.1},
      {"friction on, b = 0", 1, 0, 9, 1, 3, 0},
      {"overdamped", 1, 5, 4, 1, 0, 4},
      {"critically damped", 1, 4, 4, 1, 0, 2},
      {"no friction", 2, 0.4, 8, 0, 2, 0},
      {"negative stiffness", 1, 0, -9, 0, -3, 0},
  };
  for (const auto& c : cases) {
    Spectrum s = eigens_point(1, c.friction, {c.m}, {c.b}, {c.k});
    ASSERT_EQ(s.code, 0) << c.name;
    // The factor of at least 1 keeps the tolerance above zero where the expected value is 0 or
    // negative.
    EXPECT_NEAR(s.p[0], c.omega, 1e-14 * std::fmax(1, c.omega)) << c.name;
    EXPECT_NEAR(s.q[0], c.delta, 1e-14 * std::fmax(1, c.delta)) << c.name;
  }
}

// Uncoupled oscillators of order 2 and 3: each mode is a single oscillator.
TEST(EigensPoint, UncoupledOscillatorsOrders2And3) {
  // The ratios k/m are 9, 1 and 25, so the undamped frequencies are 3, 1 and 5 and need sorting in
  // both orders.
  const double m[3] = {2, 1, 3}, b[3] = {0.2, 0.05, 0.3}, k[3] = {18, 1, 75};
  for (int n : {2, 3}) {
    std::vector<double> A(n * n, 0), B(n * n, 0), C(n * n, 0);
    std::vector<std::pair<double, double>> damped;
    std::vector<double> undamped;
    for (int i = 0; i < n; ++i) {
      A[i * n + i] = m[i];
      B[i * n + i] = b[i];
      C[i * n + i] = k[i];
      damped.emplace_back(std::sqrt(k[i] / m[i] - b[i] * b[i] / (4 * m[i] * m[i])),
                          b[i] / (2 * m[i]));
      undamped.push_back(std::sqrt(k[i] / m[i]));
    }
    // The two routes order differently: falling frequencies with friction, rising ones without.
    std::sort(damped.rbegin(), damped.rend());
    std::sort(undamped.begin(), undamped.end());
    Spectrum s = eigens_point(n, 1, A, B, C);
    // Only the first n of the 2n pairs are compared; the falling order puts the positive
    // frequencies there and their negative partners behind them.
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(s.p[i], damped[i].first, 1e-12 * damped[i].first) << "n " << n << " mode " << i;
      // Damping is measured against the largest frequency, since rounding errors in the
      // eigenvalues scale with their modulus and not with the small real part.
      EXPECT_NEAR(s.q[i], damped[i].second, 1e-12 * damped[0].first) << "n " << n << " mode " << i;
    }
    Spectrum u = eigens_point(n, 0, A, B, C);
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(u.p[i], undamped[i], 1e-12 * undamped[i]) << "n " << n << " mode " << i;
      EXPECT_EQ(u.q[i], 0.0);
    }
  }
}

// The ten built-in variants with their starting values, against numpy/scipy
// (gen_variant_fixture.py). With friction all 2n (frequency, damping) pairs
// are compared, scaled by the largest modulus.
TEST(EigensPoint, BuiltInVariantsAgainstReference) {
  for (const auto& v : kVariants) {
    SCOPED_TRACE(v.name);
    const int n = v.n;
    Spectrum s = eigens_point(n, 1, v.a, v.b, v.c);
    ASSERT_EQ(s.code, 0);
    double mod = 0;
    // The reference stores frequency and damping alternately, so pair i sits at 2i and 2i + 1.
    for (int i = 0; i < 2 * n; ++i) mod = std::fmax(mod, std::hypot(v.damped[2 * i], v.damped[2 * i + 1]));
    double worst = 0;
    for (int i = 0; i < 2 * n; ++i) {
      if (i > 0) {
        EXPECT_GE(s.p[i - 1], s.p[i]);
      }
      // equal frequencies (real roots) may come in either order
      double best = INFINITY;
      // Candidates are reference pairs with the same frequency as pair i, or one within 1e-9 of
      // the computed frequency on the scale of mod. Pair i always meets the first condition, so
      // there is at least one candidate. The error is the larger of the two differences.
      for (int j = 0; j < 2 * n; ++j)
        if (v.damped[2 * j] == v.damped[2 * i] || std::fabs(s.p[i] - v.damped[2 * j]) < 1e-9 * mod)
          best = std::fmin(best, std::fmax(std::fabs(s.p[i] - v.damped[2 * j]),
                                           std::fabs(s.q[i] - v.damped[2 * j + 1])));
      worst = std::fmax(worst, best / mod);
    }
    // 1e-10 but where the trailing 2x2 rule of the QR step gives its diagonal
    // (see QrEig.WellConditioned...)
    EXPECT_LT(worst, 1e-9);
    Spectrum u = eigens_point(n, 0, v.a, v.b, v.c);
    if (v.mass_indefinite) {
      // not a vibration problem without friction: the route says so
      EXPECT_EQ(u.code, NOT_POSDEF);
      std::printf("[ variant ] %-12s damped %.2g  undamped: not positive definite\n", v.name,
                  worst);
      continue;
    }
    EXPECT_EQ(u.code, 0);
    // Compared as lambda = p |p|, scaled by the largest: a zero frequency
    // (" Problem No. 6." has a free chain) is rounding noise in both.
    double lmax = 0, worst_u = 0;
    // Squaring back avoids the root's magnification near zero: an eigenvalue error of 1e-16 would
    // show up as a frequency error of 1e-8. Multiplying by |p| instead of p keeps the sign of
    // negative eigenvalues.
    for (int i = 0; i < n; ++i) lmax = std::fmax(lmax, v.undamped[i] * v.undamped[i]);
    for (int i = 0; i < n; ++i)
      worst_u = std::fmax(worst_u, std::fabs(u.p[i] * std::fabs(u.p[i]) -
                                             v.undamped[i] * std::fabs(v.undamped[i])) / lmax);
    std::printf("[ variant ] %-12s damped %.2g  undamped %.2g\n", v.name, worst, worst_u);
    EXPECT_LT(worst_u, 1e-6);
  }
}

// Hard cases of the friction route against dgeev of the first-order matrix
// formed here with Eigen: all 2n (frequency, damping) pairs, scaled by the
// largest modulus. The bounds are what the method reaches; the values are
// printed.
TEST(EigensPoint, HardCasesWithFriction) {
  struct Case {
    const char* name;
    int n;
    std::vector<double> a, b, c;
    double bound;
  };
  // Bounds differ because multiple roots are sensitive: in the critically damped case -2 and -3
  // are double roots, and a disturbance of size eps moves such a root by about sqrt(eps), some
  // 1e-8. The weakly coupled pair has the nearly equal stiffnesses 4.0 and 4.0002.
  const std::vector<Case> cases = {
      {"identical oscillators (repeated pair)", 2, {1, 0, 0, 1}, {0.02, 0, 0, 0.02}, {4, 0, 0, 4},
       1e-12},
      {"weakly coupled identical pendulums", 2, {1, 0, 0, 1}, {0.02, 0, 0, 0.02},
       {4.0001, -1e-4, -1e-4, 4.0001}, 1e-8},
      {"overdamped, two real pairs", 2, {1, 0, 0, 1}, {10, 0, 0, 8}, {4, -1, -1, 4}, 1e-10},
      {"critically damped single modes", 2, {1, 0, 0, 1}, {4, 0, 0, 6}, {4, 0, 0, 9}, 1e-7},
      {"no damping with friction on", 3, {1, 0, 0, 0, 2, 0, 0, 0, 3}, std::vector<double>(9, 0.0),
       {2, -1, 0, -1, 2, -1, 0, -1, 2}, 1e-12},
      // just above the rank tolerance 1e-7 of the set-up
      {"near-singular mass diag(1, 1e-6)", 2, {1, 0, 0, 1e-6}, {0.02, 0, 0, 0.02},
       {2, -1, -1, 2}, 1e-8},
  };
  for (const auto& c : cases) {
    const int n = c.n, m = 2 * n;
    Mat A = Eigen::Map<const Mat>(c.a.data(), n, n);
    Mat Ai = A.inverse();
    Eigen::MatrixXd F = Eigen::MatrixXd::Zero(m, m);  // column-major, LAPACK order
    // The upper half states x' = v; the lower half gives v' from position and velocity.
    F.topRightCorner(n, n).setIdentity();
    F.bottomLeftCorner(n, n) = -Ai * Eigen::Map<const Mat>(c.c.data(), n, n);
    F.bottomRightCorner(n, n) = -Ai * Eigen::Map<const Mat>(c.b.data(), n, n);
    std::vector<std::complex<double>> ref = numtest::lapack_eigenvalues(m, F.data());
    Spectrum s = eigens_point(n, 1, c.a, c.b, c.c);
    ASSERT_EQ(s.code, 0) << c.name;
    std::vector<std::complex<double>> ours, expect;
    double mod = 0;
    for (int i = 0; i < m; ++i) {
      ours.emplace_back(s.p[i], s.q[i]);
      // An eigenvalue -delta + i omega becomes (omega, delta), the form that eigens_point returns.
      expect.emplace_back(ref[i].imag(), -ref[i].real());
      mod = std::fmax(mod, std::abs(ref[i]));
    }
    // The reference eigenvalues are not sorted like ours, so the two sets are matched instead of
    // being compared by index.
    double err = numtest::max_matched_error(expect, ours, mod);
    std::printf("[ friction hard ] %-40s difference to dgeev / max|l| %.3g\n", c.name, err);
    EXPECT_LE(err, c.bound) << c.name;
  }
}

// Neither point routine allocates: the counted allocator handed in sees no
// call during a point (it does see the blocks taken around it).
TEST(EigensPoint, PointsTakeNoWorkMemory) {
  static long calls = 0;
  NumAllocator counting;
  counting.alloc = [](std::size_t count, std::size_t size) {
    ++calls;
    return std::calloc(count, size);
  };
  counting.release = [](void* block) { std::free(block); };
  num_set_allocator(counting);
  const NumBlock<double> taken = num_block<double>(4);
  EXPECT_EQ(calls, 1);
  const double a[9] = {2, -1, 0, -1, 3, -1, 0, -1, 4}, b[9] = {0.1, 0, 0, 0, 0.2, 0, 0, 0, 0.1},
               c[9] = {5, -2, 0, -2, 6, -2, 0, -2, 7};
  for (int friction : {0, 1}) {
    double A[9], B[9], C[9], F[36], p[6], q[6];
    std::copy(a, a + 9, A);
    std::copy(b, b + 9, B);
    std::copy(c, c + 9, C);
    bool growing = true;
    EXPECT_EQ(eigen_point_values(3, int16_t(friction), A, B, C, F, p, q, growing), 0);
    EXPECT_FALSE(growing);
  }
  const HarmonicProblem h = harmonic_problem(3, 1, a, b, c, a, 0.1, 0.3);
  Complex x[3];
  EXPECT_TRUE(harmonic_point(h, 1.3, x));
  EXPECT_EQ(calls, 1) << "a point allocated";
  num_set_allocator({});
}

// A forcing near the largest double: X = F e^(i phase) / (k - m w^2 + i b w)
// of one coordinate, the closed form taken in long double (whose range holds
// every intermediate), agrees wherever |X| is a finite double, and is
// infinite only where |X| is beyond the largest double.
TEST(HarmonicPoint, ForcingNearTheLargestDoubleStaysFiniteWhereXIs) {
  struct Case {
    double m, b, k, fmult, phase, omega;
  };
  const Case cases[] = {
      {1, 0.1, 4, 1e308, 0.0, 0.0},  {1, 0.1, 4, 1e308, 0.7, 0.5},  {1, 0.1, 4, 1e308, 0.0, 1.9},
      {1, 0.0, 4, 1e308, 0.3, 3.0},  {1, 0.1, 4, 1e308, 2.0, 10.0}, {2, 0.5, 1e3, 1.7e308, 0.0, 7.0},
      {1, 0.1, 4, -1e308, 1.0, 2.5}, {1, 0.1, 0.5, 1e308, 0.0, 0.0},  // |X| = 2e308: beyond
  };
  for (const Case& c : cases) {
    const double a[1] = {c.m}, b[1] = {c.b}, k[1] = {c.k}, fampl[1] = {1.0};
    const HarmonicProblem h = harmonic_problem(1, c.b != 0.0, a, b, k, fampl, c.fmult, c.phase);
    Complex x[1];
    ASSERT_TRUE(harmonic_point(h, c.omega, x));
    using LC = std::complex<long double>;
    const LC force = LC((long double)c.fmult) * std::polar(1.0L, (long double)c.phase);
    const LC want = force / LC((long double)c.k - (long double)c.m * c.omega * c.omega,
                               (long double)c.b * c.omega);
    const long double size = std::abs(want);
    if (size > std::numeric_limits<double>::max()) {
      EXPECT_FALSE(std::isfinite(x[0].re) && std::isfinite(x[0].im)) << c.k << " " << c.omega;
      continue;
    }
    ASSERT_TRUE(std::isfinite(x[0].re) && std::isfinite(x[0].im)) << c.k << " " << c.omega;
    const long double error = std::abs(LC(x[0].re, x[0].im) - want) / size;
    EXPECT_LT(error, 4e-16L) << "omega " << c.omega << " |X| " << double(size);
  }
}
}  // namespace
