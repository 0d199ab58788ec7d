// The three runs on a one-degree oscillator against closed forms, and their
// edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "investigations/investigations.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "test_support.h"

namespace {
// Tying the flag to a scope clears it even when a failed ASSERT returns early from a test, so the
// next test does not inherit batch mode.
struct BatchFlag {
  BatchFlag() { inv_batch = 1; }
  ~BatchFlag() { inv_batch = 0; }
};

// A range of zero width makes a run reduce itself to one point. The eigen and harmonic runs then
// take the current K or Fomega as the argument, not this 2.0; the dynamic run does start at time
// 2.0.
void one_point(int k) {
  cur_problem->range_start[k] = cur_problem->range_end[k] = 2.0;
}

struct EigenCase {
  const char* name;
  Oscillator o;
  int friction;
  double omega, delta;
};

TEST(EigenRun, SingleOscillatorClosedForms) {
  // With friction, the roots of m s^2 + b s + k give delta = b / 2m and omega = sqrt(k/m -
  // delta^2): 0.4 / 4 = 0.1 and sqrt(9 - 0.01). For 1, 10, 9 the roots are -1 and -9, so omega is
  // 0 and delta 9. Negative stiffness gives omega^2 = -4, stored as -2: the sign marks an
  // imaginary frequency.
  const EigenCase cases[] = {
      {"undamped", {2, 0.4, 18}, 0, 3.0, 0.0},
      {"underdamped", {2, 0.4, 18}, 1, std::sqrt(9.0 - 0.01), 0.1},
      {"overdamped: the larger decay rate", {1, 10, 9}, 1, 0.0, 9.0},
      {"negative stiffness", {1, 0, -4}, 0, -2.0, 0.0},
  };
  BatchFlag batch;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    install_oscillator(c.o);
    // Must follow install_oscillator, which sets friction back to 1. With 0 the damping is
    // ignored, so the first case expects delta 0 although its b is 0.4.
    cur_problem->friction = int16_t(c.friction);
    one_point(INV_EIGENS);
    ASSERT_EQ(eigen_run(), 0);
    EXPECT_EQ(cur_problem->points[INV_EIGENS], 1);
    EXPECT_EQ(arg_array[0], c.o.k);  // the parameter's current value
    EXPECT_EQ(osc_values[2], c.o.k);
    // The tolerance is relative for large values but never below 1e-14, since a relative one would
    // shrink to nothing where the expected figure is 0.
    EXPECT_NEAR(result1[0][0][0], c.omega, 1e-14 * std::fmax(1, std::fabs(c.omega)));
    EXPECT_NEAR(result2[0][0][0], c.delta, 1e-14 * std::fmax(1, c.delta));
    EXPECT_EQ(cur_problem->results_ready[INV_EIGENS], 1);
  }
}

TEST(EigenRun, PointsAreClampedTo100AndTheArgumentRestored) {
  BatchFlag batch;
  install_oscillator({2, 0, 18});
  cur_problem->friction = 0;
  cur_problem->range_start[1] = 1;
  cur_problem->range_end[1] = 100;
  cur_problem->points[1] = 250;
  ASSERT_EQ(eigen_run(), 0);
  EXPECT_EQ(cur_problem->points[1], 100);
  // The sweep puts its K values into osc_values[2] itself, so the 18 set at the start has to be
  // back after the run.
  EXPECT_EQ(osc_values[2], 18.0);
  for (int k = 0; k < 100; ++k) {
    // 100 points over a width of 99 make the step exactly 1, so K runs 1, 2, ... 100 and can be
    // compared without a tolerance. With mass 2, omega is sqrt(K / 2).
    const double K = 1 + k * (99.0 / 99);
    EXPECT_EQ(arg_array[k], K);
    EXPECT_NEAR(result1[0][0][k], std::sqrt(K / 2), 1e-14 * std::sqrt(K));
  }
}

TEST(EigenRun, ZeroMassStopsTheSet) {
  BatchFlag batch;
  install_oscillator({0, 0.4, 18});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(eigen_run(), 1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Mass Matrix is singular."),
            std::string::npos);
  EXPECT_EQ(cur_problem->results_ready[INV_EIGENS], 0);
}

TEST(HarmRun, SingleOscillatorResponse) {
  BatchFlag batch;
  install_oscillator({2, 0.4, 18});
  cur_problem->Fmult = 0.5;
  cur_problem->Fphase = 0.3;
  // A frequency outside the swept range 1 to 5, so a sweep that left its last value in Fomega
  // would show.
  cur_problem->Fomega = 7.0;
  cur_problem->range_start[2] = 1;
  cur_problem->range_end[2] = 5;
  cur_problem->points[2] = 9;
  ASSERT_EQ(harm_run(), 0);
  EXPECT_EQ(cur_problem->Fomega, 7.0);
  EXPECT_EQ(cur_problem->results_ready[INV_HARMONICS], 1);
  for (int k = 0; k < 9; ++k) {
    // Nine points from 1 to 5 give a step of 4 / 8 = 0.5, exact in binary, which allows the exact
    // comparison of arg_array.
    const double w = 1 + 0.5 * k;
    // Steady response: the force 0.5 at phase 0.3 divided by k - m w^2 + i b w, whose real and
    // imaginary parts go to result1 and result2.
    const std::complex<double> x =
        std::polar(0.5, 0.3) / std::complex<double>(18 - 2 * w * w, 0.4 * w);
    EXPECT_EQ(arg_array[k], w);
    EXPECT_NEAR(result1[0][0][k], x.real(), 1e-13 * std::abs(x));
    EXPECT_NEAR(result2[0][0][k], x.imag(), 1e-13 * std::abs(x));
  }
}

TEST(HarmRun, OnePointAtTheCurrentFrequency) {
  BatchFlag batch;
  install_oscillator({2, 0.4, 18});
  cur_problem->Fomega = 3.0;
  one_point(INV_HARMONICS);
  harm_run();
  EXPECT_EQ(cur_problem->points[2], 1);
  EXPECT_EQ(arg_array[0], 3.0);
  // At w = 3 stiffness and inertia cancel, 18 - 2 * 9 = 0, and only the damping term 0.4 * 3 = 1.2
  // is left, so the response is purely imaginary.
  const std::complex<double> x = 1.0 / std::complex<double>(0, 1.2);
  EXPECT_NEAR(result1[0][0][0], x.real(), 1e-15);
  EXPECT_NEAR(result2[0][0][0], x.imag(), 1e-15);
}

TEST(HarmRun, ResonancePointStoresZerosAndWarns) {
  BatchFlag batch;
  // The points w = 1, 2, 3 give denominators 4 - w^2 of 3, 0 and -5. Only the middle one has no
  // finite answer, and its neighbours must still come out as 1/3 and -1/5.
  install_oscillator({1, 0, 4});
  cur_problem->friction = 0;
  cur_problem->range_start[2] = 1;
  cur_problem->range_end[2] = 3;
  cur_problem->points[2] = 3;
  ::testing::internal::CaptureStderr();
  harm_run();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Resonance point"), std::string::npos);
  EXPECT_EQ(result1[0][0][1], 0.0);
  EXPECT_EQ(result2[0][0][1], 0.0);
  EXPECT_NEAR(result1[0][0][0], 1.0 / 3, 1e-16);
  EXPECT_NEAR(result1[0][0][2], -1.0 / 5, 1e-16);
  EXPECT_EQ(cur_problem->results_ready[INV_HARMONICS], 1);  // the set still completed
}

TEST(DynRun, OnePointKeepsTheInitialState) {
  BatchFlag batch;
  install_oscillator({1, 0.2, 4});
  one_point(INV_DYNAMICS);
  EXPECT_EQ(dyn_run(), 0);
  EXPECT_EQ(cur_problem->points[3], 1);
  // A single point needs no integration step: the time is the start of the range, and the state is
  // the 1, 0 set by GET_INIT_CONDITIONS.
  EXPECT_EQ(arg_array[0], 2.0);
  EXPECT_EQ(result1[0][0][0], 1.0);
  EXPECT_EQ(result2[0][0][0], 0.0);
}

// x'' + 4 x = 0 from x = 1 at the start time: x = cos 2(t - t0), each stored
// state at its own time stamp (RK4 is within 2e-7 here; a state one step
// ahead is 4 % off).
TEST(DynRun, StatesAtTheirOwnTimesAgainstTheClosedForm) {
  BatchFlag batch;
  install_oscillator({1, 0, 4});
  cur_problem->friction = 0;
  cur_problem->range_start[3] = 1;
  cur_problem->range_end[3] = 3;
  cur_problem->points[3] = 100;
  ASSERT_EQ(dyn_run(), 0);
  // Stops here on a wrong count, because the checks below index up to entry 99.
  ASSERT_EQ(cur_problem->points[3], 100);
  EXPECT_EQ(arg_array[0], 1.0);
  EXPECT_EQ(result1[0][0][0], 1.0);
  EXPECT_EQ(result2[0][0][0], 0.0);
  EXPECT_NEAR(arg_array[99], 3.0, 1e-15);
  for (int k = 0; k < 100; ++k) {
    // The closed form counts from the initial state, and the range starts at 1, not 0.
    const double t = arg_array[k] - 1;
    EXPECT_NEAR(result1[0][0][k], std::cos(2 * t), 3e-7) << k;
    EXPECT_NEAR(result2[0][0][k], -2 * std::sin(2 * t), 3e-7) << k;
  }
}

