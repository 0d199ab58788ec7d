#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <unsupported/Eigen/MatrixFunctions>
#include <cmath>
#include <vector>

#include "problem/problem_data.h"
#include "numeric/exact_solution.h"
#include "numeric/integrator.h"
#include "numeric/first_order.h"
#include "numeric/matrix_exp.h"
#include "numeric/real_solver.h"
#include "test_support.h"

namespace {

using Mat = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

Mat expm_of(const Mat& a) {
  Mat e(a.rows(), a.cols());
  mat_expm(int(a.rows()), a.data(), e.data());
  return e;
}

// Against Eigen's own exponential, and exp(a) exp(-a) = I, over every order
// and norms that select each Pade degree and several squarings.
TEST(MatrixExp, RandomAgainstEigenAndInverse) {
  numtest::Rng rng(20261221);
  for (int n = 1; n <= EXPM_NMAX; ++n)
    for (double size : {1e-3, 0.1, 0.6, 1.5, 4.0, 30.0, 300.0}) {
      Mat a(n, n);
      for (int i = 0; i < n * n; ++i) a.data()[i] = rng.uniform(-1, 1) * size / n;
      const Mat e = expm_of(a);
      const Mat ref = a.exp();
      const double scale = std::max(1.0, ref.norm());
      EXPECT_LT((e - ref).norm() / scale, 1e-12 * std::max(1.0, size)) << n << " " << size;
      if (size <= 4.0) {
        const Mat back = e * expm_of(-a);
        EXPECT_LT((back - Mat::Identity(n, n)).norm(), 1e-12) << n << " " << size;
      }
    }
}

// Closed forms: a rotation generator, a nilpotent Jordan block, a diagonal.
TEST(MatrixExp, ClosedForms) {
  for (double w : {0.01, 1.0, 7.0, 100.0}) {
    Mat a(2, 2);
    a << 0, -w, w, 0;
    const Mat e = expm_of(a);
    EXPECT_NEAR(e(0, 0), std::cos(w), 1e-13 * w);
    EXPECT_NEAR(e(0, 1), -std::sin(w), 1e-13 * w);
    EXPECT_NEAR(e(1, 0), std::sin(w), 1e-13 * w);
  }
  Mat j = Mat::Zero(3, 3);
  j(0, 1) = 2.0;
  j(1, 2) = 3.0;
  const Mat e = expm_of(j);
  EXPECT_DOUBLE_EQ(e(0, 1), 2.0);
  EXPECT_DOUBLE_EQ(e(0, 2), 3.0);  // j^2/2 = 6/2
  EXPECT_DOUBLE_EQ(e(1, 2), 3.0);
  EXPECT_DOUBLE_EQ(e(2, 2), 1.0);
  Mat d = Mat::Zero(2, 2);
  d(0, 0) = -20.0;
  d(1, 1) = 5.0;
  const Mat ed = expm_of(d);
  EXPECT_NEAR(ed(0, 0) / std::exp(-20.0), 1.0, 1e-13);
  EXPECT_NEAR(ed(1, 1) / std::exp(5.0), 1.0, 1e-13);
  EXPECT_EQ(ed(0, 1), 0.0);
}

TEST(MatrixExp, NonFiniteInputGivesNan) {
  const double a[4] = {1.0, INFINITY, 0.0, 1.0};
  double e[4];
  mat_expm(2, a, e);
  for (double v : e) EXPECT_TRUE(std::isnan(v));
}

void free_system(int n, bool friction) {
  dyn_system = DynSystem{};
  dyn_system.nstsv = int16_t(n);
  dyn_system.friction = friction ? 1 : 0;
  dyn_system.rhsvar = 0;
}

struct Closed {
  const char* name;
  int n;
  bool friction;
  std::vector<double> A, B, C, y0;
  double t0, step;
  // x(t - t0), v(t - t0) per coordinate
  std::vector<double> (*state)(double tau);
};

// m = 2, k = 8 (w = 2), x0 = 1, v0 = 0.5
std::vector<double> undamped(double t) {
  const double w = 2.0;
  return {std::cos(w * t) + 0.5 / w * std::sin(w * t), -w * std::sin(w * t) + 0.5 * std::cos(w * t)};
}
// m = 1, b = 0.3, k = 4: delta = 0.15, wd = sqrt(4 - 0.0225); x0 = 1, v0 = -2
std::vector<double> damped(double t) {
  const double d = 0.15, wd = std::sqrt(4.0 - d * d), x0 = 1.0, v0 = -2.0;
  const double c = x0, s = (v0 + d * x0) / wd;
  const double e = std::exp(-d * t);
  const double x = e * (c * std::cos(wd * t) + s * std::sin(wd * t));
  const double v = -d * x + e * (-c * wd * std::sin(wd * t) + s * wd * std::cos(wd * t));
  return {x, v};
}
// m = 1, b = 4, k = 4: critical damping (a defective first-order matrix).
std::vector<double> critical(double t) {
  const double w = 2.0, x0 = 1.0, v0 = 3.0, b = v0 + w * x0;
  return {(x0 + b * t) * std::exp(-w * t), (b - w * (x0 + b * t)) * std::exp(-w * t)};
}
// Two unit masses, springs k = 1 to the walls and kc = 1.5 between them:
// q1 = x1 + x2 at w1 = 1, q2 = x1 - x2 at w2 = 2; x(0) = (1, 0), v(0) = (0, 1).
std::vector<double> pair(double t) {
  const double w1 = 1.0, w2 = 2.0;
  const double q1 = std::cos(w1 * t) + std::sin(w1 * t) / w1;
  const double q2 = std::cos(w2 * t) - std::sin(w2 * t) / w2;
  const double p1 = -w1 * std::sin(w1 * t) + std::cos(w1 * t);
  const double p2 = -w2 * std::sin(w2 * t) - std::cos(w2 * t);
  return {(q1 + q2) / 2, (q1 - q2) / 2, (p1 + p2) / 2, (p1 - p2) / 2};
}

TEST(ExactSolution, FreeVibrationsAgainstClosedForms) {
  const Closed cases[] = {
      {"undamped", 1, false, {2}, {0}, {8}, {1, 0.5}, 0.0, 0.37, undamped},
      {"undamped, friction off ignores B", 1, false, {2}, {5}, {8}, {1, 0.5}, -3.0, 0.2, undamped},
      {"damped", 1, true, {1}, {0.3}, {4}, {1, -2}, 1.0, 0.25, damped},
      {"critical", 1, true, {1}, {4}, {4}, {1, 3}, 0.0, 0.05, critical},
      {"coupled pair", 2, false, {1, 0, 0, 1}, {0, 0, 0, 0}, {2.5, -1.5, -1.5, 2.5},
       {1, 0, 0, 1}, 2.0, 0.3, pair},
      {"backwards in time", 1, false, {2}, {0}, {8}, {1, 0.5}, 0.0, -0.37, undamped},
  };
  for (const Closed& c : cases) {
    free_system(c.n, c.friction);
    const int points = 100, m = 2 * c.n;
    std::vector<double> out(points * m);
    ASSERT_EQ(dyn_exact(dyn_system, c.A.data(), c.B.data(), c.C.data(), c.t0, c.step, points, c.y0.data(),
                        out.data()),
              0)
        << c.name;
    double worst = 0.0;
    for (int k = 0; k < points; ++k) {
      const std::vector<double> ref = c.state(k * c.step);
      for (int i = 0; i < m; ++i) worst = std::fmax(worst, std::fabs(out[k * m + i] - ref[i]));
    }
    EXPECT_LT(worst, 1e-12) << c.name;
  }
}

TEST(ExactSolution, SingularMassAndDegenerateCalls) {
  free_system(2, true);
  const double A[4] = {1, 2, 2, 4}, B[4] = {0}, C[4] = {1, 0, 0, 1}, y0[4] = {1, 0, 0, 0};
  double out[8] = {7, 7, 7, 7, 7, 7, 7, 7};
  EXPECT_EQ(dyn_exact(dyn_system, A, B, C, 0.0, 0.1, 2, y0, out), SING_ERR);
  EXPECT_EQ(out[0], 7.0);  // untouched
  const double I[4] = {1, 0, 0, 1};
  // one point: the initial state itself; a zero step keeps it
  EXPECT_EQ(dyn_exact(dyn_system, I, B, C, 0.0, 0.0, 2, y0, out), 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(out[i], y0[i]);
    EXPECT_DOUBLE_EQ(out[4 + i], y0[i]);
  }
}

// The figures the picture shows: the largest error relative to the largest
// amplitude, and the energy.
TEST(ExactSolution, ErrorFigureAndEnergy) {
  const double exact[] = {1.0, -2.0, 0.5}, approx[] = {1.1, -2.0, 0.3};
  EXPECT_DOUBLE_EQ(exact_max_error(3, approx, exact), 0.2 / 2.0);
  const double zero[] = {0, 0, 0};
  EXPECT_DOUBLE_EQ(exact_max_error(3, approx, zero), 2.0);
  EXPECT_EQ(exact_max_error(3, zero, zero), 0.0);
  const double A[4] = {2, 1, 1, 3}, C[4] = {4, -1, -1, 5}, y[4] = {1, 2, 3, -1};
  // x'Cx = 4 - 4 + 20 = 20, v'Av = 18 - 6 + 3 = 15
  EXPECT_DOUBLE_EQ(dyn_energy(2, A, C, y), 17.5);
}

// The energy of a free undamped RK4 run against the exact one: each step
// multiplies the complex amplitude by R(i w h) = 1 + z + z^2/2 + z^3/6 + z^4/24.
TEST(ExactSolution, EnergyDriftIsTheRk4AmplificationFactor) {
  for (double h : {0.05, 0.2, 0.5}) {
    free_system(1, false);
    const double A[1] = {2}, B[1] = {0}, C[1] = {8}, y0[2] = {1, 0.5};  // w = 2
    const int points = 100;
    std::vector<double> exact(points * 2);
    ASSERT_EQ(dyn_exact(dyn_system, A, B, C, 0.0, h, points, y0, exact.data()), 0);
    std::copy(A, A + 1, aa);
    std::copy(B, B + 1, bb);
    std::copy(C, C + 1, cc);
    ASSERT_EQ(eigen_first_order(), 0);
    double y[2] = {y0[0], y0[1]}, w[4][2], yt[2];
    const DynFirstOrder first_order{&dyn_system, aa, bb, cc};
    for (int k = 1; k < points; ++k)
      rk4_step(2, dyn_derivs, &first_order, (k - 1) * h, h, y, yt, w[0], w[1], w[2], w[3]);
    const double drift = dyn_energy(1, A, C, y) / dyn_energy(1, A, C, &exact[(points - 1) * 2]) - 1;
    const double z = 2.0 * h;
    const double re = 1 - z * z / 2 + z * z * z * z / 24, im = z - z * z * z / 6;
    const double predicted = std::pow(re * re + im * im, points - 1) - 1;
    EXPECT_NEAR(drift, predicted, 1e-6) << h;
    EXPECT_LT(drift, 0.0);
  }
}

}  // namespace

