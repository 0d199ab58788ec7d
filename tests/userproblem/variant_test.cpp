/*
 * Follows a user variant from its texts to the matrices of the current problem, and to a file and
 * back. uv_test_core compiles the texts, after which user_rhs answers requests by filling
 * cur_problem, the global arrays aa, bb and cc, or y_init. uv_select_core makes the variant
 * current, or leaves the first mechanics variant in place when it cannot be used. The file tests
 * write the variant with var_write_file and read it with var_read_file, whose report carries a
 * count of errors and a note for each.
 */
#include <cmath>
#include <cstdio>

#include "platform/cp866.h"
#include "userproblem/num_text.h"
#include "userproblem/var_file.h"
#include "variant_fixture.h"

namespace {
// The matrices are stored row by row, so in order 2 element (1,1), counted from 0, is aa[3].
double A(int r, int c, int n) { return aa[r * n + c]; }

TEST_F(VariantTest, UserModuleFillsTheRecordAndSymmetricMatrices) {
  sample2();
  ASSERT_EQ(user_variant.uv_state, UV_ENTERED);
  ASSERT_EQ(uv_test_core(), 0);
  ASSERT_EQ(user_variant.uv_state, UV_TESTED);
  cur_problem->rhs = user_rhs;
  // The requests build on each other: the parameters, with the order, are fetched before the
  // matrices.
  user_rhs(GET_PARAMETERS);
  EXPECT_STREQ(cur_problem->Problem_Name, "Two masses");
  EXPECT_STREQ(cur_problem->Stud_Name, "Default");
  EXPECT_EQ(cur_problem->nstsv, 2);
  EXPECT_STREQ(cur_problem->Par_Name[3], "k2");
  // The list of names ends with a null pointer after the four parameters.
  EXPECT_EQ(cur_problem->Par_Name[4], nullptr);
  user_rhs(GET_MATRICES);
  // m1+m2 is 1.5+0.5.
  EXPECT_DOUBLE_EQ(A(0, 0, 2), 2.0);
  EXPECT_DOUBLE_EQ(A(1, 1, 2), 0.5 * (1 + 2.5e-08));
  // The single text for (1,2) has to appear on both sides of the diagonal, at index 1 and index 2.
  EXPECT_DOUBLE_EQ(bb[1], -0.05);
  EXPECT_DOUBLE_EQ(bb[2], -0.05);
  // k1+(m1*2) is 4+3, and the root below comes from k1*(m2+1) = 4*1.5.
  EXPECT_DOUBLE_EQ(cc[0], 7.0);
  EXPECT_DOUBLE_EQ(cc[1], -4.0);
  EXPECT_DOUBLE_EQ(cc[2], -4.0);
  EXPECT_DOUBLE_EQ(cc[3], std::sqrt(6.0));
  // A changed parameter reaches the matrices through the dictionary.
  dict_set(dict_table[DICT_PARAMETERS], "k1", 9.0);
  user_rhs(GET_MATRICES);
  // 0.1*sqrt(9), without compiling the texts again.
  EXPECT_DOUBLE_EQ(bb[0], 0.3);
  y_init[1] = 5;
  user_rhs(GET_INIT_CONDITIONS);
  EXPECT_EQ(y_init[0], 1.0);
  EXPECT_EQ(y_init[1], 0.0);
}

TEST_F(VariantTest, OrderThreeIsSymmetric) {
  sample3();
  ASSERT_EQ(uv_test_core(), 0);
  cur_problem->rhs = user_rhs;
  user_rhs(GET_PARAMETERS);
  user_rhs(GET_MATRICES);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // Exact equality is right here, because both places get the value of one text rather than
      // two separate calculations.
      EXPECT_EQ(aa[r * 3 + c], aa[c * 3 + r]);
      EXPECT_EQ(bb[r * 3 + c], bb[c * 3 + r]);
      EXPECT_EQ(cc[r * 3 + c], cc[c * 3 + r]);
    }
  // 1/C+pow(C,2) with C = 0.25: 4 and 0.0625.
  EXPECT_DOUBLE_EQ(cc[8], 4 + 0.0625);
  EXPECT_DOUBLE_EQ(bb[1], -0.15);
  EXPECT_DOUBLE_EQ(cc[5], -4.0);  // element (2,3)
  EXPECT_DOUBLE_EQ(cc[7], -4.0);
}

