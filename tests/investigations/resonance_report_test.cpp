// The resonance report of Harmonics runs: an oscillator against its closed
// forms, the note for a range without eigen frequencies, and the batch table
// of Problem No. 6.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "investigations/investigations.h"
#include "investigations/resonance_report.h"
#include "problem/problem.h"
#include "test_support.h"
#include "tui/core.h"

namespace {
struct BatchFlag {
  BatchFlag() { inv_batch = 1; }
  ~BatchFlag() { inv_batch = 0; }
};

void harmonics_over(double lo, double hi, int points) {
  cur_problem->range_start[INV_HARMONICS] = lo;
  cur_problem->range_end[INV_HARMONICS] = hi;
  cur_problem->points[INV_HARMONICS] = int16_t(points);
  ASSERT_EQ(harm_run(), 0);
}

// m = 2, b = 0.08, k = 18: w0 = 3, z = b / (2 sqrt(km)) = 1/150.
TEST(ResonanceReport, OscillatorAgainstClosedForms) {
  BatchFlag batch;
  const double m = 2, b = 0.08, k = 18;
  install_oscillator({m, b, k});
  cur_problem->Fmult = 0.5;
  harmonics_over(2, 4, 40);
  static ResonanceTable t;
  ASSERT_TRUE(resonance_table(t));
  ASSERT_EQ(t.count, 1);
  const ResonanceRow& r = t.rows[0];
  const double w0 = 3, z = b / (2 * std::sqrt(k * m)), wr = w0 * std::sqrt(1 - 2 * z * z);
  const auto D = [&](double s) { return (k - m * s) * (k - m * s) + b * b * s; };
  const double qb = b * b - 2 * k * m, qc = k * k - 2 * D(wr * wr), root = std::sqrt(qb * qb - 4 * m * m * qc);
  const double dw = std::sqrt((-qb + root) / (2 * m * m)) - std::sqrt((-qb - root) / (2 * m * m));
  EXPECT_EQ(r.peak, 0);
  EXPECT_NEAR(r.omega / wr, 1, 1e-6);
  EXPECT_NEAR(r.amplitude / (0.5 / std::sqrt(D(wr * wr))), 1, 1e-6);
  EXPECT_NEAR(r.bandwidth / dw, 1, 1e-6);
  EXPECT_NEAR(r.q / (wr / dw), 1, 1e-6);
  EXPECT_NEAR(r.bandwidth / (2 * z * w0), 1, 1e-2);  // light damping
  // the nearest eigen frequency: the damped one, w0 sqrt(1 - z^2)
  EXPECT_NEAR(r.eigen, w0 * std::sqrt(1 - z * z), 1e-12);
  EXPECT_NEAR(r.distance, (wr - r.eigen) / r.eigen, 1e-9);
  EXPECT_FALSE(t.none_in_range);
  char line[120] = "untouched";
  EXPECT_FALSE(resonance_status_note(line, sizeof line));
  EXPECT_STREQ(line, "untouched");
}

TEST(ResonanceReport, RangeWithoutEigenFrequencyIsNamed) {
  BatchFlag batch;
  install_oscillator({2, 0.08, 18});
  harmonics_over(5, 9, 40);
  static ResonanceTable t;
  ASSERT_TRUE(resonance_table(t));
  ASSERT_EQ(t.count, 1);
  EXPECT_EQ(t.rows[0].peak, -1);
  EXPECT_TRUE(t.none_in_range);
  ASSERT_EQ(t.eigen_count, 1);
  char line[120];
  lang_flag = 0;
  resonance_note(t, line, sizeof line);
  EXPECT_STREQ(line, " No eigen frequency in 5..9; they are: 3");
  ASSERT_TRUE(resonance_status_note(line, sizeof line));
  EXPECT_STREQ(line, " No eigen freq. in 5..9: 3");
  lang_flag = 1;
  resonance_status_note(line, sizeof line);
  EXPECT_EQ(std::string(line).find(" 3"), std::string(line).size() - 2);
  EXPECT_STRNE(line, " No eigen freq. in 5..9: 3");
  lang_flag = 0;
}

// No results, or one point: nothing to report.
TEST(ResonanceReport, NeedsARangeOfResults) {
  BatchFlag batch;
  install_oscillator({2, 0.08, 18});
  static ResonanceTable t;
  EXPECT_FALSE(resonance_table(t));
  harmonics_over(3, 3, 1);
  EXPECT_FALSE(resonance_table(t));
}

// Problem No. 6 over 0.2..1.5: every coordinate peaks near its two eigen
// frequencies 0.3434 and 0.6507; the default range 1..9 holds neither.
TEST(ResonanceReport, BatchProblemNo6) {
  const BatchResult r = run_batch("resonances", {"--variant=elec:1", "--range=0.2:1.5:40"});
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.header, "set,coordinate,peak,omega,amplitude,low,high,bandwidth,q,eigen,distance");
  for (int v = 1; v <= 3; ++v) {
    bool low = false, high = false;
    for (const auto& row : r.rows) {
      if (row[1] != v || row[4] < 0.1) continue;  // the strong peaks only
      low = low || std::fabs(row[3] - 0.34) < 0.01;
      high = high || std::fabs(row[3] - 0.65) < 0.01;
      EXPECT_LT(std::fabs(row[10]), 0.01) << "near its eigen frequency";
      EXPECT_GT(row[8], 10);
      EXPECT_NEAR(row[7], row[6] - row[5], 1e-15);
    }
    EXPECT_TRUE(low && high) << "coordinate " << v;
  }
  const BatchResult d = run_batch("resonances", {"--variant=elec:1"});
  ASSERT_EQ(d.status, 0);
  ASSERT_EQ(d.rows.size(), 3u);
  for (const auto& row : d.rows) EXPECT_TRUE(std::isnan(row[2]));
  EXPECT_NE(d.errors.find("No eigen frequency in 1..9; they are: 0.3434 0.6507"), std::string::npos)
      << d.errors;
}
}  // namespace

