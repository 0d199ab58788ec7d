// Hessenberg reduction and double-shift QR for the eigenvalues of a real
// matrix stored by columns (see eigen_solver.h).
#include <cmath>
#include <utility>

#include "numeric/eigen_solver.h"
#include "numeric/real_solver.h"  // BAD_PARM
#include "numeric/small_order.h"

namespace {

// std::fmax without the library call: the larger of x and y, the other one
// when either is a NaN.
inline double fmax_inline(double x, double y) { return (x > y || y != y) ? x : y; }

// 1-based views of the column-stored matrix and the output vectors.
// The leading dimension is a template argument for the small orders (see
// small_order.h).
template <int L>
struct ColMatrix {
  double* a;
  Order<L> ld;
  double& operator()(int i, int j) const { return a[(j - 1) * ld.get() + (i - 1)]; }
};

template <int L>
ColMatrix<L> col_matrix(double* a, Order<L> ld) {
  return {a, ld};
}

struct Roots {
  double* rr;
  double* ri;
  double& re(int i) const { return rr[i - 1]; }
  double& im(int i) const { return ri[i - 1]; }
};

// Trailing 2x2 block: its two roots go to positions N-1 and N, the larger
// (real) or the one with positive imaginary part first.
template <int L>
void trailing_roots(const ColMatrix<L>& A, const Roots& x, int N) {
  double t = A(N - 1, N - 1) - A(N, N);
  double u = t * t;
  double v = 4.0 * A(N - 1, N) * A(N, N - 1);
  if (std::fabs(v) <= u * 1e-8) {
    if (t >= 0.0) {
      x.re(N - 1) = A(N - 1, N - 1);
      x.re(N) = A(N, N);
    } else {
      x.re(N - 1) = A(N, N);
      x.re(N) = A(N - 1, N - 1);
    }
    x.im(N - 1) = x.im(N) = 0.0;
    return;
  }
  t = u + v;
  if (std::fabs(t) <= fmax_inline(u, std::fabs(v)) * 1e-6) t = 0.0;
  u = (A(N - 1, N - 1) + A(N, N)) / 2.0;
  v = std::sqrt(std::fabs(t)) / 2.0;
  if (t < 0.0) {
    x.re(N - 1) = x.re(N) = u;
    x.im(N - 1) = v;
    x.im(N) = -v;
  } else {
    x.im(N - 1) = x.im(N) = 0.0;
    if (u < 0.0) {
      x.re(N - 1) = u - v;
      x.re(N) = u + v;
    } else {
      x.re(N - 1) = u + v;
      x.re(N) = u - v;
    }
  }
}

// State of the iteration on one active block.
struct Block {
  int it = 0;
  double prr[3] = {0.0, 0.0, 0.0};  // previous roots, 1-based
  double pri[3] = {0.0, 0.0, 0.0};
  double pan = 0.0;   // previous a(N, N-1)
  double pan1 = 0.0;  // previous a(N-1, N-2)
  double R = 0.0;     // shift polynomial x^2 - S x + R
  double S = 0.0;
};

// A root counts as settled when it moved by less than half its size since
// the last sweep; settled roots become the shifts.
void choose_shift(const Roots& x, int N, Block& b) {
  int j = 1;
  for (int i = 1; i <= 2; ++i) {
    int k = N + 1 - i;
    if (std::fabs(x.re(k) - b.prr[i]) + std::fabs(x.im(k) - b.pri[i]) <
        0.5 * (std::fabs(x.re(k)) + std::fabs(x.im(k))))
      j += i;
  }
  if (j == 1) {
    b.R = b.S = 0.0;
  } else if (j == 2 || j == 3) {
    int k = N + 2 - j;
    b.R = x.re(k) * x.re(k);
    b.S = 2.0 * x.re(k);
  } else {
    b.R = x.re(N) * x.re(N - 1) - x.im(N) * x.im(N - 1);
    b.S = x.re(N) + x.re(N - 1);
  }
}

// Finds the row p where the double step starts and the top q of the
// unreduced block it works on.
template <int L>
void sweep_start(const ColMatrix<L>& A, int N, double eps, const Block& b, int& p, int& q) {
  p = N - 2;
  if (N > 3) {
    for (int J = 2; J <= N - 2; ++J) {
      int r = N - J;
      if (std::fabs(A(r, r - 1)) <= eps) {
        q = p;
        return;
      }
      double d = A(r, r) * (A(r, r) - b.S) + A(r, r + 1) * A(r + 1, r) + b.R;
      if (d != 0.0 && std::fabs(A(r, r - 1) * A(r + 1, r)) *
                              (std::fabs(A(r, r) + A(r + 1, r + 1) - b.S) +
                               std::fabs(A(r + 2, r + 1))) <=
                          std::fabs(d) * eps) {
        q = p - 1;
        for (int i = 2; i <= p - 1 && q > 1; ++i) {
          if (std::fabs(A(q, q - 1)) > eps)
            --q;
          else
            break;
        }
        return;
      }
      p = r - 1;
    }
  }
  q = p;
}

// The reflection of one sweep step applied to rows and columns I..I+2 (only
// I, I+1 when Three is false, the last step of a sweep).
template <bool Three, int L>
void reflect(const ColMatrix<L>& A, int N, int I, int q, double alpha, double psi1, double psi2) {
  const int lda = A.ld.get();
  for (int J = I; J <= N; ++J) {
    double* c = &A(I, J);
    double t = psi1 * c[1];
    if (Three) t += psi2 * c[2];
    double eta = alpha * (t + c[0]);
    c[0] -= eta;
    c[1] -= psi1 * eta;
    if (Three) c[2] -= psi2 * eta;
  }
  const int K = Three ? I + 2 : N;
  double* c0 = &A(1, I) - 1;  // c0[J] is A(J, I)
  double* c1 = c0 + lda;
  if (Three) {
    double* c2 = c1 + lda;
    const double alpha_psi2 = alpha * psi2;
    for (int J = q; J <= K; ++J) {
      double eta = alpha * (c0[J] + psi1 * c1[J]);
      eta += alpha_psi2 * c2[J];
      c0[J] -= eta;
      c1[J] -= psi1 * eta;
      c2[J] -= psi2 * eta;
    }
  } else {
    for (int J = q; J <= K; ++J) {
      double eta = alpha * (c0[J] + psi1 * c1[J]);
      c0[J] -= eta;
      c1[J] -= psi1 * eta;
    }
  }
}

// One implicit double-shift sweep with 3x3 reflections from row p to N-1.
template <int L>
void double_step(const ColMatrix<L>& A, int N, int p, int q, const Block& b) {
  for (int I = p; I <= N - 1; ++I) {
    double g1, g2, g3;
    if (I == p) {
      g1 = A(p, p) * (A(p, p) - b.S) + A(p, p + 1) * A(p + 1, p) + b.R;
      g2 = A(p + 1, p) * (A(p + 1, p + 1) + A(p, p) - b.S);
      g3 = A(p + 1, p) * A(p + 2, p + 1);
      A(p + 2, p) = 0.0;
    } else {
      g1 = A(I, I - 1);
      g2 = A(I + 1, I - 1);
      g3 = I <= N - 2 ? A(I + 2, I - 1) : 0.0;
    }
    double cap = std::sqrt(g1 * g1 + g2 * g2 + g3 * g3);
    double alpha = 2.0, psi1 = 0.0, psi2 = 0.0;
    if (cap != 0.0) {
      if (g1 < 0.0) cap = -cap;
      double t = g1 + cap;
      psi1 = g2 / t;
      psi2 = g3 / t;
      alpha = 2.0 / (1.0 + psi1 * psi1 + psi2 * psi2);
    }
    if (I != q) A(I, I - 1) = (I == p) ? -A(I, I - 1) : -cap;
    if (I < N - 1)
      reflect<true>(A, N, I, q, alpha, psi1, psi2);
    else
      reflect<false>(A, N, I, q, alpha, psi1, psi2);
    if (I < N - 2) {
      double eta = alpha * psi2 * A(I + 3, I + 2);
      A(I + 3, I) = -eta;
      A(I + 3, I + 1) = -eta * psi1;
      A(I + 3, I + 2) = A(I + 3, I + 2) - eta * psi2;
    }
  }
}

// Iterates on the active block of order N until its bottom splits off.
// Returns true for a pair (positions N-1, N), false for a(N, N) alone.
template <int L>
bool iterate_block(const ColMatrix<L>& A, const Roots& x, int N) {
  Block b;
  for (;;) {
    trailing_roots(A, x, N);
    if (N == 2) return true;
    double eps = 1e-10 * std::sqrt(x.re(N - 1) * x.re(N - 1) + x.im(N - 1) * x.im(N - 1));
    double sub1 = A(N - 1, N - 2);
    double sub = A(N, N - 1);
    if (std::fabs(sub1) <= eps) return true;
    if (std::fabs(sub) <= 1e-10 * std::fabs(A(N, N))) return false;
    if (std::fabs(b.pan1 - sub1) <= 1e-6 * std::fabs(sub1) ||
        std::fabs(b.pan - sub) <= 1e-6 * std::fabs(sub) || b.it >= 30)
      return !(std::fabs(sub) < std::fabs(sub1));
    choose_shift(x, N, b);
    b.pan = sub;
    b.pan1 = sub1;
    for (int i = 1; i <= 2; ++i) {
      b.prr[i] = x.re(N + 1 - i);
      b.pri[i] = x.im(N + 1 - i);
    }
    int p, q;
    sweep_start(A, N, eps, b, p, q);
    double_step(A, N, p, q, b);
    ++b.it;
  }
}

}  // namespace

