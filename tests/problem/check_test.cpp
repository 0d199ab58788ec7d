// The matrix test: its repairs of the ranges and switching times, and the
// Edit ERROR window with its rows.
#include <gtest/gtest.h>

#include <string>

#include "problem/problem.h"
#include "problem_fixture.h"
#include "tui/core.h"
#include "tui/msgbox.h"

namespace {
// A module whose matrices the test sets.
double test_a[9], test_c[9];
// Answers the matrix request alone; in other modes it returns 0 and changes nothing, so the
// parameters of the variant loaded before stay in place. Nine entries are copied whatever the
// order.
int16_t test_rhs(int16_t mode) {
  if (mode == GET_MATRICES)
    for (int k = 0; k < 9; ++k) {
      aa[k] = test_a[k];
      bb[k] = 0.0;
      cc[k] = test_c[k];
    }
  return 0;
}

// Fills both matrices row by row from the front. Entries past the end of a list keep their values
// from an earlier call, which does no harm at order 2, where four entries count. A list may hold
// at most nine values.
void use_test_module(std::initializer_list<double> a, std::initializer_list<double> c) {
  int k = 0;
  for (double v : a) test_a[k++] = v;
  k = 0;
  for (double v : c) test_c[k++] = v;
  cur_problem->rhs = test_rhs;
  cur_problem->nstsv = 2;
}

// Interior row r of the Edit ERROR window (rows 5..14, columns 20..60),
// from its column 1.
std::string window_row(int r, int n) {
  // Row 5 and column 20 are the frame, so interior row 1, column 1 is screen row 7, column 22. It
  // reads the first snapshot, so a test with several windows must clear snaps between them; at()
  // throws if no snapshot was taken.
  return snaps.at(0).at(6 + r).substr(22, n);
}

class Check : public ProblemTest {
 protected:
  void SetUp() override {
    ProblemTest::SetUp();
    make_current(0, 1);
  }
};
}  // namespace

// A Tick2 that lies before Tick1 becomes Tick1 + 0.1, and then a Tick3 before the new Tick2 is
// raised to Tick2 with no gap. For 0.5, 0.2, 0.3 this gives Tick2 = 0.6 and then Tick3 = 0.6, so
// the repairs must run in that order.
TEST_F(Check, SwitchingTimesAreOrdered) {
  struct Case {
    double t1, t2, t3, e1, e2, e3;
  };
  const Case cases[] = {{0.5, 0.2, 0.3, 0.5, 0.6, 0.6},
                        {0.1, 0.2, 0.3, 0.1, 0.2, 0.3},
                        {0.1, 0.4, 0.3, 0.1, 0.4, 0.4},
                        {1.0, 0.0, 2.0, 1.0, 1.1, 2.0}};
  for (const Case& c : cases) {
    cur_problem->Tick1 = c.t1;
    cur_problem->Tick2 = c.t2;
    cur_problem->Tick3 = c.t3;
    // A repair is not an error: the test still returns 0 and opens no window.
    EXPECT_EQ(problem_check(), 0);
    EXPECT_DOUBLE_EQ(cur_problem->Tick1, c.e1);
    EXPECT_DOUBLE_EQ(cur_problem->Tick2, c.e2);
    EXPECT_DOUBLE_EQ(cur_problem->Tick3, c.e3);
  }
}

// A start of zero or very close to it, such as -1e-7, becomes 5e-6, while -2.0 and 1e-3 stay. The
// limit of 100 points holds for entries 1 to 3; entry 0 keeps its 250.
TEST_F(Check, RangeStartsAwayFromZeroAndPointsAtMostHundred) {
  const double starts[4] = {0.0, -1e-7, 5e-6, -2.0};
  const double expected[4] = {5e-6, 5e-6, 5e-6, -2.0};
  for (int k = 0; k < 4; ++k) cur_problem->range_start[k] = starts[k];
  cur_problem->points[0] = 250;
  cur_problem->points[1] = 100;
  cur_problem->points[2] = 250;
  cur_problem->points[3] = 101;
  EXPECT_EQ(problem_check(), 0);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(cur_problem->range_start[k], expected[k]) << k;
  EXPECT_EQ(cur_problem->points[0], 250);
  EXPECT_EQ(cur_problem->points[1], 100);
  EXPECT_EQ(cur_problem->points[2], 100);
  EXPECT_EQ(cur_problem->points[3], 100);
  cur_problem->range_start[3] = 1e-3;
  problem_check();
  EXPECT_EQ(cur_problem->range_start[3], 1e-3);
}

