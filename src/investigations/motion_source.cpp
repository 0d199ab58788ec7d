// What the Motion view plays: the Dynamics result or its exact solution as
// tables over the run's times, or the modes at the current parameters.
#include <algorithm>
#include <cmath>

#include "investigations/dyn_exact.h"
#include "investigations/investigations.h"
#include "investigations/motion.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "problem/vary.h"

namespace {
// The amplitude of a mode of amplitude 1 on screen: its largest coordinate.
constexpr double kModeAmp = 0.5;

// The first completed Dynamics set against time; -1 when there is none.
int dynamics_set() {
  if (!cur_problem->results_ready[INV_DYNAMICS]) return -1;
  int found = -1;
  const int sets = vary_begin(INV_DYNAMICS, 0);
  for (int s = 0; s < sets && found < 0; ++s) {
    cur_set = int16_t(s);
    if (vary_set_ok()) found = s;
  }
  vary_end();
  return found;
}

bool table_setup(Motion& m, bool exact) {
  const int s = dynamics_set();
  const int points = cur_problem->points[INV_DYNAMICS];
  if (s < 0 || points < 2) return false;
  const int n = m.n;
  m.times.assign(arg_array, arg_array + points);
  m.x.assign(size_t(points) * n, 0.0);
  if (!exact) {
    for (int k = 0; k < points; ++k)
      for (int i = 0; i < n; ++i) m.x[size_t(k) * n + i] = result1[s][i][k];
  } else {
    std::vector<double> states(size_t(points) * 2 * n);
    double y0[6];
    for (int i = 0; i < n; ++i) y0[i] = result1[s][i][0], y0[n + i] = result2[s][i][0];
    int rows = 0;
    vary_begin(INV_DYNAMICS, 0);
    cur_set = int16_t(s);
    const bool ok = dyn_exact_states(y0, 1, states.data(), rows);
    vary_end();
    if (!ok || rows != points) return false;
    for (int k = 0; k < points; ++k)
      for (int i = 0; i < n; ++i) m.x[size_t(k) * n + i] = states[size_t(k) * 2 * n + i];
  }
  m.t0 = m.times.front();
  m.t1 = m.times.back();
  return m.t1 > m.t0;
}

bool modal_setup(Motion& m) {
  double p[6], q[6];
  if (eigen_point(p, q) != 0) return false;
  const int n = m.n;
  double slowest = 0;
  for (int k = 0; k < n; ++k) {
    m.lre[k] = -q[k];
    m.lim[k] = p[k] >= 0 ? p[k] : 0.0;
    if (p[k] < 0) m.lre[k] = -p[k];  // unstable without friction: a growing root
    if (m.lim[k] > 0) slowest = slowest == 0 ? m.lim[k] : std::min(slowest, m.lim[k]);
  }
  std::copy(point_mode_re, point_mode_re + n * n, m.phre);
  std::copy(point_mode_im, point_mode_im + n * n, m.phim);
  m.t0 = 0;
  // Three periods of the slowest oscillating mode (or 10 time units); a mix
  // of close frequencies plays a whole beat, 2 pi over their difference
  // (at most a minute).
  m.t1 = slowest > 0 ? 3 * 2 * M_PI / slowest : 10.0;
  if (m.source == MOTION_MODES)
    for (int a = 0; a < n; ++a)
      for (int b = a + 1; b < n; ++b) {
        const double gap = std::fabs(m.lim[a] - m.lim[b]);
        if (gap > 0 && m.lim[a] > 0 && m.lim[b] > 0) m.t1 = std::max(m.t1, std::min(2 * M_PI / gap, 60.0));
      }
  return true;
}

// The largest |x| over the range, sampled.
double extent_of(const Motion& m) {
  double top = 0, x[3];
  for (int k = 0; k <= 400; ++k) {
    motion_state(m, m.t0 + (m.t1 - m.t0) * k / 400, x);
    for (int i = 0; i < m.n; ++i)
      if (std::isfinite(x[i])) top = std::max(top, std::fabs(x[i]));
  }
  return top > 0 ? top : 1.0;
}
}  // namespace

bool motion_setup(Motion& m, int source) {
  m.n = cur_problem->nstsv;
  m.source = source;
  const bool ok = source == MOTION_DYNAMICS ? table_setup(m, false)
                  : source == MOTION_EXACT  ? table_setup(m, true)
                                            : modal_setup(m);
  if (ok) m.extent = extent_of(m);
  return ok;
}

void motion_state(const Motion& m, double t, double* x) {
  const int n = m.n;
  if (m.source == MOTION_DYNAMICS || m.source == MOTION_EXACT) {
    // Linear between the stored times.
    const auto it = std::upper_bound(m.times.begin(), m.times.end(), t);
    const size_t hi = std::min<size_t>(std::max<size_t>(size_t(it - m.times.begin()), 1),
                                       m.times.size() - 1);
    const size_t lo = hi - 1;
    const double span = m.times[hi] - m.times[lo];
    const double w = span > 0 ? std::clamp((t - m.times[lo]) / span, 0.0, 1.0) : 0.0;
    for (int i = 0; i < n; ++i)
      x[i] = (1 - w) * m.x[lo * n + i] + w * m.x[hi * n + i];
    return;
  }
  for (int i = 0; i < n; ++i) x[i] = 0;
  for (int k = 0; k < n; ++k) {
    const double a = m.source == MOTION_MODE ? (k == m.mode ? 1.0 : 0.0) : m.amp[k];
    if (a == 0) continue;
    // Re(phi e^(lambda t)) = e^(Re lambda t) (Re phi cos(Im lambda t) - Im phi sin(Im lambda t))
    const double decay = std::exp(m.lre[k] * t), c = std::cos(m.lim[k] * t), s = std::sin(m.lim[k] * t);
    for (int i = 0; i < n; ++i)
      x[i] += kModeAmp * a * decay * (m.phre[k * n + i] * c - m.phim[k * n + i] * s);
  }
}
