// The user variant on a started window library (headless), with the
// dictionaries, and a sample variant of order 2 or 3.
#pragma once
#include <gtest/gtest.h>
#include "support/temp_dir.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "../problem/problem_fixture.h"
#include "userproblem/dict.h"
#include "userproblem/lex.h"
#include "userproblem/user_variant.h"

class VariantTest : public ProblemTest {
 protected:
  void SetUp() override {
    ProblemTest::SetUp();
    ASSERT_EQ(dict_init(), 0);
    // The old contents are overwritten, not freed. This relies on the TearDown of the previous
    // test having called uv_release.
    user_variant = user_variant_rec{};
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp: the variant, then the dictionaries, then the base
    // fixture.
    uv_release();
    dict_done();
    ProblemTest::TearDown();
  }
  static void set_text(int m, int e, const char* text) {
    // The field is blanked to its full length so no rest of a longer old text survives, and
    // txt_rtrim then cuts the blanks behind the new one. uv_defaults must have run before, and
    // text may not exceed UV_EXPR_LEN.
    std::memset(user_variant.expr[m].text[e], ' ', UV_EXPR_LEN);
    std::memcpy(user_variant.expr[m].text[e], text, std::strlen(text));
    txt_rtrim(user_variant.expr[m].text[e]);
  }
  // Order 2: masses and springs, with brackets, sqrt and a product.
  static void sample2() {
    uv_defaults(2);
    std::strcpy(user_variant.Problem_Name, "Two masses");
    uv_set_param("m1", 1.5);
    uv_set_param("m2", 0.5);
    uv_set_param("k1", 4.0);
    // Too small for six decimals, where it would print as 0.000000, so the file tests can see
    // whether it survives.
    uv_set_param("k2", 2.5e-08);
    // The upper triangle in the order (1,1), (1,2), (2,2).
    const char* a[] = {"m1+m2", "0", "m2*(1+k2)"};
    const char* b[] = {"0.1*sqrt(k1)", "-0.05", "0.1*sqrt(k1+m1)"};
    const char* c[] = {"k1+(m1*2)", "-k1", "sqrt(k1*(m2+1))"};
    for (int e = 0; e < 3; ++e) {
      set_text(0, e, a[e]);
      set_text(1, e, b[e]);
      set_text(2, e, c[e]);
    }
    // set_text bypasses the editor, so the states are set by hand before uv_check_complete judges
    // the variant as entered.
    for (uv_matrix& m : user_variant.expr) m.state = UM_CLEAN;
    uv_check_complete();
  }
  static void sample3() {
    uv_defaults(3);
    uv_set_param("L", 2.0);
    uv_set_param("R", 0.3);
    uv_set_param("C", 0.25);
    // The upper triangle row by row: (1,1), (1,2), (1,3), (2,2), (2,3), (3,3).
    const char* a[] = {"L", "0", "0", "L*2", "0", "L"};
    const char* b[] = {"R", "-R/2", "0", "R", "0", "fabs(-R)"};
    const char* c[] = {"1/C", "-1/C", "0", "2/C", "-1/C", "1/C+pow(C,2)"};
    for (int e = 0; e < 6; ++e) {
      set_text(0, e, a[e]);
      set_text(1, e, b[e]);
      set_text(2, e, c[e]);
    }
    for (uv_matrix& m : user_variant.expr) m.state = UM_CLEAN;
    uv_check_complete();
  }
  static std::string temp_path(const char* name) {
    // The process id keeps test programs that run at the same time from sharing a file.
    return std::string(vibe_test_tmp()) + name + "_" + std::to_string(getpid());
  }
  static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
};
