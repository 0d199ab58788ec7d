#include "numeric/eigen_point_values.h"

#include "numeric/dyn_system.h"
#include "numeric/eigen_solver.h"
#include "numeric/first_order.h"

int16_t eigen_point_values(int16_t n, int16_t friction, double* a, double* b, double* c,
                           double* f, double* p, double* q, bool& growing, double* raw_re,
                           double* raw_im) {
  growing = false;
  if (friction != 0) {
    growing = M_FDefinite(n, a) == NOT_POSDEF;
    const int16_t code = first_order_form(n, 1, a, b, c);
    if (code != 0) return code;
    const int16_t m = int16_t(2 * n);
    int16_t kind[2 * NUM_NMAX];
    eigen_companion(n, b, c, f);
    M_FHessen(m, f, m);
    M_FQREig(m, f, p, q, kind, m);
    for (int i = 0; raw_re && raw_im && i < m; ++i) {
      raw_re[i] = p[i];
      raw_im[i] = q[i];
    }
    eigen_damped_order(m, p, q);
    return 0;
  }
  // A singular or indefinite mass matrix (reached by varying a parameter)
  // is the caller's error, not stored as frequencies.
  const int16_t code = M_FGenEig(n, c, a, p, f);
  if (code != 0) return code;
  eigen_undamped_order(n, p, f);
  for (int i = 0; i < n; ++i) q[i] = 0.0;
  return 0;
}
