// The three runs as the batch makes them (no progress bar, no tunes): five
// curve sets of 100 points of the order-3 circuit " Problem No. 6.", and one
// set alone. The five-set runs include the varying mode's confirmation
// window, answered by stuffed keys.
#include <benchmark/benchmark.h>

#include <string>

#include "investigations/batch.h"
#include "investigations/batch_setup.h"
#include "investigations/investigations.h"
#include "platform/platform.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/window.h"

namespace {
bool platform_ready = false;

void set_up(int k, bool vary) {
  if (!platform_ready) {
    plat_options.backend = "headless";
    std::string error;
    if (!plat_open(error)) std::abort();
    kz_init(0);
    if (!results_buffers_alloc()) std::abort();
    platform_ready = true;
    lang_flag = 0;  // the confirmation's English hot key
  }
  BatchOptions b;
  batch_option("--variant=elec:1", b);
  batch_option(k == INV_HARMONICS ? "--range=1:9:100" : "--range=1:4:100", b);
  if (vary) batch_option("--vary=R1:0.01,0.02,0.03,0.04,0.05", b);
  std::string error;
  if (!batch_setup(b, k, error) || problem_check() != 0) std::abort();
  inv_batch = 1;
}

void run(int k, bool vary) {
  results_clear();
  if (vary) {
    key_stuff('D');  // "Do It"
    key_stuff(key::enter);
  }
  switch (k) {
    case INV_EIGENS: eigen_run(); break;
    case INV_HARMONICS: harm_run(); break;
    default: dyn_run(); break;
  }
}

void BM_Run(benchmark::State& state) {
  const int k = int(state.range(0));
  const bool vary = state.range(1) != 0;
  set_up(k, vary);
  run(k, vary);
  if (!cur_problem->results_ready[k]) state.SkipWithError("the run did not complete");
  for (auto _ : state) {
    run(k, vary);
    benchmark::DoNotOptimize(result1[0][0][99]);
  }
  state.SetLabel(std::string(k == 1 ? "Eigens" : k == 2 ? "Harmonics" : "Dynamics") +
                 (vary ? " 5 sets x 100" : " 1 set x 100"));
}
BENCHMARK(BM_Run)
    ->ArgsProduct({{INV_EIGENS, INV_HARMONICS, INV_DYNAMICS}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);
// Whole batch runs in the process, the CSV written to /dev/null: one point
// (set-up, matrix test, one eigen point, one row) and a range of 10^5 points
// in blocks of 100. The range should cost at most twice 10^5 one-point runs,
// and per point about what the 100-point run above costs.
void BM_BatchEigens(benchmark::State& state) {
  const long points = state.range(0);
  if (!platform_ready) {
    plat_options.backend = "headless";
    std::string error;
    if (!plat_open(error)) std::abort();
    platform_ready = true;
  }
  results_buffers_free();  // the batch takes its own
  BatchOptions b;
  batch_option("--batch=eigens", b);
  batch_option("--variant=elec:1", b);
  batch_option(points == 1 ? "--range=2:2:1" : "--range=1:4:" + std::to_string(points), b);
  batch_option("--out=/dev/null", b);
  for (auto _ : state)
    if (batch_main(b) != 0) state.SkipWithError("the batch failed");
  state.SetItemsProcessed(state.iterations() * points);
  if (!results_buffers_alloc()) std::abort();  // for the runs above, should they follow
}
BENCHMARK(BM_BatchEigens)->Arg(1)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace
