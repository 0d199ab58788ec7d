// Shared helpers of the numeric tests: a seeded generator, reference LAPACK
// routines and norms.
#pragma once
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

extern "C" {
void dgeev_(const char* jobvl, const char* jobvr, const int* n, double* a, const int* lda,
            double* wr, double* wi, double* vl, const int* ldvl, double* vr, const int* ldvr,
            double* work, const int* lwork, int* info, std::size_t, std::size_t);
void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda,
            double* w, double* work, const int* lwork, int* info, std::size_t, std::size_t);
void dsygv_(const int* itype, const char* jobz, const char* uplo, const int* n, double* a,
            const int* lda, double* b, const int* ldb, double* w, double* work,
            const int* lwork, int* info, std::size_t, std::size_t);
}

namespace numtest {

// Deterministic across standard libraries: only the raw engine output is used.
class Rng {
 public:
  explicit Rng(uint64_t seed) : engine_(seed) {}
  double uniform(double lo, double hi) {
    double u = double(engine_() >> 11) * 0x1.0p-53;
    return lo + (hi - lo) * u;
  }
  int integer(int lo, int hi) { return lo + int(engine_() % uint64_t(hi - lo + 1)); }

 private:
  std::mt19937_64 engine_;
};

// Eigenvalues of a general matrix stored by columns (LAPACK order).
inline std::vector<std::complex<double>> lapack_eigenvalues(int n, const double* by_columns) {
  std::vector<double> a(by_columns, by_columns + n * n), wr(n), wi(n), work(64 * n);
  int lwork = int(work.size()), info = 0, one = 1;
  double dummy = 0;
  dgeev_("N", "N", &n, a.data(), &n, wr.data(), wi.data(), &dummy, &one, &dummy, &one,
         work.data(), &lwork, &info, 1, 1);
  std::vector<std::complex<double>> out;
  for (int i = 0; i < n; ++i) out.emplace_back(wr[i], wi[i]);
  return out;
}

// Ascending eigenvalues of a symmetric matrix (full n x n).
inline std::vector<double> lapack_symmetric_eigenvalues(int n, const double* full) {
  std::vector<double> a(full, full + n * n), w(n), work(64 * n);
  int lwork = int(work.size()), info = 0;
  dsyev_("N", "U", &n, a.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
  return w;
}

// Ascending eigenvalues of C x = lambda A x; info != 0 when A is not positive definite.
inline std::vector<double> lapack_generalized(int n, const double* c, const double* a,
                                              int* info_out = nullptr) {
  std::vector<double> cm(c, c + n * n), am(a, a + n * n), w(n), work(64 * n);
  int lwork = int(work.size()), info = 0, itype = 1;
  dsygv_(&itype, "N", "U", &n, cm.data(), &n, am.data(), &n, w.data(), work.data(), &lwork,
         &info, 1, 1);
  if (info_out) *info_out = info;
  return w;
}

// Largest distance from each reference value to its nearest unused own
// value, relative to max(|reference|, floor).
inline double max_matched_error(const std::vector<std::complex<double>>& ref,
                                const std::vector<std::complex<double>>& ours, double floor) {
  std::vector<bool> used(ours.size(), false);
  double worst = 0.0;
  for (auto r : ref) {
    int best = -1;
    double d = INFINITY;
    for (std::size_t j = 0; j < ours.size(); ++j)
      if (!used[j] && std::abs(ours[j] - r) < d) {
        d = std::abs(ours[j] - r);
        best = int(j);
      }
    if (best < 0) return INFINITY;
    used[best] = true;
    worst = std::fmax(worst, d / std::fmax(std::abs(r), floor));
  }
  return worst;
}

inline double frobenius(int n, const double* m, int lda) {
  double s = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) s += m[i * lda + j] * m[i * lda + j];
  return std::sqrt(s);
}

constexpr double kEps = 2.220446049250313e-16;

}  // namespace numtest