namespace {
// " L12 Effect " has a mass matrix that is not positive definite: the report
// computes what it can and tells nothing it does not know (with friction
// the growing root has no frequency of its own; without friction the eigen
// frequencies are not computed at all, so there is no note either).
TEST(ResonanceReport, IndefiniteMassSaysNothingFalse) {
  const BatchResult with = run_batch("resonances", {"--variant=elec:0", "--range=0.1:0.5:40"});
  ASSERT_EQ(with.status, 0);
  EXPECT_EQ(with.errors, "");
  ASSERT_EQ(with.rows.size(), 2u);
  EXPECT_NEAR(with.rows[0][9], 0.18897582031966656, 1e-12);
  const BatchResult without =
      run_batch("resonances", {"--variant=elec:0", "--range=1:9:40", "--friction=off"});
  ASSERT_EQ(without.status, 0);
  EXPECT_EQ(without.errors.find("No eigen frequency"), std::string::npos) << without.errors;
}
}  // namespace

namespace {
// Without friction only a pole is unbounded. Problem mech:3 over 0.2..3 has
// its two eigen frequencies there, and |X1| a finite maximum near 2.67 (35 %
// from either) that the dense scan of the Harmonics run puts at 0.005267.
TEST(ResonanceReport, UndampedOnlyPolesAreUnbounded) {
  const BatchResult r =
      run_batch("resonances", {"--variant=mech:3", "--range=0.2:3:100", "--friction=off"});
  ASSERT_EQ(r.status, 0) << r.errors;
  int poles = 0, finite = 0;
  for (const auto& row : r.rows) {
    if (std::isnan(row[2])) continue;
    EXPECT_TRUE(row[1] == 1 || row[1] == 2) << "coordinates from 1";
    if (std::isinf(row[4])) {
      ++poles;
      EXPECT_LT(std::fabs(row[10]), 1e-12) << "a pole is an eigen frequency: " << row[3];
      continue;
    }
    ++finite;
    EXPECT_EQ(row[1], 1);
    EXPECT_NEAR(row[3], 2.6686, 1e-3);
    EXPECT_NEAR(row[4], 0.005267, 1e-5);
    EXPECT_GT(std::fabs(row[10]), 0.3);
  }
  EXPECT_EQ(poles, 4);  // both coordinates at both eigen frequencies
  EXPECT_EQ(finite, 1);
}

// m = 1, k = 4 without friction over 1..3 by 5 points: the pole w = 2 is a
// grid point (the run stores a zero there); it is one row, not one per side.
TEST(ResonanceReport, PoleOnAGridPointIsOneRow) {
  BatchFlag batch;
  install_oscillator({1, 0, 4});
  cur_problem->friction = 0;
  harmonics_over(1, 3, 5);
  static ResonanceTable t;
  ASSERT_TRUE(resonance_table(t));
  ASSERT_EQ(t.count, 1);
  EXPECT_EQ(t.rows[0].omega, 2.0);
  EXPECT_TRUE(std::isinf(t.rows[0].amplitude));
  cur_problem->friction = 1;
}
}  // namespace