TEST_F(VariantTest, SelectTakesAGoodVariantAndRefusesASingularOne) {
  sample2();
  ASSERT_EQ(uv_test_core(), 0);
  make_current(0, 1);
  // Reset so that the 2 checked below can only come from the selection.
  variant_table = 0;
  ASSERT_TRUE(uv_select_core(true));
  EXPECT_EQ(variant_table, 2);
  EXPECT_EQ(cur_problem->rhs, user_rhs);
  // The mark moves with the selection: set for table 2 and taken away from table 0.
  EXPECT_EQ(problem_marks[2], 1);
  EXPECT_EQ(problem_marks[0], 0);
  // A singular mass matrix: the previous problem stays.
  uv_first_mechanics();
  // The matrix becomes diagonal with 0 and m2, so its determinant is 0. Each text compiles on its
  // own, so uv_compile_all finds nothing and the refusal comes only from the selection.
  set_text(0, 0, "m1-m1");
  set_text(0, 1, "0");
  set_text(0, 2, "m2");
  ASSERT_EQ(uv_compile_all(), 0);
  // The window waits for a key, so the Enter has to be queued before the call.
  snap_then_enter();  // the Edit ERROR window
  EXPECT_FALSE(uv_select_core(true));
  EXPECT_EQ(variant_table, 0);
  EXPECT_EQ(cur_problem->rhs, mech_variants[0]);
}

TEST_F(VariantTest, TestWithABadTextGoesBackToTheFirstMechanicsVariant) {
  sample2();
  set_text(2, 1, "k1+nothing");
  make_current(0, 1);
  // The result is the number of texts that fail, here just the one for C(1,2).
  EXPECT_EQ(uv_test_core(), 1);
  EXPECT_EQ(user_variant.uv_state, UV_ENTERED);
  EXPECT_EQ(cur_problem->rhs, mech_variants[0]);
  // The texts that did compile are released too, so a failed test leaves no half-compiled variant.
  for (const uv_matrix& m : user_variant.expr)
    for (int e = 0; e < 3; ++e) EXPECT_EQ(m.compiled[e], nullptr);
}

TEST_F(VariantTest, NumbersKeepTheFixedFormUnlessItChangesThem) {
  // The fixed form is kept when it reads back as the same number. 1/3 would become 0.333333 and
  // 2.5e-08 would become 0.000000, so these switch to a form that keeps the value; a given width
  // is still filled with blanks on the left.
  EXPECT_EQ(num_text(0.1, "%lf"), "0.100000");
  EXPECT_EQ(num_text(1.0, "%10.5lf", 10), "   1.00000");
  EXPECT_EQ(num_text(2.5e-08, "%lf"), "2.5e-08");
  EXPECT_EQ(num_text(1.0 / 3, "%lf"), "0.3333333333333333");
  EXPECT_EQ(num_text(1e-7, "%10.5lf", 10), "     1e-07");
  for (double v : {2.5e-08, 1.0 / 3, 123456.789012345, -7e-300, 6.02e23}) {
    double back = 0;
    ASSERT_TRUE(num_parse(num_text(v, "%lf").c_str(), back));
    // Compared exactly, since a stored number must come back bit for bit and not merely close.
    EXPECT_EQ(back, v);
  }
  double v;
  EXPECT_FALSE(num_parse("nan", v));
  EXPECT_FALSE(num_parse("inf", v));
  EXPECT_FALSE(num_parse("1e999", v));
  // Blanks in front are skipped and reading stops at the first character that is no part of the
  // number. Values that are not finite, such as the overflowing 1e999 above, are refused.
  EXPECT_TRUE(num_parse("  -2.5e-3xyz", v));
  EXPECT_EQ(v, -2.5e-3);
}

TEST_F(VariantTest, FileRoundTripGivesTheSameVariant) {
  sample2();
  user_variant.varparnum = 2;
  // 1/7 has no exact six-decimal form, so it comes back equal only if the writer leaves the fixed
  // form.
  user_variant.Fomega = 1.0 / 7;
  user_variant.fampl[1] = 0.25;
  ASSERT_EQ(uv_test_core(), 0);
  const std::string path = temp_path("round.VAR");
  ASSERT_EQ(var_write_file(path.c_str()), 0);
  const std::string first = slurp(path);
  EXPECT_NE(first.find("k2 = 2.5e-08\n"), std::string::npos) << first;
  EXPECT_NE(first.find("m1 = 1.500000\n"), std::string::npos) << first;
  EXPECT_NE(first.find("   1.00000 # fample [0]\n"), std::string::npos) << first;
  EXPECT_NE(first.find("A(1,2) = 0\n"), std::string::npos) << first;
  // The file names its own path in the last line, so the second writing must use the same path for
  // the two texts to be equal.
  EXPECT_NE(first.find("#EOF <" + path + ">\n"), std::string::npos);
  // The copy shares the expression pointers with user_variant, so after uv_release only fields
  // held in the record itself, such as the name, may be read from it.
  const user_variant_rec before = user_variant;
  uv_release();
  const VarReadReport r = var_read_file(path.c_str());
  ASSERT_TRUE(r.opened);
  ASSERT_EQ(r.errors, 0) << (r.notes.empty() ? "" : r.notes[0]);
  // Reading also compiles and tests the texts, so a good file needs no separate uv_test_core.
  EXPECT_EQ(user_variant.uv_state, UV_TESTED);
  EXPECT_STREQ(user_variant.Problem_Name, before.Problem_Name);
  EXPECT_EQ(user_variant.varparnum, 2);
  EXPECT_EQ(user_variant.Fomega, 1.0 / 7);
  EXPECT_EQ(user_variant.fampl[1], 0.25);
  EXPECT_EQ(user_variant.par_value[3], 2.5e-08);
  EXPECT_EQ(uv_param_count(), 4);
  EXPECT_STREQ(user_variant.expr[2].text[2], "sqrt(k1*(m2+1))");
  ASSERT_EQ(var_write_file(path.c_str()), 0);  // over the old file
  // Equal bytes show that nothing was lost in reading and that the old contents were replaced, not
  // appended to.
  EXPECT_EQ(slurp(path), first);
  std::remove(path.c_str());
}

