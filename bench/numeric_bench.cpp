// Our numerical routines beside LAPACK and Eigen 3 on the same inputs: the
// free-vibration matrices of a coupled three-circuit problem (coupled
// inductances, diagonal resistances and capacitances). At the end the ratios
// of the per-call times are printed.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#include <chrono>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "numeric/numeric.h"
#include "problem/problem_data.h"

extern "C" {
// The two trailing sizes are the hidden lengths a Fortran compiler adds for character arguments,
// one each for jobvl and jobvr. The call overwrites a.
void dgeev_(const char* jobvl, const char* jobvr, const int* n, double* a, const int* lda,
            double* wr, double* wi, double* vl, const int* ldvl, double* vr, const int* ldvr,
            double* work, const int* lwork, int* info, std::size_t, std::size_t);
// Both matrices are destroyed: a receives the eigenvectors when jobz is "V", and b the Cholesky
// factor.
void dsygv_(const int* itype, const char* jobz, const char* uplo, const int* n, double* a,
            const int* lda, double* b, const int* ldb, double* w, double* work,
            const int* lwork, int* info, std::size_t, std::size_t);
// No character arguments, so no hidden lengths. The LU factors replace a and the solution replaces
// b.
void zgesv_(const int* n, const int* nrhs, std::complex<double>* a, const int* lda, int* ipiv,
            std::complex<double>* b, const int* ldb, int* info);
}

namespace {

// Per-call times measured around each benchmark's own loop, the best of its
// runs (the machine may be shared), for the ratio table printed at exit.
std::map<std::string, double>& timings() {
  static std::map<std::string, double> t;
  return t;
}

// A scope timer: declared after a benchmark's set-up and just before its loop, it reports when the
// function returns, so the set-up stays out of the time.
class Lap {
 public:
  Lap(benchmark::State& state, const char* name)
      : state_(state), name_(name), start_(std::chrono::steady_clock::now()) {}
  ~Lap() {
    // Without a finished iteration there is nothing to divide by, and no entry is made.
    if (state_.iterations() == 0) return;
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start_)
                    .count();
    double per_call = ns / double(state_.iterations());
    // The library may call a benchmark function several times. The first call inserts its time,
    // later ones replace it only when smaller: 120, 100, 110 ns leave 100.
    auto [it, fresh] = timings().emplace(name_, per_call);
    if (!fresh && per_call < it->second) it->second = per_call;
  }

 private:
  benchmark::State& state_;
  std::string name_;
  // Declared last, hence initialised last: the clock is read after the name has been copied.
  std::chrono::steady_clock::time_point start_;
};

struct RatioTable {
  RatioTable() { timings(); }  // the map must outlive this table
  // Runs at static destruction, after main has returned, when the benchmarks have left their times
  // in the map.
  ~RatioTable() {
    const auto& t = timings();
    struct Row { const char* what; const char* ours; const char* other; };
    // The keys must match the names given to Lap letter for letter; a mistyped one makes its row
    // vanish without a message.
    const Row rows[] = {
        {"Hessenberg+QR 6x6  vs dgeev            ", "qr6/ours", "qr6/dgeev"},
        {"Hessenberg+QR 6x6  vs Eigen EigenSolver", "qr6/ours", "qr6/eigen"},
        {"M_FGenEig 3x3      vs dsygv            ", "gen3/ours", "gen3/dsygv"},
        {"M_FGenEig 3x3      vs Eigen GSAES      ", "gen3/ours", "gen3/eigen"},
        {"M_CDecomp+M_CssuaG vs zgesv            ", "csolve3/ours", "csolve3/zgesv"},
    };
    bool header = false;
    for (const Row& r : rows) {
      auto a = t.find(r.ours), b = t.find(r.other);
      // A benchmark filter can leave out either side, and a ratio needs both.
      if (a == t.end() || b == t.end()) continue;
      // The heading waits for the first complete pair, so a run without one prints no heading.
      if (!header) {
        std::printf("\nnumeric: ours / reference, best per-call time of the runs (below 1 = ours faster)\n"
                    "  each at its own stopping threshold: our QR accepts a subdiagonal entry below\n"
                    "  1e-10 of its neighbourhood (at most 30 sweeps a block); LAPACK's dhseqr\n"
                    "  (dgeev) and Eigen's EigenSolver deflate at about the machine precision\n");
        header = true;
      }
      std::printf("  %s  %8.1f ns / %8.1f ns = %.3f\n", r.what, a->second, b->second,
                  a->second / b->second);
    }
    // These two have no reference routine to be divided by, so only their own time is shown.
    for (const char* single : {"rk4/ours", "eigens_point/ours"}) {
      auto a = t.find(single);
      if (a != t.end()) std::printf("  %-40s %8.1f ns\n", single, a->second);
    }
  }
} ratio_table;

