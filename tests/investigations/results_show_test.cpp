// The result pictures: which curves each display mode draws (pixels on the
// curves' points), the curve sets of the varying mode, the pauses of the
// step-by-step display, the side column, the solution choice, the forcing
// shapes, and a saved picture restored into the same framebuffer.
#include <gtest/gtest.h>
#include "support/temp_dir.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "graphics/curve_legend.h"
#include "graphics/plot.h"
#include "graphics/screen_image.h"
#include "investigations/investigations.h"
#include "investigations/results_display.h"
#include "investigations/picture_texts.h"
#include "problem/problem_data.h"
#include "numeric/integrator.h"
#include "files/files.h"
#include "platform/cp866.h"
#include "platform/display_list.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "problem/display_modes.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "problem/vary.h"
#include "test_support.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/window.h"

namespace {
constexpr int POINTS = 20;
constexpr int CURVE_COLOR = 62;  // the plot area's draw colour

// Distinct levels, a few pixels apart at any window these pictures get, with
// a slight slope: a flat curve would widen the window by itself.
double level1(int s, int i, int p) { return 1.5 + i + 0.2 * s + 0.002 * p; }
// Negative where level1 is positive, so the two families cannot meet. Sets stay apart from
// coordinates too: with four sets, coordinate 1 reaches at most 2.138 in level1 while coordinate 2
// starts at 2.5, and at most 0.838 below zero here while coordinate 2 starts at 1.1 below.
double level2(int s, int i, int p) { return -(0.5 + 0.6 * i + 0.1 * s + 0.002 * p); }

// Stands in for a run of investigation k: it stores the levels, sets the sizes and marks the
// results ready without computing anything. The arguments go from 0 to 4.75. The fixture's
// TearDown takes the ready marks away again.
void fill_results(int sets, int n, int k) {
  for (int p = 0; p < POINTS; ++p) arg_array[p] = 0.25 * p;
  for (int s = 0; s < sets; ++s)
    for (int i = 0; i < n; ++i)
      for (int p = 0; p < POINTS; ++p) {
        result1[s][i][p] = level1(s, i, p);
        result2[s][i][p] = level2(s, i, p);
      }
  cur_problem->nstsv = int16_t(n);
  cur_problem->points[k] = POINTS;
  cur_problem->results_ready[k] = 1;
}

int pixel(int x, int y) { return raster_pixels()[y * GR_WIDTH + x]; }

const PlotPanel& plot_area() { return plot_ctx->panels[PANEL_PLOT]; }

// Screen pixel of a data point, mapped as the curves map it; false outside
// the plot area.
bool to_screen(double u, double v, int& sx, int& sy) {
  const PlotContext& c = *plot_ctx;
  const PlotPanel& a = plot_area();
  const double xs = (a.right - a.left) / c.xrange, ys = (a.bottom - a.top) / c.yrange;
  // The offset is cut to a whole pixel: in a panel 400 pixels wide over a range of 5, one unit is
  // 80 pixels and u = 0.25 lands 20 pixels right of the edge, if xmin is 0.
  sx = a.left + int((u - c.xmin) * xs);
  sy = a.top + int((c.ymax - v) * ys);
  // The margin of two pixels keeps the point off the panel's frame and leaves room for lit_near,
  // which also reads the rows above and below.
  return sx > a.left + 2 && sx < a.right - 2 && sy > a.top + 2 && sy < a.bottom - 2;
}

// In a curve's colour: each curve has its own (curve_legend.h), and a
// second part is dashed (up to three pixels off), so the neighbours count.
bool lit_near(int sx, int sy) {
  std::vector<int> curves;
  for (int f = 0; f < 10; ++f) curves.push_back(gr_color_index(curve_style(f, 0, f).color));
  for (int d = -1; d <= 1; ++d)
    for (int e = -3; e <= 3; ++e)
      if (std::find(curves.begin(), curves.end(), pixel(sx + e, sy + d)) != curves.end())
        return true;
  return false;
}

// Inner vertices of a curve in the plot area and how many carry the curve colour.
struct Lit {
  int inside = 0, lit = 0;
};
// Tests the 16 vertices from 2 to 17. Those outside the plot area are left out of both counts, so
// a curve beyond the window gives 0 of 0; callers that expect a curve therefore check `inside` as
// well.
Lit lit_vertices(const double* x, const std::function<double(int)>& y) {
  Lit r;
  for (int p = 2; p < POINTS - 2; ++p) {
    int sx, sy;
    if (!to_screen(x[p], y(p), sx, sy)) continue;
    ++r.inside;
    r.lit += lit_near(sx, sy);
  }
  return r;
}

// The window the picture must have: the data range of the drawn curves,
// aligned to whole divisions.
void expect_window(double xmin, double xmax, double ymin, double ymax) {
  int16_t f, c, m, e;
  ASSERT_EQ(plot_nice_ticks(xmin, xmax, &f, &c, &m, &e), 0);
  // The tick search returns a first division f, a count c and a unit m * 10^e; the window runs
  // from f to f + c units. With f = -2, c = 6, m = 5, e = -1 that is -1 to 2.
  const double ux = m * std::pow(10.0, e);
  EXPECT_NEAR(plot_ctx->xmin, f * ux, 1e-9);
  EXPECT_NEAR(plot_ctx->xmax, (f + c) * ux, 1e-9);
  ASSERT_EQ(plot_nice_ticks(ymin, ymax, &f, &c, &m, &e), 0);
  const double uy = m * std::pow(10.0, e);
  EXPECT_NEAR(plot_ctx->ymin, f * uy, 1e-9);
  EXPECT_NEAR(plot_ctx->ymax, (f + c) * uy, 1e-9);
}

class ResultsShow : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_lang = lang_flag;
    lang_flag = 0;
    kz_init(0);
    stuff_count = 0;
    colour_switch = 1;
    plot_ctx = &plot_record;
    install_oscillator({2, 0.4, 18});
    eigen_mode = harm_mode = dyn_mode = dyn_arg = 0;
    sol_first = sol_last = sol_step = 0;
    vary_on = 0;
    saved_legend = plot_legend_on;
    plot_legend_on = 0;  // it would hide vertices; its own tests show it
  }
  void TearDown() override {
    plot_legend_on = saved_legend;
    EXPECT_EQ(stuff_count, 0) << "keys left unread";
    stuff_count = 0;
    vary_on = 0;
    sol_first = sol_last = sol_step = 0;
    eigen_mode = harm_mode = dyn_mode = dyn_arg = 0;
    for (int k = 1; k <= 3; ++k) cur_problem->results_ready[k] = 0;
    kz_done(1);
    lang_flag = saved_lang;
  }
  int16_t saved_lang = 0, saved_legend = 1;
  static void keys(std::initializer_list<int> ks) {
    for (int k : ks) key_stuff(k);
  }
  static void type(const std::string& text) {
    for (unsigned char ch : text) key_stuff(ch);
  }
};

