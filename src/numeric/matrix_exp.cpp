#include "numeric/matrix_exp.h"

#include <cfloat>
#include <cmath>
#include <utility>

#include "numeric/real_solver.h"

namespace {
constexpr int NN = EXPM_NMAX * EXPM_NMAX;

// c = a * b, n x n by rows; c distinct from a and b.
void mul(int n, const double* a, const double* b, double* c) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double s = 0.0;
      for (int k = 0; k < n; ++k) s += a[i * n + k] * b[k * n + j];
      c[i * n + j] = s;
    }
}

// The largest column sum of moduli: rows (1, -2) and (3, 4) give sums 4 and 6, so 6.
double norm1(int n, const double* a) {
  double best = 0.0;
  for (int j = 0; j < n; ++j) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += std::fabs(a[i * n + j]);
    best = std::fmax(best, s);
  }
  return best;
}

// Diagonal similarity d^-1 a d, in place, by powers of two (so exact) that
// bring every row's off-diagonal 1-norm near its column's (Parlett and
// Reinsch, as LAPACK's dgebal scales). A state of positions and velocities
// of frequency w has the entries h and w^2 h; balanced, both are near w h,
// and the squarings the norm asks for drop from log2(w^2 h) to log2(w h).
void balance(int n, double* a, double* d) {
  constexpr int LIMIT = 600;  // exponents kept far from overflow of d
  int expo[EXPM_NMAX] = {};
  bool changed = true;
  for (int sweep = 0; changed && sweep < 64; ++sweep) {
    changed = false;
    for (int i = 0; i < n; ++i) {
      double c = 0.0, r = 0.0;
      for (int j = 0; j < n; ++j)
        if (j != i) c += std::fabs(a[j * n + i]), r += std::fabs(a[i * n + j]);
      if (c == 0.0 || r == 0.0) continue;
      const double s = c + r;
      int e = 0;  // the column is multiplied by 2^e, the row divided
      while (c < r / 2 && e < 64) c *= 4, ++e;
      while (c >= r * 2 && e > -64) c /= 4, --e;
      if (e == 0 || std::abs(expo[i] + e) > LIMIT) continue;
      if ((c + r) / std::ldexp(1.0, e) >= 0.95 * s) continue;
      expo[i] += e;
      changed = true;
      for (int j = 0; j < n; ++j) {
        a[j * n + i] = std::ldexp(a[j * n + i], e);
        a[i * n + j] = std::ldexp(a[i * n + j], -e);
      }
    }
  }
  // A row or column without off-diagonal entries cannot be balanced; its
  // other side (the constant slope of a straight-line force, coupled by the
  // step) can then be scaled down freely until it is no larger than the rest.
  for (int i = 0; i < n; ++i) {
    double c = 0.0, r = 0.0, rest = 0.0;
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      c += std::fabs(a[j * n + i]), r += std::fabs(a[i * n + j]);
      double col = 0.0;
      for (int k = 0; k < n; ++k)
        if (k != i) col += std::fabs(a[k * n + j]);
      rest = std::fmax(rest, col);
    }
    if ((c == 0.0) == (r == 0.0)) continue;
    const double target = rest > 0.0 ? rest : 1.0;
    int e = 0;
    for (double side = c + r; side > target && e > -LIMIT; side /= 2) --e;
    if (std::abs(expo[i] + (c > 0.0 ? e : -e)) > LIMIT) continue;
    // column i by 2^e when the row is empty, row i by 2^e when the column is
    expo[i] += c > 0.0 ? e : -e;
    for (int j = 0; j < n; ++j)
      if (j != i) {
        double& x = c > 0.0 ? a[j * n + i] : a[i * n + j];
        x = std::ldexp(x, e);
      }
  }
  for (int i = 0; i < n; ++i) d[i] = std::ldexp(1.0, expo[i]);
}

// Pade coefficients b_0..b_m of the diagonal approximants.
constexpr double b3[] = {120, 60, 12, 1};
constexpr double b5[] = {30240, 15120, 3360, 420, 30, 1};
constexpr double b7[] = {17297280, 8648640, 1995840, 277200, 25200, 1512, 56, 1};
constexpr double b9[] = {17643225600., 8821612800., 2075673600., 302702400., 30270240.,
                         2162160., 110880., 3960., 90., 1.};
constexpr double b13[] = {64764752532480000., 32382376266240000., 7771770303897600.,
                          1187353796428800.,  129060195264000.,   10559470521600.,
                          670442572800.,      33522128640.,       1323241920.,
                          40840800.,          960960.,            16380.,
                          182.,               1.};

// U (odd part) and V (even part) of the degree-m approximant (m <= 9) from
// the powers a^0, a^2, a^4, ... in pw[0..m/2].
void pade_low(int n, int m, const double* b, const double* a, const double (*pw)[NN], double* u,
              double* v) {
  double odd[NN] = {};
  for (int i = 0; i < n * n; ++i) {
    double so = 0.0, se = 0.0;
    for (int j = 0; 2 * j <= m; ++j) {
      se += b[2 * j] * pw[j][i];
      if (2 * j + 1 <= m) so += b[2 * j + 1] * pw[j][i];
    }
    odd[i] = so;
    v[i] = se;
  }
  mul(n, a, odd, u);
}

