// The varying mode: the checks before a run with their messages, the
// confirmation window, the varying-values screen, the switches and the
// curve-set loop.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "problem/problem.h"
#include "problem/vary.h"
#include "problem_fixture.h"
#include "tui/core.h"
#include "tui/menu.h"

namespace {
// Whether a snapshot shows the text anywhere.
bool shows(size_t s, const std::string& text) {
  for (const std::string& row : snaps.at(s))
    if (row.find(text) != std::string::npos) return true;
  return false;
}

// The varying mode overwrites a parameter in place, and GET_PARAMETERS does not bring changed
// values back, so all 12 are saved before a test and restored after it.
class Vary : public ProblemTest {
 protected:
  std::vector<double> saved;
  void SetUp() override {
    ProblemTest::SetUp();
    make_current(0, 1);  // "Two Pendulums with Spring", 12 parameters
    problem_defaults();
    for (int i = 0; i < 12; ++i) saved.push_back(cur_problem->Par_Value[i]);
    vary_on = 0;
    vary_reset_values();
  }
  void TearDown() override {
    for (int i = 0; i < 12; ++i) cur_problem->Par_Value[i] = saved[size_t(i)];
    vary_on = 0;
    vary_reset_values();
    // Cleared before the base TearDown frees the menus, or it would keep pointing at a freed item.
    vary_menu_item = nullptr;
    ProblemTest::TearDown();
  }
};
}  // namespace

TEST_F(Vary, ChecksBeforeARun) {
  struct Case {
    int k, ready, points1, on, count, varparnum;
    std::vector<int> keys;  // answers to the windows
    int result;
    const char* message;  // in the first window, or null for none
  };
  // Result 0 lets the run go on. Row 3 goes on although results are ready, because points[1] is 1.
  // A single value is too few only while varying is on, as rows 4 and 5 show. Index 0 is M1, the
  // parameter being varied, so varparnum = 0 collides for k = 1 but passes for k = 2. Enter alone
  // answers Cancel; 333 before it moves to Do It.
  const Case cases[] = {
      {2, 1, 20, 0, 5, 2, {SNAP, 13}, 1, " Nothing to Do!"},
      {1, 1, 20, 1, 5, 2, {SNAP, 13}, 1, " Nothing to Do!"},
      {1, 1, 1, 0, 5, 2, {}, 0, nullptr},  // one Eigens point: computed again
      {3, 0, 20, 0, 1, 2, {}, 0, nullptr},
      {3, 0, 20, 1, 1, 2, {SNAP, 13}, 2, "At least 2 non-zero values required."},
      {1, 0, 20, 1, 5, 0, {SNAP, 13}, 3, "Argument and Var.Parameter coinsidence."},
      {2, 0, 20, 1, 5, 0, {SNAP, 333, 13}, 0, " Varying parameter is < M1 >."},
      {1, 0, 20, 1, 5, 2, {SNAP, 13}, 4, " Step number    Parameter value "},  // Cancel
      {1, 0, 20, 1, 5, 2, {SNAP, 27}, 4, "Do It"},                              // Esc
  };
  for (const Case& c : cases) {
    snaps.clear();
    results_clear();
    cur_problem->results_ready[c.k] = int16_t(c.ready);
    cur_problem->points[1] = int16_t(c.points1);
    cur_problem->varparnum = int16_t(c.varparnum);
    vary_on = int16_t(c.on);
    vary_count = int16_t(c.count);
    // The windows take their answers from the stuffed keys, so these go in before the call. The
    // queue must be empty afterwards, or a leftover key would answer a window of the next case.
    for (int k : c.keys) key_stuff(k);
    EXPECT_EQ(vary_check(c.k), c.result) << "k " << c.k << " on " << c.on;
    EXPECT_EQ(stuff_count, 0);
    if (c.message) {
      ASSERT_EQ(snaps.size(), 1u);
      EXPECT_TRUE(shows(0, c.message)) << c.message;
    } else {
      EXPECT_TRUE(snaps.empty());
    }
  }
}