namespace {

template <int LD>
void hessenberg(int N, const ColMatrix<LD>& A) {
  for (int L = N; L >= 3; --L) {
    int jp = L - 2;
    double piv = std::fabs(A(L, L - 2));
    for (int j = 1; j <= L - 3; ++j)
      if (std::fabs(A(L, j)) > piv) {
        piv = std::fabs(A(L, j));
        jp = j;
      }
    if (piv == 0.0) continue;
    if (piv > std::fabs(A(L, L - 1))) {
      for (int i = 1; i <= L; ++i) std::swap(A(i, jp), A(i, L - 1));
      for (int k = 1; k <= N; ++k) std::swap(A(jp, k), A(L - 1, k));
    }
    const double d = A(L, L - 1);
    for (int j = 1; j <= L - 2; ++j) A(L, j) = A(L, j) / d;
    // Rows 1..L-1 only: the multipliers in row L stay as they are.
    for (int j = 1; j <= L - 2; ++j) {
      const double m = A(L, j);
      for (int i = 1; i <= L - 1; ++i) A(i, j) = A(i, j) - m * A(i, L - 1);
    }
    for (int k = 1; k <= N; ++k) {
      double s = 0.0;
      for (int j = 1; j <= L - 2; ++j) s += A(L, j) * A(j, k);
      A(L - 1, k) = A(L - 1, k) + s;
    }
    for (int j = 1; j <= L - 2; ++j) A(L, j) = 0.0;
  }
}

}  // namespace

int16_t M_FHessen(int16_t N, double* a, int16_t lda) {
  if (N < 1 || lda < 1 || lda < N) return BAD_PARM;
  with_order(lda, [&](auto ld) { hessenberg(N, col_matrix(a, ld)); });
  return 0;
}

namespace {

template <int L>
void qr_eigenvalues(int N, const ColMatrix<L>& A, const Roots& x, int16_t* kind) {
  while (N >= 1) {
    if (N == 1) {
      x.re(1) = A(1, 1);
      x.im(1) = 0.0;
      kind[0] = 1;
      break;
    }
    if (iterate_block(A, x, N)) {
      kind[N - 1] = 0;
      kind[N - 2] = 2;
      N -= 2;
    } else {
      x.re(N) = A(N, N);
      x.im(N) = 0.0;
      kind[N - 1] = 1;
      N -= 1;
    }
  }
}

}  // namespace

int16_t M_FQREig(int16_t N, double* a, double* rr, double* ri, int16_t* kind, int16_t lda) {
  if (N < 1 || lda < 1 || lda < N) return BAD_PARM;
  const Roots x{rr, ri};
  with_order(lda, [&](auto ld) { qr_eigenvalues(N, col_matrix(a, ld), x, kind); });
  return 0;
}
