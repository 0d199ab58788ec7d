// --batch=modes of every built-in variant against shapes that scipy computed
// from the generalized first-order pencil (gen_modes_fixture.py), and
// --track-modes over a crossing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "investigations/investigations.h"
#include "investigations/motion.h"
#include "test_support.h"

namespace {
struct ModesRef {
  const char* variant;
  const char* vary;
  int n, sets;
  std::vector<double> args, damped, undamped;
};
const std::vector<ModesRef> kModes = {
#include "modes_fixture.inc"
};

std::vector<std::string> options_of(const ModesRef& ref, std::vector<std::string> more = {}) {
  more.push_back(std::string("--variant=") + ref.variant);
  if (*ref.vary) more.push_back(std::string("--vary=") + ref.vary);
  return more;
}

std::string expected_header(int n) {
  std::string h = "set,point,arg,mode,omega,delta,zeta";
  for (int i = 1; i <= n; ++i) h += ",a" + std::to_string(i) + ",p" + std::to_string(i);
  return h;
}

// The deviation of one CSV row's shape from the reference mode of its point
// whose (frequency, damping) is nearest (roots = modes at the point, each
// frequency, damping, then n (Re, Im)). That root must be the row's: within
// 1e-9 of the largest modulus at the point, compared as lambda = p |p|
// without friction (a free chain's zero frequency is rounding noise).
double shape_deviation(const std::vector<double>& row, const double* ref, int roots, int n,
                       bool friction) {
  const int stride = 2 + 2 * n;
  int best = 0;
  double gap = INFINITY;
  for (int j = 0; j < roots; ++j) {
    const double d = std::hypot(row[4] - ref[j * stride], row[5] - ref[j * stride + 1]);
    if (d < gap) {
      gap = d;
      best = j;
    }
  }
  double top = 0;
  for (int j = 0; j < roots; ++j) top = std::fmax(top, std::hypot(ref[j * stride], ref[j * stride + 1]));
  const double* m = ref + best * stride;
  if (friction)
    EXPECT_LE(gap, 1e-9 * top) << "mode " << row[3] << " at point " << row[1];
  else
    EXPECT_LE(std::fabs(row[4] * std::fabs(row[4]) - m[0] * std::fabs(m[0])), 1e-9 * top * top)
        << "mode " << row[3] << " at point " << row[1];
  double worst = 0;
  for (int i = 0; i < n; ++i) {
    const double a = row[7 + 2 * i], p = row[8 + 2 * i];
    worst = std::fmax(worst, std::hypot(a * std::cos(p) - m[2 + 2 * i], a * std::sin(p) - m[3 + 2 * i]));
  }
  return worst;
}

// Every row: the normalised shape (largest amplitude 1 at phase 0, phases in
// (-pi, pi]) and zeta = delta / |lambda|.
void expect_row_form(const std::vector<double>& row, int n) {
  double top = 0;
  for (int i = 0; i < n; ++i) top = std::fmax(top, row[7 + 2 * i]);
  EXPECT_NEAR(top, 1.0, 1e-12);
  int first = 0;
  while (row[7 + 2 * first] < 1.0 - 1e-9) ++first;
  EXPECT_EQ(row[7 + 2 * first], 1.0);
  EXPECT_EQ(row[8 + 2 * first], 0.0);
  for (int i = 0; i < n; ++i) {
    EXPECT_GT(row[8 + 2 * i], -M_PI);
    EXPECT_LE(row[8 + 2 * i], M_PI);
  }
  const double modulus = std::hypot(row[4], row[5]);
  EXPECT_NEAR(row[6], modulus > 0 ? row[5] / modulus : 0.0, 1e-15);
}

void check_against(const ModesRef& ref, bool friction) {
  const BatchResult r =
      run_batch("modes", options_of(ref, friction ? std::vector<std::string>{}
                                                  : std::vector<std::string>{"--friction=off"}));
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.header, expected_header(ref.n));
  const int points = int(ref.args.size());
  ASSERT_EQ(int(r.rows.size()), ref.sets * points * ref.n);
  const int roots = friction ? 2 * ref.n : ref.n;
  const auto& modes = friction ? ref.damped : ref.undamped;
  double worst = 0;
  for (int row_no = 0; row_no < int(r.rows.size()); ++row_no) {
    const auto& row = r.rows[row_no];
    ASSERT_EQ(int(row.size()), 7 + 2 * ref.n);
    const int s = row_no / (points * ref.n), k = row_no / ref.n % points;
    EXPECT_EQ(row[0], s);
    EXPECT_EQ(row[1], k);
    EXPECT_EQ(row[3], row_no % ref.n + 1);
    EXPECT_NEAR(row[2], ref.args[k], 1e-15 * ref.args[k]);
    expect_row_form(row, ref.n);
    const double* at = &modes[size_t(s * points + k) * roots * (2 + 2 * ref.n)];
    worst = std::fmax(worst, shape_deviation(row, at, roots, ref.n, friction));
  }
  EXPECT_LE(worst, 1e-8);
}

