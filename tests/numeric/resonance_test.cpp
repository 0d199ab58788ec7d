#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numeric/resonance.h"

namespace {

HarmonicSystem oscillator(double m, double b, double k, double f, bool friction = true) {
  HarmonicSystem h;
  h.n = 1;
  h.friction = friction;
  h.A[0] = m;
  h.B[0] = b;
  h.C[0] = k;
  h.F_re[0] = f * std::cos(0.3);
  h.F_im[0] = f * std::sin(0.3);
  return h;
}

// The grid a run would store: w from lo to hi, |X| by the closed form.
struct Grid {
  std::vector<double> w, amp;
};
Grid grid(const HarmonicSystem& h, double lo, double hi, int points) {
  Grid g;
  for (int i = 0; i < points; ++i) {
    const double w = lo + i * (hi - lo) / (points - 1);
    double p = 0.0;
    harmonic_response(h, 0, w, &p, nullptr);
    g.w.push_back(w);
    g.amp.push_back(std::sqrt(p));
  }
  return g;
}

// |X|^2 = f^2 / ((k - m w^2)^2 + b^2 w^2): its largest value at
// w_r = w0 sqrt(1 - 2 z^2); the half-power points are the roots s = w^2 of
// (k - m s)^2 + b^2 s = 2 D(w_r^2), a quadratic.
TEST(Resonance, SingleOscillatorAgainstClosedForms) {
  struct Case { double m, b, k, f, lo, hi; int points; };
  for (Case c : {Case{1, 0.02, 4, 1, 1, 3, 40}, Case{2, 0.5, 8, 0.1, 0.5, 4, 100},
                 Case{1, 0.001, 1, 1, 0.2, 1.5, 27}, Case{0.5, 0.3, 3, 2, 1, 9, 40}}) {
    const HarmonicSystem h = oscillator(c.m, c.b, c.k, c.f);
    const Grid g = grid(h, c.lo, c.hi, c.points);
    ResonancePeak peaks[4];
    ASSERT_EQ(resonance_peaks(h, 0, c.points, g.w.data(), g.amp.data(), peaks, 4), 1) << c.b;
    const ResonancePeak& p = peaks[0];
    const double w0 = std::sqrt(c.k / c.m), z = c.b / (2 * std::sqrt(c.k * c.m));
    const double wr = w0 * std::sqrt(1 - 2 * z * z);
    const auto D = [&](double s) { return (c.k - c.m * s) * (c.k - c.m * s) + c.b * c.b * s; };
    const double qa = c.m * c.m, qb = c.b * c.b - 2 * c.k * c.m, qc = c.k * c.k - 2 * D(wr * wr);
    const double root = std::sqrt(qb * qb - 4 * qa * qc);
    const double low = std::sqrt((-qb - root) / (2 * qa)), high = std::sqrt((-qb + root) / (2 * qa));
    EXPECT_NEAR(p.omega / wr, 1, 1e-6) << c.b;
    EXPECT_NEAR(p.amplitude / (c.f / std::sqrt(D(wr * wr))), 1, 1e-6) << c.b;
    ASSERT_TRUE(p.low_found && p.high_found) << c.b;
    EXPECT_NEAR(p.low / low, 1, 1e-6) << c.b;
    EXPECT_NEAR(p.high / high, 1, 1e-6) << c.b;
    EXPECT_NEAR(p.bandwidth / (high - low), 1, 1e-6) << c.b;
    EXPECT_NEAR(p.q / (wr / (high - low)), 1, 1e-6) << c.b;
    if (z < 0.01) {
      EXPECT_NEAR(p.bandwidth / (2 * z * w0), 1, 2 * z) << "light damping";
    }
  }
}

// A range that holds no peak, a peak whose half-power point lies beyond the
// grid (still found), and a peak too broad to have one below it.
TEST(Resonance, EdgesOfTheRange) {
  const HarmonicSystem h = oscillator(1, 0.02, 4, 1);
  ResonancePeak peaks[4];
  const Grid flat = grid(h, 3, 9, 40);
  EXPECT_EQ(resonance_peaks(h, 0, 40, flat.w.data(), flat.amp.data(), peaks, 4), 0);
  // the peak (2.0) one step before the end (2.0086), its upper half-power
  // point (2.01) beyond it
  const double end = 1.5 + 59 * (0.5 / 58);
  const Grid edge = grid(h, 1.5, end, 60);
  ASSERT_EQ(resonance_peaks(h, 0, 60, edge.w.data(), edge.amp.data(), peaks, 4), 1);
  EXPECT_TRUE(peaks[0].high_found);
  EXPECT_GT(peaks[0].high, end);
  EXPECT_NEAR(peaks[0].bandwidth, 0.02, 1e-4);
  // z = 0.6 / (2 sqrt 0.5) = 0.42: |X|^2 at w -> 0 is above half the peak
  const HarmonicSystem broad = oscillator(1, 0.6, 0.5, 1);
  const Grid b = grid(broad, 0.05, 2, 40);
  ASSERT_EQ(resonance_peaks(broad, 0, 40, b.w.data(), b.amp.data(), peaks, 4), 1);
  EXPECT_FALSE(peaks[0].low_found);
  EXPECT_TRUE(std::isnan(peaks[0].bandwidth));
  EXPECT_TRUE(peaks[0].high_found);
}

// Without friction the peak is the pole itself: unbounded, no width.
TEST(Resonance, UndampedPeakIsThePole) {
  const HarmonicSystem h = oscillator(2, 0.5, 8, 1, false);
  const Grid g = grid(h, 1, 3, 40);
  ResonancePeak peaks[4];
  ASSERT_EQ(resonance_peaks(h, 0, 40, g.w.data(), g.amp.data(), peaks, 4), 1);
  EXPECT_NEAR(peaks[0].omega, 2.0, 1e-9);
  EXPECT_TRUE(std::isinf(peaks[0].amplitude));
  EXPECT_EQ(peaks[0].bandwidth, 0.0);
  EXPECT_FALSE(harmonic_response(h, 0, 2.0, nullptr, nullptr));
}

// Two coupled coordinates: the derivative the refinement follows against a
// central difference, and both peaks of a lightly damped pair.
TEST(Resonance, CoupledPair) {
  HarmonicSystem h;
  h.n = 2;
  const double A[4] = {1, 0, 0, 1}, B[4] = {0.02, 0, 0, 0.02}, C[4] = {2.5, -1.5, -1.5, 2.5};
  for (int i = 0; i < 4; ++i) h.A[i] = A[i], h.B[i] = B[i], h.C[i] = C[i];
  h.F_re[0] = 1, h.F_re[1] = 0, h.F_im[0] = h.F_im[1] = 0;
  for (double w : {0.5, 1.3, 2.7}) {
    double p = 0, s = 0, pp = 0, pm = 0;
    const double e = 1e-6;
    ASSERT_TRUE(harmonic_response(h, 1, w, &p, &s));
    harmonic_response(h, 1, w + e, &pp, nullptr);
    harmonic_response(h, 1, w - e, &pm, nullptr);
    EXPECT_NEAR(s, (pp - pm) / (2 * e), 1e-6 * std::fabs(s) + 1e-9) << w;
  }
  std::vector<double> w, amp;
  for (int i = 0; i < 60; ++i) {
    w.push_back(0.5 + i * 2.0 / 59);
    double p = 0;
    harmonic_response(h, 0, w.back(), &p, nullptr);
    amp.push_back(std::sqrt(p));
  }
  ResonancePeak peaks[4];
  ASSERT_EQ(resonance_peaks(h, 0, 60, w.data(), amp.data(), peaks, 4), 2);
  // the modes are at 1 and 2; light damping moves the peaks very little
  EXPECT_NEAR(peaks[0].omega, 1.0, 1e-3);
  EXPECT_NEAR(peaks[1].omega, 2.0, 1e-3);
  EXPECT_NEAR(peaks[0].q, 1.0 / 0.02, 2.0);  // Q = w / (2 z w) = 1/b here
  EXPECT_NEAR(peaks[1].q, 2.0 / 0.02, 4.0);
}

}  // namespace

