// The solution choice and the result pictures, driven by stuffed keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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
#include "platform/raster.h"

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

// The plot area during the final pause: rows holding anything but its
// background, in the band where the picture writes a message and outside it.
struct PlotLook {
  int band_rows = 0, other_rows = 0;
  std::vector<int> band;  // the band's pixels, to tell two texts apart
};
PlotLook plot_look;
int look_at_plot(int) {
  const PlotPanel& panel = plot_ctx->panels[PANEL_PLOT];
  const GrViewport saved = gr_get_viewport();
  gr_set_viewport(0, 0, gr_max_x(), gr_max_y(), false);
  const int fill = gr_get_pixel(panel.left + 3, panel.top + 3);
  const int mid = (panel.top + panel.bottom) / 2, h = plot_ctx->ch_height;
  plot_look = {};
  for (int y = panel.top + 3; y < panel.bottom - 2; ++y) {
    const bool in_band = y >= mid - 3 * h && y < mid + 3 * h;
    bool any = false;
    for (int x = panel.left + 3; x < panel.right - 2; ++x) {
      const int c = gr_get_pixel(x, y);
      any = any || c != fill;
      if (in_band) plot_look.band.push_back(c);
    }
    if (any) ++(in_band ? plot_look.band_rows : plot_look.other_rows);
  }
  gr_set_viewport(saved.left, saved.top, saved.right, saved.bottom, saved.clip);
  return 0;
}

// A Dynamics run that overflowed and went on ("Ignore") leaves infinities
// and NaN: the picture draws no stray lines and says why, in both languages.
TEST_F(Display, OverflowedRunSaysWhyInThePicture) {
  install_oscillator({1, 0, 4});
  const int points = 20;
  cur_problem->points[INV_DYNAMICS] = points;
  for (int k = 0; k < points; ++k) {
    arg_array[k] = k;
    result1[0][0][k] = std::exp(40.0 * k);  // inf from k = 18
    result2[0][0][k] = result1[0][0][k] - result1[0][0][k];  // NaN there
  }
  results_set(INV_DYNAMICS);
  dyn_mode = dyn_arg = 0;
  sol_first = 0, sol_last = 1, sol_step = 0;
  constexpr int LOOK = 0x1F0;
  key_set_filter(key_dispatch);
  key_register_graph(LOOK, look_at_plot, "look");
  std::vector<int> bands[2];
  for (int lang : {0, 1}) {
    SCOPED_TRACE(lang);
    lang_flag = int16_t(lang);
    for (int k : {LOOK, int(key::enter)}) key_stuff(k);  // at the final pause
    results_show(INV_DYNAMICS, 0);
    EXPECT_EQ(plot_look.other_rows, 0);
    EXPECT_GE(plot_look.band_rows, 3 * 6);  // three lines of text
    bands[lang] = plot_look.band;
  }
  lang_flag = 0;
  EXPECT_NE(bands[0], bands[1]);
  // Finite results are drawn as ever, across the whole area.
  for (int k = 0; k < points; ++k) result1[0][0][k] = result2[0][0][k] = std::sin(k);
  for (int k : {LOOK, int(key::enter)}) key_stuff(k);
  results_show(INV_DYNAMICS, 0);
  EXPECT_GT(plot_look.other_rows, 100);
  key_free_all();
  key_set_filter(nullptr);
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

// The rightmost pixel of the switching-time lines in the side column, taken
// while the first picture waits (a key handler runs inside its pause).
int tick_right = -1;
int tick_lines_right_edge(int) {
  const PlotPanel& side = plot_ctx->panels[PANEL_SIDE];
  const GrViewport saved = gr_get_viewport();
  gr_set_viewport(0, 0, gr_max_x(), gr_max_y(), false);  // pixels count from it
  const int fill = gr_get_pixel(side.right - 1, side.bottom - 1);  // the panel's background
  tick_right = -1;
  // inside the frame line along the panel's edges
  for (int y = side.top + 1; y < side.top + 3 * plot_ctx->ch_height; ++y)
    for (int x = side.left + 1; x < side.right; ++x)
      if (gr_get_pixel(x, y) != fill) tick_right = std::max(tick_right, x);
  gr_set_viewport(saved.left, saved.top, saved.right, saved.bottom, saved.clip);
  return 0;
}

// " Tick1 = %10.4lf" was one character wider than the side column, so the
// last digit was cut at its right edge.
TEST_F(Display, ForcingShapesTickValuesFitTheSideColumn) {
  install_oscillator({1, 0, 4});
  const PlotPanel& side = plot_ctx->panels[PANEL_SIDE];
  constexpr int LOOK = 0x1F0;
  key_set_filter(key_dispatch);
  key_register_graph(LOOK, tick_lines_right_edge, "look");  // the picture's chain
  for (const double tick3 : {0.3, 12345.678, 1e7}) {
    SCOPED_TRACE(tick3);
    cur_problem->Tick1 = 0.1, cur_problem->Tick2 = 0.2, cur_problem->Tick3 = tick3;
    key_stuff(LOOK);
    key_stuff(27);
    EXPECT_EQ(rhs_shapes_show(), 0);
    EXPECT_GT(tick_right, side.left + 10 * plot_ctx->ch_width);  // the lines are there
    EXPECT_LT(tick_right, side.right - 2);
  }
  key_free_all();
  key_set_filter(nullptr);
}
}  // namespace