TEST_F(Vary, ConfirmationListsEveryValue) {
  vary_on = 1;
  vary_count = 3;
  vary_values[0] = 0.5, vary_values[1] = 1.25, vary_values[2] = -3;
  stuff_keys({SNAP, 27});
  EXPECT_EQ(vary_check(2), 4);
  ASSERT_EQ(snaps.size(), 1u);
  // h = 10, t = 7: the window spans rows 7..17, columns 20..60.
  EXPECT_EQ(snap_text(0, 9, 24, 28), " Varying parameter is < M1 >");
  // Value s stands on row 11 + s, right-aligned with four decimals, so its last digit falls in
  // column 47 even with a minus sign.
  EXPECT_EQ(snap_text(0, 11, 29, 19), " 1/.         0.5000");
  EXPECT_EQ(snap_text(0, 12, 29, 19), " 2/.         1.2500");
  EXPECT_EQ(snap_text(0, 13, 29, 19), " 3/.        -3.0000");
  EXPECT_NE(snaps[0].at(15).find("Cancel"), std::string::npos);
  EXPECT_NE(snaps[0].at(15).find("Do It"), std::string::npos);
}

TEST_F(Vary, ValuesScreenCountsTheLeadingNonZeroValues) {
  struct Case { std::vector<int> keys; int count; double v1; };
  const Case cases[] = {
      // 2, 0, 3, 4, 5: the first zero ends the list
      {{'2', 13, '0', 13, 13, 13, 13}, 1, 0.0},
      {{'7', 10}, 5, 2.0},
      {{'9', 27}, 5, 2.0},  // Esc: nothing taken
  };
  for (const Case& c : cases) {
    vary_reset_values();
    for (int k : c.keys) key_stuff(k);
    EXPECT_EQ(vary_values_screen(), 0);
    EXPECT_EQ(vary_count, c.count);
    EXPECT_EQ(vary_values[1], c.v1);
  }
  // The list of one value stops the next run.
  vary_reset_values();
  stuff_keys({'2', 13, '0', 13, 13, 13, 13});
  vary_values_screen();
  // The number of values matters only in the varying mode, so it has to be on for the short list
  // to be refused.
  vary_on = 1;
  snaps.clear();
  stuff_keys({SNAP, 13});
  EXPECT_EQ(vary_check(2), 2);
  EXPECT_TRUE(shows(0, "At least 2 non-zero values required."));
}

// Follows the loop of a run: vary_begin gives the number of sets; for each one cur_set is chosen,
// vary_apply writes its value into the parameter and vary_set_done records whether it succeeded;
// vary_end restores the parameter. The second argument of vary_begin is 1 for a run and 0 for the
// pictures. Set 1 fails here, so vary_any ends at 2, which is enough to mark the results ready.
TEST_F(Vary, CurveSetLoopInTheVaryingMode) {
  const int before = kz_alocnt;
  double* m1 = &cur_problem->Par_Value[0];
  const double original = *m1;
  vary_on = 1;
  vary_count = 3;
  vary_values[0] = 2, vary_values[1] = 3, vary_values[2] = 4;
  results_clear();
  EXPECT_EQ(vary_begin(INV_HARMONICS, 1), 3);
  const bool completes[3] = {true, false, true};
  for (int s = 0; s < 3; ++s) {
    cur_set = int16_t(s);
    vary_apply();
    EXPECT_EQ(*m1, vary_values[s]);
    vary_set_done(completes[s]);
  }
  EXPECT_EQ(vary_any, 2);
  EXPECT_EQ(std::string(vary_label()), " Solution for  M1  = 4.000000 ");
  EXPECT_EQ(std::string(set_label), " Solution for  M1  = 4.000000 ");
  EXPECT_EQ(std::string(vary_label2()), "( M1  = 4.000000)");
  vary_end();
  EXPECT_EQ(*m1, original);
  EXPECT_EQ(cur_problem->results_ready[INV_HARMONICS], 1);
  EXPECT_EQ(kz_alocnt, before);

  // The pictures walk the completed sets only, each with its value.
  EXPECT_EQ(vary_begin(INV_HARMONICS, 0), 3);
  const int shown[3] = {1, 0, 1};
  for (int s = 0; s < 3; ++s) {
    cur_set = int16_t(s);
    *m1 = -1;
    // The -1 written just before shows whether vary_set_ok touched the parameter: sets 0 and 2 get
    // 2 and 4, the failed set 1 leaves it alone. vary_end must still bring back the original.
    EXPECT_EQ(vary_set_ok(), shown[s]);
    EXPECT_EQ(*m1, shown[s] ? vary_values[s] : -1.0);
  }
  vary_end();
  EXPECT_EQ(*m1, original);
}

TEST_F(Vary, CurveSetLoopWithoutTheVaryingMode) {
  struct Case { int k; const char* label; };
  const Case cases[] = {{1, " Run Eigen_Value Problem "},
                        {2, " Run Harmonic Problem "},
                        {3, " Run Dynamic Problem "}};
  for (const Case& c : cases) {
    results_clear();
    const double m1 = cur_problem->Par_Value[0];
    // With vary_on at 0 the same sequence of calls works as a loop of one set that leaves the
    // parameter alone, and the label names the run instead of a value.
    EXPECT_EQ(vary_begin(c.k, 1), 1);
    EXPECT_EQ(std::string(vary_label()), c.label);
    EXPECT_EQ(std::string(vary_label2()), "");
    cur_set = 0;
    vary_apply();
    EXPECT_EQ(vary_set_ok(), 1);
    vary_set_done(1);
    vary_end();
    EXPECT_EQ(cur_problem->Par_Value[0], m1);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(cur_problem->results_ready[k], k == c.k ? 1 : 0);
  }
  // A failed set leaves no results.
  results_clear();
  vary_begin(1, 1);
  vary_set_done(0);
  vary_end();
  EXPECT_EQ(cur_problem->results_ready[1], 0);
}

TEST_F(Vary, NoCompletedSetLeavesNoResults) {
  vary_on = 1;
  results_clear();
  vary_begin(1, 1);
  // cur_set is assigned first because vary_apply picks its value by it. One completed set is
  // enough to mark the results ready; with none, results_ready stays 0.
  for (int s = 0; s < vary_count; ++s) cur_set = int16_t(s), vary_apply(), vary_set_done(0);
  vary_end();
  EXPECT_EQ(cur_problem->results_ready[1], 0);
}

TEST_F(Vary, SwitchesRewriteTheirItems) {
  menu_rec* control = menu_create(4, 22, "Control", "Control", "DEFAULT");
  menu_add_plain(control, "Parameters...", nullptr, nullptr, nullptr, 0);
  menu_item* friction = menu_add_plain(control, "?", nullptr, nullptr, nullptr, 0);
  menu_add_separator(control);
  // The separator takes a place too, which puts this item two below friction, where vary_toggle
  // looks for it while vary_menu_item is null.
  menu_item* varying = menu_add_plain(control, "?", nullptr, nullptr, nullptr, 0);
  problem_menus.control = control;
  problem_menus.friction_item = friction;
  vary_menu_item = nullptr;  // found two below the friction item
  cur_problem->friction = 1;
  struct Case { int which, flag, lang; const char* text; int friction, on; };
  const Case cases[] = {
      {0, 1, 0, "Friction      OFF ", 0, 0},
      {0, 0, 0, "Friction      OFF ", 0, 0},
      {0, 1, 1, "Трение        ВКЛ."_cp, 1, 0},
      {1, 1, 0, "Varying  mode ON  ", 1, 1},
      {1, 0, 1, "Варьирование ВКЛ. "_cp, 1, 1},
      {1, 1, 1, "Варьирование ВЫКЛ."_cp, 1, 0},
  };
  // The cases run in order, each on the state the last one left. A flag of 1 switches, 0 only
  // rewrites the text in the current language: friction goes from 1 to 0, 0, 1 and varying from 0
  // to 1, 1, 0. Either flag clears the results, so one is marked ready before each call.
  for (const Case& c : cases) {
    lang_flag = int16_t(c.lang);
    cur_problem->results_ready[2] = 1;
    int r = c.which == 0 ? friction_toggle(c.flag) : vary_toggle(c.flag);
    EXPECT_EQ(r, 256);
    EXPECT_STREQ((c.which == 0 ? friction : varying)->text, c.text);
    EXPECT_EQ(cur_problem->friction, c.friction);
    EXPECT_EQ(vary_on, c.on);
    EXPECT_EQ(cur_problem->results_ready[2], 0);
  }
  // As menu actions they always switch.
  EXPECT_EQ(friction_toggle_menu(control), 256);
  EXPECT_EQ(cur_problem->friction, 0);
  EXPECT_EQ(vary_toggle_menu(control), 256);
  EXPECT_EQ(vary_on, 1);
}