// Coupled three-circuit problem (A by rows, symmetric).
const double kA[9] = {3.0, -2.0, 0.0, -2.0, 5.0, -3.0, 0.0, -3.0, 5.5};
// All three matrices are symmetric, so the same nine numbers serve row-ordered and column-ordered
// routines without transposing.
const double kB[9] = {0.01, 0, 0, 0, 0.02, 0, 0, 0, 0.01};
const double kC[9] = {0.5, 0, 0, 0, 1.0 / 3, 0, 0, 0, 0.25};

// The RHS fetch of an Eigens point: fills the problem matrices.
void fetch_matrices() {
  std::memcpy(aa, kA, sizeof kA);
  std::memcpy(bb, kB, sizeof kB);
  std::memcpy(cc, kC, sizeof kC);
}

void setup_system() {
  // dyn_system is a global: the reset drops whatever an earlier user left in it before the fields
  // below are set.
  dyn_system = DynSystem{};
  dyn_system.nstsv = 3;
  dyn_system.friction = 1;
  dyn_system.rhsvar = 9;
  dyn_system.Fomega = 1.0;
  dyn_system.Fmult = 0.1;
  for (double& f : dyn_system.fampl) f = 1.0;
}

// The 6x6 first-order matrix by columns.
struct FirstOrderMatrix {
  double F[36];
  FirstOrderMatrix() {
    setup_system();
    fetch_matrices();
    // The order matters: eigen_companion is not given aa, only bb and cc, and takes them as the
    // fetch and this call leave them.
    eigen_first_order();
    eigen_companion(3, bb, cc, F);
  }
};
// Built once, on the first call. The callers ask for it before starting their Lap, so the building
// is not timed. F is a copy of its own, unaffected by later changes to the globals.
const FirstOrderMatrix& first_order_matrix() {
  static FirstOrderMatrix m;
  return m;
}

void BM_QR6_Ours(benchmark::State& state) {
  const double* src = first_order_matrix().F;
  double a[36], rr[6], ri[6];
  int16_t kind[6];
  Lap lap(state, "qr6/ours");
  for (auto _ : state) {
    // The reduction and the QR work in place, so each pass needs a fresh matrix. The copy is timed
    // here and in the dgeev loop alike.
    std::memcpy(a, src, sizeof a);
    M_FHessen(6, a, 6);
    M_FQREig(6, a, rr, ri, kind, 6);
    benchmark::DoNotOptimize(rr);
    benchmark::DoNotOptimize(ri);
  }
}
BENCHMARK(BM_QR6_Ours);

void BM_QR6_Dgeev(benchmark::State& state) {
  const double* src = first_order_matrix().F;
  double a[36], wr[6], wi[6], dummy = 0, work[6 * 64];
  int n = 6, one = 1, lwork = 6 * 64, info = 0;
  Lap lap(state, "qr6/dgeev");
  for (auto _ : state) {
    std::memcpy(a, src, sizeof a);
    // "N", "N" asks for eigenvalues only, as in our run; the vector arrays are then not
    // referenced, and dummy with leading dimension 1 satisfies the interface.
    dgeev_("N", "N", &n, a, &n, wr, wi, &dummy, &one, &dummy, &one, work, &lwork, &info, 1, 1);
    benchmark::DoNotOptimize(wr);
    benchmark::DoNotOptimize(wi);
  }
}
BENCHMARK(BM_QR6_Dgeev);

void BM_QR6_Eigen(benchmark::State& state) {
  // Eigen's default storage is by columns, the order F is in.
  Eigen::Matrix<double, 6, 6> m = Eigen::Map<const Eigen::Matrix<double, 6, 6>>(first_order_matrix().F);
  Eigen::EigenSolver<Eigen::Matrix<double, 6, 6>> solver;
  Lap lap(state, "qr6/eigen");
  for (auto _ : state) {
    // false leaves out the eigenvectors, to match the other two.
    solver.compute(m, false);
    benchmark::DoNotOptimize(solver.eigenvalues());
  }
}
BENCHMARK(BM_QR6_Eigen);