TEST(BatchModes, EveryVariantWithFrictionMatchesReference) {
  for (const auto& ref : kModes) {
    SCOPED_TRACE(std::string(ref.variant) + " " + ref.vary);
    check_against(ref, true);
  }
}

TEST(BatchModes, EveryVariantWithoutFrictionMatchesReference) {
  for (const auto& ref : kModes) {
    if (ref.undamped.empty()) continue;  // indefinite mass matrix: refused
    SCOPED_TRACE(std::string(ref.variant) + " " + ref.vary);
    check_against(ref, false);
  }
}

}  // namespace

namespace {
// Two pendulums whose frequencies cross twice over M1 (a weak spring, S2
// small): in the order of the frequencies the damping columns exchange
// their values at each crossing.
const std::vector<std::string> kCrossing = {"--variant=mech:1", "--arg=M1",
                                            "--set=Cp=5", "--set=S2=0.02"};

std::vector<std::string> crossing(const std::string& range, bool track) {
  std::vector<std::string> o = kCrossing;
  o.push_back("--range=" + range);
  if (track) o.push_back("--track-modes");
  return o;
}

// The points k where the damping columns swap: each one's value at k + 1
// lies nearer the other column's continuation than its own (a curve's
// continuation from k is the straight line through k - 1 and k, so two
// damping curves that cross smoothly do not count).
std::vector<int> damping_swaps(const BatchResult& r) {
  std::vector<int> at;
  for (size_t k = 1; k + 1 < r.rows.size(); ++k) {
    const auto &before = r.rows[k - 1], &a = r.rows[k], &b = r.rows[k + 1];
    auto next = [&](int i) { return 2 * a[4 + 2 * i] - before[4 + 2 * i]; };
    auto jumps = [&](int i) {
      return std::fabs(b[4 + 2 * i] - next(i)) > std::fabs(b[4 + 2 * i] - next(1 - i));
    };
    if (jumps(0) && jumps(1)) at.push_back(int(k));
  }
  return at;
}
}  // namespace

TEST(TrackModes, DampingCurvesFollowTheirModesThroughCrossings) {
  const BatchResult plain = run_batch("eigens", crossing("0.05:0.3:26", false));
  const BatchResult tracked = run_batch("eigens", crossing("0.05:0.3:26", true));
  ASSERT_EQ(plain.status, 0) << plain.errors;
  ASSERT_EQ(tracked.status, 0) << tracked.errors;
  ASSERT_EQ(plain.rows.size(), 26u);
  ASSERT_EQ(tracked.rows.size(), 26u);
  // The range has its crossings: the default order swaps the columns there.
  EXPECT_EQ(damping_swaps(plain), (std::vector<int>{1, 13}));
  EXPECT_TRUE(damping_swaps(tracked).empty());
  // The same roots at every point, only in another order.
  for (size_t k = 0; k < 26; ++k) {
    const auto &p = plain.rows[k], &t = tracked.rows[k];
    const bool same = p[3] == t[3] && p[4] == t[4] && p[5] == t[5] && p[6] == t[6];
    const bool swapped = p[3] == t[5] && p[4] == t[6] && p[5] == t[3] && p[6] == t[4];
    EXPECT_TRUE(same || swapped) << "point " << k;
  }
}

