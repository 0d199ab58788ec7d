// The current problem kept over a rebuild of the menu tree.
#include "problem/problem_keep.h"

#include <algorithm>
#include <iterator>

#include "problem/display_modes.h"
#include "problem/vary.h"
#include "tui/menu.h"

ProblemKept problem_keep() {
  ProblemKept k{};
  k.rec = *cur_problem;
  k.table = variant_table;
  k.no = variant_no;
  std::copy(std::begin(problem_marks), std::end(problem_marks), k.marks);
  for (int t = 0; t < 2; ++t) std::copy_n(variant_marks[t], MAX_VARIANTS, k.variant_marks[t]);
  k.vary_on = vary_on;
  k.vary_par = vary_par;
  k.vary_count = vary_count;
  std::copy(std::begin(vary_values), std::end(vary_values), k.vary_values);
  k.eigen_mode = eigen_mode;
  k.harm_mode = harm_mode;
  k.dyn_mode = dyn_mode;
  k.dyn_arg = dyn_arg;
  return k;
}

namespace {
// The record as kept, with the texts and arrays its module gives now (the
// names in the present language; values and amplitudes are the module's own
// arrays, which a rebuild leaves alone).
void restore_record(const problem_rec& kept) {
  cur_problem->rhs = kept.rhs;
  if (cur_problem->rhs) cur_problem->rhs(GET_PARAMETERS);
  problem_rec now = kept;
  now.Stud_Name = cur_problem->Stud_Name;
  now.Problem_Name = cur_problem->Problem_Name;
  now.Par_Name = cur_problem->Par_Name;
  now.Par_Value = cur_problem->Par_Value;
  now.fampl = cur_problem->fampl;
  *cur_problem = now;
}

// The results of one investigation are ready at a time (results_set
// clears the others); its items are enabled again.
void show_results_items() {
  int ready = 0;
  for (int k = INV_EIGENS; k <= INV_DYNAMICS; ++k)
    if (cur_problem->results_ready[k]) ready = k;
  results_clear();
  if (ready) results_set(ready);
}
}  // namespace

void problem_restore(const ProblemKept& k) {
  variant_table = k.table;
  variant_no = k.no;
  std::copy(std::begin(k.marks), std::end(k.marks), problem_marks);
  for (int t = 0; t < 2; ++t) std::copy_n(k.variant_marks[t], MAX_VARIANTS, variant_marks[t]);
  restore_record(k.rec);
  vary_on = k.vary_on;
  vary_par = k.vary_par;
  vary_count = k.vary_count;
  std::copy(std::begin(k.vary_values), std::end(k.vary_values), vary_values);
  eigen_mode = k.eigen_mode;
  harm_mode = k.harm_mode;
  dyn_mode = k.dyn_mode;
  dyn_arg = k.dyn_arg;
  if (menu_item* friction = problem_friction_item()) friction->text = friction_item_text();
  vary_item_show();
  display_mode_items_show();
  show_results_items();
}
