// Batch ranges beyond 100 points: the interactive run code over blocks of at
// most 100, rows written as each block completes, against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "test_support.h"

namespace {
// " Two + Three " without friction and with C2 = 0: two uncoupled
// oscillators, A = diag(M1, M2) = diag(2, 1), C = diag(C1, C3) = diag(1, 2).
const std::vector<std::string> kUncoupled = {"--variant=mech:3", "--friction=off", "--set=C2=0"};

std::vector<std::string> with(std::vector<std::string> options, const std::string& more) {
  options.push_back(more);
  return options;
}

// Every point of every set once, at start + k step.
void expect_points(const BatchResult& r, int sets, long points, double start, double step) {
  ASSERT_EQ(long(r.rows.size()), sets * points);
  std::vector<int> seen(size_t(sets * points), 0);
  for (const auto& row : r.rows) {
    const int s = int(row[0]);
    const long k = long(row[1]);
    ASSERT_TRUE(s >= 0 && s < sets && k >= 0 && k < points) << s << " " << k;
    ++seen[size_t(s * points + k)];
    EXPECT_EQ(row[2], start + double(k) * step) << k;
  }
  for (int n : seen) EXPECT_EQ(n, 1);
}

TEST(BatchBlocks, EigensOverAThousandPointsOfTheArgument) {
  for (long points : {101L, 250L, 1000L}) {
    SCOPED_TRACE(points);
    const BatchResult r =
        run_batch("eigens", with(with(kUncoupled, "--arg=C1"), "--range=1:9:" + std::to_string(points)));
    ASSERT_EQ(r.status, 0) << r.errors;
    const double step = 8.0 / double(points - 1);
    expect_points(r, 1, points, 1, step);
    double worst = 0;
    for (const auto& row : r.rows) {
      const double w1 = std::sqrt(row[2] / 2), w3 = std::sqrt(2.0);
      worst = std::fmax(worst, std::fabs(row[3] - std::fmin(w1, w3)) + std::fabs(row[5] - std::fmax(w1, w3)));
    }
    EXPECT_LT(worst, 1e-12);
  }
}

TEST(BatchBlocks, HarmonicsOverAThousandFrequencies) {
  const BatchResult r = run_batch("harmonics", with(kUncoupled, "--range=2:9:1000"));
  ASSERT_EQ(r.status, 0) << r.errors;
  expect_points(r, 1, 1000, 2, 7.0 / 999);
  double worst = 0;
  for (const auto& row : r.rows) {
    const double w = row[2];
    const double x1 = 0.1 / (1 - 2 * w * w), x2 = 0.1 / (2 - w * w);  // Fmult 0.1, phase 0
    worst = std::fmax(worst, std::fabs(row[3] - x1) / std::fabs(x1) + std::fabs(row[4]) +
                                 std::fabs(row[5] - x2) / std::fabs(x2) + std::fabs(row[6]));
  }
  EXPECT_LT(worst, 1e-12);
}

// The varying mode: every block runs every set; the rows come block by
// block, each set's rows of the block together.
TEST(BatchBlocks, VaryingModeEveryBlockEverySet) {
  const BatchResult r = run_batch(
      "eigens", with(with(with(kUncoupled, "--arg=C1"), "--vary=C3:1,4,9"), "--range=1:9:230"));
  ASSERT_EQ(r.status, 0) << r.errors;
  expect_points(r, 3, 230, 1, 8.0 / 229);
  const double c3[3] = {1, 4, 9};
  double worst = 0;
  for (const auto& row : r.rows) {
    const double w1 = std::sqrt(row[2] / 2), w3 = std::sqrt(c3[int(row[0])]);
    worst = std::fmax(worst, std::fabs(row[3] - std::fmin(w1, w3)) + std::fabs(row[5] - std::fmax(w1, w3)));
  }
  EXPECT_LT(worst, 1e-12);
}

// A hundred points or fewer run as one block, as before: same rows.
TEST(BatchBlocks, UpToOneHundredPointsOneRun) {
  const BatchResult r = run_batch("eigens", with(with(kUncoupled, "--arg=C1"), "--range=1:9:100"));
  ASSERT_EQ(r.status, 0) << r.errors;
  expect_points(r, 1, 100, 1, 8.0 / 99);
}
}  // namespace
