// The ten built-in variants at their starting values: names, parameters,
// scalar data and every matrix element, against values worked out by hand
// from the variants' formulas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "problem/problem.h"
#include "problem_fixture.h"
#include "tui/core.h"

namespace {
// One expected variant. A, B and C are n x n matrices stored by rows, so for n = 3 index 4 is the
// middle element. par_names and par_values follow the order of the record's Par_Name and
// Par_Value, so the tests below can address a parameter by its place here: in mech 1, S1 is 2, L0
// is 6 and Cp is 7.
struct VariantCase {
  int table, index;
  const char* name;     // message pair
  const char* student;  // message pair
  int n, varparnum, rhsvar;
  std::vector<std::string> par_names;
  std::vector<double> par_values;
  std::vector<double> A, B, C;
};

const double B2[] = {0.02, 0.01, 0.01, 0.02};
// Two pointers cannot form a list of doubles, so the braces pick the vector's range constructor
// and copy the four values; B2 + 4 is one past the last.
std::vector<double> b2() { return {B2, B2 + 4}; }

// Built at the first call and shared by the tests. The matrices follow from the parameters beside
// them: for elec 3, with C1 = 2, C2 = 3, C3 = 4 and C4 = 2.5, the diagonal of C is 1/2 + 1/3 =
// 5/6, 1/3 + 1/4 = 7/12 and 1/4 + 1/2.5 = 0.65.
const std::vector<VariantCase>& cases() {
  static const std::vector<VariantCase> all = {
      {0, 0, " VIBE_DEMO_PROBLEM \0Дем. задача 1"_cp, "Alfa\0Альфа"_cp, 2, 1, 1,
       {"C1", "C2", "C3", "b11", "b12", "b22"}, {1.0, 2.0, 1.0, 0.02, 0.01, 0.02},
       {2, 0, 0, 1}, b2(), {3, -2, -2, 3}},
      // m = (0.2 - 0.1) / 0.3 = 1/3, w = 1 / (1 + 1/9) = 0.9
      {0, 1, "Two Pendulums with Spring\0Два маятника и пружина"_cp, "Kilo\0Кило"_cp, 2, 2, 1,
       {" M1 ", " L1 ", " S1 ", " M2 ", " L2 ", " S2 ", " L0 ", " Cp ", " g  ", " b11", " b12",
        " b22"},
       {0.1, 0.4, 0.2, 0.2, 0.3, 0.1, 0.3, 1.0, 9.80665, 0.02, 0.01, 0.02},
       {0.016, 0, 0, 0.018}, b2(),
       {0.392266 + 0.036, -0.018, -0.018, 0.588399 + 0.009}},
      {0, 2, "Double Plane Pendulum\0Двойной маятник"_cp, "Lima\0Лима"_cp, 2, 0, 2,
       {" M1 ", " L1 ", " C1 ", " M2 ", " L2 ", " C2 ", " g  ", " b11", " b12", " b22"},
       {0.1, 0.2, 1.0, 0.2, 0.3, 2.0, 9.80655, 0.02, 0.01, 0.02},
       {0.012, 0.012, 0.012, 0.018}, b2(),
       {0.588393 + 0.12, 0.12, 0.12, 0.18 + 0.588393}},
      {0, 3, " Two + Three \0 Два + три "_cp, "Alfa\0Альфа"_cp, 2, 2, 3,
       {" C1 ", " C2 ", " C3 ", " L1 ", " L2 ", " L3 ", " M1 ", " M2 ", " b11", " b12", " b22"},
       {1.0, 1.5, 2.0, 1.0, 1.0, 1.0, 2.0, 1.0, 0.02, 0.01, 0.02},
       {2, 0, 0, 1}, b2(), {2.5, -1.5, -1.5, 3.5}},
      {0, 4, "Spring + Pendulum\0 Пружина и маятник "_cp, "Sierra\0Сьерра"_cp, 2, 3, 5,
       {" M1 ", " M2 ", " L ", " C ", " g ", " Cp ", " b11", " b12", " b22"},
       {5.0, 2.0, 1.0, 1.0, 9.81, 0.0, 0.02, 0.01, 0.02},
       {7, 2, 2, 2}, b2(), {1, 0, 0, 19.62}},
      {1, 0, " L12 Effect \0Взаимная индукция"_cp, "Kilo\0Кило"_cp, 2, 2, 1,
       {"L11", "R1", "C11", "L22", "R2", "C22", "L12"}, {1.0, 0.03, 4.0, 2.0, 0.01, 8.0, 3.0},
       {1, 3, 3, 2}, {0.03, 0, 0, 0.01}, {0.25, 0, 0, 0.125}},
      {1, 1, " Problem No. 6.\0Задача номер 6."_cp, "Lima\0Танго"_cp, 3, 3, 2,
       {"L1", "L2", "L3", "C12", "C23", "R1", "R2", "R3"},
       {1.0, 2.0, 3.0, 4.0, 5.0, 0.03, 0.02, 0.01},
       {1, 0, 0, 0, 2, 0, 0, 0, 3}, {0.03, 0, 0, 0, 0.02, 0, 0, 0, 0.01},
       {0.25, -0.25, 0, -0.25, 0.45, -0.2, 0, -0.2, 0.2}},
      {1, 2, " Problem No. 7.\0Задача номер 7."_cp, "Lima\0Танго"_cp, 3, 2, 3,
       {"L1", "R1", "C1", "L2", "R2", "C2", "L3", "R3", "C3", "L4"},
       {1.0, 0.01, 2.0, 2.0, 0.02, 3.0, 3.0, 0.01, 4.0, 2.5},
       {3, -2, 0, -2, 5, -3, 0, -3, 5.5}, {0.01, 0, 0, 0, 0.02, 0, 0, 0, 0.01},
       {0.5, 0, 0, 0, 1.0 / 3, 0, 0, 0, 0.25}},
      {1, 3, " Problem No. 8.\0Задача номер 8."_cp, "Lima\0Танго"_cp, 3, 2, 4,
       {"L1", "R1", "C1", "L2", "R2", "C2", "L3", "R3", "C3", "C4"},
       {1.0, 0.01, 2.0, 2.0, 0.02, 3.0, 3.0, 0.01, 4.0, 2.5},
       {1, 0, 0, 0, 2, 0, 0, 0, 3}, {0.01, 0, 0, 0, 0.02, 0, 0, 0, 0.01},
       {5.0 / 6, -1.0 / 3, 0, -1.0 / 3, 7.0 / 12, -0.25, 0, -0.25, 0.65}},
      {1, 4, " Problem No. 9.\0Задача номер 9."_cp, "Sierra\0Оскар"_cp, 3, 2, 5,
       {"L1", "R1", "C1", "L2", "R2", "C2", "L3", "R3", "C3"},
       {1.0, 0.01, 2.0, 2.0, 0.02, 3.0, 3.0, 0.01, 4.0},
       {1, 0, 0, 0, 5, -3, 0, -3, 3}, {0.01, 0, 0, 0, 0.02, 0, 0, 0, 0.01},
       {5.0 / 6, -1.0 / 3, 0, -1.0 / 3, 1.0 / 3, 0, 0, 0, 0.25}},
  };
  return all;
}

std::string label(const VariantCase& c) {
  return std::string(c.table == 0 ? "mech " : "elec ") + std::to_string(c.index);
}

// The length of want sets how many elements are compared, so got must hold at least that many. The
// tolerance absorbs rounding in sums and quotients. A failure prints the flat index: mech 1 A3 is
// row 1, column 1, counted from 0.
void expect_matrix(const double* got, const std::vector<double>& want, const std::string& what) {
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-12) << what << k;
}

