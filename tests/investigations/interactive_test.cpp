// The runs with their windows: the questions answered by keys, the
// "Eigen Values" action, the repeated run, and the menu items.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "investigations/investigations.h"
#include "investigations/resonance_report.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "support/tui_snaps.h"
#include "test_support.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/window.h"

namespace {
class Interactive : public ::testing::Test {
 protected:
  void SetUp() override {
    lang_flag = 0;
    kz_init(0);
    stuff_count = 0;
  }
  void TearDown() override {
    EXPECT_EQ(stuff_count, 0) << "keys left unread";
    stuff_count = 0;
    kz_done(1);
  }
  static void keys(std::initializer_list<int> ks) {
    for (int k : ks) key_stuff(k);
  }
};

void too_big_step_problem() {
  install_oscillator({1, 0, 100});
  cur_problem->friction = 0;
  cur_problem->range_start[3] = 0.1;
  cur_problem->range_end[3] = 7.1;
  cur_problem->points[3] = 11;
}

TEST_F(Interactive, TooBigStepCancelAbandonsTheSet) {
  too_big_step_problem();
  keys({'C'});
  dyn_run();
  EXPECT_EQ(cur_problem->results_ready[INV_DYNAMICS], 0);
}

TEST_F(Interactive, TooBigStepIgnoreIntegrates) {
  too_big_step_problem();
  arg_array[10] = -1;
  keys({'I', key::enter, 'I', key::enter});  // and the overflow that follows (h w = 7)
  dyn_run();
  EXPECT_EQ(cur_problem->results_ready[INV_DYNAMICS], 1);
  EXPECT_DOUBLE_EQ(arg_array[10], 7.1);
}

TEST_F(Interactive, OverflowCancelKeepsThePointsBeforeIt) {
  install_oscillator({1, 0, -100});
  cur_problem->friction = 0;
  cur_problem->range_start[3] = 0.01;
  cur_problem->range_end[3] = 1.0;
  cur_problem->points[3] = 100;
  dyn_run();
  // x is about cosh(10 t): below the limit on this range, no question.
  EXPECT_EQ(cur_problem->points[3], 100);

  install_oscillator({1, 0, -100});
  cur_problem->friction = 0;
  cur_problem->range_start[3] = 0.01;
  cur_problem->range_end[3] = 5.0;
  cur_problem->points[3] = 100;
  for (int p = 0; p < 100; ++p) result1[0][0][p] = -1;
  keys({'C'});
  dyn_run();
  const int k = cur_problem->points[3];
  ASSERT_GT(k, 1);
  ASSERT_LT(k, 99);
  // The state after step k reaches the limit: the points before it are
  // kept, all below it, the last within one step's growth (e^(10 h) < 2).
  auto norm = [](int p) { return std::hypot(result1[0][0][p], result2[0][0][p]); };
  EXPECT_LT(norm(k - 1), 1e14 / 2);
  EXPECT_GT(norm(k - 1), 1e14 / 2 / 2);
  EXPECT_EQ(result1[0][0][k], -1);  // not stored
  EXPECT_EQ(result1[0][0][0], 1.0);  // x(0)
  EXPECT_EQ(cur_problem->results_ready[INV_DYNAMICS], 1);
}

// A response that is not finite is an overflow too: Fmult = 1e307 gives
// |X| = 1e307 / |4 - w^2 + 0.01 i w|, finite on 1.9..2.1 until the
// denominator falls below 0.056 near w = 2, infinite there. "Cancel" keeps
// the points before the first infinite one.
TEST_F(Interactive, HarmonicsOverflowCancelKeepsThePointsBeforeIt) {
  install_oscillator({1, 0.01, 4});
  cur_problem->Fmult = 1e307;
  cur_problem->range_start[INV_HARMONICS] = 1.9;
  cur_problem->range_end[INV_HARMONICS] = 2.1;
  cur_problem->points[INV_HARMONICS] = 21;
  keys({'C'});
  harm_run();
  const int k = cur_problem->points[INV_HARMONICS];
  ASSERT_GT(k, 1);
  ASSERT_LT(k, 21);
  EXPECT_GT(arg_array[k], 1.95);  // the first point not kept
  EXPECT_LE(arg_array[k], 2.0);
  for (int p = 0; p < k; ++p)
    EXPECT_TRUE(std::isfinite(std::hypot(result1[0][0][p], result2[0][0][p]))) << p;
  EXPECT_EQ(cur_problem->results_ready[INV_HARMONICS], 1);
  cur_problem->Fmult = 1;
}

TEST_F(Interactive, EigenValuesNowListsTheCurrentPointAndKeepsTheRange) {
  install_oscillator({2, 0.4, 18});
  cur_problem->points[1] = 40;
  keys({key::enter});  // the listing's OK
  EXPECT_EQ(eigen_values_now(nullptr), 256);
  EXPECT_EQ(cur_problem->points[1], 40);
  EXPECT_EQ(osc_values[2], 18.0);
  EXPECT_NEAR(result1[0][0][0], std::sqrt(8.99), 1e-14);
  EXPECT_NEAR(result2[0][0][0], 0.1, 1e-14);
  // One point is no result of a 40-point range: a Run computes again.
  EXPECT_EQ(cur_problem->results_ready[1], 0);
}

TEST_F(Interactive, SecondRunWithoutChangesHasNothingToDo) {
  install_oscillator({2, 0, 18});
  cur_problem->friction = 0;
  eigen_run();
  ASSERT_EQ(cur_problem->results_ready[1], 1);
  const double first = result1[0][0][5];
  osc_values[0] = 8;  // no results_clear: the run must not notice
  keys({key::enter});  // " Nothing to Do!"
  eigen_run();
  EXPECT_EQ(result1[0][0][5], first);
  osc_values[0] = 2;
}

// The screen as text at each press of SNAP_KEY, for the boxes a run shows.
constexpr int SNAP_KEY = 0x1F0;
std::vector<std::string> shown;
int snap_screen(int) {
  std::string rows;
  for (const auto& row : composite_image)
    for (const Cell& c : row) rows += char(c.ch);
  shown.push_back(rows);
  return 0;
}

// A mass matrix that is not positive definite (here m = -1): without
// friction the run stops with the problem error, with friction it computes
// and tells once that the system has growing solutions.
TEST_F(Interactive, IndefiniteMassMatrixIsToldInBothLanguages) {
  struct Case {
    int lang, friction;
    const char* line1;
    const char* line2;
    int ready;
  };
  const Case cases[] = {
      {0, 0, " VIBE_ERROR ", "Mass Matrix is not positive definite.", 0},
      {1, 0, " VIBE_ERROR ", "Матрица масс не является положительно определённой.", 0},
      {0, 1, "Mass Matrix is not positive definite:", "the system has growing solutions.", 1},
      {1, 1, "Матрица масс не положительно определена:", "у системы есть растущие решения.", 1},
  };
  key_set_filter(key_dispatch);
  key_register(SNAP_KEY, snap_screen, "snap");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line1) + " / " + c.line2);
    install_oscillator({-1, 0.2, 4});
    cur_problem->friction = int16_t(c.friction);
    lang_flag = int16_t(c.lang);
    shown.clear();
    keys({SNAP_KEY, key::enter});
    eigen_run();  // 20 points: the warning comes once
    lang_flag = 0;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(cp866::from_utf8(c.line1)), std::string::npos);
    EXPECT_NE(shown[0].find(cp866::from_utf8(c.line2)), std::string::npos);
    EXPECT_EQ(cur_problem->results_ready[INV_EIGENS], c.ready);
    EXPECT_EQ(osc_values[0], -1.0);  // the problem keeps its values
  }
  key_free_all();
  key_set_filter(nullptr);
}

