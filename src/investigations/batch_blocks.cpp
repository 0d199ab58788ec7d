#include "investigations/batch_blocks.h"

#include <algorithm>
#include <cmath>

#include "investigations/run_support.h"
#include "problem/problem.h"
#include "problem/results.h"

namespace {
long total_points = 0;
bool dynamics = false;

std::string count_text(long n) { return std::to_string(n) + " points"; }
}  // namespace

bool batch_blocks_begin(int k, long total, std::string& error) {
  run_block_reset();
  total_points = total;
  dynamics = k == INV_DYNAMICS;
  if (total <= MAX_POINTS) return true;
  const problem_rec& p = *cur_problem;
  double start = p.range_start[k];
  if (std::fabs(start) <= 5e-6) start = 5e-6;  // as the matrix test puts it for a run
  const double end = p.range_end[k];
  if (start == end) {
    error = "--range: " + count_text(total) + " need an END different from START";
    return false;
  }
  const double step = (end - start) / double(total - 1);
  if (!std::isfinite(step)) {
    error = "--range: the range is too wide for a step between two numbers";
    return false;
  }
  // Every argument must differ from the one before: the step must not be
  // lost against the size of the values at either end.
  const double last = start + double(total - 1) * step;
  if (start + step == start || last - step == last || !std::isfinite(last)) {
    error = "--range: " + count_text(total) +
            " make a step too small to tell two arguments apart; use fewer points or a wider "
            "range";
    return false;
  }
  run_block.on = true;
  run_block.start = start;
  run_block.step = step;
  run_block.first = 0;
  run_block.points = MAX_POINTS;
  return true;
}

bool batch_block_next() {
  if (!run_block.on) return false;
  const long end = run_block.first + run_block.points;
  if (end >= total_points) return false;
  run_block.first = dynamics ? end - 1 : end;
  run_block.points = int(std::min<long>(MAX_POINTS, total_points - run_block.first));
  run_block.carry = dynamics;
  results_clear();  // else the run finds its results there and has nothing to do
  return true;
}

long batch_total_points() { return total_points; }
long batch_block_first() { return run_block.on ? run_block.first : 0; }
int batch_block_skip() { return run_block.carry ? 1 : 0; }
void batch_blocks_end() { run_block_reset(); }
