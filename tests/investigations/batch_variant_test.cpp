// Batch runs of variant files: a file that restates a built-in variant gives
// its results, and the shipped samples run.
#include <gtest/gtest.h>
#include "support/temp_dir.h"
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {
// The demonstration variant (mech:0) written as a variant file.
const char* const demo_var =
    "/* File <demo.VAR>. */\n"
    "Vibe User Defined RHS Variant\n"
    "Demo again # Problem_Name\n"
    "2   # nstsv\n"
    "1   # varparnum\n"
    "1   # rhsvar\n"
    "1   # friction\n"
    "   1.00000  # Fomega\n"
    "   0.00000  # Fphase\n"
    "   0.10000  # Fmult\n"
    "   0.10000  # Tick1\n"
    "   0.20000  # Tick2\n"
    "   0.30000  # Tick3\n"
    "   1.00000 # fample [0]\n"
    "   1.00000 # fample [1]\n"
    "C1 = 1.000000\nC2 = 2.000000\nC3 = 1.000000\n"
    "b11 = 0.020000\nb12 = 0.010000\nb22 = 0.020000\n"
    "#EOPars\n"
    "Matrix <A> Expression:\nA(1,1) = 2\nA(1,2) = 0\nA(2,2) = 1\n"
    "Matrix <B> Expression:\nB(1,1) = b11\nB(1,2) = b12\nB(2,2) = b22\n"
    "Matrix <C> Expression:\nC(1,1) = C1+C2\nC(1,2) = -C2\nC(2,2) = C2+C3\n"
    "#EOF <demo.VAR>\n";

// Runs each investigation twice, once by the built-in name and once from the file, and compares
// header, row count and every cell. Any difference in how the file's text is read shows up as a
// differing number.
TEST(BatchVariantFile, RestatedBuiltInVariantGivesItsResults) {
  // The process id in the name keeps test processes that run side by side from overwriting each
  // other's file.
  const std::string path =
      std::string(vibe_test_tmp()) + "demo_" + std::to_string(getpid()) + ".VAR";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the first run opens it.
  std::ofstream(path) << demo_var;
  for (const char* inv : {"eigens", "harmonics", "dynamics"}) {
    const BatchResult builtin = run_batch(inv, {"--variant=mech:0"});
    const BatchResult user = run_batch(inv, {"--variant=" + path});
    ASSERT_EQ(builtin.status, 0) << builtin.errors;
    ASSERT_EQ(user.status, 0) << user.errors;
    EXPECT_EQ(user.header, builtin.header);
    ASSERT_EQ(user.rows.size(), builtin.rows.size()) << inv;
    // Two equally short tables would also agree, so a minimum size is required before the cells
    // are compared.
    ASSERT_GT(user.rows.size(), 10u);
    for (size_t r = 0; r < user.rows.size(); ++r)
      for (size_t c = 0; c < user.rows[r].size(); ++c)
        EXPECT_DOUBLE_EQ(user.rows[r][c], builtin.rows[r][c]) << inv << " row " << r << " col " << c;
  }
  // Options apply to a file's variant as to a built-in one.
  const BatchResult set = run_batch("eigens", {"--variant=" + path, "--set=C3=5", "--range=1:2:2"});
  // Two points from 1 to 2, so rows[1] below is the end of the range, computed with C3 = 5 in
  // place of the file's 1.
  const BatchResult set_builtin = run_batch("eigens", {"--variant=mech:0", "--set=C3=5", "--range=1:2:2"});
  ASSERT_EQ(set.status, 0) << set.errors;
  ASSERT_EQ(set.rows.size(), 2u);
  for (size_t c = 0; c < set.rows[1].size(); ++c) EXPECT_DOUBLE_EQ(set.rows[1][c], set_builtin.rows[1][c]);
  std::remove(path.c_str());
}

TEST(BatchVariantFile, ShippedSamplesRunAndBadFilesAreRefused) {
  for (const char* name : {"TwoMass.VAR", "Ladder3.VAR", "Pendulum.VAR"}) {
    const BatchResult r = run_batch("eigens", {std::string("--variant=") + VIBE_DATA_DIR + "/" + name});
    EXPECT_EQ(r.status, 0) << name << ": " << r.errors;
    ASSERT_FALSE(r.rows.empty()) << name;
    // The first three columns are set, point and arg, so index 3 is the first stored value.
    for (double v : r.rows[0]) EXPECT_TRUE(std::isfinite(v)) << name;
    EXPECT_GT(r.rows[0][3], 0.0) << name;  // a positive frequency
  }
  const std::string path =
      std::string(vibe_test_tmp()) + "bad_" + std::to_string(getpid()) + ".VAR";
  std::string singular = demo_var;
  // Ten is the length of the replaced text. A(1,2) is 0 already, so clearing the two diagonal
  // entries leaves A entirely zero.
  singular.replace(singular.find("A(1,1) = 2"), 10, "A(1,1) = 0");
  singular.replace(singular.find("A(2,2) = 1"), 10, "A(2,2) = 0");
  std::ofstream(path) << singular;
  const BatchResult r = run_batch("eigens", {"--variant=" + path});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.errors.find("matrix test"), std::string::npos) << r.errors;
  // Opening the same path again truncates it, so nothing of the singular variant remains. The text
  // ends right after the order line, and the error has to name that order.
  std::ofstream(path) << "/* x */\nVibe\nName\n9 # nstsv\n";
  const BatchResult order = run_batch("eigens", {"--variant=" + path});
  EXPECT_EQ(order.status, 2);
  EXPECT_NE(order.errors.find("order 9"), std::string::npos) << order.errors;
  std::remove(path.c_str());
}