// ---- which curves each mode draws ----------------------------------------------------------
enum Series { RE, IM, MOD, ARG };
// Gives the expected value of a curve straight from the levels, independent of the stored arrays.
// For coordinate 1 at point 0 the parts are 1.5 and -0.5, the modulus is 1.581 and the argument
// -0.322.
double series_value(Series v, int s, int i, int p) {
  const double re = level1(s, i, p), im = level2(s, i, p);
  switch (v) {
    case RE: return re;
    case IM: return im;
    case MOD: return std::hypot(re, im);
    default: return std::atan2(im, re);
  }
}

struct ModeCase {
  const char* name;
  int k, n, friction;
  int16_t mode;             // eigen_mode, harm_mode or dyn_mode by k
  int16_t first, last;      // the selection before the display
  int drawn_first, drawn_last;  // coordinates expected
  std::vector<Series> drawn;
};

// A selection is zero-based with its end excluded: 1, 2 is the second coordinate alone. The pair
// 0, 0 stands for all of them, and so does 2, 3 when there are only two coordinates.
const ModeCase mode_cases[] = {
    {"EigensBoth", 1, 3, 1, 0, 0, 0, 0, 3, {RE, IM}},
    {"EigensOnlyReal", 1, 3, 1, 1, 0, 0, 0, 3, {RE}},
    {"EigensOnlyImageWithFriction", 1, 3, 1, 2, 0, 0, 0, 3, {IM}},
    {"EigensSecondModeOnly", 1, 3, 1, 0, 1, 2, 1, 2, {RE, IM}},
    {"EigensBadSelectionMeansAll", 1, 2, 1, 0, 2, 3, 0, 2, {RE, IM}},
    {"HarmonicsRealImage", 2, 2, 1, 0, 0, 0, 0, 2, {RE, IM}},
    {"HarmonicsOnlyReal", 2, 2, 1, 1, 0, 0, 0, 2, {RE}},
    {"HarmonicsOnlyImage", 2, 2, 1, 2, 0, 0, 0, 2, {IM}},
    {"HarmonicsComplexAbs", 2, 2, 1, 3, 0, 0, 0, 2, {MOD}},
    {"HarmonicsComplexArg", 2, 3, 1, 4, 0, 0, 0, 3, {ARG}},
    {"DynamicsBoth", 3, 2, 0, 0, 0, 0, 0, 2, {RE, IM}},
    {"DynamicsOnlyX", 3, 2, 0, 1, 0, 0, 0, 2, {RE}},
    {"DynamicsOnlyV", 3, 3, 0, 2, 2, 3, 2, 3, {IM}},
};

