// Resonance peaks of the steady harmonic response
// (C - w^2 A + i w B) X = F of a system of order n <= 3.
#pragma once

struct HarmonicSystem {
  int n = 1;
  bool friction = true;   // false: B takes no part
  double A[9], B[9], C[9];  // n x n by rows
  double F_re[3], F_im[3];  // the force's complex amplitude per coordinate
};

// |X_v(w)|^2 and its derivative in w (either pointer may be null); false when
// the system matrix is singular at w (exactly, or beyond the pivot the
// elimination can use).
bool harmonic_response(const HarmonicSystem& h, int v, double omega, double* power,
                       double* slope);

struct ResonancePeak {
  double omega;      // where |X_v| is largest, refined between the grid points
  double amplitude;  // |X_v| there; infinite at a pole
  double low, high;  // the half-power frequencies (|X_v| = amplitude / sqrt 2)
  double bandwidth;  // high - low; 0 at a pole
  double q;          // omega / bandwidth; infinite at a pole
  bool low_found, high_found;  // false: no half-power point on that side
                               // before another peak or w = 0; its figures are NaN
};

// The peaks of |X_v| over the grid w[0..points-1] with the moduli amp (as a
// run stored them): every interior grid point above its left neighbour and
// not below its right one (a grid point where the system is singular counts
// as unbounded). A pole is unbounded: a singular grid point, or without
// friction a sign change of det(C - w^2 A) between the neighbours (found by
// bisection; that is an eigen frequency), or a peak refined to where that
// determinant vanishes to rounding (a repeated one). Any other peak, with or without
// friction, is refined to the zero of the derivative of |X_v|^2 between its
// neighbours, and its half-power points are searched for from there in steps
// of the grid spacing (beyond the grid if need be). Two peaks that close on
// one frequency are one.
// Writes at most max_peaks into out; returns their number.
int resonance_peaks(const HarmonicSystem& h, int v, int points, const double* omega,
                    const double* amp, ResonancePeak* out, int max_peaks);