// Over a range of more than 100 points the first point of a block continues
// the last of the block before; the shapes of neighbours stay alike.
TEST(TrackModes, FollowsAcrossBlocksAndInTheModesTable) {
  const BatchResult r = run_batch("eigens", crossing("0.05:0.3:260", true));
  ASSERT_EQ(r.status, 0) << r.errors;
  ASSERT_EQ(r.rows.size(), 260u);
  EXPECT_TRUE(damping_swaps(r).empty());
  const BatchResult m = run_batch("modes", crossing("0.05:0.3:26", true));
  ASSERT_EQ(m.status, 0) << m.errors;
  ASSERT_EQ(m.rows.size(), 52u);
  const BatchResult e = run_batch("eigens", crossing("0.05:0.3:26", true));
  for (size_t row = 0; row < 52; ++row) {
    const int k = int(row / 2), mode = int(row % 2);
    EXPECT_EQ(m.rows[row][4], e.rows[k][3 + 2 * mode]) << row;  // the table's order
    EXPECT_EQ(m.rows[row][5], e.rows[k][4 + 2 * mode]) << row;
  }
  // Each mode's shape is more like its own at the next point than like the
  // other mode's there (modal assurance criterion from amplitude and phase).
  auto mac = [](const std::vector<double>& a, const std::vector<double>& b) {
    double re = 0, im = 0, na = 0, nb = 0;
    for (int i = 0; i < 2; ++i) {
      const double ai = a[7 + 2 * i], pa = a[8 + 2 * i], bi = b[7 + 2 * i], pb = b[8 + 2 * i];
      re += ai * bi * std::cos(pb - pa);
      im += ai * bi * std::sin(pb - pa);
      na += ai * ai;
      nb += bi * bi;
    }
    return (re * re + im * im) / (na * nb);
  };
  for (size_t row = 0; row + 2 < 52; ++row) {
    const auto& other = m.rows[row % 2 == 0 ? row + 3 : row + 1];
    EXPECT_GT(mac(m.rows[row], m.rows[row + 2]), mac(m.rows[row], other)) << "row " << row;
  }
}

TEST(TrackModes, OnlyForEigens) {
  const BatchResult r = run_batch("harmonics", {"--track-modes"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.errors.find("--track-modes is an option of --batch=eigens and --batch=modes"),
            std::string::npos)
      << r.errors;
}

// The help's veering example: with the starting values the frequencies come
// no closer than 0.45, near M1 = 0.13, and no damping curve jumps.
TEST(TrackModes, HelpVeeringExample) {
  for (bool track : {false, true}) {
    std::vector<std::string> o = {"--variant=mech:1", "--arg=M1", "--range=0.05:0.3:26"};
    if (track) o.push_back("--track-modes");
    const BatchResult r = run_batch("eigens", o);
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(damping_swaps(r).empty()) << track;
    size_t closest = 0;
    for (size_t k = 0; k < r.rows.size(); ++k)
      if (std::fabs(r.rows[k][3] - r.rows[k][5]) <
          std::fabs(r.rows[closest][3] - r.rows[closest][5]))
        closest = k;
    EXPECT_NEAR(std::fabs(r.rows[closest][3] - r.rows[closest][5]), 0.45, 0.005);
    EXPECT_NEAR(r.rows[closest][2], 0.13, 1e-12);
  }
}

// ---- the Motion view of a pendulum variant -----------------------------------------------
namespace {
struct Circle {
  double x, y, r;
};
// The ellipses of an SVG picture in drawing order.
std::vector<Circle> circles_of(const std::string& path) {
  std::vector<Circle> out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  std::string svg;
  char buf[4096];
  for (size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;) svg.append(buf, got);
  std::fclose(f);
  for (size_t at = svg.find("<ellipse "); at != std::string::npos; at = svg.find("<ellipse ", at + 1)) {
    Circle c{};
    if (std::sscanf(svg.c_str() + at, "<ellipse cx=\"%lf\" cy=\"%lf\" rx=\"%lf\"", &c.x, &c.y, &c.r) == 3)
      out.push_back(c);
  }
  return out;
}
}  // namespace

// Two pendulums with spring: at three times of the Dynamics result the bobs
// hang from their pivots at the angles of the CSV, within a pixel.
TEST(Motion, PendulumBobsFollowTheAnglesOfTheRun) {
  const BatchResult run = run_batch("dynamics", {"--variant=mech:1", "--range=0:9.9:100"});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.rows.size(), 100u);
  const std::string svg = testing::TempDir() + "motion_" + std::to_string(::getpid()) + ".svg";
  for (int k : {15, 42, 77}) {
    const auto& row = run.rows[size_t(k)];
    char at[40];
    std::snprintf(at, sizeof at, "--at=%.17g", row[2]);
    const BatchResult r = run_batch(
        "dynamics", {"--variant=mech:1", "--range=0:9.9:100", "--picture=" + svg, at});
    ASSERT_EQ(r.status, 0) << r.errors;
    const std::vector<Circle> c = circles_of(svg);
    ASSERT_EQ(c.size(), 4u) << "two pivots, two bobs";
    const double phi[2] = {row[3], row[5]};
    for (int i = 0; i < 2; ++i) {
      const Circle &pivot = c[size_t(i)], &bob = c[size_t(2 + i)];
      EXPECT_EQ(pivot.r, 3);
      EXPECT_EQ(bob.r, 10);
      const double len = std::hypot(bob.x - pivot.x, bob.y - pivot.y);
      EXPECT_GT(len, 100);
      EXPECT_NEAR(bob.x - pivot.x, len * std::sin(phi[i]), 1.0) << "point " << k << " bob " << i;
      EXPECT_NEAR(bob.y - pivot.y, len * std::cos(phi[i]), 1.0) << "point " << k << " bob " << i;
    }
  }
  std::remove(svg.c_str());
}