// GoogleTest finds this overload by its name and prints the case's name in a failure instead of
// the bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class Modes : public ResultsShow, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(Modes, DrawsExactlyTheCurvesOfTheMode) {
  const ModeCase& c = GetParam();
  fill_results(1, c.n, c.k);
  cur_problem->friction = int16_t(c.friction);
  (c.k == 1 ? eigen_mode : c.k == 2 ? harm_mode : dyn_mode) = c.mode;
  sol_first = c.first, sol_last = c.last;
  // Copies taken before the display, because the modulus and argument modes need values other than
  // the stored ones; the end of the test checks that the arrays came back.
  std::vector<double> re_before(result1[0][0], result1[0][0] + POINTS);
  std::vector<double> im_before(result2[0][0], result2[0][0] + POINTS);
  keys({' '});  // the final pause
  EXPECT_EQ(results_show(c.k, 0), 0);

  // The range covers the expected curves only. An extra curve that lies beyond it would widen the
  // window, and a missing outer one would narrow it, so the window check already catches many
  // wrong selections.
  double ymin = 1e300, ymax = -1e300;
  for (int i = c.drawn_first; i < c.drawn_last; ++i)
    for (Series v : c.drawn)
      for (int p = 0; p < POINTS; ++p) {
        ymin = std::min(ymin, series_value(v, 0, i, p));
        ymax = std::max(ymax, series_value(v, 0, i, p));
      }
  expect_window(arg_array[0], arg_array[POINTS - 1], ymin, ymax);

  for (int i = 0; i < c.n; ++i)
    for (Series v : {RE, IM, MOD, ARG}) {
      const bool want = i >= c.drawn_first && i < c.drawn_last &&
                        std::find(c.drawn.begin(), c.drawn.end(), v) != c.drawn.end();
      const Lit l = lit_vertices(arg_array, [=](int p) { return series_value(v, 0, i, p); });
      if (want) {
        EXPECT_GT(l.inside, 10) << "coordinate " << i + 1 << " series " << v;
        EXPECT_EQ(l.lit, l.inside) << "coordinate " << i + 1 << " series " << v;
      } else if (v == RE || v == IM || (c.k == 2 && c.mode >= 3)) {
        // Real and imaginary parts that were not asked for must leave no pixel. The modulus and
        // argument are tested for absence only in harmonic modes 3 and 4: elsewhere the modulus
        // runs close to the real part, 1.581 beside 1.5, and might touch its pixels.
        EXPECT_EQ(l.lit, 0) << "coordinate " << i + 1 << " series " << v;
      }
    }
  // The display leaves the stored results as they were.
  for (int p = 0; p < POINTS; ++p) {
    EXPECT_NEAR(result1[0][0][p], re_before[size_t(p)], 1e-12);
    EXPECT_NEAR(result2[0][0][p], im_before[size_t(p)], 1e-12);
  }
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(All, Modes, ::testing::ValuesIn(mode_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultsShow, PhasePictureSkipsTheDiagonal) {
  fill_results(1, 2, 3);
  // The abscissa has to grow from point to point to spread the curves out. Its values 0 to 1.9
  // also lie between V[1] near -0.5 and X[2] near 2.5, so no drawn curve crosses the diagonal that
  // must be missing.
  for (int p = 0; p < POINTS; ++p) result1[0][0][p] = 0.1 * p;  // X[1], the abscissa
  dyn_arg = 1;
  keys({' '});
  results_show(3, 0);
  const double* x1 = result1[0][0];
  // The lowest value is the last point of V[2], -1.138, and the highest the last of X[2], 2.538,
  // since both slopes lead away from zero.
  expect_window(0.0, 0.1 * (POINTS - 1), level2(0, 1, POINTS - 1), level1(0, 1, POINTS - 1));
  struct Want {
    std::function<double(int)> y;
    bool drawn;
  };
  const Want wants[] = {
      {[](int p) { return level2(0, 0, p); }, true},  // V[1]
      {[](int p) { return level1(0, 1, p); }, true},  // X[2]
      {[](int p) { return level2(0, 1, p); }, true},  // V[2]
      {[x1](int p) { return x1[p]; }, false},    // X[1] against itself
  };
  for (const auto& w : wants) {
    const Lit l = lit_vertices(x1, w.y);
    EXPECT_GT(l.inside, 5);
    EXPECT_EQ(l.lit, w.drawn ? l.inside : 0);
  }
}

TEST_F(ResultsShow, VaryingModeOverlaysTheCompletedSets) {
  fill_results(4, 2, 1);
  vary_on = 1;
  vary_par = 0;
  vary_count = 4;
  // The second set is marked as not done although its results are filled in, so only this flag can
  // keep it off the picture. Its levels lie between those of its neighbours, 0.2 away in level1
  // and 0.1 in level2, inside the window.
  const int16_t done[4] = {1, 0, 1, 1};
  std::memcpy(vary_done, done, sizeof done);
  const double m = osc_values[0];
  keys({' '});
  results_show(1, 0);
  EXPECT_EQ(osc_values[0], m);  // the varying parameter is put back
  for (int s = 0; s < 4; ++s)
    for (int i = 0; i < 2; ++i)
      for (auto* level : {level1, level2}) {
        const Lit l = lit_vertices(arg_array, [=](int p) { return level(s, i, p); });
        ASSERT_GT(l.inside, 10);
        EXPECT_EQ(l.lit, done[s] ? l.inside : 0) << "set " << s << " coordinate " << i;
      }
}

// One key per curve and one for the final pause; Esc in a pause ends them.
TEST_F(ResultsShow, StepByStepPausesAfterEveryCurve) {
  fill_results(1, 3, 1);
  sol_step = 1;
  // Three coordinates with two curves each make six pauses, and the final one makes seven.
  for (int i = 0; i < 6 + 1; ++i) key_stuff(' ');
  results_show(1, 0);
  EXPECT_EQ(sol_step, 1);

  sol_step = 1;
  // Esc at the second pause switches the stepping off: the other four curves follow without a
  // pause, and the last key answers the final one.
  keys({' ', key::esc, ' '});  // curve 1, curve 2 and Esc, the final pause
  results_show(1, 0);
  EXPECT_EQ(sol_step, 0);
  // Every curve is drawn after all, in the curve colour.
  for (int i = 0; i < 3; ++i)
    for (auto* level : {level1, level2}) {
      const Lit l = lit_vertices(arg_array, [=](int p) { return level(0, i, p); });
      EXPECT_EQ(l.lit, l.inside);
    }
}

// No results: the message box; one point: the listing. Neither draws.
TEST_F(ResultsShow, NoPictureWithoutResultsOrForOnePoint) {
  // The value 0 clears the ready mark and leaves 20 points stored; the value 1 keeps the mark and
  // cuts the range to one point.
  for (int points : {0, 1}) {
    fill_results(1, 2, 1);
    if (points == 0) cur_problem->results_ready[1] = 0;
    else cur_problem->points[1] = 1;
    gr_init();
    std::vector<uint8_t> before(raster_pixels(), raster_pixels() + GR_WIDTH * GR_HEIGHT);
    keys({key::enter});  // the box's or the listing's OK
    EXPECT_EQ(results_show(1, 0), 0);
    // Checked inside the loop, so that a round which ignores its Enter is caught before the next
    // round could use that key.
    EXPECT_EQ(stuff_count, 0) << points;
    EXPECT_EQ(std::memcmp(before.data(), raster_pixels(), before.size()), 0) << points;
  }
}

TEST_F(ResultsShow, SavedPictureRestoresTheSameFramebuffer) {
  fill_results(1, 2, 3);
  const std::string file =
      vibe_test_tmp() + "results_" + std::to_string(getpid()) + ".SCR";
  std::remove(file.c_str());
  type(file);  // over the pattern in the name field
  keys({key::enter, ' '});
  results_show(3, 1);
  ASSERT_EQ(access(file.c_str(), R_OK), 0);
  std::vector<uint8_t> shown(raster_pixels(), raster_pixels() + GR_WIDTH * GR_HEIGHT);
  int lit = 0;
  for (uint8_t p : shown) lit += p == gr_color_index(CURVE_COLOR);
  EXPECT_GT(lit, 500);

  type(file);
  keys({key::enter, ' '});
  screen_image_restore_item(nullptr);
  // The same picture but for the message, prompt and pause boxes, which say
  // other things now, and the bottom row, which the file does not hold.
  auto in_box = [](int x, int y) {
    for (int b : {PANEL_PAUSE, PANEL_STATUS, PANEL_PROMPT}) {
      const PlotPanel& p = plot_ctx->panels[b];
      if (x >= p.left && x <= p.right && y >= p.top && y <= p.bottom) return true;
    }
    return false;
  };
  int differ = 0;
  for (int y = 0; y < GR_HEIGHT - 1; ++y)
    for (int x = 0; x < GR_WIDTH; ++x)
      if (!in_box(x, y) && shown[size_t(y * GR_WIDTH + x)] != pixel(x, y)) ++differ;
  EXPECT_EQ(differ, 0);
  std::remove(file.c_str());
}

// ---- the side column ------------------------------------------------------------------------
struct SideCase {
  const char* name;
  int k;
  int vary;
  int16_t lang;
  const char* problem_name;
  std::vector<std::string> parameter_lines;  // after "Parameters List :" and " "
  std::vector<std::string> name_lines;       // the problem name as the column shows it
};

const SideCase side_cases[] = {
    {"EigensArgument", 1, 0, 0, "oscillator",
     {"M = 2.000000", "B = 0.400000", "K is ARGUMENT."}, {"oscillator"}},
    {"HarmonicsAllValues", 2, 0, 0, "oscillator",
     {"M = 2.000000", "B = 0.400000", "K = 18.000000"}, {"oscillator"}},
    {"LongNameTwoLines", 3, 0, 0, "Two Pendulums with Spring",
     {"M = 2.000000", "B = 0.400000", "K = 18.000000"}, {"Two Pendulums", "with Spring"}},
    {"LongNameSpaceAtSixteen", 3, 0, 0, "Sixteen chars ab cd",
     {"M = 2.000000", "B = 0.400000", "K = 18.000000"}, {"Sixteen chars ab", "cd"}},
    {"LongNameOneWord", 3, 0, 0, "Twopendulumswithspring",
     {"M = 2.000000", "B = 0.400000", "K = 18.000000"}, {"Twopendulumswith", "spring"}},
    {"LongNameRestTooLong", 3, 0, 0, "Ab cdefghijklmnopqrstuvwxyz01",
     {"M = 2.000000", "B = 0.400000", "K = 18.000000"}, {"Ab cdefghijklmno", "pqrstuvwxyz01"}},
    {"RussianEigensArgument", 1, 0, 1, "oscillator",
     {"M = 2.000000", "B = 0.400000", "Аргумент <K>"}, {"oscillator"}},
    {"VaryingValues", 1, 1, 0, "oscillator",
     {"M is VARYING.", "B = 0.400000", "K is ARGUMENT.", " ", "Values of M :", " ",
      "1/.     1.0000", "3/.     3.5000"}, {"oscillator"}},
};

void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }

class Side : public ResultsShow, public ::testing::WithParamInterface<SideCase> {};

TEST_P(Side, ColumnLinesOneUnderAnother) {
  const SideCase& c = GetParam();
  lang_flag = c.lang;
  cur_problem->Problem_Name = c.problem_name;
  if (c.vary) {
    vary_on = 1, vary_par = 0, vary_count = 3;
    vary_values[0] = 1.0, vary_values[1] = 2.0, vary_values[2] = 3.5;
    vary_done[0] = 1, vary_done[1] = 0, vary_done[2] = 1;
  }
  graphics_enter(18);
  picture_side_texts(c.k);
  EXPECT_EQ(plot_ctx->cur_panel, PANEL_PLOT);
  EXPECT_EQ(osc_values[0], 2.0);
  char now[16], date[16];
  time_now(now);  // the virtual clock stands while nothing waits
  now[8] = '\0';
  const PlatDateTime d = plat_now();
  std::snprintf(date, sizeof date, "%02d/%02d/%02d", d.month, d.day, d.year % 100);
  const PlotPanel side = plot_ctx->panels[PANEL_SIDE];
  std::vector<uint8_t> drawn;
  for (int y = side.top; y <= side.bottom; ++y)
    for (int x = side.left; x <= side.right; ++x) drawn.push_back(uint8_t(pixel(x, y)));

  std::vector<std::string> lines = c.name_lines;
  if (c.lang)
    lines.insert(lines.end(), {" ", std::string("Дата  <") + date + ">.",
                               std::string("Время <") + now + ">.", " ", "Список параметров :", " "});
  else
    lines.insert(lines.end(), {" ", std::string("Date  <") + date + ">.",
                               std::string("Time  <") + now + ">.", " ", "Parameters List :", " "});
  lines.insert(lines.end(), c.parameter_lines.begin(), c.parameter_lines.end());
  // The same lines drawn here into a cleared column.
  plot_select_panel(PANEL_SIDE, 1, nullptr);
  const int top = plot_ctx->ch_height / 2;  // the panel's text position
  for (size_t j = 0; j < lines.size(); ++j)
    gr_out_text_xy(0, top + int(j) * plot_ctx->ch_height, cp866::from_utf8(lines[j]).c_str());
  std::vector<uint8_t> expected;
  for (int y = side.top; y <= side.bottom; ++y)
    for (int x = side.left; x <= side.right; ++x) expected.push_back(uint8_t(pixel(x, y)));
  graphics_leave();
  EXPECT_TRUE(drawn == expected);
}

