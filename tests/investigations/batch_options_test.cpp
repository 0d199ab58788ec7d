// Batch options: what is refused with status 2, and what a good option does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "investigations/batch.h"
#include "test_support.h"

namespace {
struct Refusal {
  const char* investigation;
  std::vector<std::string> options;
  const char* message;  // part of the text on standard error
};

TEST(BatchOptions, BadOptionsEndWithStatus2AndSayWhy) {
  const Refusal cases[] = {
      {"spectra", {}, "for --batch"},
      {"eigens", {"--variant=mech:5"}, "mech:0..4"},
      {"eigens", {"--variant=gas:1"}, "expected mech:N"},
      {"eigens", {"--variant=MY.VAR"}, "cannot open the file"},
      {"eigens", {"--set=Q9=1"}, "unknown parameter 'Q9'"},
      {"eigens", {"--set=M1"}, "NAME=VALUE"},
      {"eigens", {"--set=M1=abc"}, "NAME=VALUE"},
      {"eigens", {"--range=1:2"}, "START:END:POINTS"},
      {"eigens", {"--range=1:2:0"}, "1 <= POINTS <= 10000000"},
      {"eigens", {"--range=1:2:10000001"}, "1 <= POINTS <= 10000000"},
      {"eigens", {"--range=2:2:1000"}, "1000 points need an END different from START"},
      {"harmonics", {"--range=1:1.000000000001:100000"}, "too small to tell two arguments apart"},
      {"dynamics", {"--range=-1e308:1e308:1000"}, "too wide"},
      {"eigens", {"--range=1:4:101", "--picture=p.png"}, "--picture draws at most 100 points"},
      {"eigens", {"--friction=maybe"}, "on|off"},
      {"eigens", {"--vary=M1:0.1"}, "2 to 5 values"},
      {"eigens", {"--vary=M1:0.1,0,0.3"}, "non-zero"},
      {"eigens", {"--vary=S1:1,2"}, "the Eigens argument and the varied parameter"},
      {"harmonics", {"--rhs=10"}, "0..9"},
      {"dynamics", {"--ticks=0.3,0.2,0.1"}, "T1 <= T2 <= T3"},
      {"dynamics", {"--init=1,0,0"}, "4 numbers"},
      {"dynamics", {"--omega=fast"}, "a number"},
      {"eigens", {"--set=M1=0"}, "matrix test"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.empty() ? c.investigation : c.options[0]);
    const BatchResult r = run_batch(c.investigation, c.options);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    EXPECT_TRUE(r.rows.empty());
  }
}

// A number that is not finite (or cannot be held as a double) would run and
// write a CSV of nan; the message names the option, its value and the number.
TEST(BatchOptions, NumbersMustBeFinite) {
  struct Case {
    const char* investigation;
    std::string option, value;
    const char* fault;
  };
  const Case cases[] = {
      {"eigens", "range", "nan:1:10", "'nan' is not a finite number"},
      {"eigens", "range", "0:inf:10", "'inf' is not a finite number"},
      {"eigens", "range", "-Infinity:1:10", "'-Infinity' is not a finite number"},
      {"eigens", "range", "0:1e999:10", "'1e999' is too large"},
      {"eigens", "vary", "M1:1,nan", "'nan' is not a finite number"},
      {"eigens", "vary", "M1:1,-inf", "'-inf' is not a finite number"},
      {"eigens", "set", "M1=NaN", "'NaN' is not a finite number"},
      {"eigens", "set", "M1=-1e400", "'-1e400' is too large"},
      {"eigens", "set", "M1=1e-400", "'1e-400' is too small"},
      {"harmonics", "mult", "nan", "'nan' is not a finite number"},
      {"harmonics", "omega", "inf", "'inf' is not a finite number"},
      {"harmonics", "phase", "-nan", "'-nan' is not a finite number"},
      {"dynamics", "init", "nan,0,0,0", "'nan' is not a finite number"},
      {"dynamics", "init", "0,0,0,infinity", "'infinity' is not a finite number"},
      {"dynamics", "ticks", "nan,nan,nan", "'nan' is not a finite number"},
      {"dynamics", "ticks", "0,1,inf", "'inf' is not a finite number"},
      {"dynamics", "range", "0:nan(1):10", "'nan(1)' is not a finite number"},
  };
  for (const auto& c : cases) {
    const std::string arg = "--" + c.option + "=" + c.value;
    SCOPED_TRACE(arg);
    const BatchResult r = run_batch(c.investigation, {arg});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find("'" + c.value + "' for --" + c.option), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find(c.fault), std::string::npos) << r.errors;
    EXPECT_TRUE(r.rows.empty());
  }
}

