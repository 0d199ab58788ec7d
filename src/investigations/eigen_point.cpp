// One point of the free-vibration analysis at the current parameters, shared
// by the Eigens run and the step estimate of the Dynamics run.
#include <cstdint>

#include "investigations/investigations.h"
#include "investigations/run_support.h"
#include "numeric/numeric.h"
#include "problem/problem.h"

double first_order_matrix[36];

int16_t eigen_point(double* p, double* q) {
  cur_problem->rhs(GET_MATRICES);
  bool growing = false;
  const int16_t code = eigen_point_values(cur_problem->nstsv, cur_problem->friction, aa, bb, cc,
                                          first_order_matrix, p, q, growing);
  if (growing) report_growing();  // computed as it is; the user is warned
  return code;
}