namespace {

struct ForcedCase {
  const char* name;
  int n, friction, shape;
  double ticks[3];
  double omega, phase, mult, t0, step, unused;
  int points;
  std::vector<double> A, B, C, fampl, y0, ref;
};

const ForcedCase forced_cases[] = {
#include "exact_fixture.inc"
};

// Every forcing shape, a pulse shorter than the step, coinciding and
// disordered ticks, a harmonic force at resonance and a run backwards in
// time, against scipy's DOP853 integrated piece by piece.
TEST(ExactSolution, ForcedAgainstTightlyIntegratedReference) {
  for (const ForcedCase& c : forced_cases) {
    dyn_system = DynSystem{};
    dyn_system.nstsv = int16_t(c.n);
    dyn_system.friction = int16_t(c.friction);
    dyn_system.rhsvar = int16_t(c.shape);
    dyn_system.Tick1 = c.ticks[0];
    dyn_system.Tick2 = c.ticks[1];
    dyn_system.Tick3 = c.ticks[2];
    dyn_system.Fomega = c.omega;
    dyn_system.Fphase = c.phase;
    dyn_system.Fmult = c.mult;
    for (int i = 0; i < c.n; ++i) dyn_system.fampl[i] = c.fampl[i];
    const int m = 2 * c.n;
    std::vector<double> out(c.points * m);
    ASSERT_EQ(dyn_exact(dyn_system, c.A.data(), c.B.data(), c.C.data(), c.t0, c.step, c.points, c.y0.data(),
                        out.data()),
              0)
        << c.name;
    double worst = 0.0;
    for (int i = 0; i < c.points * m; ++i) worst = std::fmax(worst, std::fabs(out[i] - c.ref[i]));
    EXPECT_LT(worst, 1e-10) << c.name;
  }
}

}  // namespace

