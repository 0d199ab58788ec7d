// The exact solution of the Dynamics problem A x'' + B x' + C x = g h(t),
// g[i] = fampl[i] Fmult, beside which the integrator's error can be shown.
#pragma once
#include <cstdint>

#include "numeric/dyn_params.h"

// The state y = (x, x') at the times t0 + k step, k = 0..points-1, from
// y(t0) = y0 (2n doubles), n = s.nstsv; B takes part only with
// s.friction, the forcing shape and its data come from s.
// A, B, C: the problem's own n x n matrices by rows (not the first-order
// ones). out: points rows of 2n doubles, row k the state at t0 + k step
// (row 0 is y0).
//
// Every forcing shape is a straight line in t between its switching times,
// or a cosine: either is the output of a 2 x 2 linear system u' = S u, so
// the augmented state (y, u) obeys z' = M z with constant M, and one step is
// z <- exp(M tau) z, exact up to rounding. A step that holds a switching time
// (0, Tick1, Tick2, Tick3) is split there; u is set afresh from the shape at
// the start of every piece. The exponential of a whole step is formed once.
//
// Accuracy measured on x'' + w^2 x = 0 from (1, 0) and (0, w), w h from 0.01
// to 1, every decade of w from 1e-3 to 1e7: the largest error relative to
// the amplitude (1 for x, w for x') is below 1.6e-14 over 100 points and
// below 1.6e-12 over 10^4 points; it grows by about 1e-16 per step, and not
// with w.
// Returns 0, or SING_ERR when A cannot be inverted (out is then untouched).
int16_t dyn_exact(const DynSystem& s, const double* A, const double* B, const double* C, double t0,
                  double step, int points, const double* y0, double* out);

// The mechanical energy x'Ax/2 + x'Cx/2 of the state y (2n doubles).
double dyn_energy(int n, const double* A, const double* C, const double* y);

// The largest |approx - exact| over the points, relative to the largest
// |exact|; the absolute difference when exact is zero throughout.
double exact_max_error(int points, const double* approx, const double* exact);
