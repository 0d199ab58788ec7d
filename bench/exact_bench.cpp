// The exact solution of a Dynamics run: 100 output points of order 3, as the
// picture's overlay and the batch's exact columns compute it.
#include <benchmark/benchmark.h>

#include "numeric/numeric.h"
#include "problem/problem_data.h"

namespace {

// Problem No. 6 with friction; ramp-and-hold forcing. `splits`: the switching
// times fall inside the run (three steps split in two) or before its start.
void exact_run(benchmark::State& state, bool splits, int16_t shape) {
  const double A[9] = {1, 0, 0, 0, 2, 0, 0, 0, 3};
  const double B[9] = {0.03, 0, 0, 0, 0.02, 0, 0, 0, 0.01};
  const double C[9] = {0.25, -0.25, 0, -0.25, 0.45, -0.2, 0, -0.2, 0.2};
  const double y0[6] = {1, 0, 0, 0, 0, 0};
  dyn_system = DynSystem{};
  dyn_system.nstsv = 3;
  dyn_system.friction = 1;
  dyn_system.rhsvar = shape;
  dyn_system.Fomega = 0.5;
  dyn_system.Fmult = 0.1;
  dyn_system.Tick1 = splits ? 0.13 : -3;
  dyn_system.Tick2 = splits ? 0.27 : -2;
  dyn_system.Tick3 = splits ? 0.41 : -1;
  for (double& f : dyn_system.fampl) f = 1.0;
  double out[100 * 6];
  for (auto _ : state) {
    dyn_exact(dyn_system, A, B, C, 0.0, 0.2, 100, y0, out);
    benchmark::DoNotOptimize(out);
  }
}

void BM_Exact100_Order3(benchmark::State& state) { exact_run(state, false, 1); }
void BM_Exact100_Order3_Splits(benchmark::State& state) { exact_run(state, true, 1); }
void BM_Exact100_Order3_Harmonic(benchmark::State& state) { exact_run(state, false, 9); }
BENCHMARK(BM_Exact100_Order3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Exact100_Order3_Splits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Exact100_Order3_Harmonic)->Unit(benchmark::kMicrosecond);

}  // namespace