// The degree-13 approximant with the powers a^2, a^4, a^6 in p2, p4, p6.
void pade13(int n, const double* a, const double* p2, const double* p4, const double* p6,
            double* u, double* v) {
  const double* b = b13;
  double t[NN] = {}, w[NN] = {};
  for (int i = 0; i < n * n; ++i) t[i] = b[13] * p6[i] + b[11] * p4[i] + b[9] * p2[i];
  mul(n, p6, t, w);
  for (int i = 0; i < n * n; ++i) {
    const double id = i % (n + 1) == 0 ? 1.0 : 0.0;
    w[i] += b[7] * p6[i] + b[5] * p4[i] + b[3] * p2[i] + b[1] * id;
  }
  mul(n, a, w, u);
  for (int i = 0; i < n * n; ++i) t[i] = b[12] * p6[i] + b[10] * p4[i] + b[8] * p2[i];
  mul(n, p6, t, v);
  for (int i = 0; i < n * n; ++i) {
    const double id = i % (n + 1) == 0 ? 1.0 : 0.0;
    v[i] += b[6] * p6[i] + b[4] * p4[i] + b[2] * p2[i] + b[0] * id;
  }
}
}  // namespace

bool mat_solve(int n, double* a, int nrhs, double* b) {
  // The real solver's factorization; a pivot below n * epsilon of the first
  // (the largest element: complete pivoting) makes the rank short.
  int16_t row[MAT_SOLVE_NMAX], col[MAT_SOLVE_NMAX];
  if (n < 1 || n > MAT_SOLVE_NMAX) return false;
  double ratio = 0.0;
  int16_t rank = 0, swaps = 0;
  const int16_t code =
      M_FDecomp(int16_t(n), int16_t(n), a, n * DBL_EPSILON, ratio, rank, swaps, row, col);
  if (code != 0 || rank < n) return false;
  for (int j = 0; j < nrhs; ++j) {
    double rhs[MAT_SOLVE_NMAX], x[MAT_SOLVE_NMAX];
    for (int i = 0; i < n; ++i) rhs[i] = b[i * nrhs + j];
    M_FssuaG(int16_t(n), int16_t(n), a, x, rhs, rank, row, col);
    for (int i = 0; i < n; ++i) b[i * nrhs + j] = x[i];
  }
  return true;
}

void mat_expm(int n, const double* a_in, double* e) {
  // Largest 1-norms for which degrees 3, 5, 7, 9, 13 are accurate to the
  // unit roundoff (the same paper, table 2.3).
  constexpr double theta[] = {1.495585217958292e-2, 2.539398330063230e-1, 9.504178996162932e-1,
                              2.097847961257068, 5.371920351148152};
  constexpr int degree[] = {3, 5, 7, 9};
  constexpr const double* coeff[] = {b3, b5, b7, b9};
  const int nn = n * n;
  if (!std::isfinite(norm1(n, a_in))) {
    for (int i = 0; i < nn; ++i) e[i] = NAN;
    return;
  }
  // exp(a) = d exp(d^-1 a d) d^-1
  double a[NN], d[EXPM_NMAX];
  for (int i = 0; i < nn; ++i) a[i] = a_in[i];
  balance(n, a, d);
  const double norm = norm1(n, a);
  double pw[5][NN];  // a^0, a^2, a^4, a^6, a^8
  double u[NN], v[NN];
  for (int i = 0; i < nn; ++i) pw[0][i] = i % (n + 1) == 0 ? 1.0 : 0.0;
  int squarings = 0;
  bool done = false;
  for (int d = 0; d < 4 && !done; ++d) {
    if (!(norm <= theta[d])) continue;
    const int m = degree[d];
    mul(n, a, a, pw[1]);
    for (int j = 2; 2 * j <= m; ++j) mul(n, pw[j - 1], pw[1], pw[j]);
    pade_low(n, m, coeff[d], a, pw, u, v);
    done = true;
  }
  if (!done) {
    if (norm > theta[4]) squarings = int(std::ceil(std::log2(norm / theta[4])));
    const double scale = std::ldexp(1.0, -squarings);
    double as[NN] = {};
    for (int i = 0; i < nn; ++i) as[i] = a[i] * scale;
    mul(n, as, as, pw[1]);
    mul(n, pw[1], pw[1], pw[2]);
    mul(n, pw[1], pw[2], pw[3]);
    pade13(n, as, pw[1], pw[2], pw[3], u, v);
  }
  // (V - U) R = V + U
  double den[NN];
  for (int i = 0; i < nn; ++i) {
    den[i] = v[i] - u[i];
    e[i] = v[i] + u[i];
  }
  mat_solve(n, den, n, e);  // V - U is well conditioned for these norms
  for (int s = 0; s < squarings; ++s) {
    double t[NN];
    mul(n, e, e, t);
    for (int i = 0; i < nn; ++i) e[i] = t[i];
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) e[i * n + j] = e[i * n + j] * d[i] / d[j];
}
