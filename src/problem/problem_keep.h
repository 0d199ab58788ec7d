// The current problem across a language switch: the main loop rebuilds the
// menu tree in the other language, and the problem the user was working on
// (the variant, its values, ranges and results, the varying mode and the
// display modes) comes back with only its texts changed.
#pragma once
#include <cstdint>

#include "problem/problem.h"
#include "problem/vary_state.h"

struct ProblemKept {
  problem_rec rec;
  int16_t table, no;
  int16_t marks[3];
  int16_t variant_marks[2][MAX_VARIANTS];
  int16_t vary_on, vary_par, vary_count;
  double vary_values[VARY_MAX];
  int16_t eigen_mode, harm_mode, dyn_mode, dyn_arg;
};

ProblemKept problem_keep();
// After menu_tree_build: the kept problem current again, its module asked
// for the names in the present language, the menu items (marks, friction,
// varying mode, display modes, result items) showing its state.
void problem_restore(const ProblemKept& kept);
