// The Dynamics run: the Cauchy problem integrated with one Runge-Kutta step
// per output interval, once per curve set.
#include <cmath>
#include <cstdio>

#include "investigations/investigations.h"
#include "investigations/run_support.h"
#include "numeric/numeric.h"
#include "numeric/work_memory.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "problem/vary.h"
#include "tui/keys.h"

namespace {
constexpr double TWO_PI = 6.283185307179586;
constexpr double NO_PERIOD = 1e16;

struct DynWork {
  double* y;
  double* stage[5];  // intermediate state, k1..k4
  double* p;
  double* q;
};

DynWork work_alloc(int m) {
  DynWork w;
  w.y = static_cast<double*>(num_alloc(m, sizeof(double)));
  for (double*& v : w.stage) v = static_cast<double*>(num_alloc(m, sizeof(double)));
  w.p = static_cast<double*>(num_alloc(m, sizeof(double)));
  w.q = static_cast<double*>(num_alloc(m, sizeof(double)));
  return w;
}

void work_free(DynWork& w) {
  num_free(w.y);
  for (double* v : w.stage) num_free(v);
  num_free(w.p);
  num_free(w.q);
}

// The period of the fastest free vibration, or of the harmonic force when
// that is shorter.
double shortest_period(const double* p, int n) {
  double omega_max = 0.0;
  for (int i = 0; i < n; ++i) omega_max = std::fmax(omega_max, std::fabs(p[i]));
  double period = omega_max != 0.0 ? TWO_PI / omega_max : NO_PERIOD;
  const problem_rec& pr = *cur_problem;
  if (pr.rhsvar == 9) {
    const double force = pr.Fomega != 0.0 ? TWO_PI / std::fabs(pr.Fomega) : NO_PERIOD;
    period = std::fmin(period, force);
  }
  return period;
}

}  // namespace

bool dyn_set_ready(double* p, double* q, double step) {
  int16_t code = eigen_point(p, q);
  double period = NO_PERIOD;
  if (code == 0) {
    period = shortest_period(p, cur_problem->nstsv);
    cur_problem->rhs(GET_MATRICES);
    code = eigen_first_order();
  }
  bool ok = code == 0;
  if (!ok) report_mass_error(code);
  if (ok && step > period / 10) ok = ask_ignore("Critical Error", "Too big step !");
  return ok;
}

namespace {
struct RunState {
  int16_t errors = 0;
};

void store_point(int s, int k, double t, const double* y, int n) {
  arg_array[k] = t;
  for (int i = 0; i < n; ++i) {
    result1[s][i][k] = y[i];
    result2[s][i][k] = y[n + i];
  }
}

// One curve set; false when it was abandoned.
bool dyn_set(int s, RunState& run) {
  problem_rec& pr = *cur_problem;
  const int n = pr.nstsv, m = 2 * n;
  DynWork w = work_alloc(m);
  const RunRange r = run_range(INV_DYNAMICS);
  if (!dyn_set_ready(w.p, w.q, r.step)) {
    work_free(w);
    return false;
  }
  // A later block of a batch range goes on from the state the one before
  // ended with.
  const double* y0 = run_block.carry ? run_block.state[s] : y_init;
  for (int i = 0; i < m; ++i) w.y[i] = y0[i];
  // Point 0 is the initial state at the start time; point k is the state
  // after k steps, at start + k * step.
  const int win = progress_open(vary_label());
  auto time = [&](long k) { return r.start + double(r.first + k) * r.step; };
  store_point(s, 0, time(0), w.y, n);
  progress_point(win, 0, r.points, true);
  call_idle();
  // The first-order form eigen_first_order left in the problem's matrices.
  const DynFirstOrder first_order{&dyn_system, aa, bb, cc};
  for (int k = 1; k < pr.points[INV_DYNAMICS]; ++k) {
    run.errors = int16_t(run.errors + rk4_step(int16_t(m), dyn_derivs, &first_order, time(k - 1),
                                               r.step, w.y, w.stage[0], w.stage[1], w.stage[2],
                                               w.stage[3], w.stage[4]));
    const int16_t overflow = dyn_overflow(int16_t(m), w.y);
    run.errors = int16_t(run.errors + overflow);
    if (overflow != 0 && !overflow_goes_on()) {
      pr.points[INV_DYNAMICS] = int16_t(k);  // the states before this one are kept
      break;
    }
    store_point(s, k, time(k), w.y, n);
    progress_point(win, k, r.points, true);
    call_idle();
  }
  if (run_block.on)
    for (int i = 0; i < m; ++i) run_block.state[s][i] = w.y[i];
  end_of_set_tune();
  progress_close(win);
  work_free(w);
  return true;
}
}  // namespace

int16_t dyn_run() {
  if (vary_check(INV_DYNAMICS) != 0) return 0;
  run_warnings_reset();
  problem_fill_dyn_system();
  const int sets = vary_begin(INV_DYNAMICS, 1);
  RunState run;
  for (int s = 0; s < sets; ++s) {
    cur_set = int16_t(s);
    vary_apply();
    vary_set_done(dyn_set(s, run) ? 1 : 0);
  }
  vary_end();
  return run.errors;
}