TEST(DynRun, TooBigStepIsReportedBeforeIntegrating) {
  BatchFlag batch;
  install_oscillator({1, 0, 100});  // omega 10: the step limit is 2 pi / 100
  cur_problem->friction = 0;
  cur_problem->range_start[3] = 0;
  cur_problem->range_end[3] = 7;
  cur_problem->points[3] = 11;  // step 0.7
  ::testing::internal::CaptureStderr();
  dyn_run();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Too big step !"), std::string::npos);
  EXPECT_EQ(cur_problem->results_ready[INV_DYNAMICS], 1);  // answered as after "Ignore"

  // Installed afresh so that the second run starts from the defaults and not from what the first
  // one left.
  install_oscillator({1, 0, 100});
  cur_problem->friction = 0;
  cur_problem->range_start[3] = 0;
  cur_problem->range_end[3] = 0.06;
  cur_problem->points[3] = 2;  // step 0.06 < 0.0628
  ::testing::internal::CaptureStderr();
  dyn_run();
  EXPECT_EQ(::testing::internal::GetCapturedStderr().find("Too big step !"), std::string::npos);
}

TEST(DynRun, ForcingFrequencyLimitsTheStep) {
  BatchFlag batch;
  // On its own this oscillator would allow a step of 2 pi / 10, about 0.63, so a warning in the
  // loop can come only from the forcing frequency.
  install_oscillator({1, 0, 1});  // omega 1
  cur_problem->friction = 0;
  cur_problem->rhsvar = 9;
  cur_problem->Fomega = 100;  // the limit becomes 2 pi / 100 / 10
  cur_problem->range_start[3] = 0;
  // Two points make the step equal to the end of the range. The limit is about 0.00628, so 0.0062
  // must pass in silence and 0.0064 must warn.
  for (double end : {0.0062, 0.0064}) {
    cur_problem->range_end[3] = end;
    cur_problem->points[3] = 2;
    results_clear();
    ::testing::internal::CaptureStderr();
    dyn_run();
    const bool warned =
        ::testing::internal::GetCapturedStderr().find("Too big step !") != std::string::npos;
    EXPECT_EQ(warned, end > 2 * M_PI / 1000) << end;
  }
}

TEST(DynRun, OverflowWarnedOnceAndTheRunGoesOn) {
  BatchFlag batch;
  install_oscillator({1, 0, -100});  // x grows like e^(10 t)
  cur_problem->friction = 0;
  cur_problem->range_start[3] = 0;
  cur_problem->range_end[3] = 5;
  cur_problem->points[3] = 100;
  ::testing::internal::CaptureStderr();
  const int errors = dyn_run();
  const std::string err = ::testing::internal::GetCapturedStderr();
  const auto first = err.find(" Overflow may happens.");
  // A failed search must end the test here: npos + 1 wraps to 0, and the second search would then
  // start over from the beginning.
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(err.find(" Overflow may happens.", first + 1), std::string::npos);
  EXPECT_GT(errors, 0);
  EXPECT_EQ(cur_problem->points[3], 100);
  // Growth by e^(10 h) per step, near enough for the last of 100 points,
  // which is 99 steps after the initial state.
  const double h = 5.0 / 99, x_last = result1[0][0][99];
  // The solution is cosh(10 t), close to half of e^(10 t), hence bounds around 0.5. One step too
  // many or too few changes the value by a factor of about 1.66 and falls outside them. The final
  // value, near 2.6e21, is still finite, so the warning does not wait for infinity.
  EXPECT_GT(x_last, 0.4 * std::exp(10 * h * 99));
  EXPECT_LT(x_last, 0.6 * std::exp(10 * h * 99));
}

}  // namespace

namespace {
// A state or result that is not a finite number is an overflow, in every
// investigation: told once on standard error, and the run goes on as after
// "Ignore" (the rows are written).
TEST(Runs, NonFiniteResultsAreAnOverflow) {
  struct Case { const char* investigation; std::vector<std::string> options; };
  // 1e308 is itself a valid double, just under the largest at about 1.8e308, so the options are
  // accepted and it is the arithmetic of the run that leaves the finite range.
  const Case cases[] = {
      {"eigens", {"--variant=mech:2", "--range=1e308:5:10"}},
      {"harmonics", {"--variant=mech:1", "--mult=1e308"}},
      {"harmonics", {"--variant=mech:1", "--range=1e308:5:10"}},
      {"dynamics", {"--variant=mech:1", "--init=1e308,0,0,0"}},
      {"dynamics", {"--variant=mech:1", "--range=1e308:5:10"}},
      {"dynamics", {"--variant=mech:1", "--mult=1e308", "--rhs=9"}},
      {"dynamics", {"--variant=mech:1", "--init=1e308,0,0,0", "--exact"}},
  };
  for (const Case& c : cases) {
    std::string shown = c.investigation;
    for (const std::string& o : c.options) shown += " " + o;
    const BatchResult r = run_batch(c.investigation, c.options);
    EXPECT_EQ(r.status, 0) << shown;
    const auto first = r.errors.find(" Overflow may happens.");
    EXPECT_NE(first, std::string::npos) << shown << ": " << r.errors;
    EXPECT_EQ(r.errors.find(" Overflow may happens.", first + 1), std::string::npos) << shown;
    EXPECT_FALSE(r.rows.empty()) << shown;
  }
}
}  // namespace