class Variants : public ProblemTest {};
}  // namespace

TEST_F(Variants, TablesHoldFiveVariantsEachAndEndWithNull) {
  const char* const mech_topics[] = {"rhs\\demo", "rhs\\var1", "rhs\\var2", "rhs\\var3",
                                     "rhs\\var4"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(mech_pictures[i], mech_topics[i]);
    // The second table carries the topic numbers on, var5 to var9. Against a std::string the
    // characters are compared, not the pointers.
    EXPECT_EQ(elec_pictures[i], "rhs\\var" + std::to_string(i + 5));
    EXPECT_NE(mech_variants[i], nullptr);
    EXPECT_NE(elec_variants[i], nullptr);
  }
  EXPECT_EQ(mech_variants[5], nullptr);
  EXPECT_EQ(mech_pictures[5], nullptr);
  EXPECT_EQ(elec_variants[5], nullptr);
  EXPECT_EQ(elec_pictures[5], nullptr);
}

TEST_F(Variants, ParametersFillTheRecordInBothLanguages) {
  for (const VariantCase& c : cases()) {
    // The names in the record are already chosen by lang_flag when GET_PARAMETERS fills it, so
    // each language needs its own call. The scalars further down are read after the second one.
    for (int lang = 0; lang <= 1; ++lang) {
      lang_flag = int16_t(lang);
      make_current(c.table, c.index);
      const problem_rec& p = *cur_problem;
      EXPECT_STREQ(p.Problem_Name, lang_text(c.name)) << label(c);
      EXPECT_STREQ(p.Stud_Name, lang_text(c.student)) << label(c);
    }
    const problem_rec& p = *cur_problem;
    EXPECT_EQ(p.nstsv, c.n) << label(c);
    EXPECT_EQ(p.varparnum, c.varparnum) << label(c);
    EXPECT_EQ(p.rhsvar, c.rhsvar) << label(c);
    EXPECT_EQ(p.friction, 1) << label(c);
    EXPECT_EQ(p.Fomega, 1.0);
    EXPECT_EQ(p.Fphase, 0.0);
    EXPECT_EQ(p.Fmult, 0.1);
    EXPECT_EQ(p.Tick1, 0.1);
    EXPECT_EQ(p.Tick2, 0.2);
    EXPECT_EQ(p.Tick3, 0.3);
    for (int i = 0; i < c.n; ++i) EXPECT_EQ(p.fampl[i], 1.0) << label(c);
    size_t k = 0;
    // Par_Name ends with a null pointer, and Par_Value holds -7777.0 at that same index. For elec
    // 0 with its seven names k stops at 7, so Par_Value[7] is the end mark. The assertion inside
    // stops the test before a surplus name would index past the expected list.
    for (; p.Par_Name[k]; ++k) {
      ASSERT_LT(k, c.par_names.size()) << label(c);
      EXPECT_EQ(p.Par_Name[k], c.par_names[k]) << label(c);
      EXPECT_EQ(p.Par_Value[k], c.par_values[k]) << label(c) << " " << c.par_names[k];
    }
    EXPECT_EQ(k, c.par_names.size()) << label(c);
    EXPECT_EQ(p.Par_Value[k], -7777.0) << label(c);
  }
}

TEST_F(Variants, MatricesAtTheStartingValues) {
  for (const VariantCase& c : cases()) {
    make_current(c.table, c.index);
    // Every element is overwritten first, so a zero that GET_MATRICES failed to write shows up as
    // 99 instead of passing on what the previous variant left there.
    for (double& v : aa) v = 99;
    for (double& v : bb) v = 99;
    for (double& v : cc) v = 99;
    cur_problem->rhs(GET_MATRICES);
    expect_matrix(aa, c.A, label(c) + " A");
    expect_matrix(bb, c.B, label(c) + " B");
    expect_matrix(cc, c.C, label(c) + " C");
  }
}

TEST_F(Variants, InitialConditionsAreTheFirstCoordinateDisplaced) {
  for (const VariantCase& c : cases()) {
    make_current(c.table, c.index);
    for (double& v : y_init) v = 7;
    cur_problem->rhs(GET_INIT_CONDITIONS);
    for (int i = 0; i < 2 * c.n; ++i) EXPECT_EQ(y_init[i], i == 0 ? 1.0 : 0.0) << label(c) << i;
  }
}

TEST_F(Variants, EveryVariantPassesTheMatrixTest) {
  for (const VariantCase& c : cases()) {
    make_current(c.table, c.index);
    EXPECT_EQ(problem_check(), 0) << label(c);
    // The test does not fill aa here, so problem_check itself must leave A for the current
    // parameter values in it.
    expect_matrix(aa, c.A, label(c) + " A after the test");
  }
  EXPECT_FALSE(w_is_open(1));
}