// --frames writes one numbered PNG per stored point; --at and --frames
// belong to the Dynamics.
TEST(Motion, FramesAndOptionChecks) {
  const std::string dir = testing::TempDir() + "frames_" + std::to_string(::getpid());
  const BatchResult r =
      run_batch("dynamics", {"--variant=mech:3", "--range=0:2:21", "--frames=" + dir});
  ASSERT_EQ(r.status, 0) << r.errors;
  int count = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    EXPECT_EQ(e.path().extension(), ".png");
    EXPECT_GT(std::filesystem::file_size(e.path()), 1000u);
    ++count;
  }
  EXPECT_EQ(count, 21);
  EXPECT_TRUE(std::filesystem::exists(dir + "/frame-00000.png"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/frame-00020.png"));
  std::filesystem::remove_all(dir);
  const BatchResult e = run_batch("eigens", {"--at=1", "--picture=x.svg"});
  EXPECT_EQ(e.status, 2);
  EXPECT_NE(e.errors.find("--at is an option of --batch=dynamics"), std::string::npos) << e.errors;
}

// The frames keep a 40 ms grid: a frame that wakes a little late (the
// platform's wait, the drawing) does not push every later frame back, so
// the view plays 25 frames in each second, not fewer.
TEST(Motion, FrameClockKeepsItsGrid) {
  int64_t due = 1000;
  for (int k = 0; k < 250; ++k) due = motion_frame_due(due, due + 3);  // each 3 ms late
  EXPECT_EQ(due, 1000 + 250 * 40);
  // A key wakes the loop early: the extra frame keeps the one due.
  EXPECT_EQ(motion_frame_due(2000, 1990), 2000);
  // More than a frame behind (a pause, a slow frame): a fresh start from
  // now, no burst of frames to catch up.
  EXPECT_EQ(motion_frame_due(2000, 2100), 2140);
  EXPECT_EQ(motion_frame_due(2000, 2040), 2080);
}

namespace {
// A batch whose output has no shapes leaves them uncomputed (the shapes of
// the last point stay what was there), and its roots are those the modes
// table, which computes the shapes, writes.
TEST(BatchModes, ShapesOnlyWhenTheOutputUsesThem) {
  const std::vector<std::vector<std::string>> problems = {
      {"--variant=mech:1"},
      {"--variant=mech:3", "--friction=off"},
      {"--variant=" VIBE_DATA_DIR "/TwoMass.VAR"},
  };
  static constexpr double kUntouched = 12345.0;
  auto mark = [] { std::fill(point_mode_re, point_mode_re + 9, kUntouched); };
  auto untouched = [] { return std::count(point_mode_re, point_mode_re + 9, kUntouched) == 9; };
  for (const auto& problem : problems) {
    SCOPED_TRACE(problem[0]);
    std::vector<std::string> o = problem;
    o.insert(o.end(), {"--range=1:4:250", "--jobs=1"});
    mark();
    const BatchResult e = run_batch("eigens", o);
    ASSERT_EQ(e.status, 0) << e.errors;
    EXPECT_TRUE(untouched()) << "eigens computed the mode shapes";
    mark();
    const BatchResult d = run_batch("dynamics", problem);
    ASSERT_EQ(d.status, 0) << d.errors;
    EXPECT_TRUE(untouched()) << "dynamics computed the mode shapes";
    mark();
    const BatchResult m = run_batch("modes", o);
    ASSERT_EQ(m.status, 0) << m.errors;
    EXPECT_FALSE(untouched()) << "the modes table needs the shapes";
    const size_t n = e.rows.empty() ? 0 : (e.rows[0].size() - 3) / 2;
    ASSERT_EQ(m.rows.size(), e.rows.size() * n);
    for (size_t row = 0; row < m.rows.size(); ++row) {
      const size_t k = row / n, mode = row % n;
      ASSERT_EQ(m.rows[row][4], e.rows[k][3 + 2 * mode]) << row;
      ASSERT_EQ(m.rows[row][5], e.rows[k][4 + 2 * mode]) << row;
    }
    mark();
    std::vector<std::string> tracked = o;
    tracked.push_back("--track-modes");
    ASSERT_EQ(run_batch("eigens", tracked).status, 0);
    EXPECT_FALSE(untouched()) << "followed modes need the shapes";
  }
}
}  // namespace

namespace {
std::string file_text(const std::string& path) {
  std::string s;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    for (size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, got);
    std::fclose(f);
  }
  return s;
}
}  // namespace