TEST_F(VariantTest, WritingIntoAMissingDirectoryFailsAndKeepsNothing) {
  sample2();
  ASSERT_EQ(uv_test_core(), 0);
  const std::string path = temp_path("no_such_dir") + "/x.VAR";
  EXPECT_EQ(var_write_file(path.c_str()), -1);
  EXPECT_FALSE(var_read_file(path.c_str()).opened);
}

// A good file, then faults put into it.
std::string good_file() {
  return "/* File <x.VAR>. */\n"
         "Vibe User Defined RHS Variant\n"
         "Spring pair # Problem_Name\n"
         "2   # nstsv\n"
         "0   # varparnum\n"
         "1   # rhsvar\n"
         "1   # friction\n"
         "   1.00000  # Fomega\n"
         "   0.00000  # Fphase\n"
         "   0.10000  # Fmult\n"
         "   0.10000  # Tick1\n"
         "   0.20000  # Tick2\n"
         "   0.30000  # Tick3\n"
         "   1.00000 # fample [0]\n"
         "   0.00000 # fample [1]\n"
         "m = 1.000000\n"
         "k = 2.000000\n"
         "#EOPars\n"
         "Matrix <A> Expression:\n"
         "A(1,1) = m\n"
         "A(1,2) = 0\n"
         "A(2,2) = m\n"
         "Matrix <B> Expression:\n"
         "B(1,1) = 0.1\n"
         "B(1,2) = 0\n"
         "B(2,2) = 0.1\n"
         "Matrix <C> Expression:\n"
         "C(1,1) = 2*k\n"
         "C(1,2) = -k\n"
         "C(2,2) = 2*k\n"
         "#EOF <x.VAR>\n";
}

