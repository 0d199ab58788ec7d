// The solution choice and the result pictures, driven by stuffed keys.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/graphics_start.h"
#include "graphics/plot.h"
#include "investigations/investigations.h"
#include "investigations/results_display.h"
#include "problem/display_modes.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "test_support.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/window.h"

namespace {
class Display : public ::testing::Test {
 protected:
  void SetUp() override {
    lang_flag = 0;
    kz_init(0);
    stuff_count = 0;
    static bool started = false;
    if (!started) graphics_start(plot_ctx, "");
    started = true;
  }
  void TearDown() override {
    EXPECT_EQ(stuff_count, 0) << "keys left unread";
    stuff_count = 0;
    kz_done(1);
  }
};

// Harmonics of a two-degree chain: "Two + Three" with its own values.
void harmonic_results(int friction) {
  const BatchResult unused = run_batch("harmonics", {"--variant=mech:3"});  // resets the module
  (void)unused;
  if (!arg_array) {
    ASSERT_TRUE(results_buffers_alloc());
  }
  problem_pass_reset();
  problem_defaults();
  cur_problem->rhs = mech_variants[3];
  cur_problem->rhs(GET_PARAMETERS);
  cur_problem->rhs(GET_INIT_CONDITIONS);
  cur_problem->friction = int16_t(friction);
  inv_batch = 1;
  harm_run();
  inv_batch = 0;
}

TEST_F(Display, ChoiceOfOneCoordinateWithoutFrictionAsksNoPauseQuestion) {
  install_oscillator({1, 0, 4});
  cur_problem->nstsv = 2;  // the choice reads only the order and the friction
  cur_problem->friction = 0;
  for (int k : {key::right, key::right, int(key::enter)}) key_stuff(k);
  solution_choice();
  EXPECT_EQ(sol_first, 1);
  EXPECT_EQ(sol_last, 2);
}

TEST_F(Display, AllResetsToEveryCoordinateAndAsksForPauses) {
  install_oscillator({1, 0, 4});
  cur_problem->nstsv = 3;
  cur_problem->friction = 0;
  sol_first = 2, sol_last = 3;
  // ALL, then " Yes ".
  for (int k : {int(key::enter), key::right, int(key::enter)}) key_stuff(k);
  solution_choice();
  EXPECT_EQ(sol_first, 0);
  EXPECT_EQ(sol_last, 3);
  EXPECT_EQ(sol_step, 1);
  sol_step = 0;
}

TEST_F(Display, ComplexArgPictureLeavesTheStoredPartsAlone) {
  harmonic_results(1);
  ASSERT_EQ(cur_problem->results_ready[2], 1);
  double re[2][40], im[2][40];
  for (int v = 0; v < 2; ++v)
    for (int k = 0; k < 40; ++k) re[v][k] = result1[0][v][k], im[v][k] = result2[0][v][k];
  harm_mode = 4;
  sol_first = 0, sol_last = 2, sol_step = 0;
  key_stuff(key::enter);  // the final pause
  results_show(INV_HARMONICS, 0);
  for (int v = 0; v < 2; ++v)
    for (int k = 0; k < 40; ++k) {
      const double scale = std::hypot(re[v][k], im[v][k]);
      EXPECT_NEAR(result1[0][v][k], re[v][k], 1e-15 * scale);
      EXPECT_NEAR(result2[0][v][k], im[v][k], 1e-15 * scale);
    }
  harm_mode = 0;
}

TEST_F(Display, PausesAfterEveryCurveUntilEsc) {
  harmonic_results(1);
  harm_mode = 0;  // real and imaginary parts: four curves for two coordinates
  sol_first = 0, sol_last = 2, sol_step = 1;
  // The first curve's pause, Esc at the second, then only the final pause.
  for (int k : {int(key::enter), 27, int(key::enter)}) key_stuff(k);
  results_show(INV_HARMONICS, 0);
  EXPECT_EQ(sol_step, 0);
}

TEST_F(Display, NoResultsNoPicture) {
  install_oscillator({1, 0, 4});
  key_stuff(key::enter);  // " No Graphics Available."
  EXPECT_EQ(results_show(INV_DYNAMICS, 0), 0);
}

}  // namespace

namespace {
TEST_F(Display, ForcingShapesUntilEscAfterTheThird) {
  install_oscillator({1, 0, 4});
  cur_problem->Tick1 = 0.1, cur_problem->Tick2 = 0.2, cur_problem->Tick3 = 0.3;
  cur_problem->rhsvar = 7;
  for (int k : {int(key::enter), int(key::enter), 27}) key_stuff(k);
  EXPECT_EQ(rhs_shapes_show(), 0);
  EXPECT_EQ(cur_problem->rhsvar, 7);
  // The third picture is shape 2, a pulse of height 1 on (0.1, 0.2] over
  // 0 <= t <= 0.42: its window holds that with a tenth to spare.
  EXPECT_LE(plot_ctx->xmin, -0.042 + 1e-12);
  EXPECT_GE(plot_ctx->xmax, 0.462 - 1e-12);
  EXPECT_LE(plot_ctx->ymin, -0.1 + 1e-12);
  EXPECT_GE(plot_ctx->ymax, 1.1 - 1e-12);
}
}  // namespace
