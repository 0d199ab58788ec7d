/*
 * Allocates and releases the global curve and argument buffers as one set of 31 arrays. If one
 * allocation fails, the whole set is released and its pointers are nulled.
 */
#include "problem/results.h"

#include "tui/core.h"

double* result1[MAX_CURVE_SETS][MAX_COORDS];
double* result2[MAX_CURVE_SETS][MAX_COORDS];
double* arg_array = nullptr;

namespace {
double* take() { return static_cast<double*>(kz_alloc(MAX_POINTS, sizeof(double))); }
}

bool results_buffers_alloc() {
  bool ok = true;
  for (int s = 0; s < MAX_CURVE_SETS; ++s)
    for (int i = 0; i < MAX_COORDS; ++i) {
      // The call stands left of && so that it still runs after a failure; each slot then holds a
      // new pointer or null when results_buffers_free walks them.
      ok = (result1[s][i] = take()) && ok;
      ok = (result2[s][i] = take()) && ok;
    }
  ok = (arg_array = take()) && ok;
  if (!ok) results_buffers_free();
  return ok;
}

void results_buffers_free() {
  for (int s = 0; s < MAX_CURVE_SETS; ++s)
    for (int i = 0; i < MAX_COORDS; ++i) {
      kz_free(result1[s][i]);
      kz_free(result2[s][i]);
      result1[s][i] = result2[s][i] = nullptr;
    }
  kz_free(arg_array);
  arg_array = nullptr;
}
