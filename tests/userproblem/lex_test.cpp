/*
 * Runs expression texts through the whole path of the lexer: lex_cae compiles a text into a
 * record, cae_compute turns the record into a number, and cae_free gives it back. Names are looked
 * up in the shared dict_table, so the fixture fills the parameter dictionary before a test and
 * takes the dictionaries down after it. Errors come back through the globals lex_errno, lex_errcol
 * and lex_errpos, which have to be cleared before a compilation whose error is going to be read. A
 * test must free what it compiles, because teardown compares the counts of live records and of
 * allocated blocks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "tui/core.h"
#include "userproblem/dict.h"
#include "userproblem/lex.h"
#include "userproblem/lex_internal.h"

namespace {
class Lex : public ::testing::Test {
 protected:
  int blocks_before = 0;
  void SetUp() override {
    // Taken before dict_init, so the blocks of the dictionaries belong to the balance and
    // dict_done has to return them before TearDown compares the counts.
    blocks_before = kz_alocnt;
    ASSERT_EQ(dict_init(), 0);
    lex_error_clear();
    // The expected values in the tests are worked out from these four numbers: sqrt((k1+k2)*x) is
    // sqrt((10+4)*3), the root of 42.
    dict_set(dict_table[DICT_PARAMETERS], "x", 3.0);
    dict_set(dict_table[DICT_PARAMETERS], "y", 0.5);
    dict_set(dict_table[DICT_PARAMETERS], "k1", 10.0);
    dict_set(dict_table[DICT_PARAMETERS], "k2", 4.0);
  }
  void TearDown() override {
    EXPECT_EQ(lex_live_compiled_now(), 0);
    EXPECT_EQ(dict_done(), 0);
    EXPECT_EQ(kz_alocnt, blocks_before);
  }
  static int lex_live_compiled_now();
  // Compiles and evaluates; the error code of the compilation, or 0 and value.
  static int run(const std::string& text, double& value, int& compute_sum) {
    // lex_cae takes a writable buffer, so the const text is copied first. A text of more than 255
    // characters would be cut here.
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s", text.c_str());
    lex_error_clear();
    cae_rec* c = lex_cae(buf);
    if (!c) {
      // The code must be saved before lex_error_clear, which resets lex_errno.
      int code = lex_errno;
      lex_error_clear();
      return code;
    }
    // An error during evaluation is no compile error: it comes back in compute_sum while run still
    // returns 0. For 1/0 the sum is LEX_DIVISION_BY_ZERO and the value is the dividend, 1.
    compute_sum = cae_compute(c, value);
    lex_error_clear();
    EXPECT_EQ(cae_free(c), 0);
    return 0;
  }
  static double param(const char* name, int dict = DICT_PARAMETERS) {
    int i = dict_find(dict_table[dict], name);
    // NAN equals no number, so a missing name fails the caller's comparison instead of reading the
    // values at index -1.
    return i < 0 ? NAN : dict_table[dict]->values[i];
  }
};
int Lex::lex_live_compiled_now() { return lex_live_compiled; }

struct Case {
  const char* text;
  int error;     // compile error, 0 when it compiles
  double value;  // expected value when it compiles
  int sum;       // expected cae_compute result
};

TEST_F(Lex, TableOfTextsValuesAndErrors) {
  // Some rows pin less obvious rules. A sign is accepted at the start but not after an operator,
  // so 2*-3 fails. Blanks inside a name are dropped, so "k 1 + k 2" is 10+4. The sign after E
  // belongs to the number, so 1E+2-1 is 100-1. In "(a" and "a)" the name a is unknown too, yet the
  // bracket error is the one reported.
  const Case cases[] = {
      {"-x", 0, -3, 0},
      {"+x", 0, 3, 0},
      {"*x", LEX_INVALID_OP_PLACE, 0, 0},
      {"2*-3", LEX_UNEXPECTED_OP, 0, 0},
      {"x+", LEX_UNEXPECTED_OP, 0, 0},
      {"1<=2", 0, 1, 0},
      {"2<=1", 0, 0, 0},
      {"2+3*4", 0, 14, 0},
      {"10-4-3", 0, 3, 0},
      {"12/3/2", 0, 2, 0},
      {"2*3+4*5", 0, 26, 0},
      {"1+2<4", 0, 1, 0},
      {"3>=3==1", 0, 1, 0},
      {"1!=2", 0, 1, 0},
      {"2>1&&0<1", 0, 1, 0},
      {"0||1&&0", 0, 0, 0},
      {"0||1", 0, 1, 0},
      {"-x*2", 0, -6, 0},
      {"1/0", 0, 1, LEX_DIVISION_BY_ZERO},
      {"()", LEX_EMPTY_EXPRESSION, 0, 0},
      {"", LEX_EMPTY_EXPRESSION, 0, 0},
      {"    ", LEX_EMPTY_EXPRESSION, 0, 0},
      {"(x)", 0, 3, 0},
      {"((x))", 0, 3, 0},
      {"(a", LEX_NO_RIGHT_BRACKET, 0, 0},
      {"a)", LEX_UNEXPECTED_RIGHT, 0, 0},
      {"foo(x)", LEX_UNKNOWN_FUNCTION, 0, 0},
      {"xsin(x)", LEX_UNKNOWN_FUNCTION, 0, 0},
      {"q+1", LEX_UNKNOWN_IDENTIFIER, 0, 0},
      {"pow(2)", LEX_WRONG_ARG_COUNT, 0, 0},
      {"sin(1,2)", LEX_WRONG_ARG_COUNT, 0, 0},
      {"pow(,2)", LEX_EMPTY_EXPRESSION, 0, 0},
      {"sin(x)*pow(y,2)", 0, std::sin(3.0) * 0.25, 0},
      {"k 1 + k 2", 0, 14, 0},
      {"sqrt((k1+k2)*x)", 0, std::sqrt(42.0), 0},
      {"pow(2,(3))", 0, 8, 0},
      {"pow((1+1),3)", 0, 8, 0},
      {"atan2(pow(x,2),y)", 0, std::atan2(9.0, 0.5), 0},
      {"2*(x+1)*(x-1)", 0, 16, 0},
      {"fabs(-2)", 0, 2, 0},
      {"abs(-2.5)", 0, 2.5, 0},  // the absolute value of a real, never truncated
      {"2.5e-8*2", 0, 5e-8, 0},
      {"1E+2-1", 0, 99, 0},
      {"M_PI/2", 0, M_PI / 2, 0},
      {"-(x)", 0, -3, 0},
      // A number is the whole operand: 2^3 is no power (there is no such
      // operator) and 2k no product; both would silently have been 2.
      {"2^3+5", LEX_UNKNOWN_IDENTIFIER, 0, 0},
      {"x^2", LEX_UNKNOWN_IDENTIFIER, 0, 0},
      {"2k1", LEX_UNKNOWN_IDENTIFIER, 0, 0},
      {"1e", LEX_UNKNOWN_IDENTIFIER, 0, 0},
      {"1.5.2", LEX_UNKNOWN_IDENTIFIER, 0, 0},
      {".5*2", 0, 1, 0},
      {"3.*2", 0, 6, 0},
  };
  for (const Case& c : cases) {
    // NAN and -1 are values no row expects, so an output that run leaves unset cannot pass for a
    // result.
    double v = NAN;
    int sum = -1;
    const int error = run(c.text, v, sum);
    EXPECT_EQ(error, c.error) << '"' << c.text << '"';
    if (c.error == 0 && error == 0) {
      // The tolerance is relative for large values and absolute near zero: about 1.5e-11 for 14,
      // and 1e-12 for 0.
      EXPECT_NEAR(v, c.value, 1e-12 * (1 + std::fabs(c.value))) << '"' << c.text << '"';
      EXPECT_EQ(sum, c.sum) << '"' << c.text << '"';
    }
  }
}

TEST_F(Lex, EveryFunctionOfTheTableCanBeCalled) {
  const double a = 0.3, b = 1.7;
  for (int f = 0; f < LEX_FUNC_COUNT; ++f) {
    // The argument count picks the form of the call; with one argument, lex_function below still
    // receives b.
    std::string text = std::string(lex_func_names[f]) + (lex_func_args(f) == 2 ? "(0.3,1.7)" : "(0.3)");
    double v = NAN;
    int sum = -1;
    ASSERT_EQ(run(text, v, sum), 0) << text;
    EXPECT_EQ(sum, 0) << text;
    EXPECT_DOUBLE_EQ(v, lex_function(f, a, b)) << text;
  }
  // Direct calls by index. Index 8 is the one fabs compiles to, as the group test below shows, and
  // index 0 takes the absolute value as well.
  EXPECT_DOUBLE_EQ(lex_function(8, -0.25, 0), 0.25);
  EXPECT_DOUBLE_EQ(lex_function(0, -0.25, 0), 0.25);
  EXPECT_DOUBLE_EQ(lex_function(19, 2, 10), 1024);
  EXPECT_EQ(lex_function(20, 1, 1), 0.0);
}

TEST_F(Lex, AssignmentsGoRightToLeftAndCreateUserNames) {
  double v = NAN;
  int sum = -1;
  // b is assigned first and its value then goes to a. Neither name exists beforehand, so both are
  // created in DICT_USER, while x below is found among the parameters and changed there.
  ASSERT_EQ(run("a=b=2", v, sum), 0);
  EXPECT_EQ(v, 2);
  EXPECT_EQ(param("a", DICT_USER), 2);
  EXPECT_EQ(param("b", DICT_USER), 2);
  ASSERT_EQ(run("x=x+1", v, sum), 0);
  EXPECT_EQ(v, 4);
  EXPECT_EQ(param("x"), 4);
  ASSERT_EQ(run("1=2", v, sum), 0);  // the constant named 1 now holds 2
  EXPECT_EQ(v, 2);
  ASSERT_EQ(run("1+0", v, sum), 0);
  EXPECT_EQ(v, 2);
}

TEST_F(Lex, SameCompiledExpressionTwiceGivesTheSameValueAndWorkNames) {
  char text[] = "sqrt(k1*(x+1))+sin((y))";
  lex_error_clear();
  cae_rec* c = lex_cae(text);
  ASSERT_NE(c, nullptr);
  const int work_names = dict_table[DICT_WORK]->count;
  // One work name for each bracket pair, with or without a function: (x+1), sqrt(...), (y) and
  // sin(...).
  EXPECT_EQ(work_names, 4);
  double v1 = 0, v2 = 0;
  EXPECT_EQ(cae_compute(c, v1), 0);
  EXPECT_EQ(cae_compute(c, v2), 0);
  EXPECT_EQ(v1, v2);
  EXPECT_DOUBLE_EQ(v1, std::sqrt(40.0) + std::sin(0.5));
  // Evaluating twice must not add work names, or a record computed many times would use up the
  // supply.
  EXPECT_EQ(dict_table[DICT_WORK]->count, work_names);
  // Parameters are read at evaluation time.
  dict_set(dict_table[DICT_PARAMETERS], "k1", 2.5);
  // The same record, not compiled again: k1*(x+1) is now 2.5*4 = 10, where it was 40.
  EXPECT_EQ(cae_compute(c, v1), 0);
  EXPECT_DOUBLE_EQ(v1, std::sqrt(10.0) + std::sin(0.5));
  EXPECT_EQ(cae_free(c), 0);
  // The conditional comes out null either way, so this checks that cae_free answers a null record
  // with 1.
  EXPECT_EQ(cae_free(c == nullptr ? c : nullptr), 1);
}

TEST_F(Lex, GroupIsReplacedByAWorkNameOfItsSpan) {
  char text[] = "(x)";
  cae_rec* c = lex_cae(text);
  ASSERT_NE(c, nullptr);
  // The group is overwritten in place by a marker byte and two digits, so the text keeps its
  // length and later columns do not shift.
  EXPECT_EQ(std::strlen(c->text), 3u);
  EXPECT_EQ(static_cast<unsigned char>(c->text[0]), 176);
  EXPECT_EQ(std::string(c->text + 1), "00");
  ASSERT_EQ(c->group_count, 1);
  EXPECT_EQ(c->groups[0].depth, 1);
  // -1 stands for plain brackets with no function name in front of them.
  EXPECT_EQ(c->groups[0].func, -1);
  cae_free(c);
  char call[] = "2+fabs(x)";
  c = lex_cae(call);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->groups[0].func, 8);
  // The span of a call starts at the function name, not at the bracket. Here it covers columns 2
  // to 8: the marker, "00" and four blanks as filling.
  EXPECT_EQ(c->groups[0].start, 2);
  EXPECT_STREQ(c->text + 3, "00    ");  // the span of fabs(x), 7 characters
  cae_free(c);
}

TEST_F(Lex, ErrorPositionPointsAtTheFault) {
  // Columns count from 0. An unknown function is reported at the last letter of its name, column 4
  // in a+foo(x), but a wrong argument count at the first letter. For "x + q" the 2 is the place of
  // q with the blanks left out.
  struct Where {
    const char* text;
    int error;
    int col;
  } where[] = {
      {"a+foo(x)", LEX_UNKNOWN_FUNCTION, 4},
      {"x + q", LEX_UNKNOWN_IDENTIFIER, 2},
      {"x*(y", LEX_NO_RIGHT_BRACKET, 2},
      {"x)", LEX_UNEXPECTED_RIGHT, 1},
      {"x+pow(2)", LEX_WRONG_ARG_COUNT, 2},
      {"*x", LEX_INVALID_OP_PLACE, 0},
  };
  for (const Where& w : where) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s", w.text);
    lex_error_clear();
    EXPECT_EQ(lex_cae(buf), nullptr) << w.text;
    EXPECT_EQ(lex_errno, w.error) << w.text;
    EXPECT_EQ(lex_errcol, w.col) << w.text;
    // lex_errpos points into the caller's own buffer, so it may be read only while buf is alive.
    EXPECT_EQ(lex_errpos, buf + w.col) << w.text;
  }
  lex_error_clear();
}

TEST_F(Lex, WorkNamesRunOutWithAClearErrorAndRestartWhenNoneIsAlive) {
  // 80 markers of 100 names: one text with more groups than that fails cleanly.
  std::string text;
  // 80 times 100 is 8000 names, so 8001 groups need one more than there are.
  for (int i = 0; i < 8001; ++i) text += "(x)+";
  text += "1";
  std::string copy = text;
  lex_error_clear();
  EXPECT_EQ(lex_cae(copy.data()), nullptr);
  EXPECT_EQ(lex_errno, LEX_WORK_NAMES_USED_UP);
  lex_error_clear();
  char ok[] = "(x)+(y)";
  cae_rec* c = lex_cae(ok);
  ASSERT_NE(c, nullptr);
  // The marker is the first one again: the failed compilation left no live record, so numbering
  // restarted.
  EXPECT_EQ(static_cast<unsigned char>(c->text[0]), 176);
  double v = 0;
  EXPECT_EQ(cae_compute(c, v), 0);
  EXPECT_EQ(v, 3.5);
  cae_free(c);
}

TEST_F(Lex, ArithmeticAndTexts) {
  double r = 0;
  // Operation 1 divides. On an error the result is the left operand, for a zero divisor as well as
  // for the unknown operation 13 below.
  EXPECT_EQ(lex_arithm(1.0, 0.0, 1, r), LEX_DIVISION_BY_ZERO);
  EXPECT_EQ(r, 1.0);
  lex_error_clear();
  EXPECT_EQ(lex_arithm(1.0, 2.0, 13, r), LEX_INVALID_OPERATION);
  EXPECT_EQ(r, 1.0);
  lex_error_clear();
  EXPECT_EQ(lex_arithm(5.0, 2.0, 12, r), 0);
  EXPECT_EQ(r, 2.0);
  // lang_flag is global, so the value found here is put back once both languages have been
  // checked.
  const int16_t saved = lang_flag;
  lang_flag = 0;
  EXPECT_STREQ(lex_error_text(8), "Unknown Function Name");
  EXPECT_STREQ(lex_error_text(4), "Divizion by zero in lex_arithm()");
  lang_flag = 1;
  EXPECT_STREQ(lex_error_text(13), "Пустое выражение"_cp);
  EXPECT_NE(lex_error_text(99), nullptr);
  lang_flag = saved;
  double v;
  EXPECT_EQ(cae_compute(nullptr, v), 1);
}
}  // namespace