// Generalized symmetric problem C x = l A x with eigenvectors (ours always
// computes them).
void BM_GenEig3_Ours(benchmark::State& state) {
  double a[9], c[9], w[3], v[9];
  Lap lap(state, "gen3/ours");
  for (auto _ : state) {
    std::memcpy(a, kA, sizeof a);
    std::memcpy(c, kC, sizeof c);
    // C goes first and A second, as in C x = l A x; both are copied anew for each pass.
    M_FGenEig(3, c, a, w, v);
    benchmark::DoNotOptimize(w);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_GenEig3_Ours);

void BM_GenEig3_Dsygv(benchmark::State& state) {
  double a[9], c[9], w[3], work[3 * 64];
  int n = 3, itype = 1, lwork = 3 * 64, info = 0;
  Lap lap(state, "gen3/dsygv");
  for (auto _ : state) {
    std::memcpy(a, kA, sizeof a);
    std::memcpy(c, kC, sizeof c);
    // itype 1 means the first matrix times x equals l times the second times x, so c precedes a.
    // The second must be positive definite; kA is, with leading minors 3, 11 and 33.5. The
    // eigenvectors come back in c.
    dsygv_(&itype, "V", "U", &n, c, &n, a, &n, w, work, &lwork, &info, 1, 1);
    benchmark::DoNotOptimize(w);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_GenEig3_Dsygv);

void BM_GenEig3_Eigen(benchmark::State& state) {
  Eigen::Matrix3d A = Eigen::Map<const Eigen::Matrix3d>(kA);
  Eigen::Matrix3d C = Eigen::Map<const Eigen::Matrix3d>(kC);
  Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::Matrix3d> solver;
  Lap lap(state, "gen3/eigen");
  for (auto _ : state) {
    // The inputs are const to Eigen, so this loop needs no copies of its own.
    solver.compute(C, A, Eigen::ComputeEigenvectors | Eigen::Ax_lBx);
    benchmark::DoNotOptimize(solver.eigenvalues());
    benchmark::DoNotOptimize(solver.eigenvectors());
  }
}
BENCHMARK(BM_GenEig3_Eigen);

// The harmonic system (-w^2 A + i w B + C) x = f at w = 0.7.
struct HarmonicSystem {
  Complex a[9], f[3];
  std::complex<double> a_by_columns[9], f_std[3];
  HarmonicSystem() {
    const double w = 0.7;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        // For i = j = 0: 0.5 - 0.49 * 3 = -0.97 and 0.7 * 0.01 = 0.007.
        Complex z{kC[i * 3 + j] - w * w * kA[i * 3 + j], w * kB[i * 3 + j]};
        a[i * 3 + j] = z;
        // The indices are swapped because LAPACK reads by columns; a and a_by_columns must
        // describe the same matrix.
        a_by_columns[j * 3 + i] = {z.re, z.im};
      }
      f[i] = {0.1, 0.0};
      f_std[i] = {0.1, 0.0};
    }
  }
};
const HarmonicSystem& harmonic() {
  static HarmonicSystem h;
  return h;
}

void BM_CSolve3_Ours(benchmark::State& state) {
  const HarmonicSystem& h = harmonic();
  Complex a[9], b[3], x[3];
  int16_t row[3], col[3], rank, swaps;
  double ratio;
  Lap lap(state, "csolve3/ours");
  for (auto _ : state) {
    std::memcpy(a, h.a, sizeof a);
    std::memcpy(b, h.f, sizeof b);
    // The decomposition leaves its factors in a and fills rank, row and col, which the solver
    // needs; it is called only on a zero return.
    if (M_CDecomp(3, 3, a, 1e-7, ratio, rank, swaps, row, col) == 0)
      M_CssuaG(3, 3, a, x, b, rank, row, col);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_CSolve3_Ours);

void BM_CSolve3_Zgesv(benchmark::State& state) {
  const HarmonicSystem& h = harmonic();
  std::complex<double> a[9], b[3];
  int n = 3, one = 1, ipiv[3], info = 0;
  Lap lap(state, "csolve3/zgesv");
  for (auto _ : state) {
    std::memcpy(a, h.a_by_columns, sizeof a);
    std::memcpy(b, h.f_std, sizeof b);
    // The solution replaces the right-hand side, so b is both refilled for each pass and the
    // result to keep alive.
    zgesv_(&n, &one, a, &n, ipiv, b, &n, &info);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_CSolve3_Zgesv);

void BM_Rk4Step_Order3(benchmark::State& state) {
  setup_system();
  fetch_matrices();
  eigen_first_order();
  double y[6] = {1, 0, 0, 0, 0, 0}, w[5][6];
  double t = 0.0;
  // Holds pointers to the global system and matrices, so they must be prepared before the loop and
  // left alone during it.
  const DynFirstOrder first_order{&dyn_system, aa, bb, cc};
  Lap lap(state, "rk4/ours");
  for (auto _ : state) {
    // y is not refilled between passes, unlike the matrices of the other loops; w supplies five
    // work rows of six.
    rk4_step(6, dyn_derivs, &first_order, t, 0.01, y, w[0], w[1], w[2], w[3], w[4]);
    benchmark::DoNotOptimize(y);
    if (dyn_overflow(6, y)) y[0] = 1.0;
  }
}
BENCHMARK(BM_Rk4Step_Order3);

// One point of the Eigens run with friction as the runs make it: the matrices
// fetched, solved with the factored A, companion, Hessenberg, QR, ordering
// (eigen_point_values, which allocates nothing).
void BM_EigensPoint_Order3(benchmark::State& state) {
  double a[9], b[9], c[9], F[36], p[6], q[6];
  bool growing = false;
  Lap lap(state, "eigens_point/ours");
  for (auto _ : state) {
    std::memcpy(a, kA, sizeof a);
    std::memcpy(b, kB, sizeof b);
    std::memcpy(c, kC, sizeof c);
    // Works on local copies, so it needs neither setup_system nor the global matrices; F has room
    // for the 6x6 companion matrix.
    eigen_point_values(3, 1, a, b, c, F, p, q, growing);
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(q);
  }
}
BENCHMARK(BM_EigensPoint_Order3);

}  // namespace