INSTANTIATE_TEST_SUITE_P(All, Side, ::testing::ValuesIn(side_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the solution choice ------------------------------------------------------------------------
struct ChoiceCase {
  const char* name;
  int n, friction;
  std::vector<int> keys;
  int16_t first, last, step;  // step 9: the question was not asked
};

// The keys answer first which solution, then whether to pause. A single solution without friction
// gets no second question. Three Rights lead from All to the third solution, whose zero-based
// selection is 2, 3.
const ChoiceCase choice_cases[] = {
    {"TwoWithoutFrictionAsksNoPauses", 3, 0, {'2', key::enter}, 1, 2, 9},
    {"TwoWithFrictionAsksPauses", 3, 1, {'2', key::enter, 'Y', key::enter}, 1, 2, 1},
    {"AllAndNo", 3, 0, {key::enter, 'N'}, 0, 3, 0},
    {"EscMeansAllWithoutPauses", 2, 1, {key::esc, key::esc}, 0, 2, 0},
    {"ThreeByArrows", 3, 1, {key::right, key::right, key::right, key::enter, key::right,
                             key::enter}, 2, 3, 1},
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class Choice : public ResultsShow, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choice, SetsTheSelection) {
  const ChoiceCase& c = GetParam();
  cur_problem->nstsv = int16_t(c.n);
  cur_problem->friction = int16_t(c.friction);
  // The value 9 is no answer to the question, so finding it afterwards proves that sol_step was
  // not touched.
  sol_step = 9;
  // The count of allocated blocks must return to this value; a window left open would keep it
  // higher.
  const int blocks = kz_alocnt;
  for (int k : c.keys) key_stuff(k);
  EXPECT_EQ(solution_choice(), 0);
  EXPECT_EQ(sol_first, c.first);
  EXPECT_EQ(sol_last, c.last);
  EXPECT_EQ(sol_step, c.step);
  EXPECT_EQ(kz_alocnt, blocks);  // the window is closed
}

INSTANTIATE_TEST_SUITE_P(All, Choice, ::testing::ValuesIn(choice_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultsShow, AllAfterThreeDrawsEveryCoordinate) {
  fill_results(1, 3, 1);
  keys({'3', key::enter, 'N'});
  solution_choice();
  // The first choice left the selection at the third solution. Enter on All has to widen it again
  // to the full range, or the first two coordinates would be missing from the picture.
  keys({key::enter, 'N'});
  solution_choice();
  keys({' '});
  results_show(1, 0);
  for (int i = 0; i < 3; ++i) {
    const Lit l = lit_vertices(arg_array, [=](int p) { return level1(0, i, p); });
    EXPECT_EQ(l.lit, l.inside) << i;
  }
}

// ---- the forcing shapes ----------------------------------------------------------------------------
TEST_F(ResultsShow, ForcingShapesOverTheirTimeRange) {
  cur_problem->Tick1 = 0.1, cur_problem->Tick2 = 0.2, cur_problem->Tick3 = 0.3;
  cur_problem->rhsvar = 4;
  const int blocks = kz_alocnt;
  keys({' ', ' ', key::esc});  // Esc after the third picture
  EXPECT_EQ(rhs_shapes_show(), 0);
  EXPECT_EQ(cur_problem->rhsvar, 4);
  EXPECT_EQ(kz_alocnt, blocks);
  // Shape 2 over 0 <= t <= 0.42, the window widened by a tenth on each side.
  std::vector<double> t(101), h(101);
  for (int j = 0; j <= 100; ++j) t[size_t(j)] = j * 0.42 / 100;
  problem_fill_dyn_system();
  double lo = 1e300, hi = -1e300;
  for (int j = 0; j <= 100; ++j) {
    h[size_t(j)] = dyn_forcing(dyn_system, 2, t[size_t(j)]);
    lo = std::min(lo, h[size_t(j)]), hi = std::max(hi, h[size_t(j)]);
  }
  if (hi == lo) lo -= 0.5, hi += 0.5;
  expect_window(-0.042, 0.462, lo - (hi - lo) / 10, hi + (hi - lo) / 10);
  int inside = 0, lit = 0;
  for (int j = 5; j <= 95; j += 5) {
    int sx, sy;
    if (!to_screen(t[size_t(j)], h[size_t(j)], sx, sy)) continue;
    ++inside;
    lit += lit_near(sx, sy);
  }
  EXPECT_GT(inside, 10);
  EXPECT_EQ(lit, inside);
}

TEST_F(ResultsShow, ForcingShapeZeroIsAFlatZeroLine) {
  cur_problem->Tick3 = 0.3;
  keys({key::esc});
  rhs_shapes_show();
  expect_window(-0.042, 0.462, -0.6, 0.6);
  int sx, sy;
  for (double u : {0.05, 0.2, 0.35}) {
    ASSERT_TRUE(to_screen(u, 0.0, sx, sy));
    EXPECT_TRUE(lit_near(sx, sy)) << u;
  }
}
// ---- curves told apart: colours, styles, legend, titles --------------------------------------
bool drawn_text(const std::string& text) {
  for (const GrOp& op : display_list::ops())
    if (op.kind == GrOp::text && op.chars.find(text) != std::string::npos) return true;
  return false;
}

std::vector<uint16_t> curve_patterns() {
  std::vector<uint16_t> patterns;
  for (const GrOp& op : display_list::ops())
    if (op.kind == GrOp::polyline && op.points.size() > 2) patterns.push_back(op.pattern);
  return patterns;
}

// In colour each coordinate of each set has its own colour, and the legend
// names every curve: the coordinate or mode, the part, the set's value.
TEST_F(ResultsShow, LegendNamesEachCurveInItsColour) {
  fill_results(2, 2, 1);
  vary_on = 1;
  vary_par = 0;
  vary_count = 2;
  vary_values[0] = 2, vary_values[1] = 2.5;
  vary_done[0] = vary_done[1] = 1;
  plot_legend_on = 1;
  keys({' '});
  results_show(1, 0);
  for (const char* label : {"Freq 1 M=2", "Damp 1 M=2", "Freq 2 M=2", "Damp 2 M=2", "Freq 1 M=2.5",
                            "Damp 2 M=2.5"})
    EXPECT_TRUE(drawn_text(label)) << label;
  // Four families, four colours; the damping (second part) dashed.
  std::vector<int> colours;
  for (const GrOp& op : display_list::ops())
    if (op.kind == GrOp::polyline && op.points.size() > 2) {
      if (std::find(colours.begin(), colours.end(), op.color) == colours.end())
        colours.push_back(op.color);
    }
  EXPECT_EQ(colours.size(), 4u);
  EXPECT_EQ(curve_patterns(), (std::vector<uint16_t>{0xFFFF, 0xF8F8, 0xFFFF, 0xF8F8, 0xFFFF, 0xF8F8,
                                                      0xFFFF, 0xF8F8}));
  // The first curve's vertices carry its own colour: yellow.
  const Lit l = lit_vertices(arg_array, [](int p) { return level1(0, 0, p); });
  EXPECT_GT(l.inside, 10);
  EXPECT_EQ(l.lit, l.inside);
}

// On a monochrome display the curves differ by their line styles.
TEST_F(ResultsShow, MonochromeCurvesHaveLineStyles) {
  fill_results(1, 2, 1);
  colour_switch = 0;
  keys({' '});
  results_show(1, 0);
  colour_switch = 1;
  EXPECT_EQ(curve_patterns(), (std::vector<uint16_t>{0xFFFF, 0xF8F8, 0xFC78, 0xFF00}));
}

// L in the final pause takes the legend away and brings it back; F2 with the
// legend away still writes it into the exported picture; the status line
// names the key. Without the legend at first, the configuration's "off".
TEST_F(ResultsShow, LegendKeyAndExport) {
  fill_results(1, 2, 2);
  const std::string dir = vibe_test_tmp() + "legend_" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  const char* saved_dir = files_output_dir;
  files_output_dir = dir.c_str();
  plot_legend_on = 1;
  bool after_l = true, after_ll = false, status = false;
  keys({'l', ' '});
  results_show(2, 0);
  after_l = drawn_text("Re X1");
  status = drawn_text("L-Legend");
  keys({'l', 'l', ' '});
  results_show(2, 0);
  after_ll = drawn_text("Re X1") && drawn_text("Im X2");
  EXPECT_FALSE(after_l);
  EXPECT_TRUE(after_ll);
  EXPECT_TRUE(status);
  plot_legend_on = 0;
  keys({key::f(2), ' '});
  results_show(2, 0);
  EXPECT_FALSE(drawn_text("Re X1"));  // taken away again after the export
  std::string svg;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".svg") {
      std::FILE* f = std::fopen(e.path().c_str(), "rb");
      char buf[4096];
      for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) svg.append(buf, n);
      std::fclose(f);
    }
  EXPECT_NE(svg.find("Re X1"), std::string::npos);
  EXPECT_NE(svg.find("Im X2"), std::string::npos);
  files_output_dir = saved_dir;
  std::filesystem::remove_all(dir);
}

// F2 into a folder that is not there: the status panel says why in the
// session's language, the reason too, not only its prefix.
TEST_F(ResultsShow, FailedExportSaysWhyInTheSessionsLanguage) {
  fill_results(1, 2, 2);
  const char* saved_dir = files_output_dir;
  const std::string dir = vibe_test_tmp() + "no_such_" + std::to_string(getpid());
  std::filesystem::remove_all(dir);
  files_output_dir = dir.c_str();
  struct Case {
    int16_t language;
    const char* prefix;
    const char* reason;
    const char* foreign;  // the other language's words, which must not show
  };
  const Case cases[] = {
      {0, " NOT saved: cannot write 'vibe-001.png'", ": No such file or directory", "не удалось"},
      {1, " НЕ сохранено: не удалось записать 'vibe-001.png'", ": нет такого каталога", "cannot write"},
  };
  for (const Case& c : cases) {
    lang_flag = c.language;
    keys({key::f(2), ' '});
    results_show(2, 0);
    std::string said;
    for (const GrOp& op : display_list::ops())
      if (op.kind == GrOp::text && op.chars.find(cp866::from_utf8(c.prefix)) == 0) said = op.chars;
    EXPECT_NE(said.find(cp866::from_utf8(c.reason)), std::string::npos) << cp866::to_utf8(said);
    EXPECT_EQ(said.find(cp866::from_utf8(c.foreign)), std::string::npos) << cp866::to_utf8(said);
  }
  lang_flag = 0;
  files_output_dir = saved_dir;
  EXPECT_FALSE(std::filesystem::exists(dir));
}

// The Harmonics title says what the picture shows, in both languages.
TEST_F(ResultsShow, HarmonicsTitleNamesWhatIsDrawn) {
  fill_results(1, 2, 2);
  const char* const english[] = {"HARMONIC VIBRATIONS: Re and Im", "HARMONIC VIBRATIONS: Re *",
                                 "HARMONIC VIBRATIONS: Im *", "HARMONIC VIBRATIONS: |x|",
                                 "HARMONIC VIBRATIONS: arg"};
  const char* const russian[] = {"колебания: Re и Im", "колебания: Re *", "колебания: Im *",
                                 "колебания: |x|", "колебания: arg"};
  for (int16_t mode = 0; mode < 5; ++mode) {
    harm_mode = mode;
    for (int16_t lang : {0, 1}) {
      lang_flag = lang;
      keys({' '});
      results_show(2, 0);
      const std::string want = lang ? cp866::from_utf8(russian[mode]) : english[mode];
      EXPECT_TRUE(drawn_text(want)) << mode << " " << lang;
    }
  }
  lang_flag = 0;
}
}  // namespace

