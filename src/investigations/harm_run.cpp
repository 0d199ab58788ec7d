// The Harmonics run: the complex amplitudes of the steady response over the
// range of the forcing frequency, once per curve set.
#include <cmath>
#include <cstdio>

#include "investigations/investigations.h"
#include "investigations/run_support.h"
#include "numeric/numeric.h"
#include "platform/platform.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "problem/vary.h"
#include "tui/keys.h"

namespace {
bool point_finite(int s, int n, int k) {
  for (int v = 0; v < n; ++v)
    if (!std::isfinite(result1[s][v][k]) || !std::isfinite(result2[s][v][k])) return false;
  return true;
}

// One curve set; false when the overflow question was answered "Cancel" at
// its first point (at a later one the points before it are kept).
bool harm_set(int s) {
  problem_rec& p = *cur_problem;
  const int n = p.nstsv;
  const int win = progress_open(vary_label());
  const RunRange r = run_range(INV_HARMONICS);
  p.arg_step = r.step;
  p.rhs(GET_MATRICES);
  const HarmonicProblem problem =
      harmonic_problem(int16_t(n), p.friction, aa, bb, cc, p.fampl, p.Fmult, p.Fphase);
  Complex x[NUM_NMAX];
  const double saved_omega = p.Fomega;
  bool done = true;
  for (int k = 0; k < r.points; ++k) {
    p.point_no = int16_t(k);
    p.arg_value = double(r.first + k) * r.step + r.start;
    if (!r.stepped) {
      arg_array[k] = p.Fomega;
    } else {
      arg_array[k] = p.arg_value;
      p.Fomega = p.arg_value;
    }
    if (!harmonic_point(problem, arg_array[k], x)) {
      static const char* const resonance = " Resonance point. PRESS  Any  KEY ...";
      if (inv_batch) {
        harm_resonance_warning(arg_array[k]);
      } else {
        progress_message(win, resonance);
        plat_tone(880, 1000);
      }
    }
    for (int v = 0; v < n; ++v) {
      result1[s][v][k] = x[v].re;
      result2[s][v][k] = x[v].im;
    }
    if (!point_finite(s, n, k) && !overflow_goes_on()) {
      done = k > 0;
      if (done) p.points[INV_HARMONICS] = int16_t(k);  // the points before this one are kept
      break;
    }
    progress_point(win, k, r.points, false);
    call_idle();
  }
  p.Fomega = saved_omega;
  end_of_set_tune();
  progress_close(win);
  return done;
}
}  // namespace

int harm_run() {
  if (vary_check(INV_HARMONICS) != 0) return 0;
  run_warnings_reset();
  const int sets = vary_begin(INV_HARMONICS, 1);
  for (int s = 0; s < sets; ++s) {
    cur_set = int16_t(s);
    vary_apply();
    // resonance points leave zeros, the set still counts
    vary_set_done(harm_set(s) ? 1 : 0);
  }
  vary_end();
  return 0;
}
