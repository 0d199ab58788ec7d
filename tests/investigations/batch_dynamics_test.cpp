// Batch Dynamics runs of every built-in variant against a Runge-Kutta
// integration written here, on the matrices of the numpy fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "test_support.h"
#include "../numeric/variant_fixture.h"

namespace {
const char* const kLabels[] = {"mech:0", "mech:1", "mech:2", "mech:3", "mech:4",
                               "elec:0", "elec:1", "elec:2", "elec:3", "elec:4"};
const int kShapes[] = {1, 1, 2, 3, 5, 1, 2, 3, 4, 5};  // each variant's forcing shape

struct Forcing {
  int shape;
  double omega, phase, mult, t1, t2, t3;
};

// Shape values on (0, T1], (T1, T2], (T2, T3]: from -> to.
double shape_value(const Forcing& f, double t) {
  static const double ends[9][3][2] = {
      {{0, 0}, {0, 0}, {0, 0}},   {{0, 0}, {0, 1}, {1, 1}},  {{0, 0}, {1, 1}, {0, 0}},
      {{0, 0}, {0, 1}, {-1, -1}}, {{0, 0}, {0, 1}, {1, 0}},  {{0, 0}, {0, 1}, {0, 1}},
      {{0, 0}, {0, 1}, {-1, 0}},  {{0, 1}, {1, -1}, {-1, 0}}, {{0, 0}, {1, 1}, {1, 0}}};
  if (f.shape == 9) return std::cos(f.omega * t + f.phase);
  if (f.shape < 1 || f.shape > 8 || t <= 0 || t > f.t3) return 0;
  const double T[4] = {0, f.t1, f.t2, f.t3};
  int i = t <= f.t1 ? 0 : t <= f.t2 ? 1 : 2;
  const double* u = ends[f.shape][i];
  return ((t - T[i]) * u[1] + (T[i + 1] - t) * u[0]) / (T[i + 1] - T[i]);
}

// A^-1 by Gauss-Jordan with partial pivoting.
std::vector<double> inverse(std::vector<double> a, int n) {
  std::vector<double> r(n * n, 0.0);
  for (int i = 0; i < n; ++i) r[i * n + i] = 1;
  for (int c = 0; c < n; ++c) {
    int p = c;
    for (int i = c + 1; i < n; ++i)
      if (std::fabs(a[i * n + c]) > std::fabs(a[p * n + c])) p = i;
    for (int j = 0; j < n; ++j) std::swap(a[c * n + j], a[p * n + j]), std::swap(r[c * n + j], r[p * n + j]);
    const double d = a[c * n + c];
    for (int j = 0; j < n; ++j) a[c * n + j] /= d, r[c * n + j] /= d;
    for (int i = 0; i < n; ++i)
      if (i != c) {
        const double f = a[i * n + c];
        for (int j = 0; j < n; ++j) a[i * n + j] -= f * a[c * n + j], r[i * n + j] -= f * r[c * n + j];
      }
  }
  return r;
}

struct System {
  int n;
  std::vector<double> ai, a, b, c;
  bool friction;
  Forcing f;
};

// y' for y = (x, v): v, A^-1 (g - C x - B v).
std::vector<double> deriv(const System& s, double t, const std::vector<double>& y) {
  const int n = s.n;
  std::vector<double> rhs(n), dy(2 * n);
  const double h = shape_value(s.f, t);
  for (int i = 0; i < n; ++i) {
    double r = 1.0 * s.f.mult * h;  // every amplitude is 1
    for (int j = 0; j < n; ++j) {
      r -= s.c[i * n + j] * y[j];
      if (s.friction) r -= s.b[i * n + j] * y[n + j];
    }
    rhs[i] = r;
  }
  for (int i = 0; i < n; ++i) {
    dy[i] = y[n + i];
    double acc = 0;
    for (int j = 0; j < n; ++j) acc += s.ai[i * n + j] * rhs[j];
    dy[n + i] = acc;
  }
  return dy;
}

void rk4(const System& s, double t, double h, std::vector<double>& y) {
  auto add = [](const std::vector<double>& y, double f, const std::vector<double>& k) {
    std::vector<double> r(y.size());
    for (size_t i = 0; i < y.size(); ++i) r[i] = y[i] + f * k[i];
    return r;
  };
  const auto k1 = deriv(s, t, y);
  const auto k2 = deriv(s, t + h / 2, add(y, h / 2, k1));
  const auto k3 = deriv(s, t + h / 2, add(y, h / 2, k2));
  const auto k4 = deriv(s, t + h, add(y, h, k3));
  for (size_t i = 0; i < y.size(); ++i) y[i] += h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
}

struct Case {
  int variant;
  std::vector<std::string> options;
  Forcing f;
  double start, end;
  int points;
  bool friction = true;
  std::vector<double> init = {};  // x(0), v(0); empty: the variant's x(0) = (1, 0, ...)
};

// The reference run: point 0 is the initial state at the start time, point k
// the state after k steps of the output step, at start + k step.
std::vector<std::vector<double>> reference(const System& s, std::vector<double> y, double start,
                                           double step, int points) {
  std::vector<std::vector<double>> states{y};
  for (int k = 1; k < points; ++k) {
    rk4(s, start + (k - 1) * step, step, y);
    states.push_back(y);
  }
  return states;
}

void check(const Case& c) {
  const Variant& v = kVariants[c.variant];
  SCOPED_TRACE(std::string(kLabels[c.variant]) + (c.friction ? "" : " without friction"));
  std::vector<std::string> options = c.options;
  options.push_back(std::string("--variant=") + kLabels[c.variant]);
  if (!c.friction) options.push_back("--friction=off");
  const BatchResult r = run_batch("dynamics", options);
  ASSERT_EQ(r.status, 0) << r.errors;
  const int n = v.n;
  System s{n, {}, {v.a.begin(), v.a.begin() + n * n}, {v.b.begin(), v.b.begin() + n * n},
           {v.c.begin(), v.c.begin() + n * n}, c.friction, c.f};
  s.ai = inverse(s.a, n);
  std::vector<double> y0 = c.init;
  if (y0.empty()) {
    y0.assign(2 * n, 0.0);
    y0[0] = 1.0;
  }
  const double step = c.points > 1 ? (c.end - c.start) / (c.points - 1) : 0.0;
  const auto states = reference(s, y0, c.start, step, c.points);
  ASSERT_EQ(int(r.rows.size()), c.points);
  double worst = 0, scale = 1;
  for (int k = 0; k < c.points; ++k) {
    const auto& row = r.rows[k];
    const auto& y = states[k];
    EXPECT_EQ(row[1], k);
    EXPECT_EQ(row[2], c.start + k * step) << "point " << k;
    for (int i = 0; i < 2 * n; ++i) scale = std::fmax(scale, std::fabs(y[i]));
    for (int i = 0; i < n; ++i) {
      worst = std::fmax(worst, std::fabs(row[3 + 2 * i] - y[i]));
      worst = std::fmax(worst, std::fabs(row[4 + 2 * i] - y[n + i]));
    }
  }
  // the initial state exactly, and the points span the range typed
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(r.rows[0][3 + 2 * i], y0[i]);
    EXPECT_EQ(r.rows[0][4 + 2 * i], y0[n + i]);
  }
  EXPECT_EQ(r.rows[0][2], c.start);
  EXPECT_NEAR(r.rows.back()[2], c.end, 1e-15 * std::fmax(1, std::fabs(c.end)));
  std::printf("[ dynamics ] %-7s %-17s %4d points: worst deviation from RK4 %.2g (scaled)\n",
              kLabels[c.variant], c.friction ? "with friction" : "without friction", c.points,
              worst / scale);
  EXPECT_LT(worst / scale, 1e-12);
}

