// The parameter screen and the range screens: layout, saving and Esc, the
// Alt+V / Alt+P / Alt+A keys, and the screen that reopens after a failed
// matrix test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "problem/problem.h"
#include "problem/vary.h"
#include "problem_fixture.h"
#include "tui/core.h"
#include "tui/msgbox.h"

namespace {
constexpr int ALT_V = 303, ALT_P = 281, DOWN = 336, ESC = 27, SAVE = 10, ENTER = 13;

class Screens : public ProblemTest {
 protected:
  std::vector<double> saved;
  problem_rec record{};
  void SetUp() override {
    ProblemTest::SetUp();
    make_current(0, 1);  // "Two Pendulums with Spring": 12 parameters
    problem_defaults();
    record = *cur_problem;
    for (int i = 0; i < 12; ++i) saved.push_back(cur_problem->Par_Value[i]);
    vary_on = 0;
    vary_reset_values();
  }
  void TearDown() override {
    for (int i = 0; i < 12; ++i) cur_problem->Par_Value[i] = saved[size_t(i)];
    *cur_problem = record;
    vary_reset_values();
    ProblemTest::TearDown();
  }
  static void downs(int n) {
    for (int i = 0; i < n; ++i) key_stuff(DOWN);
  }
};
}  // namespace

// rows = 10, t = 0: the window spans rows 0..23, columns 5..70; interior
// row r is screen row r + 1, column c is screen column c + 6.
TEST_F(Screens, ParameterScreenLayout) {
  stuff_keys({SNAP, ESC});
  EXPECT_EQ(param_screen(0), 0);
  ASSERT_EQ(snaps.size(), 1u);
  // Ten parameters in the first column, two in the second.
  EXPECT_EQ(snap_text(0, 3, 11, 21), " M1  :=       0.10000");
  EXPECT_EQ(snap_text(0, 11, 11, 21), " g   :=       9.80665");
  EXPECT_EQ(snap_text(0, 12, 11, 21), " b11 :=       0.02000");
  EXPECT_EQ(snap_text(0, 13, 11, 21), std::string(21, ' '));
  EXPECT_EQ(snap_text(0, 3, 46, 21), " b12 :=       0.01000");
  EXPECT_EQ(snap_text(0, 4, 46, 21), " b22 :=       0.02000");
  EXPECT_EQ(snap_text(0, 5, 46, 21), std::string(21, ' '));
  EXPECT_EQ(snap_text(0, 14, 11, 40), "EigenProblem Argument is < S1 >. (Alt-V)");
  EXPECT_EQ(snap_text(0, 15, 11, 40), "Varying Parameter     is < M1 >. (Alt-P)");
  EXPECT_EQ(snap_text(0, 17, 31, 4), " S1 ");
  EXPECT_EQ(snap_text(0, 17, 46, 8), "_FOMEGA_");
  EXPECT_EQ(snap_text(0, 18, 7, 30), "Start Value     :       1.0000");
  EXPECT_EQ(snap_text(0, 20, 7, 20), "Number of Steps :   ");
  EXPECT_EQ(snap_text(0, 20, 31, 3), " 20");  // three cells: up to 100 points
  EXPECT_NE(snaps[0].at(0).find(" Parameters of    < Two Pendulums with Spring >."),
            std::string::npos);
}

TEST_F(Screens, SavingAndEsc) {
  struct Case { std::vector<int> keys; double m1; int ready; };
  const Case cases[] = {
      {{'5', ESC}, 0.1, 1},    // Esc keeps the values and the results
      {{'5', SAVE}, 5.0, 0},   // saved; the results are stale
      {{'5', ENTER}, 0.1, 0},  // Enter moves on; saved at the end of the form
  };
  for (const Case& c : cases) {
    cur_problem->Par_Value[0] = 0.1;
    cur_problem->results_ready[1] = 1;
    for (int k : c.keys) key_stuff(k);
    if (c.keys.back() == ENTER) {
      downs(19);        // the last field of the form
      key_stuff(ENTER);
    }
    param_screen(0);
    EXPECT_EQ(cur_problem->Par_Value[0], c.keys.back() == ENTER ? 5.0 : c.m1);
    EXPECT_EQ(cur_problem->results_ready[1], c.ready);
    EXPECT_EQ(stuff_count, 0);
  }
}

TEST_F(Screens, AltVAndAltPChooseTheParameterOfTheField) {
  struct Case { int downs, key, varparnum, vary_par; };
  const Case cases[] = {
      {11, ALT_V, 11, 0},  // second field of the second column: parameter 11
      {3, ALT_V, 3, 0},
      {10, ALT_P, 2, 10},
      {12, ALT_V, 2, 0},   // range field on row 17: (17 - 2) mod 12 = 3
  };
  for (const Case& c : cases) {
    cur_problem->varparnum = 2;
    vary_par = 0;
    snaps.clear();
    downs(c.downs);
    stuff_keys({c.key, SNAP, ESC});
    param_screen(0);
    const int expect_arg = c.downs == 12 ? 3 : c.varparnum;
    EXPECT_EQ(cur_problem->varparnum, expect_arg) << c.downs;
    EXPECT_EQ(vary_par, c.vary_par) << c.downs;
    ASSERT_EQ(snaps.size(), 1u);
    const std::string arg = cur_problem->Par_Name[cur_problem->varparnum];
    EXPECT_EQ(snap_text(0, 14, 11, 40), "EigenProblem Argument is <" + arg + ">. (Alt-V)");
    EXPECT_EQ(snap_text(0, 17, 31, 8), arg + "    ");
    const std::string var = cur_problem->Par_Name[vary_par];
    EXPECT_EQ(snap_text(0, 15, 11, 40), "Varying Parameter     is <" + var + ">. (Alt-P)");
  }
}