// A subnormal is a number: it is taken as it is, and the message that follows
// is the true one, not a complaint about the form of the option.
TEST(BatchOptions, SubnormalValuesAreTaken) {
  const BatchResult zero_mass = run_batch("eigens", {"--set=M1=1e-320"});
  EXPECT_EQ(zero_mass.status, 2);
  EXPECT_NE(zero_mass.errors.find("matrix test"), std::string::npos) << zero_mass.errors;
  EXPECT_EQ(zero_mass.errors.find("NAME=VALUE"), std::string::npos) << zero_mass.errors;

  const BatchResult tiny = run_batch("eigens", {"--variant=mech:3", "--set=C2=4.9e-324"});
  ASSERT_EQ(tiny.status, 0) << tiny.errors;
  const BatchResult none = run_batch("eigens", {"--variant=mech:3", "--set=C2=0"});
  ASSERT_EQ(none.status, 0) << none.errors;
  ASSERT_EQ(tiny.rows.size(), none.rows.size());
  for (std::size_t i = 0; i < tiny.rows.size(); ++i)
    for (std::size_t j = 0; j < tiny.rows[i].size(); ++j)
      EXPECT_NEAR(tiny.rows[i][j], none.rows[i][j], 1e-12 * (1 + std::fabs(none.rows[i][j])));
}

TEST(BatchOptions, OptionsWithoutBatchAreRefused) {
  BatchOptions b;
  ASSERT_TRUE(batch_option("--variant=mech:1", b));
  EXPECT_FALSE(batch_option("--colour=red", b));
  EXPECT_FALSE(b.on);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(batch_main(b), 2);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("need --batch"), std::string::npos);
}

TEST(BatchOptions, SetRangeAndArgChangeTheEigensRun) {
  // "Two + Three": A = diag(M1, M2), C = [[C1+C2, -C2], [-C2, C2+C3]]; without
  // friction and with C2 = 0 the frequencies are sqrt(C1/M1) and sqrt(C3/M2).
  const BatchResult r =
      run_batch("eigens", {"--variant=mech:3", "--friction=off", "--set= C2 =0", "--set=M1=4",
                           "--arg=C1", "--range=1:9:250"});
  ASSERT_EQ(r.status, 0) << r.errors;
  ASSERT_EQ(r.rows.size(), 250u);  // in blocks of 100, with the step of the range
  for (int i = 0; i < 250; ++i) {
    EXPECT_EQ(r.rows[i][1], i);
    EXPECT_EQ(r.rows[i][2], 1 + i * (8.0 / 249));
  }
  for (const auto& row : r.rows) {
    const double c1 = row[2];
    const double expected[2] = {std::sqrt(c1 / 4), std::sqrt(2.0 / 1)};
    const double lo = std::fmin(expected[0], expected[1]), hi = std::fmax(expected[0], expected[1]);
    EXPECT_NEAR(row[3], lo, 1e-12 * hi);
    EXPECT_NEAR(row[5], hi, 1e-12 * hi);
  }
  EXPECT_NEAR(r.rows.back()[2], 9.0, 1e-15 * 9);
}

TEST(BatchOptions, StartEqualToEndGivesOnePointAtTheCurrentValue) {
  const BatchResult r = run_batch("eigens", {"--variant=mech:3", "--range=2:2:20"});
  ASSERT_EQ(r.status, 0) << r.errors;
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0][2], 2.0);  // C3, the argument, keeps its value 2.0
}

TEST(BatchOptions, WarningsGoToStandardErrorAndTheRunGoesOn) {
  // "Double Plane Pendulum" has a mode of about 15 rad/s: an output step of
  // 4/39 is more than a tenth of its period.
  const BatchResult r = run_batch("dynamics", {"--variant=mech:2"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.errors.find("Too big step !"), std::string::npos);
  EXPECT_EQ(r.rows.size(), 40u);
}

TEST(BatchOptions, VaryingModeGivesOneCurveSetPerValue) {
  const BatchResult r = run_batch("dynamics", {"--variant=mech:1", "--vary=M2:0.1,0.2,0.3,0.4"});
  ASSERT_EQ(r.status, 0) << r.errors;
  ASSERT_EQ(r.rows.size(), 160u);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(r.rows[s * 40][0], s);
  EXPECT_EQ(r.rows[0][3], r.rows[40][3]);  // every set starts from x(0)
  EXPECT_NE(r.rows[39][3], r.rows[79][3]);  // and the sets differ
}

}  // namespace