Forcing default_forcing(int variant) { return {kShapes[variant], 1.0, 0.0, 0.1, 0.1, 0.2, 0.3}; }

TEST(BatchDynamics, EveryVariantOverTheDefaultRange) {
  for (int i = 0; i < 10; ++i) check({i, {}, default_forcing(i), 1.0, 5.0, 40});
}

TEST(BatchDynamics, EveryForcingShapeWithItsSwitchingTimes) {
  for (int shape = 0; shape <= 9; ++shape) {
    SCOPED_TRACE(shape);
    check({1,
           {"--rhs=" + std::to_string(shape), "--ticks=0.5,1.5,3", "--range=0.05:4:40",
            "--omega=2.5", "--phase=0.3", "--mult=0.7"},
           {shape, 2.5, 0.3, 0.7, 0.5, 1.5, 3.0},
           0.05,
           4.0,
           40});
  }
}

// A fine step over the switching times, where each shape does its work.
TEST(BatchDynamics, EveryVariantThroughItsForcingShape) {
  for (int i = 0; i < 10; ++i)
    check({i, {"--range=0.02:0.62:61", "--mult=3"}, {kShapes[i], 1.0, 0.0, 3.0, 0.1, 0.2, 0.3},
           0.02, 0.62, 61});
}

TEST(BatchDynamics, EveryVariantWithoutFrictionFromOtherInitialConditions) {
  for (int i = 0; i < 10; ++i) {
    if (kVariants[i].mass_indefinite) continue;  // refused: see the test below
    const int n = kVariants[i].n;
    std::vector<double> init = {0.5, -0.25, 0.125, 0.0, 1.0, 0.5};
    if (n == 2) init = {0.5, -0.25, 1.0, 0.5};
    std::string option = "--init=";
    for (size_t j = 0; j < init.size(); ++j) option += (j ? "," : "") + std::to_string(init[j]);
    check({i, {option, "--range=0.5:6:100"}, default_forcing(i), 0.5, 6.0, 100, false, init});
  }
}