namespace {
// NaN moduli or a NaN system find no peak or report one without looping.
TEST(Resonance, HostileDataFinishes) {
  HarmonicSystem h = oscillator(1, 0.02, 4, 1);
  const double w[5] = {1, 1.5, 2, 2.5, 3};
  const double nan_amp[5] = {NAN, NAN, NAN, NAN, NAN};
  ResonancePeak peaks[4];
  EXPECT_EQ(resonance_peaks(h, 0, 5, w, nan_amp, peaks, 4), 0);
  h.C[0] = NAN;
  const double amp[5] = {1, 2, 3, 2, 1};
  ASSERT_EQ(resonance_peaks(h, 0, 5, w, amp, peaks, 4), 1);
  EXPECT_FALSE(harmonic_response(h, 0, 2.0, nullptr, nullptr));
  EXPECT_EQ(resonance_peaks(h, 0, 5, w, amp, peaks, 0), 0);  // no room
}
}  // namespace

namespace {
// The grid a run stores: zeros where the system is singular.
Grid run_grid(const HarmonicSystem& h, int v, double lo, double hi, int points) {
  Grid g;
  for (int i = 0; i < points; ++i) {
    const double w = lo + i * (hi - lo) / (points - 1);
    double p = 0.0;
    if (!harmonic_response(h, v, w, &p, nullptr)) p = 0.0;
    g.w.push_back(w);
    g.amp.push_back(std::sqrt(p));
  }
  return g;
}

// Without friction a pole is unbounded wherever it falls: between grid points
// or on one (where the run stores a zero), and then it is one peak, not one
// on each side.
TEST(Resonance, UndampedPoleIsOnePeakWhereverItFalls) {
  struct Case { double lo, hi; int points; };
  for (Case c : {Case{1, 3, 5}, Case{1, 3, 9}, Case{1.5, 2.5, 3}, Case{1, 3, 40}}) {
    const HarmonicSystem h = oscillator(1, 0, 4, 1, false);
    const Grid g = run_grid(h, 0, c.lo, c.hi, c.points);
    ResonancePeak peaks[4];
    ASSERT_EQ(resonance_peaks(h, 0, c.points, g.w.data(), g.amp.data(), peaks, 4), 1)
        << c.lo << ".." << c.hi << " by " << c.points;
    EXPECT_NEAR(peaks[0].omega, 2.0, 1e-12);
    EXPECT_TRUE(std::isinf(peaks[0].amplitude));
  }
}

// A repeated eigen frequency: two equal uncoupled oscillators (m = 0.3,
// k = 0.5, twice), det(C - w^2 A) = (0.5 - 0.3 w^2)^2 keeps its sign across
// the pole, and the refined frequency misses exact singularity by rounding.
TEST(Resonance, UndampedRepeatedPoleIsUnbounded) {
  HarmonicSystem h;
  h.n = 2;
  h.friction = false;
  const double A[4] = {0.3, 0, 0, 0.3}, C[4] = {0.5, 0, 0, 0.5};
  for (int i = 0; i < 4; ++i) h.A[i] = A[i], h.B[i] = 0, h.C[i] = C[i];
  h.F_re[0] = 1, h.F_re[1] = 0, h.F_im[0] = h.F_im[1] = 0;
  const double w0 = std::sqrt(0.5 / 0.3);
  for (int points : {40, 41}) {
    const Grid g = run_grid(h, 0, 0.5 * w0, 1.5 * w0, points);
    ResonancePeak peaks[4];
    ASSERT_EQ(resonance_peaks(h, 0, points, g.w.data(), g.amp.data(), peaks, 4), 1) << points;
    EXPECT_NEAR(peaks[0].omega, w0, 1e-7) << points;
    EXPECT_TRUE(std::isinf(peaks[0].amplitude)) << points;
  }
}

// Two unit masses, C = [2.5 -1.5; -1.5 2.5] (poles at 1 and 2), forced by
// F = (1, 2): X1 = (5.5 - s) / ((s - 1)(s - 4)), s = w^2, vanishes at
// s = 5.5 and beyond has a finite maximum at s^2 - 11 s + 23.5 = 0,
// s = (11 + sqrt 27) / 2, that is no pole: an ordinary peak with its own
// amplitude and half-power points (the roots above 5.5 of
// (s - 5.5) sqrt 2 / a = (s - 1)(s - 4)), never "unbounded".
TEST(Resonance, UndampedFiniteMaximumIsAnOrdinaryPeak) {
  HarmonicSystem h;
  h.n = 2;
  h.friction = false;
  const double A[4] = {1, 0, 0, 1}, C[4] = {2.5, -1.5, -1.5, 2.5};
  for (int i = 0; i < 4; ++i) h.A[i] = A[i], h.B[i] = 0, h.C[i] = C[i];
  h.F_re[0] = 1, h.F_re[1] = 2, h.F_im[0] = h.F_im[1] = 0;
  const Grid g = run_grid(h, 0, 0.5, 4, 100);
  ResonancePeak peaks[8];
  ASSERT_EQ(resonance_peaks(h, 0, 100, g.w.data(), g.amp.data(), peaks, 8), 3);
  EXPECT_NEAR(peaks[0].omega, 1.0, 1e-12);
  EXPECT_TRUE(std::isinf(peaks[0].amplitude));
  EXPECT_NEAR(peaks[1].omega, 2.0, 1e-12);
  EXPECT_TRUE(std::isinf(peaks[1].amplitude));
  const ResonancePeak& p = peaks[2];
  const double s = (11 + std::sqrt(27.0)) / 2, a = (s - 5.5) / ((s - 1) * (s - 4));
  EXPECT_NEAR(p.omega, std::sqrt(s), 1e-7);
  EXPECT_NEAR(p.amplitude / a, 1, 1e-12);
  const double r = std::sqrt(2.0) / a, qb = -(5 + r), qc = 4 + 5.5 * r;
  const double root = std::sqrt(qb * qb - 4 * qc);
  const double low = std::sqrt((-qb - root) / 2), high = std::sqrt((-qb + root) / 2);
  ASSERT_GT(low * low, 5.5);
  ASSERT_TRUE(p.low_found && p.high_found);
  EXPECT_NEAR(p.low / low, 1, 1e-9);
  EXPECT_NEAR(p.high / high, 1, 1e-9);
  EXPECT_NEAR(p.q, p.omega / (high - low), 1e-6);
}
}  // namespace
