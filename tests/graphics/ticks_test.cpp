// Axis divisions: the worked cases of the division rules, the error codes,
// and the properties every division must have.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "graphics/plot.h"

namespace {
struct Division {
  int16_t first, count, mant, exp;
  bool operator==(const Division&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Division& d) {
  return os << "{first " << d.first << ", count " << d.count << ", " << d.mant << "E" << d.exp
            << "}";
}

int divide(double lo, double hi, Division& d) {
  return plot_nice_ticks(lo, hi, &d.first, &d.count, &d.mant, &d.exp);
}

struct TicksCase {
  double lo, hi;
  Division want;
};

// Worked by hand from the rules (candidate by candidate, then the two
// trims of the outer intervals):
// 0..1      m=2, j=6: r = log10(0.1) = -1, t = -1, step 0.2, span 1.2 is the
//           smallest; k = 0; 5 * 0.2 >= 1 drops the top interval -> 5 of 0.2.
// 0..100    m=2, j=6 gives r = 1 exactly and t = 2 (span 1200); j=7 gives
//           step 20, span 140, the smallest; 6 * 20 >= 100 drops one -> 6 of 20.
// -3.7..2.2 m=1, j=7: r = log10(5.9/6) < 0, t = 0, step 1, span 7;
//           k = trunc(-3.7 - 1) = -4; (-4 + 6) = 2 < 2.2 keeps 7 -> -4..3.
// 1e6..1e6+1 every step up to 10 gives |max/s| > 1000: the fallback of
//           10 intervals of 1e34, k = 0, 9e34 >= max drops one -> 0..9e34.
// 2.5..3.5  (a constant 3 widened by 0.5) step 0.2 as for 0..1; k = 12,
//           17 * 0.2 = 3.4 < 3.5 and 13 * 0.2 = 2.6 > 2.5 keep 6 -> 2.4..3.6.
// 0..10     m=2, j=7: step 2, span 14; 6 * 2 >= 10 drops one -> 0..12.
// -4..-1    m=1, j=5: step 1, span 5; then m=5, j=7: r = log10(3/30) = -1,
//           t = -1, step 0.5, span 3.5 wins; k = trunc(-8 - 1) = -9;
//           (-9 + 6) * 0.5 = -1.5 < -1 keeps the top, (-9 + 1) * 0.5 = -4 <= -4
//           drops the bottom -> -4..-1 in 6 of 0.5.
const TicksCase cases[] = {
    {0, 1, {0, 5, 2, -1}},
    {0, 100, {0, 6, 2, 1}},
    {-3.7, 2.2, {-4, 7, 1, 0}},
    {1e6, 1e6 + 1, {0, 9, 1, 34}},
    {2.5, 3.5, {12, 6, 2, -1}},
    {0, 10, {0, 6, 2, 0}},
    {-4, -1, {-8, 6, 5, -1}},
};

TEST(PlotNiceTicks, WorkedCases) {
  for (const TicksCase& c : cases) {
    Division d{};
    EXPECT_EQ(divide(c.lo, c.hi, d), 0) << c.lo << " .. " << c.hi;
    EXPECT_EQ(d, c.want) << c.lo << " .. " << c.hi;
  }
}

TEST(PlotNiceTicks, EmptyOrHugeWindowLeavesOutParametersAlone) {
  struct Bad {
    double lo, hi;
    int code;
  } bad[] = {{5, 5, 1}, {3, 2, 1}, {0, 2e18, 2}, {-1e19, 1e19, 2}, {NAN, 1, 1}};
  for (const Bad& b : bad) {
    Division d{77, 66, 55, 44};
    EXPECT_EQ(divide(b.lo, b.hi, d), b.code) << b.lo << " .. " << b.hi;
    EXPECT_EQ(d, (Division{77, 66, 55, 44}));
  }
  Division d{};
  EXPECT_EQ(divide(0, 1e18, d), 0);  // exactly 1e18 is still divided
}

// Any window whose ends are not far from zero against its width gets a
// division that covers it with at most ten whole steps of 1, 2 or 5 times a
// power of ten, with labels of at most four digits.
TEST(PlotNiceTicks, DivisionsCoverTheWindow) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> exp10(-6, 12), u(-1, 1);
  for (int i = 0; i < 5000; ++i) {
    const double scale = std::pow(10.0, exp10(gen));
    double lo = u(gen) * scale, hi = u(gen) * scale;
    if (lo > hi) std::swap(lo, hi);
    if (hi - lo < scale * 1e-3) continue;
    Division d{};
    ASSERT_EQ(divide(lo, hi, d), 0);
    ASSERT_TRUE(d.mant == 1 || d.mant == 2 || d.mant == 5) << d;
    ASSERT_GE(d.count, 1) << d;
    ASSERT_LE(d.count, 10) << d;
    const double s = d.mant * std::pow(10.0, d.exp);
    const double slack = 1e-9 * (hi - lo);
    EXPECT_LE(d.first * s, lo + slack) << lo << " .. " << hi << " " << d;
    EXPECT_GE((d.first + d.count) * s, hi - slack) << lo << " .. " << hi << " " << d;
    EXPECT_LE(std::abs(d.first * d.mant), 9999) << d;
    EXPECT_LE(std::abs((d.first + d.count) * d.mant), 9999) << d;
  }
}
}  // namespace
