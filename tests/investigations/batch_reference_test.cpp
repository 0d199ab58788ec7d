// Batch runs of every built-in variant against numpy/scipy references
// (gen_investigation_fixture.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "test_support.h"

namespace {
struct EigenRef {
  const char* variant;
  const char* vary;
  int n, sets;
  std::vector<double> args, damped, undamped;
};
const std::vector<EigenRef> kEigens = {
#include "eigens_fixture.inc"
};

struct HarmRef {
  const char* variant;
  const char* vary;
  int n, sets;
  std::vector<double> args, values;
};
const std::vector<HarmRef> kHarmonics = {
#include "harmonics_fixture.inc"
};

std::vector<std::string> options_of(const char* variant, const char* vary,
                                     std::vector<std::string> more = {}) {
  more.push_back(std::string("--variant=") + variant);
  if (*vary) more.push_back(std::string("--vary=") + vary);
  return more;
}

std::string expected_header(int n) {
  std::string h = "set,point,arg";
  for (int i = 1; i <= n; ++i) h += ",r1_" + std::to_string(i) + ",r2_" + std::to_string(i);
  return h;
}

// The largest deviation of the n stored pairs from the 2n reference pairs at
// one point, scaled by the largest modulus there. Equal reference frequencies
// (real roots) may come in either order.
double eigen_deviation(const std::vector<double>& row, const double* ref, int n) {
  double mod = 0;
  for (int j = 0; j < 2 * n; ++j) mod = std::fmax(mod, std::hypot(ref[2 * j], ref[2 * j + 1]));
  double worst = 0;
  for (int i = 0; i < n; ++i) {
    const double p = row[3 + 2 * i], q = row[4 + 2 * i];
    double best = INFINITY;
    for (int j = 0; j < 2 * n; ++j)
      if (ref[2 * j] == ref[2 * i] || j == i)
        best = std::fmin(best, std::fmax(std::fabs(p - ref[2 * j]), std::fabs(q - ref[2 * j + 1])));
    worst = std::fmax(worst, best / mod);
  }
  return worst;
}

TEST(BatchEigens, EveryVariantWithFrictionMatchesReference) {
  for (const auto& ref : kEigens) {
    SCOPED_TRACE(std::string(ref.variant) + " " + ref.vary);
    const BatchResult r = run_batch("eigens", options_of(ref.variant, ref.vary));
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.header, expected_header(ref.n));
    const int points = int(ref.args.size());
    ASSERT_EQ(int(r.rows.size()), ref.sets * points);
    double worst = 0;
    for (int s = 0; s < ref.sets; ++s)
      for (int k = 0; k < points; ++k) {
        const auto& row = r.rows[s * points + k];
        ASSERT_EQ(int(row.size()), 3 + 2 * ref.n);
        EXPECT_EQ(row[0], s);
        EXPECT_EQ(row[1], k);
        EXPECT_NEAR(row[2], ref.args[k], 1e-15 * std::fabs(ref.args[k]));
        const double* pairs = &ref.damped[size_t(s * points + k) * 4 * ref.n];
        worst = std::fmax(worst, eigen_deviation(row, pairs, ref.n));
      }
    EXPECT_LT(worst, 1e-9);
  }
}

TEST(BatchEigens, EveryVariantWithoutFrictionMatchesReference) {
  for (const auto& ref : kEigens) {
    if (ref.undamped.empty()) continue;  // indefinite mass matrix
    SCOPED_TRACE(std::string(ref.variant) + " " + ref.vary);
    const BatchResult r =
        run_batch("eigens", options_of(ref.variant, ref.vary, {"--friction=off"}));
    ASSERT_EQ(r.status, 0) << r.errors;
    const int points = int(ref.args.size());
    ASSERT_EQ(int(r.rows.size()), ref.sets * points);
    double worst = 0;
    for (int row_no = 0; row_no < int(r.rows.size()); ++row_no) {
      const auto& row = r.rows[row_no];
      const double* u = &ref.undamped[size_t(row_no) * ref.n];
      // Compared as lambda = p |p| over the largest: a free chain's zero
      // frequency is rounding noise in both.
      double lmax = 0;
      for (int i = 0; i < ref.n; ++i) lmax = std::fmax(lmax, u[i] * u[i]);
      for (int i = 0; i < ref.n; ++i) {
        const double p = row[3 + 2 * i];
        EXPECT_EQ(row[4 + 2 * i], 0.0);
        worst = std::fmax(worst, std::fabs(p * std::fabs(p) - u[i] * std::fabs(u[i])) / lmax);
      }
    }
    EXPECT_LT(worst, 1e-9);
  }
}

// " L12 Effect " has L12^2 > L11 L22 (inductance matrix not positive
// definite). Without friction the generalized route gave 0.18251 and 0.36609
// where the roots are 0.18898 and a growing one: it refuses now. With
// friction it computes as before and says once per run that the system has
// growing solutions, over every curve set.
TEST(BatchEigens, IndefiniteMassMatrix) {
  const BatchResult off = run_batch("eigens", {"--variant=elec:0", "--friction=off"});
  EXPECT_EQ(off.status, 2);
  EXPECT_NE(off.errors.find("Mass Matrix is not positive definite."), std::string::npos)
      << off.errors;
  EXPECT_TRUE(off.rows.empty());
  const std::string warning = "vibe: warning: Mass Matrix is not positive definite: the system "
                              "has growing solutions.";
  for (const char* vary : {"", "R1:0.01,0.02,0.03"}) {
    SCOPED_TRACE(vary);
    const BatchResult on = run_batch("eigens", options_of("elec:0", vary));
    ASSERT_EQ(on.status, 0) << on.errors;
    const auto first = on.errors.find(warning);
    EXPECT_NE(first, std::string::npos) << on.errors;
    EXPECT_EQ(on.errors.find(warning, first + 1), std::string::npos) << on.errors;
  }
  // A positive definite variant says nothing of the kind.
  for (const char* variant : {"elec:1", "mech:1"}) {
    const BatchResult r = run_batch("eigens", {std::string("--variant=") + variant});
    EXPECT_EQ(r.errors.find("positive definite"), std::string::npos) << variant;
  }
}

TEST(BatchHarmonics, EveryVariantMatchesReference) {
  for (const auto& ref : kHarmonics) {
    SCOPED_TRACE(std::string(ref.variant) + " " + ref.vary);
    const BatchResult r = run_batch("harmonics", options_of(ref.variant, ref.vary));
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.header, expected_header(ref.n));
    const int points = int(ref.args.size());
    ASSERT_EQ(int(r.rows.size()), ref.sets * points);
    double worst = 0;
    for (int row_no = 0; row_no < int(r.rows.size()); ++row_no) {
      const auto& row = r.rows[row_no];
      EXPECT_NEAR(row[2], ref.args[row_no % points], 1e-15 * ref.args[row_no % points]);
      const double* x = &ref.values[size_t(row_no) * 2 * ref.n];
      double scale = 0;
      for (int v = 0; v < ref.n; ++v) scale = std::fmax(scale, std::hypot(x[2 * v], x[2 * v + 1]));
      for (int v = 0; v < ref.n; ++v)
        worst = std::fmax(worst, std::hypot(row[3 + 2 * v] - x[2 * v], row[4 + 2 * v] - x[2 * v + 1]) /
                                     scale);
    }
    EXPECT_LT(worst, 1e-9);
  }
}

}  // namespace
