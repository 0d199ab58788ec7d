// The figures of the exact solution beside the integrator's: the energy
// drift of a free undamped run against the Runge-Kutta amplification
// factor, the error figures against a closed form, their order in the step.
#include <gtest/gtest.h>

#include <cmath>

#include "test_support.h"

#include "investigations/dyn_exact.h"
#include "investigations/investigations.h"
#include "problem/problem.h"
#include "problem/results.h"

namespace {
struct BatchFlag {
  BatchFlag() { inv_batch = 1; }
  ~BatchFlag() { inv_batch = 0; }
};

void dynamics_over(double start, double end, int points) {
  cur_problem->range_start[INV_DYNAMICS] = start;
  cur_problem->range_end[INV_DYNAMICS] = end;
  cur_problem->points[INV_DYNAMICS] = int16_t(points);
  dyn_run();
  ASSERT_EQ(cur_problem->results_ready[INV_DYNAMICS], 1);
}

// A free undamped oscillator (w = 2): RK4 multiplies the complex amplitude
// by R(i w h) per step, so after the 99 steps of 100 points the energy is
// E0 |R|^198 while the exact one stays E0.
TEST(DynExactFigures, DriftOfAFreeUndampedRunIsTheAmplificationFactor) {
  BatchFlag batch;
  for (double h : {0.05, 0.2, 0.3}) {
    install_oscillator({2, 0, 8});
    cur_problem->friction = 0;
    dynamics_over(1.0, 1.0 + 99 * h, 100);
    DynErrorFigures f;
    ASSERT_TRUE(dyn_error_figures(f));
    ASSERT_TRUE(f.has_drift);
    const double z = 2 * h, re = 1 - z * z / 2 + z * z * z * z / 24, im = z - z * z * z / 6;
    EXPECT_NEAR(f.drift, std::pow(re * re + im * im, 99) - 1, 1e-6) << h;
    // the error figure against the closed form x = cos(2 (t - 1))
    double err = 0.0, verr = 0.0, vmax = 0.0;
    for (int k = 0; k < 100; ++k) {
      const double t = arg_array[k] - 1.0;
      err = std::fmax(err, std::fabs(result1[0][0][k] - std::cos(2 * t)));
      verr = std::fmax(verr, std::fabs(result2[0][0][k] + 2 * std::sin(2 * t)));
      vmax = std::fmax(vmax, std::fabs(2 * std::sin(2 * t)));
    }
    EXPECT_NEAR(f.x_err[0], err, 1e-12) << h;  // the largest |x| is x(0) = 1
    EXPECT_NEAR(f.v_err[0], verr / vmax, 1e-12) << h;
  }
}

// With friction there is no drift figure; the errors shrink as h^4.
TEST(DynExactFigures, DampedErrorsShrinkWithTheStep) {
  BatchFlag batch;
  double previous = 0.0;
  for (int points : {21, 41, 81}) {
    install_oscillator({1, 0.3, 4});
    dynamics_over(0.0, 10.0, points);
    DynErrorFigures f;
    ASSERT_TRUE(dyn_error_figures(f));
    EXPECT_FALSE(f.has_drift);
    if (previous > 0) {
      EXPECT_NEAR(previous / f.x_err[0], 16.0, 4.0) << points;
    }
    previous = f.x_err[0];
  }
}
}  // namespace