// Every window the matrix test can open answers itself in batch: its text on
// standard error, then status 2; none waits for a key (a key read there
// would come from whatever script runs the process).
TEST(BatchVariantFile, EveryBoxOfTheMatrixTestAnswersItself) {
  const std::string path =
      std::string(vibe_test_tmp()) + "boxes_" + std::to_string(getpid()) + ".VAR";
  // The text is taken by value, so each call edits its own copy and calls can be nested. If the
  // searched text is absent, replace throws out_of_range instead of quietly testing an unchanged
  // variant.
  auto with = [](std::string text, const char* from, const char* to) {
    text.replace(text.find(from), std::strlen(from), to);
    return text;
  };
  const std::string zero_a =
      with(with(demo_var, "A(1,1) = 2", "A(1,1) = 0"), "A(2,2) = 1", "A(2,2) = 0");
  // A becomes [[1, 1], [1, 1]]: no entry is zero, yet the determinant is 1*1 - 1*1 = 0. It is
  // expected to bring up a different box from the all-zero A.
  const std::string ones_a = with(with(with(demo_var, "A(1,1) = 2", "A(1,1) = 1"), "A(1,2) = 0",
                                       "A(1,2) = 1"), "A(2,2) = 1", "A(2,2) = 1");
  // A keeps its regular values 2, 0, 1 here, so the rejection has to come from C.
  const std::string zero_c = with(with(with(demo_var, "C(1,1) = C1+C2", "C(1,1) = 0"),
                                       "C(1,2) = -C2", "C(1,2) = 0"), "C(2,2) = C2+C3", "C(2,2) = 0");
  struct Case {
    std::string file;  // empty: a built-in variant made bad by --set
    std::vector<std::string> options;
    const char* box;
  };
  // The last case reaches a zero C through options: with C1 = C2 = C3 = 0 the file's C1+C2, -C2
  // and C2+C3 all vanish.
  const Case cases[] = {
      {zero_a, {}, "vibe: Error: in M_FGauss"},
      {ones_a, {}, "vibe: * Edit ERROR *: Matrix  <A>  is  Singular."},
      {zero_c, {}, "vibe: * Edit ERROR *: Matrix  <C>  is  Singular."},
      {"", {"--variant=mech:4", "--set=M1=0", "--set=M2=0"}, "vibe: Error: in M_FGauss"},
      {demo_var, {"--set=C1=0", "--set=C2=0", "--set=C3=0"},
       "vibe: * Edit ERROR *: Matrix  <C>  is  Singular."},
  };
  for (const Case& c : cases)
    for (const char* inv : {"eigens", "harmonics", "dynamics"}) {
      // A fresh copy for each run, since the variant option is inserted into it below.
      std::vector<std::string> options = c.options;
      if (!c.file.empty()) {
        std::ofstream(path) << c.file;
        options.insert(options.begin(), "--variant=" + path);
      }
      const BatchResult r = run_batch(inv, options);
      EXPECT_EQ(r.status, 2) << c.box << " " << inv;
      EXPECT_NE(r.errors.find(c.box), std::string::npos) << inv << ": " << r.errors;
      // The box's own text is not enough: the closing refusal must follow it on standard error
      // too.
      EXPECT_NE(r.errors.find("the matrix test rejects"), std::string::npos) << r.errors;
    }
  std::remove(path.c_str());
}
}  // namespace
