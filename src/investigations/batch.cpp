#include "investigations/batch.h"

#include <cstdio>
#include <string>

#include "investigations/batch_setup.h"
#include "investigations/investigations.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "problem/vary.h"
#include "problem/vary_state.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/window.h"

namespace {
int complain(const std::string& text) {
  std::fprintf(stderr, "vibe: %s\n", text.c_str());
  return 2;
}

// The windows a run opens that are not its own questions (the matrix test,
// the varying-mode confirmation) read their answer from the stuffed keys.
void answer_with(int key) {
  stuff_count = 0;
  key_stuff(key);
}

void write_csv(std::FILE* out, int k) {
  const int n = cur_problem->nstsv;
  std::fprintf(out, "set,point,arg");
  for (int i = 1; i <= n; ++i) std::fprintf(out, ",r1_%d,r2_%d", i, i);
  std::fprintf(out, "\n");
  const int sets = vary_begin(k, 0);
  const int points = cur_problem->points[k];
  for (int s = 0; s < sets; ++s) {
    cur_set = int16_t(s);
    if (!vary_set_ok()) continue;
    for (int p = 0; p < points; ++p) {
      std::fprintf(out, "%d,%d,%.17g", s, p, arg_array[p]);
      for (int i = 0; i < n; ++i)
        std::fprintf(out, ",%.17g,%.17g", result1[s][i][p], result2[s][i][p]);
      std::fprintf(out, "\n");
    }
  }
  vary_end();
}

bool any_set_done(int k) {
  if (!vary_on) return cur_problem->results_ready[k] != 0;
  bool any = false;
  const int sets = vary_begin(k, 0);
  for (int s = 0; s < sets; ++s) {
    cur_set = int16_t(s);
    any = vary_set_ok() || any;
  }
  vary_end();
  return any;
}

int run(int k) {
  if (problem_check() != 0) {
    stuff_count = 0;
    return complain(
        "the matrix test rejects the problem (a zero row in A or C, or a singular A)");
  }
  stuff_count = 0;
  problem_fill_dyn_system();
  if (vary_on) {  // "Do It": its hot key moves there, Enter takes it
    answer_with('D');
    key_stuff(key::enter);
  }
  switch (k) {
    case INV_EIGENS: eigen_run(); break;
    case INV_HARMONICS: harm_run(); break;
    default: dyn_run(); break;
  }
  stuff_count = 0;
  if (!any_set_done(k)) return complain("the run did not complete");
  return 0;
}

std::string option_value(const BatchOptions& batch, const char* name) {
  std::string found;
  for (const auto& [option, value] : batch.options)
    if (option == name) found = value;
  return found;
}

std::string out_file(const BatchOptions& batch) { return option_value(batch, "out"); }
}  // namespace

int batch_main(const BatchOptions& batch) {
  const int k = batch_investigation(batch.investigation);
  if (!batch.on || k == 0)
    return complain(batch.on ? "bad value '" + batch.investigation +
                                   "' for --batch (eigens|harmonics|dynamics)"
                             : "batch options need --batch=eigens|harmonics|dynamics");
  lang_flag = 0;
  inv_batch = 1;
  if (!results_buffers_alloc()) return complain("not enough memory for the result buffers");
  kz_init(0);
  std::string error;
  int status = batch_setup(batch, k, error) ? 0 : complain(error);
  if (status == 0) {
    // The matrix test's window, should it appear, is left with "OK".
    answer_with(key::enter);
    status = run(k);
  }
  if (status == 0) {
    const std::string name = out_file(batch);
    std::FILE* out = name.empty() ? stdout : std::fopen(name.c_str(), "w");
    if (!out) {
      status = complain("cannot write '" + name + "'");
    } else {
      write_csv(out, k);
      if (out != stdout && std::fclose(out) != 0) status = complain("cannot write '" + name + "'");
    }
  }
  if (status == 0 && !option_value(batch, "picture").empty())
    status = batch_picture(k, option_value(batch, "picture"));
  results_buffers_free();  // before kz_done, which reports blocks left behind
  kz_done(0);
  inv_batch = 0;
  return status;
}
