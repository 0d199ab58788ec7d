#include "numeric/resonance.h"

#include <cfloat>
#include <cmath>
#include <complex>
#include <utility>

#include "numeric/complex_solver.h"

namespace {
using cplx = std::complex<double>;

// k x = b for n x n k (by rows) with the complex solver (M_CDecomp,
// M_CssuaG); k is destroyed, b receives x. False on a zero pivot or a
// solution that is not finite.
bool solve(int n, cplx* k, cplx* b) {
  Complex a[9], rhs[3], x[3];
  int16_t row[3], col[3];
  for (int i = 0; i < n * n; ++i) a[i] = {k[i].real(), k[i].imag()};
  for (int i = 0; i < n; ++i) rhs[i] = {b[i].real(), b[i].imag()};
  double ratio = 0.0;
  int16_t rank = 0, swaps = 0;
  // Only an exact zero pivot is refused: near a peak the system is nearly
  // singular on purpose.
  if (M_CDecomp(int16_t(n), int16_t(n), a, DBL_MIN, ratio, rank, swaps, row, col) != 0 ||
      rank < n)
    return false;
  M_CssuaG(int16_t(n), int16_t(n), a, x, rhs, rank, row, col);
  for (int i = 0; i < n; ++i) b[i] = cplx(x[i].re, x[i].im);
  return std::isfinite(std::abs(b[0]));
}

constexpr int ITERATIONS = 200;

// The determinant of the undamped system matrix C - w^2 A (n <= 3): its sign
// changes at every simple eigen frequency, the poles of the response.
double undamped_det(const HarmonicSystem& h, double omega) {
  double k[9];
  for (int i = 0; i < h.n * h.n; ++i) k[i] = h.C[i] - omega * omega * h.A[i];
  if (h.n == 1) return k[0];
  if (h.n == 2) return k[0] * k[3] - k[1] * k[2];
  return k[0] * (k[4] * k[8] - k[5] * k[7]) - k[1] * (k[3] * k[8] - k[5] * k[6]) +
         k[2] * (k[3] * k[7] - k[4] * k[6]);
}

// Without friction: whether C - w^2 A is singular at w to rounding, its
// determinant against Hadamard's bound for the terms it is made of (rows of
// |C| + w^2 |A|). A repeated eigen frequency is a pole whose determinant
// keeps its sign.
bool undamped_singular(const HarmonicSystem& h, double omega) {
  double bound = 1.0;
  for (int i = 0; i < h.n; ++i) {
    double row = 0.0;
    for (int j = 0; j < h.n; ++j) {
      const double k = std::fabs(h.C[i * h.n + j]) + omega * omega * std::fabs(h.A[i * h.n + j]);
      row += k * k;
    }
    bound *= std::sqrt(row);
  }
  return std::fabs(undamped_det(h, omega)) <= 1e-9 * bound;
}

// Without friction: the pole between lo and hi when the determinant changes
// sign there (found by bisection on that sign); false when it does not.
bool undamped_pole(const HarmonicSystem& h, double lo, double hi, double& pole) {
  double d_lo = undamped_det(h, lo);
  const double d_hi = undamped_det(h, hi);
  if (!(d_lo * d_hi < 0.0)) return false;
  for (int i = 0; i < ITERATIONS && hi - lo > 4e-16 * std::fabs(hi); ++i) {
    const double mid = (lo + hi) / 2;
    const double d = undamped_det(h, mid);
    if (d == 0.0) {
      lo = hi = mid;
      break;
    }
    if ((d < 0.0) == (d_lo < 0.0)) lo = mid, d_lo = d;
    else hi = mid;
  }
  pole = (lo + hi) / 2;
  return true;
}

// The zero of the slope of |X_v|^2 between lo (rising) and hi (falling).
double refine_peak(const HarmonicSystem& h, int v, double lo, double hi) {
  double s_lo = 0.0, s_hi = 0.0;
  const bool ok = harmonic_response(h, v, lo, nullptr, &s_lo) &&
                  harmonic_response(h, v, hi, nullptr, &s_hi);
  if (ok && s_lo > 0.0 && s_hi < 0.0) {
    for (int i = 0; i < ITERATIONS && hi - lo > 4e-16 * std::fabs(hi); ++i) {
      const double mid = (lo + hi) / 2;
      double s = 0.0;
      if (!harmonic_response(h, v, mid, nullptr, &s)) return mid;  // on a pole
      (s > 0.0 ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
  }
  // No sign change to follow: the golden section on |X_v|^2 itself.
  const double g = (std::sqrt(5.0) - 1) / 2;
  double a = lo, b = hi;
  for (int i = 0; i < ITERATIONS && b - a > 1e-15 * std::fabs(b); ++i) {
    const double c = b - g * (b - a), d = a + g * (b - a);
    double pc = 0.0, pd = 0.0;
    harmonic_response(h, v, c, &pc, nullptr);
    harmonic_response(h, v, d, &pd, nullptr);
    (pc > pd ? b : a) = pc > pd ? d : c;
  }
  return (a + b) / 2;
}

// The half-power frequency on one side (dir -1 or +1) of the peak at w0
// with |X_v|^2 = p0; false when the response rises again first or w <= 0.
bool half_power(const HarmonicSystem& h, int v, double w0, double p0, double step, int dir,
                double& found) {
  const double target = p0 / 2;
  double prev_w = w0, prev_p = p0;
  for (int j = 1; j <= 1000; ++j) {
    const double w = w0 + dir * j * step;
    if (w <= 0.0) return false;
    double p = 0.0;
    if (!harmonic_response(h, v, w, &p, nullptr) || p > prev_p) return false;
    if (p < target) {
      double near = prev_w, far = w;  // |X|^2 above, below the target
      for (int i = 0; i < ITERATIONS && std::fabs(far - near) > 4e-16 * std::fabs(far); ++i) {
        const double mid = (near + far) / 2;
        double pm = 0.0;
        harmonic_response(h, v, mid, &pm, nullptr);
        (pm >= target ? near : far) = mid;
      }
      found = (near + far) / 2;
      return true;
    }
    prev_w = w;
    prev_p = p;
  }
  return false;
}
}  // namespace

bool harmonic_response(const HarmonicSystem& h, int v, double omega, double* power,
                       double* slope) {
  const int n = h.n;
  cplx k[9], x[3], dk_x[3];
  for (int i = 0; i < n * n; ++i)
    k[i] = cplx(h.C[i] - omega * omega * h.A[i], h.friction ? omega * h.B[i] : 0.0);
  for (int i = 0; i < n; ++i) x[i] = cplx(h.F_re[i], h.F_im[i]);
  if (!solve(n, k, x)) return false;
  if (power) *power = std::norm(x[v]);
  if (!slope) return true;
  // X' = -K^-1 K' X with K' = -2 w A + i B
  for (int i = 0; i < n; ++i) {
    dk_x[i] = 0.0;
    for (int j = 0; j < n; ++j)
      dk_x[i] += cplx(-2 * omega * h.A[i * n + j], h.friction ? h.B[i * n + j] : 0.0) * x[j];
  }
  for (int i = 0; i < n * n; ++i)
    k[i] = cplx(h.C[i] - omega * omega * h.A[i], h.friction ? omega * h.B[i] : 0.0);
  if (!solve(n, k, dk_x)) return false;
  *slope = -2 * std::real(std::conj(x[v]) * dk_x[v]);
  return true;
}

namespace {
// A peak with no bound and no width: a pole of the response.
void pole_peak(ResonancePeak& p, double omega) {
  p.omega = omega;
  p.amplitude = INFINITY;
  p.low = p.high = omega;
  p.bandwidth = 0.0;
  p.q = INFINITY;
  p.low_found = p.high_found = true;
}

// |X_v| at grid point k as the search compares it: the zero a run stores
// where the system is singular (a pole on the grid) counts as unbounded.
double grid_modulus(const HarmonicSystem& h, int v, const double* omega, const double* amp,
                    int k) {
  return amp[k] == 0.0 && !harmonic_response(h, v, omega[k], nullptr, nullptr) ? INFINITY : amp[k];
}
}  // namespace

int resonance_peaks(const HarmonicSystem& h, int v, int points, const double* omega,
                    const double* amp, ResonancePeak* out, int max_peaks) {
  int count = 0;
  const auto modulus = [&](int k) { return grid_modulus(h, v, omega, amp, k); };
  for (int k = 1; k + 1 < points && count < max_peaks; ++k) {
    const double here = modulus(k);
    if (!(here > modulus(k - 1) && here >= modulus(k + 1))) continue;
    ResonancePeak& p = out[count];
    const double lo = std::fmin(omega[k - 1], omega[k + 1]);
    const double hi = std::fmax(omega[k - 1], omega[k + 1]);
    double pole = omega[k];
    const bool on_pole = std::isinf(here) || (!h.friction && undamped_pole(h, lo, hi, pole));
    p.omega = on_pole ? pole : refine_peak(h, v, lo, hi);
    const bool repeated = !on_pole && !h.friction && undamped_singular(h, p.omega);
    // Two candidates that close on one pole make one peak.
    if (count > 0 && std::fabs(p.omega - out[count - 1].omega) <= 1e-12 * std::fabs(p.omega))
      continue;
    ++count;
    double p0 = 0.0;
    if (on_pole || repeated || !harmonic_response(h, v, p.omega, &p0, nullptr) ||
        !std::isfinite(p0)) {
      pole_peak(p, p.omega);
      continue;
    }
    p.amplitude = std::sqrt(p0);
    const double step = std::fabs(omega[k] - omega[k - 1]);
    p.low_found = half_power(h, v, p.omega, p0, step, -1, p.low);
    p.high_found = half_power(h, v, p.omega, p0, step, +1, p.high);
    if (!p.low_found) p.low = NAN;
    if (!p.high_found) p.high = NAN;
    p.bandwidth = p.high - p.low;
    p.q = p.omega / p.bandwidth;
  }
  return count;
}