// The one-point listing shows a zero left negative by the arithmetic as 0.
TEST_F(Interactive, OnePointListingShowsNoNegativeZero) {
  struct Case {
    int k, friction;
    double r1, r2;
    const char* line;
  };
  const Case cases[] = {
      {INV_HARMONICS, 0, -0.4, -0.0, " * X [ 1 ] = ( -0.4 + I* 0 )"},
      {INV_HARMONICS, 1, -0.0, 0.25, " * X [ 1 ] = ( 0 + I* 0.25 )"},
      {INV_EIGENS, 1, 2.0, -0.0, " * Eigen Value [ 1 ] = ( 2 + i* 0 )"},
      {INV_EIGENS, 0, -0.0, 0.0, " * Eigen Value [ 1 ] =  0 "},
      {INV_HARMONICS, 0, -1e-300, -2.5, " * X [ 1 ] = ( -1e-300 + I* -2.5 )"},
  };
  key_set_filter(key_dispatch);
  key_register(SNAP_KEY, snap_screen, "snap");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    install_oscillator({1, 0, 4});
    cur_problem->friction = int16_t(c.friction);
    result1[0][0][0] = c.r1;
    result2[0][0][0] = c.r2;
    shown.clear();
    keys({SNAP_KEY, key::enter});
    solution_list(c.k);
    ASSERT_EQ(shown.size(), 1u);
    const std::string row = shown[0].substr(9 * 80 + 12, 60);  // window row 2, column 1
    EXPECT_EQ(row.substr(0, std::strlen(c.line)), c.line) << row;
  }
  key_free_all();
  key_set_filter(nullptr);
}

