#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "problem/problem_data.h"
#include "numeric/first_order.h"
#include "numeric/integrator.h"

namespace {
// The integrator steps the first-order form eigen_first_order leaves in the
// globals.
const DynFirstOrder first_order{&dyn_system, aa, bb, cc};

void set_ticks(double t1, double t2, double t3) {
  dyn_system.Tick1 = t1;
  dyn_system.Tick2 = t2;
  dyn_system.Tick3 = t3;
}

// Values of the eight piecewise shapes with ticks 1, 2, 3, read off the
// shape table: at the middle and the end of each interval.
TEST(Forcing, ShapesAgainstTable) {
  set_ticks(1, 2, 3);
  const double times[] = {-1, 0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5};
  const double expect[8][9] = {
      {0, 0, 0, 0, 0.5, 1, 1, 1, 0},      // 1 rest, ramp, hold, cut off
      {0, 0, 0, 0, 1, 1, 0, 0, 0},        // 2 rectangular pulse
      {0, 0, 0, 0, 0.5, 1, -1, -1, 0},    // 3 ramp, jump to -1, hold
      {0, 0, 0, 0, 0.5, 1, 0.5, 0, 0},    // 4 triangle
      {0, 0, 0, 0, 0.5, 1, 0.5, 1, 0},    // 5 two saw teeth
      {0, 0, 0, 0, 0.5, 1, -0.5, 0, 0},   // 6 ramp, jump to -1, back to 0
      {0, 0, 0.5, 1, 0, -1, -0.5, 0, 0},  // 7 triangle-wave period
      {0, 0, 0, 0, 1, 1, 0.5, 0, 0},      // 8 step up, hold, ramp down
  };
  for (int shape = 1; shape <= 8; ++shape)
    for (int k = 0; k < 9; ++k)
      EXPECT_DOUBLE_EQ(dyn_forcing(dyn_system, int16_t(shape), times[k]), expect[shape - 1][k])
          << "shape " << shape << " t " << times[k];
  // inside an interval: linear between its own end values
  EXPECT_DOUBLE_EQ(dyn_forcing(dyn_system, 7, 0.25), 0.25);
  EXPECT_DOUBLE_EQ(dyn_forcing(dyn_system, 7, 1.25), 0.5);
  EXPECT_DOUBLE_EQ(dyn_forcing(dyn_system, 6, 2.75), -0.25);
}

TEST(Forcing, HarmonicNoneAndUnknown) {
  set_ticks(1, 2, 3);
  dyn_system.Fomega = 3.0;
  dyn_system.Fphase = 0.25;
  for (double t : {-2.0, 0.0, 1.5, 10.0}) EXPECT_DOUBLE_EQ(dyn_forcing(dyn_system, 9, t), std::cos(3 * t + 0.25));
  for (int16_t shape : {0, 10, -1, 99})
    for (double t : {0.5, 1.5, 2.5}) EXPECT_EQ(dyn_forcing(dyn_system, shape, t), 0.0) << shape;
}

// Coinciding ticks leave an interval empty: it is never used and nothing is
// divided by zero.
TEST(Forcing, CoincidingTicks) {
  struct Case { double t1, t2, t3; };
  for (Case c : {Case{1, 1, 3}, Case{0, 2, 3}, Case{1, 2, 2}, Case{0, 0, 0}, Case{2, 1, 3}}) {
    set_ticks(c.t1, c.t2, c.t3);
    for (int shape = 1; shape <= 8; ++shape)
      for (double t = -0.5; t <= 4; t += 0.125) {
        double h = dyn_forcing(dyn_system, int16_t(shape), t);
        EXPECT_TRUE(std::isfinite(h)) << shape << " " << t;
        EXPECT_LE(std::fabs(h), 1.0);
      }
  }
  set_ticks(1, 1, 3);
  EXPECT_EQ(dyn_forcing(dyn_system, 2, 1.0), 0.0);   // end of (0, 1]
  EXPECT_EQ(dyn_forcing(dyn_system, 2, 1.5), 0.0);   // (1, 3] holds 0 -> 0
  EXPECT_EQ(dyn_forcing(dyn_system, 7, 2.0), -0.5);  // (1, 3] from -1 to 0
}

// Textbook RK4 written independently: k_i as vectors, weights 1/6, 1/3, 1/3, 1/6.
using Field = std::function<std::vector<double>(double, const std::vector<double>&)>;
std::vector<double> reference_rk4(const Field& f, double t, double h, std::vector<double> y) {
  auto axpy = [](const std::vector<double>& y, double a, const std::vector<double>& k) {
    std::vector<double> r(y.size());
    for (std::size_t i = 0; i < y.size(); ++i) r[i] = y[i] + a * k[i];
    return r;
  };
  auto k1 = f(t, y);
  auto k2 = f(t + h / 2, axpy(y, h / 2, k1));
  auto k3 = f(t + h / 2, axpy(y, h / 2, k2));
  auto k4 = f(t + h, axpy(y, h, k3));
  for (std::size_t i = 0; i < y.size(); ++i)
    y[i] += h * (k1[i] / 6 + k2[i] / 3 + k3[i] / 3 + k4[i] / 6);
  return y;
}

int calls = 0;
int16_t lorenz_like(const void*, double t, const double* y, double* dy) {
  ++calls;
  dy[0] = 10 * (y[1] - y[0]) + std::sin(t);
  dy[1] = y[0] * (28 - y[2]) - y[1];
  dy[2] = y[0] * y[1] - 8.0 / 3 * y[2];
  return 1;
}

TEST(Rk4, MatchesIndependentRk4) {
  Field f = [](double t, const std::vector<double>& y) {
    std::vector<double> dy(3);
    lorenz_like(nullptr, t, y.data(), dy.data());
    return dy;
  };
  for (double h : {0.001, 0.01, -0.02}) {
    double y[3] = {1.0, -0.5, 20.0}, w[5][3];
    std::vector<double> ref = {1.0, -0.5, 20.0};
    double t = 0.3;
    for (int step = 0; step < 20; ++step, t += h) {
      calls = 0;
      EXPECT_EQ(rk4_step(3, lorenz_like, nullptr, t, h, y, w[0], w[1], w[2], w[3], w[4]), 4);
      EXPECT_EQ(calls, 4);
      ref = reference_rk4(f, t, h, ref);
    }
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(y[i], ref[i], 1e-12 * std::fabs(ref[i])) << h;
  }
}

TEST(Rk4, ZeroStepLeavesStateUnchanged) {
  double y[3] = {1.5, -2, 7}, w[5][3];
  rk4_step(3, lorenz_like, nullptr, 0.0, 0.0, y, w[0], w[1], w[2], w[3], w[4]);
  EXPECT_EQ(y[0], 1.5);
  EXPECT_EQ(y[1], -2);
  EXPECT_EQ(y[2], 7);
}

using Mat = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// dyn_derivs against x'' = A^-1 (g - B x' - C x) solved directly with the
// original matrices (coupled mass: the forcing term needs all of g).
TEST(DynDerivs, AgainstDirectSolve) {
  const int n = 3;
  const std::vector<double> a = {4, 1, 0.5, 1, 3, 1, 0.5, 1, 2};
  const std::vector<double> b = {0.3, 0.1, 0, 0.1, 0.2, 0, 0, 0, 0.1};
  const std::vector<double> c = {5, -2, 0, -2, 6, -1, 0, -1, 4};
  for (int friction : {0, 1}) {
    dyn_system = DynSystem{};
    dyn_system.nstsv = n;
    dyn_system.friction = int16_t(friction);
    dyn_system.rhsvar = 9;
    dyn_system.Fomega = 2.0;
    dyn_system.Fphase = 0.1;
    dyn_system.Fmult = 0.7;
    dyn_system.fampl[0] = 1.0;
    dyn_system.fampl[1] = -2.0;
    dyn_system.fampl[2] = 0.5;
    std::copy(a.begin(), a.end(), aa);
    std::copy(b.begin(), b.end(), bb);
    std::copy(c.begin(), c.end(), cc);
    ASSERT_EQ(eigen_first_order(), 0);
    const double y[6] = {0.3, -0.2, 0.1, 1.0, 0.5, -0.7};
    const double t = 0.8;
    double dy[6];
    EXPECT_EQ(dyn_derivs(&first_order, t, y, dy), 0);
    Eigen::VectorXd x = Eigen::Map<const Eigen::VectorXd>(y, n);
    Eigen::VectorXd v = Eigen::Map<const Eigen::VectorXd>(y + n, n);
    Eigen::VectorXd g(n);
    for (int i = 0; i < n; ++i) g[i] = dyn_system.fampl[i] * 0.7 * std::cos(2.0 * t + 0.1);
    Eigen::VectorXd rhs = g - Eigen::Map<const Mat>(c.data(), n, n) * x;
    if (friction) rhs -= Eigen::Map<const Mat>(b.data(), n, n) * v;
    Eigen::VectorXd acc = Eigen::Map<const Mat>(a.data(), n, n).partialPivLu().solve(rhs);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(dy[i], y[n + i]);
      EXPECT_NEAR(dy[n + i], acc[i], 1e-14) << "friction " << friction << " i " << i;
    }
  }
}

