// The Eigens run: the eigen frequencies and damping values over the range
// of the Eigens argument, once per curve set.
#include "investigations/investigations.h"
#include "investigations/run_support.h"
#include "numeric/work_memory.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "problem/vary.h"
#include "tui/keys.h"

namespace {
// One curve set; false when a point stopped on an error.
bool eigen_set(int s) {
  const int n = cur_problem->nstsv;
  const KzBlock<double[]> p = num_block<double>(2 * n), q = num_block<double>(2 * n);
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
    for (int i = 0; i < n; ++i) {
      result1[s][i][k] = p[i];
      result2[s][i][k] = q[i];
    }
    progress_point(win, k, r.points, true);
    call_idle();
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
