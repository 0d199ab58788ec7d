// One point of the free-vibration analysis, shared by the Eigens run and the
// step estimate of the Dynamics run.
#include <cstdint>

#include "investigations/investigations.h"
#include "investigations/run_support.h"
#include "numeric/numeric.h"
#include "problem/problem.h"

double first_order_matrix[36];

int16_t eigen_point(double* p, double* q) {
  const int16_t n = cur_problem->nstsv;
  cur_problem->rhs(GET_MATRICES);
  if (cur_problem->friction != 0) {
    // Computed as it is; the growing roots make the user's warning.
    if (M_FDefinite(n, aa) == NOT_POSDEF) report_growing();
    const int16_t code = eigen_first_order();
    if (code != 0) return code;
    const int16_t m = int16_t(2 * n);
    int16_t kind[2 * NUM_NMAX];  // on the stack: nothing to run out of
    eigen_companion(n, bb, cc, first_order_matrix);
    M_FHessen(m, first_order_matrix, m);
    M_FQREig(m, first_order_matrix, p, q, kind, m);
    eigen_damped_order(m, p, q);
  } else {
    // A singular or indefinite mass matrix (reached by varying a parameter)
    // is reported like the friction route's, not stored as frequencies.
    const int16_t code = M_FGenEig(n, cc, aa, p, first_order_matrix);
    if (code != 0) return code;
    eigen_undamped_order(n, p, first_order_matrix);
    for (int i = 0; i < n; ++i) q[i] = 0.0;
  }
  return 0;
}