namespace {
// The parameter rows of the side column and of a PLOT file's text column
// keep their width for any value: the exponent form takes over where six
// (four) decimals would overrun or show no digit of the value.
TEST(ParameterRows, FitTheirColumnForAnyValue) {
  struct Case { double value; const char* parameter; const char* vary; };
  const Case cases[] = {
      {18.0, "K = 18.000000", "1/.    18.0000"},
      {0.05, "K = 0.050000", "1/.     0.0500"},
      {-3.0, "K = -3.000000", "1/.    -3.0000"},
      {1e12, "K = 1.000000e+12", "1/. 1.0000e+12"},
      {-1e12, "K = -1.000000e+12", "1/. -1.000e+12"},
      {1e-7, "K = 1.000000e-07", "1/. 1.0000e-07"},
      {1e308, "K = 1.000000e+308", "1/. 1.000e+308"},
  };
  for (const Case& c : cases) {
    char line[80];
    picture_parameter_line(line, sizeof line, "K", c.value);
    EXPECT_STREQ(line, c.parameter) << c.value;
    picture_vary_line(line, sizeof line, 1, c.value);
    EXPECT_STREQ(line, c.vary) << c.value;
    picture_parameter_line(line, 8, "K", c.value);  // a short buffer cuts the row
    EXPECT_EQ(std::strlen(line), 7u) << c.value;
  }
  // in the side column of 18 characters a long name leaves the number less
  char line[80];
  picture_parameter_line(line, sizeof line, " g   ", 9.81e20, 18);
  EXPECT_STREQ(line, " g    = 9.8100e+20");
  picture_parameter_line(line, sizeof line, " g   ", 9.81, 18);
  EXPECT_STREQ(line, " g    = 9.810000");
}
// "Modes": each mode's shape at the chosen point as signed bars with its
// figures; Right goes to the next point.
TEST_F(ResultsShow, ModesShowsTheShapesOfThePoint) {
  fill_results(1, 2, 1);
  cur_problem->points[1] = 3;
  for (int k = 0; k < 3; ++k) {
    // Mode 1 (1, 1); mode 2 (1, -0.5) at point 1, (1, -0.25) elsewhere.
    const double re[4] = {1, 1, 1, k == 1 ? -0.5 : -0.25}, im[4] = {0, 0, 0, 0};
    std::copy(re, re + 4, mode_store_re[0][k]);
    std::copy(im, im + 4, mode_store_im[0][k]);
  }
  keys({key::right, key::esc});
  EXPECT_EQ(modes_show(), 0);
  EXPECT_TRUE(drawn_text("point 2 of 3"));
  EXPECT_TRUE(drawn_text("a2 = 0.5000"));
  EXPECT_TRUE(drawn_text("p2 = +3.1416"));
  // The second mode's second bar hangs 60 pixels (half of 120) below the zero line.
  bool hanging = false;
  for (const GrOp& op : display_list::ops())
    if (op.kind == GrOp::fill && op.box.y1 == 250 && op.box.y2 == 310 && op.box.x1 > 320) hanging = true;
  EXPECT_TRUE(hanging);
}
// F2 on the Modes screen says what became of the picture, in place of the
// keys line (it saved or failed without a word).
TEST_F(ResultsShow, ModesSaySavedOrWhyNot) {
  fill_results(1, 2, 1);
  cur_problem->points[1] = 1;
  const char* saved_dir = files_output_dir;
  const std::string good = vibe_test_tmp() + "modes_f2_" + std::to_string(getpid());
  const std::string bad = good + "_missing";
  std::filesystem::create_directories(good);
  std::filesystem::remove_all(bad);
  struct Case {
    const std::string* dir;
    const char* said;
  };
  const Case cases[] = {{&good, " Saved: vibe-001.png"}, {&bad, " NOT saved: cannot write 'vibe-001.png'"}};
  for (const Case& c : cases) {
    files_output_dir = c.dir->c_str();
    keys({key::f(2), key::esc});
    EXPECT_EQ(modes_show(), 0);
    EXPECT_TRUE(drawn_text(c.said)) << c.said;
  }
  EXPECT_TRUE(std::filesystem::exists(good + "/vibe-001.png"));
  files_output_dir = saved_dir;
  std::filesystem::remove_all(good);
}
}  // namespace
