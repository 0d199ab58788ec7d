// The exact solution beside the integrator's: the batch's exact columns
// against an exponential formed independently (Eigen), and their options.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <unsupported/Eigen/MatrixFunctions>
#include <cmath>
#include <string>

#include "test_support.h"

namespace {
// " Two + Three " without friction or force: A = diag(M1, M2) = diag(2, 1),
// C = [[C1 + C2, -C2], [-C2, C2 + C3]] with C1, C2, C3 = 1, 1.5, 2.
Eigen::Vector4d free_state(double tau, const Eigen::Vector4d& y0, double c2) {
  Eigen::Matrix4d F = Eigen::Matrix4d::Zero();
  F(0, 2) = F(1, 3) = 1;
  const double c1 = 1, c3 = 2, m1 = 2, m2 = 1;
  F(2, 0) = -(c1 + c2) / m1, F(2, 1) = c2 / m1;
  F(3, 0) = c2 / m2, F(3, 1) = -(c2 + c3) / m2;
  return (F * tau).exp() * y0;
}

// One block, and a range of 250 points run in blocks of 100: the exact
// solution goes on across the blocks from its own state.
TEST(DynExactBatch, ExactColumnsOfAFreeRun) {
  for (int points : {60, 250}) {
    const BatchResult r =
        run_batch("dynamics", {"--variant=mech:3", "--rhs=0", "--friction=off", "--init=0.5,-0.25,0,1",
                               "--range=-1:9:" + std::to_string(points), "--exact"});
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.header, "set,point,arg,r1_1,r2_1,r1_2,r2_2,x1_exact,x2_exact,v1_exact,v2_exact");
    ASSERT_EQ(r.rows.size(), size_t(points));
    const Eigen::Vector4d y0(0.5, -0.25, 0, 1);
    for (const auto& row : r.rows) {
      ASSERT_EQ(row.size(), 11u);
      const Eigen::Vector4d ref = free_state(row[2] - (-1.0), y0, 1.5);
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(row[7 + i], ref[i], 1e-12) << points << " point " << row[1];
    }
  }
}

// Each curve set has its own parameters, hence its own exact solution.
TEST(DynExactBatch, EveryCurveSetItsOwn) {
  const BatchResult r = run_batch("dynamics", {"--variant=mech:3", "--rhs=0", "--friction=off",
                                               "--vary=C2:0.5,3", "--range=0:5:11", "--exact"});
  ASSERT_EQ(r.status, 0) << r.errors;
  ASSERT_EQ(r.rows.size(), 22u);
  const Eigen::Vector4d y0(1, 0, 0, 0);
  for (const auto& row : r.rows) {
    const double c2 = row[0] == 0 ? 0.5 : 3.0;
    const Eigen::Vector4d ref = free_state(row[2] - r.rows[0][2], y0, c2);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(row[7 + i], ref[i], 1e-12) << row[0] << " " << row[1];
  }
}

TEST(DynExactBatch, OnlyForDynamics) {
  const BatchResult wide = run_batch("resonances", {"--range=1:9:300"});
  EXPECT_EQ(wide.status, 2);
  EXPECT_NE(wide.errors.find("--batch=resonances reads at most 100 points"), std::string::npos);
  for (const char* inv : {"eigens", "harmonics", "resonances"}) {
    const BatchResult r = run_batch(inv, {"--exact"});
    EXPECT_EQ(r.status, 2) << inv;
    EXPECT_NE(r.errors.find("--exact is an option of --batch=dynamics"), std::string::npos) << inv;
  }
  for (const char* bad : {"--exact=1", "--exact=", "--exact=off"}) {
    const BatchResult r = run_batch("dynamics", {bad});
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.errors.find("--exact takes no value"), std::string::npos) << bad << r.errors;
  }
  const BatchResult plain = run_batch("dynamics", {"--variant=mech:3"});
  EXPECT_EQ(plain.header.find("exact"), std::string::npos);
}
}  // namespace