menu_item* item_at(menu_rec* m, int i) {
  menu_item* it = m->first_item;
  while (i-- > 0 && it) it = it->next;
  return it;
}

TEST_F(Interactive, MenuItemsOfTheThreeInvestigations) {
  install_oscillator({2, 0.4, 18});
  menu_std_styles(0);
  menu_rec* e = menu_create(4, 30, "Eigens", "Eigens", "STDVERT");
  menu_rec* h = menu_create(4, 40, "Harmonics", "Harmonics", "STDVERT");
  menu_rec* d = menu_create(4, 47, "Dynamics", "Dynamics", "STDVERT");
  investigation_items(e, h, d);
  EXPECT_EQ(e->count, 8);
  EXPECT_EQ(h->count, 8);
  EXPECT_EQ(d->count, 9);
  struct Expect {
    menu_rec* m;
    int i;
    const char* text;
    int key;
    const char* topic;
  };
  const Expect items[] = {
      {e, 0, "Parameters...", 'p', "Eigens\\Parametr"}, {e, 1, "Run", 'r', "Eigens\\Run"},
      {e, 5, "Real+Image  ", 'o', "Eigens\\Mode"},
      {e, 6, "Follow Modes: Off", 'f', "Eigens\\Track"},  {e, 7, "Modes", 'm', "Eigens\\Modes"},  {h, 5, "Real+Image  ", 'a', "Harm\\Mode"},
      {h, 6, "Eigen Values", 'e', "_Eigens"},           {h, 7, "Resonances", 'n', "Harm\\Resonances"},
      {d, 4, "SavePictures...", 's', "Dyna\\Save"},
      {d, 5, "[X] & [DX/DT] ", 'o', "Dyna\\Mode"},      {d, 8, "Motion", 'm', "Dyna\\Motion"},      {d, 6, "Argument is TIME", 'a', "Dyna\\Argument"},
  };
  for (const auto& x : items) {
    menu_item* it = item_at(x.m, x.i);
    ASSERT_NE(it, nullptr);
    EXPECT_STREQ(it->text, x.text);
    EXPECT_EQ(it->hot_key, x.key);
    EXPECT_STREQ(it->help_topic, x.topic);
    EXPECT_EQ(it->flags & 0x0180, 0x0180);
    // The picture items get their actions from the result display.
    if (std::strcmp(x.text, "SavePictures...") != 0) {
      EXPECT_NE(it->action, nullptr) << x.text;
    }
  }
  // No results yet: the picture items are dimmed.
  EXPECT_TRUE(item_at(e, 3)->flags & MI_DISABLED);
  EXPECT_TRUE(item_at(d, 4)->flags & MI_DISABLED);
  // The argument switch rewrites its item: TIME, X[1], TIME for one degree.
  d->cur_item = item_at(d, 6);
  d->cur_item->action(d);
  EXPECT_STREQ(item_at(d, 6)->text, "Argument is X[1]");
  d->cur_item->action(d);
  EXPECT_STREQ(item_at(d, 6)->text, "Argument is TIME");
  // The mode-following switch: its flag and its text, and back.
  e->cur_item = item_at(e, 6);
  e->cur_item->action(e);
  EXPECT_EQ(eigen_track_modes, 1);
  EXPECT_STREQ(item_at(e, 6)->text, "Follow Modes: On ");
  e->cur_item->action(e);
  EXPECT_EQ(eigen_track_modes, 0);
  EXPECT_STREQ(item_at(e, 6)->text, "Follow Modes: Off");
  menu_free_all();
}

}  // namespace

