/*
 * Groups the built-in right-hand-side modules in two null-terminated lists, each matched by index
 * with a list of picture paths, and stores parameter values in the current problem. An entry added
 * to one list needs its counterpart at the same position in the other.
 */
#include "problem/rhs_builtin.h"

const RhsModule mech_variants[] = {rhs_demo, rhs_var1, rhs_var2, rhs_var3, rhs_var4, nullptr};
const char* const mech_pictures[] = {"rhs\\demo", "rhs\\var1", "rhs\\var2", "rhs\\var3",
                                     "rhs\\var4", nullptr};
const RhsModule elec_variants[] = {rhs_var5, rhs_var6, rhs_var7, rhs_var8, rhs_var9, nullptr};
const char* const elec_pictures[] = {"rhs\\var5", "rhs\\var6", "rhs\\var7", "rhs\\var8",
                                     "rhs\\var9", nullptr};

const RhsModule* variant_modules[2] = {mech_variants, elec_variants};
const char* const* variant_pictures[2] = {mech_pictures, elec_pictures};

RhsModule user_rhs_module = nullptr;
ProblemParameterSink problem_parameter_sink;

void problem_set_parameter(int index, double value) {
  cur_problem->Par_Value[index] = value;
  // Called after the store, so the callback already finds the new value in Par_Value.
  if (problem_parameter_sink.changed) problem_parameter_sink.changed(index);
}