TEST_F(Screens, AltVOnANewArgumentMakesTheEigensResultsStale) {
  cur_problem->varparnum = 2;
  cur_problem->results_ready[1] = 1;
  stuff_keys({ALT_V, ESC});  // on the first field: parameter 0
  param_screen(0);
  EXPECT_EQ(cur_problem->varparnum, 0);
  EXPECT_EQ(cur_problem->results_ready[1], 0);
  // The same argument again changes nothing.
  cur_problem->results_ready[1] = 1;
  stuff_keys({ALT_V, ESC});
  param_screen(0);
  EXPECT_EQ(cur_problem->results_ready[1], 1);
}

TEST_F(Screens, AltAPutsTheKeysOfTheScreenOnTheStatusLine) {
  const int status = w_open_ex(24, 0, 24, 79, nullptr, 0x0004, -1, -1);
  st_set_window(status);
  st_set_pos(0, 0);
  const int before = ctx_count();
  stuff_keys({SNAP, DOWN, SNAP, ESC});
  param_screen(0);
  ASSERT_EQ(snaps.size(), 2u);
  const std::string hint = "Esc-Cancel; Ctrl+Ret-Save; Down,Up,Enter-Move; Alt+V; Alt+P;";
  EXPECT_EQ(snap_text(0, 24, 0, int(hint.size())), hint);
  EXPECT_EQ(snap_text(1, 24, 0, int(hint.size())), hint);  // kept on the next field
  EXPECT_EQ(ctx_count(), before);
  EXPECT_EQ(key_find(ALT_V), nullptr);
  EXPECT_EQ(key_find(ALT_P), nullptr);
  EXPECT_EQ(key_find(286), nullptr);
  EXPECT_EQ(screen_text(24, 0, 10), std::string(10, ' '));
  st_set_window(0);
  w_close(status);
}

TEST_F(Screens, FailedMatrixTestReopensWithTheValuesAsTyped) {
  // M1 = 0: the Edit ERROR window, then the screen again showing the 0;
  // 0.5 is accepted.
  stuff_keys({'0', SAVE, SNAP, ENTER, SNAP, '5', SAVE});
  const int before = kz_alocnt;
  EXPECT_EQ(param_screen(0), 0);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snap_text(0, 7, 22, 26), "Matrix  <A>  is  Singular.");
  EXPECT_EQ(snap_text(0, 9, 22, 26), "Matrix  <A>  is  Singular.");
  EXPECT_EQ(snap_text(1, 3, 11, 21), " M1  :=       0.00000");
  EXPECT_EQ(cur_problem->Par_Value[0], 5.0);
  EXPECT_EQ(kz_alocnt, before);
}

TEST_F(Screens, RangeScreens) {
  struct Case { int k; std::vector<int> keys; };
  // Harmonics: start, end, points, then Fomega.
  stuff_keys({SNAP, DOWN, DOWN, DOWN, '3', SAVE});
  cur_problem->results_ready[2] = 1;
  EXPECT_EQ(param_screen(2), 0);
  EXPECT_EQ(cur_problem->Fomega, 3.0);
  EXPECT_EQ(cur_problem->results_ready[2], 0);
  ASSERT_EQ(snaps.size(), 1u);
  // Window rows 4..18, columns 10..50.
  EXPECT_EQ(snap_text(0, 7, 12, 31), "Problem Argument is <_FOMEGA_>.");
  EXPECT_EQ(snap_text(0, 12, 12, 31), "Fomega =                1.00000");
  EXPECT_EQ(snap_text(0, 16, 12, 10), "Fampl[2] =");

  // Dynamics: points, then rhsvar, Fomega and Tick_1. The matrix test moves
  // the later switching times after Tick_1.
  snaps.clear();
  stuff_keys({DOWN, DOWN, '9', '9', '7', DOWN, DOWN, DOWN, '5', SAVE});
  EXPECT_EQ(param_screen(3), 0);
  EXPECT_EQ(cur_problem->points[3], 100);  // 997 taken whole, then clamped to the limit
  EXPECT_EQ(cur_problem->Tick1, 5.0);
  EXPECT_DOUBLE_EQ(cur_problem->Tick2, 5.1);
  EXPECT_DOUBLE_EQ(cur_problem->Tick3, 5.1);

  // The points field holds every number the program accepts, up to its limit.
  const struct { const char* typed; int points; } typed_points[] = {
      {"100", 100}, {"250", 100}, {"40", 40}, {"7", 7}};
  for (int k = 1; k <= 3; ++k)
    for (const auto& c : typed_points) {
      stuff_keys({DOWN, DOWN});
      for (const char* t = c.typed; *t; ++t) key_stuff(*t);
      key_stuff(SAVE);
      param_screen(k);
      EXPECT_EQ(cur_problem->points[k], c.points) << "investigation " << k << ", typed " << c.typed;
    }

  // Eigens with Esc: nothing changes.
  stuff_keys({'7', ESC});
  const double start = cur_problem->range_start[1];
  cur_problem->results_ready[1] = 1;
  param_screen(1);
  EXPECT_EQ(cur_problem->range_start[1], start);
  EXPECT_EQ(cur_problem->results_ready[1], 1);
}