namespace {
// The progress bar as the screen shows it after each point: cells of the
// interior row of the window 9..11 x 15..66 with the red background.
std::vector<int> bar_lengths;
void record_bar() {
  int red = 0;
  for (int c = 0; c < 50; ++c) {
    const Cell& cell = composite_image[10][16 + c];
    if (cell.attr == col_bg * col_red && cell.ch == ' ') ++red;
  }
  bar_lengths.push_back(red);
}

TEST_F(Interactive, ProgressBarGrowsBy50CellsOverTheRange) {
  struct Case {
    int points;
    bool harmonics;
  };
  for (const Case c : {Case{20, false}, Case{7, false}, Case{40, true}}) {
    SCOPED_TRACE(c.points);
    install_oscillator({2, 0.4, 18});
    const int k = c.harmonics ? 2 : 1;
    cur_problem->range_start[k] = 1;
    cur_problem->range_end[k] = 4;
    cur_problem->points[k] = int16_t(c.points);
    bar_lengths.clear();
    call_register(record_bar, "record_bar");
    if (c.harmonics)
      harm_run();
    else
      eigen_run();
    call_unregister(record_bar);
    ASSERT_EQ(int(bar_lengths.size()), c.points);
    for (int p = 0; p < c.points; ++p) EXPECT_EQ(bar_lengths[p], 50 * (p + 1) / c.points) << p;
  }
}
}  // namespace

namespace {
std::vector<std::string> bar_texts;
void record_bar_text() {
  std::string row;
  for (int c = 0; c < 50; ++c) row += char(composite_image[10][16 + c].ch);
  bar_texts.push_back(row);
}

TEST_F(Interactive, ResonanceMessageStaysReadableOnTheBar) {
  install_oscillator({1, 0, 4});
  cur_problem->friction = 0;
  cur_problem->range_start[2] = 1;
  cur_problem->range_end[2] = 3;
  cur_problem->points[2] = 5;  // 1, 1.5, 2, 2.5, 3
  bar_texts.clear();
  call_register(record_bar_text, "record_bar_text");
  const int64_t before = plat_ticks_ms();
  harm_run();
  const int64_t spent = plat_ticks_ms() - before;
  call_unregister(record_bar_text);
  ASSERT_EQ(bar_texts.size(), 5u);
  EXPECT_EQ(bar_texts[1].find("Resonance"), std::string::npos);
  EXPECT_EQ(bar_texts[2].substr(1, 37), " Resonance point. PRESS  Any  KEY ...");
  EXPECT_EQ(bar_texts[4].substr(1, 37), " Resonance point. PRESS  Any  KEY ...");
  EXPECT_GE(spent, 1000);  // the one-second tone, on the virtual clock
  EXPECT_EQ(result1[0][0][2], 0.0);
}
}  // namespace