std::string replace(std::string s, const std::string& from, const std::string& to) {
  const auto at = s.find(from);
  // A pattern that is not found fails the test, so a case cannot quietly run on the unchanged
  // file. Only the first occurrence is replaced.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

TEST_F(VariantTest, MalformedFilesAreCountedAndNamedNeverOverrun) {
  const std::string g = good_file();
  std::string many_params;
  // These take the place of m while k stays behind them, so the list is past its limit of 15
  // either way.
  for (int i = 0; i < 16; ++i) many_params += "p" + std::to_string(i) + " = 1\n";
  std::string junk;
  // 131 is odd, so 256 steps in a row give 256 different bytes: 7, 138, 13 and so on. The junk
  // thus holds zero bytes and line ends as well.
  for (int i = 0; i < 3000; ++i) junk += char((i * 131 + 7) % 256);
  const struct {
    const char* what;
    std::string text;
    int errors;
    const char* note;  // part of the first note, or null
  } cases[] = {
      {"good", g, 0, nullptr},
      {"empty", "", 2, "ends before line 1"},
      {"ends after the parameters", g.substr(0, g.find("Matrix <A>")), 1, "ends before line 19"},
      {"ends in the amplitudes", g.substr(0, g.find("   0.00000 # fample")), 2, "ends before line 15"},
      {"order 9", replace(g, "2   # nstsv", "9   # nstsv"), 2, "order 9"},
      {"order 0 is 2", replace(g, "2   # nstsv", "0   # nstsv"), 0, nullptr},
      {"name of 40", replace(g, "Spring pair", std::string(40, 'n')), 2, "longer than 39"},
      {"name of 39", replace(g, "Spring pair", std::string(39, 'n')), 0, nullptr},
      {"over-long line", replace(g, "m = 1.000000", "m = 1." + std::string(200, '0')), 2, "longer than 159"},
      {"long first line is fine", replace(g, "x.VAR>. */", std::string(300, 'p') + ">. */"), 0, nullptr},
      {"16 parameters", replace(g, "m = 1.000000\n", many_params), 1, "more than 15"},
      {"no parameters", replace(replace(g, "m = 1.000000\n", ""), "k = 2.000000\n", ""), 1, "No parameters"},
      // A value that does not convert is named with its line (it ended the
      // list without a word, and a later line took the blame).
      {"bad value", replace(g, "k = 2.000000", "k = two"), 1, "Line 17: the value <two> of <k> is not a number"},
      {"nan value", replace(g, "k = 2.000000", "k = nan"), 1, "Line 17: the value <nan> of <k>"},
      {"overflowing value", replace(g, "m = 1.000000", "m = 1e999"), 2, "Line 16: the value <1e999> of <m>"},
      {"empty value", replace(g, "k = 2.000000", "k =   # none"), 1, "Line 17: the value <> of <k>"},
      {"long value is cut", replace(g, "k = 2.000000", "k = " + std::string(150, 'x')),
       1, "<xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...> of <k>"},
      {"no name", replace(g, "k = 2.000000", " = 2"), 1, "Line 17: a parameter needs a name"},
      {"no number", replace(g, "   0.10000  # Fmult", "fast  # Fmult"), 2, "no number"},
      {"element without =", replace(g, "C(1,2) = -k", "C(1,2) -k"), 1, "needs \"=\""},
      {"unknown name", replace(g, "C(1,2) = -k", "C(1,2) = -q"), 1, "Unknown Identifier"},
      {"varparnum past the list", replace(g, "0   # varparnum", "7   # varparnum"), 1, "varparnum 7"},
      {"binary junk", junk, 0, nullptr},  // counted below: at least one
  };
  const std::string path = temp_path("bad.VAR");
  for (const auto& c : cases) {
    write_file(path, c.text);
    // Drops what the previous case read, so a state left by a good file cannot hide a failed
    // reading.
    uv_release();
    const VarReadReport r = var_read_file(path.c_str());
    ASSERT_TRUE(r.opened) << c.what;
    if (std::string(c.what) == "binary junk") {
      EXPECT_GE(r.errors, 1);
      EXPECT_FALSE(r.notes.empty());
      continue;
    }
    EXPECT_EQ(r.errors, c.errors) << c.what << ": " << (r.notes.empty() ? "" : r.notes[0]);
    // Each error must leave its own note; none may be counted without a word.
    EXPECT_EQ(int(r.notes.size()), r.errors) << c.what;
    if (c.note && !r.notes.empty()) {
      EXPECT_NE(r.notes[0].find(c.note), std::string::npos) << c.what << ": " << r.notes[0];
    }
    // The variant counts as tested exactly when the file had no errors.
    EXPECT_EQ(user_variant.uv_state == UV_TESTED, c.errors == 0) << c.what;
    // The two limits are checked for faulty files as well, where too many parameters or an
    // over-long name could run past the arrays.
    EXPECT_LE(uv_param_count(), UV_MAX_PARAMS);
    EXPECT_LT(std::strlen(user_variant.Problem_Name), size_t(UV_NAME_SIZE));
  }
  std::remove(path.c_str());
}

TEST_F(VariantTest, BadParameterValueIsNamedInRussianToo) {
  const std::string path = temp_path("bad_ru.VAR");
  write_file(path, replace(good_file(), "k = 2.000000", "k = 1e999"));
  lang_flag = 1;
  const VarReadReport r = var_read_file(path.c_str());
  // Set back before the first ASSERT, which leaves the test at once on failure and would carry
  // Russian into the tests that follow.
  lang_flag = 0;
  ASSERT_EQ(r.errors, 1);
  EXPECT_EQ(r.notes.at(0), cp866::from_utf8("Строка 17: значение <1e999> параметра <k> не число."));
  std::remove(path.c_str());
}

TEST_F(VariantTest, ReadValuesWithCommentsAndCutTexts) {
  // The text becomes 62 characters, longer than an element can hold. It is cut to UV_EXPR_LEN
  // without an error, and since the tail is only zeros, what remains still compiles.
  std::string g = replace(good_file(), "A(1,1) = m", "A(1,1) = m+" + std::string(60, '0'));
  const std::string path = temp_path("cut.VAR");
  write_file(path, g);
  const VarReadReport r = var_read_file(path.c_str());
  ASSERT_EQ(r.errors, 0) << (r.notes.empty() ? "" : r.notes[0]);
  EXPECT_EQ(std::strlen(user_variant.expr[0].text[0]), size_t(UV_EXPR_LEN));
  // These lines carry a comment after #, which must not become part of the number or of the name.
  EXPECT_EQ(user_variant.nstsv, 2);
  EXPECT_EQ(user_variant.rhsvar, 1);
  EXPECT_STREQ(user_variant.Problem_Name, "Spring pair");
  std::remove(path.c_str());
}
}  // namespace