// A run that overflowed (the three-loop ladder with too big a step: values
// of 1e33 and more, NaN at the end) still draws inside the view: every text
// ends inside the frame and every curve point of the right panel lies in
// the curve box.
TEST(Motion, OverflowedRunStaysInItsPanels) {
  const std::string svg = testing::TempDir() + "overflow_" + std::to_string(::getpid()) + ".svg";
  for (const char* at : {"--at=2", "--at=5"}) {
    const BatchResult r = run_batch("dynamics", {std::string("--variant=") + VIBE_DATA_DIR + "/Ladder3.VAR",
                                                 "--init=0.3,0,-0.2,0,0,0", "--picture=" + svg, at});
    ASSERT_EQ(r.status, 0) << r.errors;
    const std::string s = file_text(svg);
    int texts = 0, points = 0;
    for (size_t p = s.find("<text "); p != std::string::npos; p = s.find("<text ", p + 1)) {
      double x = 0, len = 0;
      ASSERT_EQ(std::sscanf(s.c_str() + p, "<text x=\"%lf\"", &x), 1);
      const size_t tl = s.find("textLength=\"", p);
      ASSERT_NE(tl, std::string::npos);
      len = std::atof(s.c_str() + tl + 12);
      EXPECT_LE(x + len, 640) << at << ": " << s.substr(p, s.find("</text>", p) - p);
      ++texts;
    }
    for (size_t p = s.find("points=\""); p != std::string::npos; p = s.find("points=\"", p + 1)) {
      const char* c = s.c_str() + p + 8;
      for (double x, y; std::sscanf(c, "%lf,%lf", &x, &y) == 2;) {
        if (x >= 412) {
          EXPECT_GE(y, 60) << at << " x " << x;
          EXPECT_LE(y, 251) << at << " x " << x;
          ++points;
        }
        while (*c && *c != ' ' && *c != '"') ++c;
        if (*c != ' ') break;
        ++c;
      }
    }
    EXPECT_GT(texts, 5);
    EXPECT_GT(points, 100);
  }
  std::remove(svg.c_str());
}
