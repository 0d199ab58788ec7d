/*
 * Serves the three modes of an RHS module from a variant's static data. GET_PARAMETERS stores
 * pointers to that data in the current record, and GET_MATRICES later reads the values back
 * through the record, so it must follow GET_PARAMETERS for the same variant.
 */
#include "problem/rhs_builtin.h"

#include "tui/core.h"

namespace {
void fill_record(const BuiltinVariant& v) {
  problem_rec& p = *cur_problem;
  p.Par_Name = v.par_name;
  // The array is shared, not copied, so edited values survive another GET_PARAMETERS.
  p.Par_Value = v.par_value;
  p.Problem_Name = lang_text(v.name);
  p.Stud_Name = lang_text(v.student);
  p.nstsv = v.nstsv;
  p.varparnum = v.varparnum;
  p.rhsvar = v.rhsvar;
  p.Fomega = v.Fomega;
  p.Fphase = v.Fphase;
  p.Fmult = v.Fmult;
  p.friction = v.friction;
  p.Tick1 = v.Tick1;
  p.Tick2 = v.Tick2;
  p.Tick3 = v.Tick3;
  p.fampl = v.fampl;
}

void fill_init_conditions(int n) {
  // For n = 2 this zeroes entries 0 to 3; entries 4 and 5 keep their old contents.
  for (int i = 0; i < n; ++i) y_init[i] = y_init[i + n] = 0.0;
  y_init[0] = 1.0;
}

void fill_matrices(const BuiltinVariant& v) {
  const int n = v.nstsv;
  for (int k = 0; k < n * n; ++k) aa[k] = bb[k] = cc[k] = 0.0;
  v.matrices(cur_problem->Par_Value);
}
}  // namespace

int16_t builtin_rhs(const BuiltinVariant& v, int16_t mode) {
  switch (mode) {
    case GET_PARAMETERS: fill_record(v); break;
    case GET_INIT_CONDITIONS: fill_init_conditions(v.nstsv); break;
    case GET_MATRICES: fill_matrices(v); break;
    default: vibe_error(2); break;
  }
  return 0;
}