TEST_F(Variants, ParametersReturnScalarsButKeepChangedValues) {
  make_current(0, 1);
  cur_problem->friction = 0;
  cur_problem->Fomega = 5.0;
  cur_problem->Tick3 = 9.0;
  cur_problem->nstsv = 3;
  // Par_Value and fampl outlive a change of variant, unlike the scalars. The old values must
  // therefore be put back at the end: the fixture does not do it, and other tests expect the
  // starting values.
  const double saved = cur_problem->Par_Value[7];
  cur_problem->Par_Value[7] = 2.5;  // " Cp "
  cur_problem->fampl[1] = 0.5;
  make_current(1, 0);  // leave the variant and come back
  make_current(0, 1);
  EXPECT_EQ(cur_problem->friction, 1);
  EXPECT_EQ(cur_problem->Fomega, 1.0);
  EXPECT_EQ(cur_problem->Tick3, 0.3);
  EXPECT_EQ(cur_problem->nstsv, 2);
  EXPECT_EQ(cur_problem->Par_Value[7], 2.5);
  EXPECT_EQ(cur_problem->fampl[1], 0.5);
  cur_problem->rhs(GET_MATRICES);
  // The kept 2.5 must reach the matrices as well: with w = 0.9, S1 = 0.2 and S2 = 0.1 the coupling
  // is -2.5 * 0.018 = -0.045.
  EXPECT_NEAR(cc[1], -2.5 * 0.9 * 0.2 * 0.1, 1e-12);
  cur_problem->Par_Value[7] = saved;
  cur_problem->fampl[1] = 1.0;
}

TEST_F(Variants, PendulumCouplingFactorIsOneWithoutLeverArm) {
  make_current(0, 1);
  double* P = cur_problem->Par_Value;
  const double s1 = P[2], l0 = P[6];
  struct Case {
    double S1, L0;
  };
  // The factor 0.9 at the starting values comes from (S1 - S2) / L0. With L0 = 0 that quotient has
  // no value and the factor must be 1; with S1 = S2 it is 0 and the formula itself gives 1. So for
  // S1 = 0.2 the first element gains 0.04 instead of 0.036.
  for (Case k : {Case{0.2, 0.0}, Case{0.1, 0.3}}) {  // L0 = 0; S1 = S2
    P[2] = k.S1;
    P[6] = k.L0;
    cur_problem->rhs(GET_MATRICES);
    EXPECT_NEAR(cc[0], 0.392266 + k.S1 * k.S1, 1e-12);
    EXPECT_NEAR(cc[1], -k.S1 * 0.1, 1e-12);
    EXPECT_NEAR(cc[3], 0.588399 + 0.01, 1e-12);
  }
  P[2] = s1;
  P[6] = l0;
}

TEST_F(Variants, ZeroCapacitanceGivesTenToTheTen) {
  make_current(1, 2);  // " Problem No. 7."
  double* P = cur_problem->Par_Value;
  const double c2 = P[5];
  // At the starting values cc[4] is 1 / C2 = 1/3. With C2 = 0 a fixed large number must stand in
  // for the division.
  P[5] = 0.0;
  cur_problem->rhs(GET_MATRICES);
  EXPECT_EQ(cc[4], 1.0e10);
  P[5] = c2;
}

TEST_F(Variants, IllegalModeReportsAndChangesNothing) {
  make_current(0, 0);
  cur_problem->rhs(GET_MATRICES);
  const double a0 = aa[0];
  y_init[0] = 0.25;
  // The error window is modal, so its keys have to be waiting before the call: SNAP records it,
  // Enter closes it.
  snap_then_enter();
  cur_problem->rhs(7);
  ASSERT_EQ(snaps.size(), 1u);
  bool found_title = false, found_text = false;
  for (const std::string& row : snaps[0]) {
    found_title |= row.find(" VIBE_ERROR ") != std::string::npos;
    found_text |= row.find("Illegal Call of RHS module.") != std::string::npos;
  }
  EXPECT_TRUE(found_title);
  EXPECT_TRUE(found_text);
  EXPECT_EQ(aa[0], a0);
  EXPECT_EQ(y_init[0], 0.25);
  EXPECT_FALSE(w_is_open(1));
}