// A free oscillator x'' + 4 x = 0, x(0) = 1 integrated with the step used by
// the Dynamics run: x = cos 2t, and the error falls like h^4.
TEST(DynDerivs, FreeOscillatorConvergesToClosedForm) {
  double errors[2];
  const double hs[2] = {0.02, 0.01};
  for (int r = 0; r < 2; ++r) {
    dyn_system = DynSystem{};
    dyn_system.nstsv = 1;
    dyn_system.friction = 1;
    aa[0] = 1;
    bb[0] = 0;
    cc[0] = 4;
    ASSERT_EQ(eigen_first_order(), 0);
    double y[2] = {1, 0}, w[5][2], t = 0;
    const double h = hs[r];
    const int steps = int(std::lround(2.0 / h));
    for (int k = 0; k < steps; ++k, t = (k)*h)
      rk4_step(2, dyn_derivs, &first_order, t, h, y, w[0], w[1], w[2], w[3], w[4]);
    errors[r] = std::fabs(y[0] - std::cos(4.0));
  }
  EXPECT_LT(errors[1], 1e-8);
  EXPECT_NEAR(errors[0] / errors[1], 16.0, 1.0);
}

TEST(DynOverflow, Threshold) {
  const double big[2] = {3e13, 4e13};  // |y| = 5e13 = 1e14 / 2
  const double below[2] = {3e13, 3.99e13};
  EXPECT_EQ(dyn_overflow(2, big), 1);
  EXPECT_EQ(dyn_overflow(2, below), 0);
  const double nan[3] = {NAN, 0, 0};
  EXPECT_EQ(dyn_overflow(3, nan), 1);  // a state that is not finite overflowed
  const double inf[1] = {INFINITY};
  EXPECT_EQ(dyn_overflow(1, inf), 1);
}

}  // namespace
