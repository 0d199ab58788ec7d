// The Eigens run: the eigen frequencies and damping values over the range
// of the Eigens argument, once per curve set.
#include <algorithm>

#include "investigations/investigations.h"
#include "numeric/modes.h"
#include "investigations/run_support.h"
#include "numeric/work_memory.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "problem/vary.h"
#include "tui/keys.h"

double mode_store_re[MAX_CURVE_SETS][MAX_POINTS][9];
double mode_store_im[MAX_CURVE_SETS][MAX_POINTS][9];
int16_t eigen_track_modes = 0;

namespace {
// The shapes of the last point of each set, which the next block's first
// point continues when modes are followed.
double last_re[MAX_CURVE_SETS][9], last_im[MAX_CURVE_SETS][9];

// Puts the point's roots (p, q and their shapes) into the order that
// continues the previous point's shapes (prev_re, prev_im).
void follow_modes(int n, double* p, double* q, const double* prev_re, const double* prev_im) {
  int16_t perm[NUM_NMAX];
  mode_match(int16_t(n), prev_re, prev_im, point_mode_re, point_mode_im, perm);
  double p0[NUM_NMAX], q0[NUM_NMAX], re[9], im[9];
  std::copy(p, p + n, p0);
  std::copy(q, q + n, q0);
  std::copy(point_mode_re, point_mode_re + n * n, re);
  std::copy(point_mode_im, point_mode_im + n * n, im);
  for (int i = 0; i < n; ++i) {
    p[i] = p0[perm[i]];
    q[i] = q0[perm[i]];
    std::copy(re + perm[i] * n, re + perm[i] * n + n, point_mode_re + i * n);
    std::copy(im + perm[i] * n, im + perm[i] * n + n, point_mode_im + i * n);
  }
}

// One curve set; false when a point stopped on an error.
bool eigen_set(int s) {
  const int n = cur_problem->nstsv;
  const NumBlock<double> p = num_block<double>(2 * n), q = num_block<double>(2 * n);
  const int win = progress_open(vary_label());
  const RunRange r = run_range(INV_EIGENS);
  const int arg = cur_problem->varparnum;
  const double saved = cur_problem->Par_Value[arg];
  bool ok = true;
  for (int k = 0; k < r.points; ++k) {
    if (r.stepped) {
      const double value = r.start + double(r.first + k) * r.step;
      arg_array[k] = value;
      run_set_parameter(arg, value);
    } else {
      arg_array[k] = saved;
    }
    if (const int16_t code = eigen_point(p.get(), q.get()); code != 0) {
      report_mass_error(code);
      ok = false;
      break;
    }
    if (eigen_track_modes != 0 && r.stepped && (k > 0 || r.first > 0))
      follow_modes(n, p.get(), q.get(), k > 0 ? mode_store_re[s][k - 1] : last_re[s],
                   k > 0 ? mode_store_im[s][k - 1] : last_im[s]);
    std::copy(point_mode_re, point_mode_re + n * n, mode_store_re[s][k]);
    std::copy(point_mode_im, point_mode_im + n * n, mode_store_im[s][k]);
    for (int i = 0; i < n; ++i) {
      result1[s][i][k] = p[i];
      result2[s][i][k] = q[i];
    }
    if ((!all_finite(n, p.get()) || !all_finite(n, q.get())) && !overflow_goes_on()) {
      ok = k > 0;
      if (ok) cur_problem->points[INV_EIGENS] = int16_t(k);  // the points before this one are kept
      break;
    }
    progress_point(win, k, r.points, true);
    call_idle();
  }
  if (ok && r.points > 0) {
    std::copy(mode_store_re[s][r.points - 1], mode_store_re[s][r.points - 1] + 9, last_re[s]);
    std::copy(mode_store_im[s][r.points - 1], mode_store_im[s][r.points - 1] + 9, last_im[s]);
  }
  run_set_parameter(arg, saved);
  end_of_set_tune();
  progress_close(win);
  return ok;
}
}  // namespace

int eigen_run() {
  if (vary_check(INV_EIGENS) != 0) return 0;
  run_warnings_reset();
  problem_fill_dyn_system();
  const int sets = vary_begin(INV_EIGENS, 1);
  bool ok = true;
  for (int s = 0; s < sets; ++s) {
    cur_set = int16_t(s);
    vary_apply();
    ok = eigen_set(s);
    vary_set_done(ok ? 1 : 0);
  }
  vary_end();
  return ok ? 0 : 1;
}