namespace {
// Hostile data ends without a hang or a trap: NaN and infinite entries, a
// huge step (a thousand squarings), a huge forcing frequency.
TEST(ExactSolution, HostileDataFinishes) {
  struct Case { double a, c, step, omega; };
  for (Case c : {Case{NAN, 1, 0.1, 1}, Case{1, INFINITY, 0.1, 1}, Case{1, 1, 1e300, 1},
                 Case{1, 1, 0.1, 1e300}, Case{1e-300, 1e300, 0.1, 1}, Case{1, 1, NAN, 1}}) {
    dyn_system = DynSystem{};
    dyn_system.nstsv = 1;
    dyn_system.rhsvar = 9;
    dyn_system.Fomega = c.omega;
    dyn_system.Fmult = 1;
    dyn_system.fampl[0] = 1;
    const double A[1] = {c.a}, B[1] = {0}, C[1] = {c.c}, y0[2] = {1, 0};
    double out[20];
    const int16_t code = dyn_exact(dyn_system, A, B, C, 0.0, c.step, 10, y0, out);
    EXPECT_TRUE(code == 0 || code == SING_ERR);
    if (code == 0) {
      EXPECT_EQ(out[0], 1.0);
    }
  }
}
}  // namespace

namespace {
// x'' + w^2 x = 0 over a hundred steps of w h = 0.1, 0.5 and 1, for w of
// every decade from 1e-3 to 1e7: both columns against cos and sin, relative
// to their amplitudes (1 for x, w for v). An unbalanced augmented matrix has
// the 1-norm w^2 h instead of w h and loses accuracy as w^2 in the squarings.
TEST(ExactSolution, StiffnessOfEveryDecadeKeepsTheAmplitude) {
  for (int decade = -3; decade <= 7; ++decade)
    for (double wh : {0.1, 0.5, 1.0}) {
      const double w = std::pow(10.0, decade), h = wh / w;
      free_system(1, false);
      const double A[1] = {1}, B[1] = {0}, C[1] = {w * w};
      const int points = 100;
      std::vector<double> out(points * 2);
      double worst = 0.0;
      for (int start = 0; start < 2; ++start) {
        const double y0[2] = {start == 0 ? 1.0 : 0.0, start == 0 ? 0.0 : w};
        ASSERT_EQ(dyn_exact(dyn_system, A, B, C, 0.0, h, points, y0, out.data()), 0);
        for (int k = 0; k < points; ++k) {
          const long double phase = static_cast<long double>(w) * h * k;
          const double c = double(std::cos(phase)), s = double(std::sin(phase));
          worst = std::fmax(worst, std::fabs(out[2 * k] - (start == 0 ? c : s)));
          worst = std::fmax(worst, std::fabs(out[2 * k + 1] / w - (start == 0 ? -s : c)));
        }
      }
      EXPECT_LT(worst, 1e-12) << "w = " << w << ", w h = " << wh;
    }
}

// The ramp g t / T of a straight-line force (shape 7, T = Tick1) with
// g = w^2 and x(0) = 0, x'(0) = 1 / T moves as x = t / T exactly. Its slope
// enters the augmented matrix times the step (1000 s at w = 1e-3).
TEST(ExactSolution, RampForceOfEveryDecadeKeepsTheAmplitude) {
  for (int decade = -3; decade <= 7; ++decade)
    for (double wh : {0.1, 1.0}) {
      const double w = std::pow(10.0, decade), h = wh / w, T = 200 * h;
      free_system(1, false);
      dyn_system.rhsvar = 7;
      dyn_system.Tick1 = T;
      dyn_system.Tick2 = 2 * T;
      dyn_system.Tick3 = 3 * T;
      dyn_system.Fmult = 1;
      dyn_system.fampl[0] = w * w;
      const double A[1] = {1}, B[1] = {0}, C[1] = {w * w}, y0[2] = {0, 1 / T};
      const int points = 100;
      std::vector<double> out(points * 2);
      ASSERT_EQ(dyn_exact(dyn_system, A, B, C, 0.0, h, points, y0, out.data()), 0);
      const double x_end = (points - 1) * h / T;
      double worst = 0.0;
      for (int k = 0; k < points; ++k) {
        worst = std::fmax(worst, std::fabs(out[2 * k] - k * h / T) / x_end);
        worst = std::fmax(worst, std::fabs(out[2 * k + 1] * T - 1));
      }
      EXPECT_LT(worst, 1e-12) << "w = " << w << ", w h = " << wh;
    }
}
}  // namespace
