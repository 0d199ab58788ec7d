// Mode shapes: null vectors of the characteristic matrix, normalisation and
// the modal assurance criterion (see modes.h).
#include "numeric/modes.h"

#include <algorithm>
#include <cmath>

#include "numeric/complex_solver.h"
#include "numeric/dyn_params.h"

void mode_normalise(int16_t n, double* re, double* im) {
  double top = 0.0;
  for (int i = 0; i < n; ++i) top = std::max(top, std::hypot(re[i], im[i]));
  if (!(top > 0.0)) return;
  int k = 0;
  while (std::hypot(re[k], im[k]) < top * (1.0 - MODE_TIE)) ++k;
  const Complex pivot{re[k], im[k]};
  for (int i = 0; i < n; ++i) {
    const Complex z = c_div({re[i], im[i]}, pivot);
    re[i] = z.re;
    im[i] = z.im;
  }
  re[k] = 1.0;
  im[k] = 0.0;
}

namespace {
// A null vector of the factored matrix m (M_CDecomp's form): the unknown of
// the last pivot (or of the first zero one) set to 1, those after it to 0,
// the ones before it by back substitution.
void null_vector(int n, const Complex* m, int16_t rank, const int16_t* row, const int16_t* col,
                 double* re, double* im) {
  const int r = std::min<int>(rank, n - 1);
  Complex z[NUM_NMAX] = {};
  z[r] = {1.0, 0.0};
  for (int i = r - 1; i >= 0; --i) {
    Complex sum{0.0, 0.0};
    for (int j = i + 1; j <= r; ++j) {
      const Complex t = c_mul(m[row[i] * n + col[j]], z[j]);
      sum = {sum.re + t.re, sum.im + t.im};
    }
    const Complex q = c_div(sum, m[row[i] * n + col[i]]);
    z[i] = {-q.re, -q.im};
  }
  for (int j = 0; j < n; ++j) {
    re[col[j]] = z[j].re;
    im[col[j]] = z[j].im;
  }
}
}  // namespace

namespace {
// The shape in the null space of m (n x n, destroyed), normalised into re,
// im; false, touching nothing, when m has a null space of more than one
// dimension within the tolerance of a pivot to the largest (the zero matrix
// among them), where no one shape stands out.
bool shape_of(int16_t n, Complex* m, double tol, double* re, double* im) {
  double ratio = 0.0;
  int16_t rank = 0, swaps = 0, row[NUM_NMAX], col[NUM_NMAX];
  if (M_CDecomp(n, n, m, tol, ratio, rank, swaps, row, col) != 0 || rank < n - 1) return false;
  null_vector(n, m, rank, row, col, re, im);
  mode_normalise(n, re, im);
  return true;
}
}  // namespace

void mode_of_root(int16_t n, const double* nb, const double* nc, bool with_b, double lre,
                  double lim, double* re, double* im) {
  if (n < 1 || n > NUM_NMAX) return;
  const Complex lambda{lre, lim};
  const Complex square = c_mul(lambda, lambda);
  Complex m[NUM_NMAX * NUM_NMAX];
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double b = with_b ? nb[i * n + j] : 0.0;
      Complex e{-nc[i * n + j] - lre * b, -lim * b};
      if (i == j) e = {e.re + square.re, e.im + square.im};
      m[i * n + j] = e;
    }
  if (shape_of(n, m, 0.0, re, im)) return;
  // The zero matrix: every shape is one; the first unit vector stands for them.
  for (int i = 0; i < n; ++i) re[i] = im[i] = 0.0;
  re[0] = 1.0;
}

void mode_refine_real(int16_t n, const double* a, const double* c, double lambda, double* v) {
  if (n < 1 || n > NUM_NMAX) return;
  Complex m[NUM_NMAX * NUM_NMAX];
  for (int i = 0; i < n * n; ++i) m[i] = {c[i] - lambda * a[i], 0.0};
  double re[NUM_NMAX], im[NUM_NMAX];
  if (shape_of(n, m, 1e-7, re, im))
    for (int i = 0; i < n; ++i) v[i] = re[i];
  else {
    for (int i = 0; i < n; ++i) im[i] = 0.0;
    mode_normalise(n, v, im);
  }
}

double mode_mac(int16_t n, const double* are, const double* aim, const double* bre,
                const double* bim) {
  double dre = 0.0, dim = 0.0, na = 0.0, nb = 0.0;
  for (int i = 0; i < n; ++i) {
    // conj(a_i) * b_i
    dre += are[i] * bre[i] + aim[i] * bim[i];
    dim += are[i] * bim[i] - aim[i] * bre[i];
    na += are[i] * are[i] + aim[i] * aim[i];
    nb += bre[i] * bre[i] + bim[i] * bim[i];
  }
  if (!(na > 0.0 && nb > 0.0)) return 0.0;
  return (dre * dre + dim * dim) / (na * nb);
}

void mode_match(int16_t n, const double* prev_re, const double* prev_im, const double* cur_re,
                const double* cur_im, int16_t* perm) {
  if (n < 1 || n > NUM_NMAX) return;
  double mac[NUM_NMAX][NUM_NMAX];
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      mac[i][j] = mode_mac(n, prev_re + i * n, prev_im + i * n, cur_re + j * n, cur_im + j * n);
  int16_t trial[NUM_NMAX];
  for (int i = 0; i < n; ++i) trial[i] = perm[i] = int16_t(i);
  double best = -1.0;
  do {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += mac[i][trial[i]];
    // A later permutation must be clearly better: rounding does not reorder.
    if (sum > best + 1e-12) {
      best = sum;
      std::copy(trial, trial + n, perm);
    }
  } while (std::next_permutation(trial, trial + n));
}