namespace {
// The Resonances listing pages through a long table: sixteen peaks (a
// stored response that zig-zags) take two pages, " OK " and " Next " on the
// first, " OK " on the last; Enter or Esc on the first page ends it.
TEST_F(Interactive, ResonanceListingPages) {
  install_oscillator({1, 0.05, 4});
  problem_rec& p = *cur_problem;
  p.points[INV_HARMONICS] = 40;
  p.range_start[INV_HARMONICS] = 1;
  p.range_end[INV_HARMONICS] = 3;
  for (int k = 0; k < 40; ++k) {
    arg_array[k] = 1 + k * (2.0 / 39);
    result1[0][0][k] = k % 2 ? 2.0 : 1.0;
    result2[0][0][k] = 0.0;
  }
  p.results_ready[INV_HARMONICS] = 1;
  keys({'N', key::enter, key::enter});
  EXPECT_EQ(resonance_list(nullptr), MR_REDRAW);
  keys({key::right, key::enter, key::esc});
  EXPECT_EQ(resonance_list(nullptr), MR_REDRAW);
  for (int k : {int(key::esc), int(key::enter)}) {
    keys({k});
    EXPECT_EQ(resonance_list(nullptr), MR_REDRAW);
  }
  p.results_ready[INV_HARMONICS] = 0;
  keys({key::enter});  // the message that asks for a run
  EXPECT_EQ(resonance_list(nullptr), MR_REDRAW);
}
}  // namespace

namespace {
// The columns of a listing row end where its header's headings end: right
// aligned figures, a blank after each, nothing beyond the header.
void expect_under_header(const std::string& header, const std::string& row, const std::string& what) {
  std::string h = header, r = row;
  while (!h.empty() && h.back() == ' ') h.pop_back();
  while (!r.empty() && r.back() == ' ') r.pop_back();
  EXPECT_EQ(r.size(), h.size()) << what << "\n" << header << "\n" << row;
  // a column ends before two blanks ("eigen fr." is one heading)
  for (std::size_t i = 0; i + 2 < h.size() && i + 1 < r.size(); ++i)
    if (h[i] != ' ' && h[i + 1] == ' ' && h[i + 2] == ' ') {
      EXPECT_NE(r[i], ' ') << what << " column ending at " << i << "\n" << header << "\n" << row;
      EXPECT_EQ(r[i + 1], ' ') << what << " column ending at " << i << "\n" << header << "\n" << row;
    }
}
}  // namespace

// The resonance listing lines up for eigen frequencies from 1e-6 to 1e12
// (z = 0.01, and without friction a pole): every figure fits its column in
// fixed or exponent form, and the frequency reads back to 4 digits.
TEST_F(Interactive, ResonanceListingLinesUpOverEighteenDecades) {
  key_set_filter(key_dispatch);
  key_register(SNAP, snap_handler, "snap");
  for (int language : {0, 1})
    for (double w0 : {1e-6, 1e-3, 1.0, 1e4, 1e8, 1e12})
      for (int friction : {1, 0}) {
        install_oscillator({1, 0.02 * w0, w0 * w0});
        problem_rec& p = *cur_problem;
        p.friction = int16_t(friction);
        p.range_start[INV_HARMONICS] = 0.8 * w0;
        p.range_end[INV_HARMONICS] = 1.3 * w0;
        p.points[INV_HARMONICS] = 40;
        inv_batch = 1;  // no progress windows, no resonance tone
        ::testing::internal::CaptureStderr();
        harm_run();
        ::testing::internal::GetCapturedStderr();
        inv_batch = 0;
        lang_flag = int16_t(language);
        snaps.clear();
        keys({SNAP, key::enter});
        resonance_list(nullptr);
        lang_flag = 0;
        const std::string what = "w0 " + std::to_string(w0) + " friction " +
                                 std::to_string(friction) + " language " + std::to_string(language);
        ASSERT_EQ(snaps.size(), 1u) << what;
        const Snap& s = snaps[0];
        int header = -1;
        for (int r = 0; r < SCREEN_ROWS && header < 0; ++r)
          if (s.row(r).find(" X[i] ") != std::string::npos) header = r;
        ASSERT_GE(header, 0) << what;
        const std::string row = s.row(header + 1);
        ASSERT_NE(row.find(" X[1]   1 "), std::string::npos) << what << "\n" << row;
        expect_under_header(s.row(header), row, what);
        if (std::getenv("SHOW_LISTING")) std::printf("%s\n%s\n", s.row(header).c_str(), row.c_str());
        const double shown = std::strtod(row.c_str() + row.find(" X[1]   1 ") + 10, nullptr);
        EXPECT_NEAR(shown / w0, 1, 1e-3) << what << "\n" << row;
      }
  key_free_all();
  key_set_filter(nullptr);
}
