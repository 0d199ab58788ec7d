// The expression language at run time: one compiled matrix element, and
// the built-in order-3 circuit " Problem No. 6." beside the same circuit
// restated as a variant file: its matrices, and an Eigens run of 100 points
// as the batch makes it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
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

// May be called by each benchmark; after the first success it returns at once. ready is set last,
// when the platform, the result buffers and the dictionaries are all in place, and a failure on
// the way aborts.
void open_platform() {
  if (ready) return;
  plat_options.backend = "headless";
  std::string error;
  if (!plat_open(error)) std::abort();
  kz_init(0);
  if (!results_buffers_alloc()) std::abort();
  // The dictionaries are set up only if the constants table does not exist yet.
  if (!dict_table[DICT_CONSTANTS]) dict_init();
  lang_flag = 0;
  ready = true;
}

// " Problem No. 6." with its parameters, forcing and Eigens argument (C12).
const char* const problem6 =
    "/* File <p6.VAR>. */\nVibe User Defined RHS Variant\nProblem 6 again # Problem_Name\n"
    "3 # nstsv\n3 # varparnum\n2 # rhsvar\n1 # friction\n"
    "1.0 # Fomega\n0.0 # Fphase\n0.1 # Fmult\n0.1 # Tick1\n0.2 # Tick2\n0.3 # Tick3\n"
    "1.0 # fample [0]\n1.0 # fample [1]\n1.0 # fample [2]\n"
    "L1 = 1\nL2 = 2\nL3 = 3\nC12 = 4\nC23 = 5\nR1 = 0.03\nR2 = 0.02\nR3 = 0.01\n#EOPars\n"
    "Matrix <A> Expression:\nA(1,1) = L1\nA(1,2) = 0\nA(1,3) = 0\nA(2,2) = L2\nA(2,3) = 0\n"
    "A(3,3) = L3\nMatrix <B> Expression:\nB(1,1) = R1\nB(1,2) = 0\nB(1,3) = 0\nB(2,2) = R2\n"
    "B(2,3) = 0\nB(3,3) = R3\nMatrix <C> Expression:\nC(1,1) = 1/C12\nC(1,2) = -1/C12\n"
    "C(1,3) = 0\nC(2,2) = 1/C12+1/C23\nC(2,3) = -1/C23\nC(3,3) = 1/C23\n";

// user: the circuit from a variant file; otherwise elec:1.
void choose(bool user) {
  // The platform and the dictionaries must be ready before the batch set-up, which for the user
  // variant has to read and compile the file.
  open_platform();
  // The file is written once per process, on the first call for either kind, and later calls reuse
  // the path.
  static const std::string path = [] {
    std::string p = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                    "/vibe_bench_p6.VAR";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(p) << problem6;
    return p;
  }();
  BatchOptions b;
  batch_option(user ? "--variant=" + path : "--variant=elec:1", b);
  batch_option("--range=1:4:100", b);
  std::string error;
  if (!batch_setup(b, INV_EIGENS, error) || problem_check() != 0) std::abort();
  // Both variants must have order 3, or the comparison would set different amounts of work side by
  // side.
  if (cur_problem->nstsv != 3) std::abort();
  inv_batch = 1;
}

void BM_CaeCompute(benchmark::State& state) {
  open_platform();
  // The parameters are entered before the text that names them is compiled. With k1 = 4 and m2 =
  // 0.5 the sum is 4.5 and the root is sqrt(6), about 2.449.
  dict_set(dict_table[DICT_PARAMETERS], "k1", 4.0);
  dict_set(dict_table[DICT_PARAMETERS], "m2", 0.5);
  char text[64];
  std::strcpy(text, state.range(0) ? "sqrt(k1*(m2+1))" : "k1+m2");
  // Compiled once, outside the loop, so that only the evaluation is timed; the expression is
  // released by cae_free after the loop.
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
    // Both variants go through the same call on cur_problem, so the difference in time is that of
    // the built-in code against the compiled expressions. The 18 are the upper triangles of three
    // symmetric matrices, 6 elements each.
    cur_problem->rhs(GET_MATRICES);
    benchmark::DoNotOptimize(cc[8]);
  }
  state.SetLabel(state.range(0) ? "user order 3 (18 expressions)" : "built-in order 3");
}
BENCHMARK(BM_GetMatrices)->Arg(0)->Arg(1);

void BM_EigensRun(benchmark::State& state) {
  choose(state.range(0) != 0);
  for (auto _ : state) {
    // Clearing belongs to the timed pass, so the figure covers a run from emptied results. Index
    // 99 below is the last of the 100 points.
    results_clear();
    eigen_run();
    benchmark::DoNotOptimize(result1[0][0][99]);
  }
  if (!cur_problem->results_ready[INV_EIGENS]) state.SkipWithError("the run did not complete");
  state.SetLabel(state.range(0) ? "the same circuit from a file, 100 points"
                                : "built-in order 3, 100 points");
}
BENCHMARK(BM_EigensRun)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}  // namespace