// With M1 = 0 the matrix <A> has a zero row, reported in row 1, and therefore a zero determinant,
// reported in row 3. Row 2 belongs to <C> and stays blank.
TEST_F(Check, ZeroMassGivesRowsOneAndThree) {
  double& m1 = cur_problem->Par_Value[0];
  const double saved = m1;
  m1 = 0.0;
  // The keys are queued before the call because the window waits for an answer inside
  // problem_check().
  snap_then_enter();
  EXPECT_EQ(problem_check(), 1);
  // Put back before the ASSERT, which leaves the function when it fails and would skip a later
  // restore.
  m1 = saved;
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_NE(snaps[0][5].find(" * Edit ERROR * "), std::string::npos);
  EXPECT_EQ(window_row(1, 26), "Matrix  <A>  is  Singular.");
  EXPECT_EQ(window_row(2, 26), std::string(26, ' '));
  EXPECT_EQ(window_row(3, 26), "Matrix  <A>  is  Singular.");
  EXPECT_EQ(window_row(5, 28), "REPEAT  Your  Edit,  Please.");
  EXPECT_NE(window_row(7, 12).find(" OK "), std::string::npos);  // the button row
  EXPECT_FALSE(w_is_open(1));  // closed after the answer
  EXPECT_EQ(problem_check(), 0);
}

// Row 1 reports a zero row in <A>, row 2 a zero row in <C>, and row 3 a determinant of <A> that is
// zero or too small. {1, 1, 1, 1} has no zero row but 1*1 - 1*1 = 0, so row 3 appears alone.
TEST_F(Check, RowsOfTheWindowFollowTheFault) {
  struct Case {
    std::initializer_list<double> a, c;
    bool row1, row2, row3;
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, {1, 0, 0, 1}, false, false, true},   // singular, no zero row
      {{1, 0, 0, 1}, {1, 0, 0, 0}, false, true, false},   // zero stiffness row
      {{0, 0, 0, 1}, {0, 0, 0, 1}, true, true, true},
      {{1e-5, 0, 0, 1e-5}, {1, 0, 0, 1}, false, false, true},  // det 1e-10
  };
  const std::string a_text = "Matrix  <A>  is  Singular.";
  const std::string c_text = "Matrix  <C>  is  Singular.";
  const std::string blank(26, ' ');
  for (const Case& k : cases) {
    use_test_module(k.a, k.c);
    // window_row() reads snapshot 0, which would otherwise still be that of the previous case.
    snaps.clear();
    snap_then_enter();
    EXPECT_EQ(problem_check(), 1);
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(window_row(1, 26), k.row1 ? a_text : blank);
    EXPECT_EQ(window_row(2, 26), k.row2 ? c_text : blank);
    EXPECT_EQ(window_row(3, 26), k.row3 ? a_text : blank);
  }
}

// The _cp texts take one byte per screen cell, so the widths 26 and 28 count characters as they do
// in English.
TEST_F(Check, RussianWindowTexts) {
  lang_flag = 1;
  use_test_module({1, 1, 1, 1}, {1, 0, 0, 1});
  snap_then_enter();
  EXPECT_EQ(problem_check(), 1);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_NE(snaps[0][5].find(" ОШИБКА !"_cp), std::string::npos);
  EXPECT_EQ(window_row(3, 26), "Матрица <A>  вырождена.   "_cp);
  EXPECT_EQ(window_row(5, 28), "Введите правильные значения."_cp);
  EXPECT_NE(window_row(7, 12).find(" Да "_cp), std::string::npos);
}

