// The Harmonics run: the complex amplitudes of the steady response over the
// range of the forcing frequency, once per curve set.
#include <cmath>
#include <cstdio>

#include "investigations/investigations.h"
#include "investigations/run_support.h"
#include "numeric/numeric.h"
#include "numeric/work_memory.h"
#include "platform/platform.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "problem/vary.h"
#include "tui/keys.h"

namespace {
struct HarmWork {
  Complex* matrix;  // n x n by rows
  Complex* rhs;
  Complex* x;
  int16_t* row;
  int16_t* col;
};

HarmWork work_alloc(int n) {
  HarmWork w;
  w.matrix = static_cast<Complex*>(num_alloc(n * n, sizeof(Complex)));
  w.rhs = static_cast<Complex*>(num_alloc(n, sizeof(Complex)));
  w.x = static_cast<Complex*>(num_alloc(n, sizeof(Complex)));
  w.row = static_cast<int16_t*>(num_alloc(n, sizeof(int16_t)));
  w.col = static_cast<int16_t*>(num_alloc(n, sizeof(int16_t)));
  return w;
}

void work_free(HarmWork& w) {
  num_free(w.matrix);
  num_free(w.rhs);
  num_free(w.x);
  num_free(w.row);
  num_free(w.col);
}

// X for the frequency w; false at a resonance point (X is then zero).
bool solve_point(HarmWork& w, int n, double omega) {
  const problem_rec& p = *cur_problem;
  for (int v = 0; v < n * n; ++v)
    w.matrix[v] = {cc[v] - omega * omega * aa[v], p.friction != 0 ? omega * bb[v] : 0.0};
  for (int v = 0; v < n; ++v) {
    const double a = p.fampl[v] * p.Fmult;
    w.rhs[v] = {a * std::cos(p.Fphase), a * std::sin(p.Fphase)};
  }
  double ratio = 0.0;
  int16_t rank = 0, swaps = 0;
  const int16_t code = M_CDecomp(int16_t(n), int16_t(n), w.matrix, 1e-7, ratio, rank, swaps,
                                 w.row, w.col);
  // A rank below n is a singular system as well: its "solution" is no
  // response at all.
  if (code != 0 || rank < n) {
    for (int v = 0; v < n; ++v) w.x[v] = {0.0, 0.0};
    return false;
  }
  M_CssuaG(int16_t(n), int16_t(n), w.matrix, w.x, w.rhs, rank, w.row, w.col);
  return true;
}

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
  HarmWork w = work_alloc(n);
  const int win = progress_open(vary_label());
  const RunRange r = run_range(INV_HARMONICS);
  p.arg_step = r.step;
  p.rhs(GET_MATRICES);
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
    if (!solve_point(w, n, arg_array[k])) {
      static const char* const resonance = " Resonance point. PRESS  Any  KEY ...";
      if (inv_batch) {
        char text[80];
        std::snprintf(text, sizeof text, "Resonance point at _FOMEGA_ = %g", arg_array[k]);
        batch_warning(text);
      } else {
        progress_message(win, resonance);
        plat_tone(880, 1000);
      }
    }
    for (int v = 0; v < n; ++v) {
      result1[s][v][k] = w.x[v].re;
      result2[s][v][k] = w.x[v].im;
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
  work_free(w);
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
