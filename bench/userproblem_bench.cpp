// The expression language at run time: one compiled matrix element, the
// matrices of an order-3 user problem (the sample ladder circuit) beside
// the built-in order-3 circuit " Problem No. 6.", and an Eigens run of 100
// points of each, as the batch makes it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "investigations/batch_setup.h"
#include "investigations/investigations.h"
#include "platform/platform.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "tui/core.h"
#include "tui/window.h"
#include "userproblem/dict.h"
#include "userproblem/lex.h"
#include "userproblem/user_variant.h"

namespace {
bool ready = false;

void open_platform() {
  if (ready) return;
  plat_options.backend = "headless";
  std::string error;
  if (!plat_open(error)) std::abort();
  kz_init(0);
  if (!results_buffers_alloc()) std::abort();
  if (!dict_table[DICT_CONSTANTS]) dict_init();
  lang_flag = 0;
  ready = true;
}

// user: the sample file; otherwise elec:1. Both of order 3.
void choose(bool user) {
  open_platform();
  BatchOptions b;
  batch_option(user ? "--variant=" VIBE_DATA_DIR "/Ladder3.VAR" : "--variant=elec:1", b);
  batch_option("--range=1:4:100", b);
  std::string error;
  if (!batch_setup(b, INV_EIGENS, error) || problem_check() != 0) std::abort();
  if (cur_problem->nstsv != 3) std::abort();
  inv_batch = 1;
}

void BM_CaeCompute(benchmark::State& state) {
  open_platform();
  dict_set(dict_table[DICT_PARAMETERS], "k1", 4.0);
  dict_set(dict_table[DICT_PARAMETERS], "m2", 0.5);
  char text[64];
  std::strcpy(text, state.range(0) ? "sqrt(k1*(m2+1))" : "k1+m2");
  cae_rec* c = lex_cae(text);
  if (!c) std::abort();
  double v = 0;
  for (auto _ : state) {
    cae_compute(c, v);
    benchmark::DoNotOptimize(v);
  }
  cae_free(c);
  state.SetLabel(state.range(0) ? "sqrt(k1*(m2+1))" : "k1+m2");
}
BENCHMARK(BM_CaeCompute)->Arg(0)->Arg(1);

void BM_GetMatrices(benchmark::State& state) {
  choose(state.range(0) != 0);
  for (auto _ : state) {
    cur_problem->rhs(GET_MATRICES);
    benchmark::DoNotOptimize(cc[8]);
  }
  state.SetLabel(state.range(0) ? "user order 3 (18 expressions)" : "built-in order 3");
}
BENCHMARK(BM_GetMatrices)->Arg(0)->Arg(1);

void BM_EigensRun(benchmark::State& state) {
  choose(state.range(0) != 0);
  for (auto _ : state) {
    results_clear();
    eigen_run();
    benchmark::DoNotOptimize(result1[0][0][99]);
  }
  if (!cur_problem->results_ready[INV_EIGENS]) state.SkipWithError("the run did not complete");
  state.SetLabel(state.range(0) ? "user order 3, 100 points" : "built-in order 3, 100 points");
}
BENCHMARK(BM_EigensRun)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}  // namespace