TEST(BatchDynamics, OnePointIsTheInitialStateAtTheStartTime) {
  check({7, {"--range=2.5:2.5:1", "--init=0.5,-0.25,0,0,1,0.5"}, default_forcing(7), 2.5, 2.5, 1,
         true, {0.5, -0.25, 0, 0, 1, 0.5}});
}

// Beyond 100 points the run goes on in blocks of 100, each from the last
// state of the one before: the rows are those of one unbroken integration.
// The counts put a block boundary at every place (101 shares only the last
// point, 199 = 100 + 99 fills the second block exactly).
TEST(BatchDynamics, BeyondOneHundredPointsInBlocks) {
  for (int i : {0, 2, 7, 9}) check({i, {"--range=0.5:20:1000"}, default_forcing(i), 0.5, 20, 1000});
  for (int points : {101, 102, 199, 200, 298, 1001})
    check({1, {"--range=1:9:" + std::to_string(points)}, default_forcing(1), 1, 9, points});
}

// In the varying mode every curve set carries its own state from block to
// block. " VIBE_DEMO_PROBLEM ": C = [[C1 + C2, -C2], [-C2, C2 + C3]], C2 = 2, C3 = 1.
TEST(BatchDynamics, VaryingModeCarriesEachSetsStateAcrossBlocks) {
  const BatchResult r =
      run_batch("dynamics", {"--variant=mech:0", "--vary=C1:1,2.5,4", "--range=0:30:250"});
  ASSERT_EQ(r.status, 0) << r.errors;
  ASSERT_EQ(r.rows.size(), 3u * 250);
  const Variant& v = kVariants[0];
  const double start = 5e-6, step = (30 - start) / 249;  // a zero start is moved to 5e-6
  const double c1[3] = {1, 2.5, 4};
  std::vector<int> seen(3 * 250, 0);
  double worst = 0;
  for (int s = 0; s < 3; ++s) {
    System sys{2, {}, {v.a.begin(), v.a.begin() + 4}, {v.b.begin(), v.b.begin() + 4},
               {c1[s] + 2, -2, -2, 3}, true, default_forcing(0)};
    sys.ai = inverse(sys.a, 2);
    const auto states = reference(sys, {1, 0, 0, 0}, start, step, 250);
    for (const auto& row : r.rows) {
      if (row[0] != s) continue;
      const int k = int(row[1]);
      ASSERT_GE(k, 0);
      ASSERT_LT(k, 250);
      ++seen[s * 250 + k];
      EXPECT_EQ(row[2], start + k * step);
      for (int i = 0; i < 2; ++i)
        worst = std::fmax(worst, std::fmax(std::fabs(row[3 + 2 * i] - states[k][i]),
                                           std::fabs(row[4 + 2 * i] - states[k][2 + i])));
    }
  }
  for (int n : seen) EXPECT_EQ(n, 1);  // every point of every set once
  EXPECT_LT(worst, 1e-12);
}

// The questions of a run are told once for the whole range, not per block.
TEST(BatchDynamics, WarningsOnceOverAllBlocks) {
  // "Double Plane Pendulum" (15.2 rad/s): a step of 0.05 is more than a
  // tenth of its period.
  const BatchResult r = run_batch("dynamics", {"--variant=mech:2", "--range=1:51:1001"});
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.rows.size(), 1001u);
  const auto first = r.errors.find("Too big step !");
  ASSERT_NE(first, std::string::npos) << r.errors;
  EXPECT_EQ(r.errors.find("Too big step !", first + 1), std::string::npos) << r.errors;
  const BatchResult g = run_batch("dynamics", {"--variant=elec:0", "--range=1:50:500"});
  EXPECT_EQ(g.rows.size(), 500u);
  const auto once = g.errors.find("growing solutions");
  ASSERT_NE(once, std::string::npos) << g.errors;
  EXPECT_EQ(g.errors.find("growing solutions", once + 1), std::string::npos) << g.errors;
}

// " L12 Effect " has L12^2 > L11 L22: no vibration problem without friction;
// with friction it is computed as it is, with one warning.
TEST(BatchDynamics, IndefiniteMassMatrix) {
  const BatchResult off = run_batch("dynamics", {"--variant=elec:0", "--friction=off"});
  EXPECT_EQ(off.status, 2);
  EXPECT_NE(off.errors.find("Mass Matrix is not positive definite."), std::string::npos)
      << off.errors;
  const BatchResult on = run_batch("dynamics", {"--variant=elec:0"});
  ASSERT_EQ(on.status, 0) << on.errors;
  const std::string warning = "the system has growing solutions.";
  const auto first = on.errors.find(warning);
  EXPECT_NE(first, std::string::npos) << on.errors;
  EXPECT_EQ(on.errors.find(warning, first + 1), std::string::npos);
}

}  // namespace