// When <A> is zero throughout, the message comes from M_FGauss. The snapshot is searched row by
// row because the place of that box is not part of the test.
TEST_F(Check, AllZeroMassMatrixFailsInTheFactorization) {
  use_test_module({0, 0, 0, 0}, {1, 0, 0, 1});
  snap_then_enter();
  EXPECT_EQ(problem_check(), 1);
  ASSERT_EQ(snaps.size(), 1u);
  bool found = false;
  for (const std::string& row : snaps[0]) found |= row.find("in M_FGauss") != std::string::npos;
  EXPECT_TRUE(found);
  EXPECT_FALSE(w_is_open(1));
}

// Unattended (batch), each box of the test says its text on standard error
// and reads no key: an order the solver refuses opens both of them.
TEST_F(Check, UnattendedBoxesGoToStandardErrorAndReadNoKey) {
  use_test_module({0, 0, 0, 0}, {1, 0, 0, 1});
  // Set after use_test_module(), which would put the order back to 2.
  cur_problem->nstsv = 0;
  msg_unattended = 1;
  ::testing::internal::CaptureStderr();
  const int result = problem_check();
  const std::string said = ::testing::internal::GetCapturedStderr();
  // Reset before the expectations, so that boxes opened later wait for a key again.
  msg_unattended = 0;
  cur_problem->nstsv = 2;
  EXPECT_EQ(result, 1);
  EXPECT_NE(said.find("vibe: Error: in M_FGauss\n"), std::string::npos) << said;
  EXPECT_NE(said.find("vibe: Error: in M_FDeterm\n"), std::string::npos) << said;
  EXPECT_TRUE(snaps.empty());
  EXPECT_FALSE(w_is_open(1));
}

// The determinant 2*3 - 1*1 = 5 passes. That aa then equals test_a shows that problem_check()
// calls the module itself and does not rely on matrices fetched earlier.
TEST_F(Check, TheTestFetchesTheMatricesAgain) {
  use_test_module({2, 1, 1, 3}, {1, 0, 0, 1});
  EXPECT_EQ(problem_check(), 0);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(aa[k], test_a[k]);
}

namespace {
// Loads as a system of order 2 but delivers zero matrices, so it gets as far as the matrix test
// and fails there.
int16_t bad_rhs(int16_t mode) {
  if (mode == GET_PARAMETERS) cur_problem->nstsv = 2;
  if (mode == GET_MATRICES)
    for (int k = 0; k < 4; ++k) aa[k] = bb[k] = cc[k] = 0.0;
  return 0;
}
}  // namespace

TEST_F(Check, ABadBuiltInVariantEndsTheProgram) {
  // In this style the child process runs the test again from its start, so the table set up below
  // exists there too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const RhsModule table[] = {mech_variants[0], bad_rhs, nullptr};
  const RhsModule* saved = variant_modules[0];
  variant_modules[0] = table;
  variant_count[0] = 2;
  variant_count[1] = 0;
  EXPECT_EXIT(
      {
        snap_then_enter();
        problem_init();
      },
      ::testing::ExitedWithCode(1), "");
  // The table is a local array, so the global pointer must not outlive this function.
  variant_modules[0] = saved;
  variant_count[0] = 5;
}

// Code 0 ends the program with status 1 once its box is answered; the other codes return to the
// caller. Codes 1 and 5 share a text, and code 3 shows "<Null>".
TEST_F(Check, ProblemErrorZeroIsFatalTheOthersReturn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        key_stuff(13);
        vibe_error(0);
      },
      ::testing::ExitedWithCode(1), "");
  const char* texts[] = {"Mass Matrix is singular.", "Illegal Call of RHS module.", "<Null>",
                         "Mass Matrix is singular."};
  const int codes[] = {1, 2, 3, 5};
  for (int i = 0; i < 4; ++i) {
    snaps.clear();
    snap_then_enter();
    vibe_error(codes[i]);
    ASSERT_EQ(snaps.size(), 1u);
    bool found = false;
    for (const std::string& row : snaps[0]) found |= row.find(texts[i]) != std::string::npos;
    EXPECT_TRUE(found) << codes[i];
  }
}
