// Time integration of A x'' + B x' + C x = f(t) as a first-order system.
#pragma once
#include <cstdint>

// A first-order system y' = D(t, y): writes dy, returns an error count.
using DerivFn = int16_t (*)(double t, const double* y, double* dy);

// One classical fourth-order Runge-Kutta step of size h from t; y (m
// doubles) is advanced in place. yt, k1..k4: work vectors of m doubles.
// Returns the sum of the four derivative results.
int16_t rk4_step(int16_t m, DerivFn D, double t, double h, double* y, double* yt, double* k1,
                 double* k2, double* k3, double* k4);

// Forcing value of shape 0..9 at time t, with the switching times and the
// frequency and phase of dyn_system (dyn_system.h). Shapes 1..8 are
// piecewise linear through 0, Tick1, Tick2, Tick3 and 0 outside (0, Tick3];
// shape 9 is cos(Fomega t + Fphase); 0 and any other value give 0.
double dyn_forcing(int16_t shape, double t);

// The straight line h = c0 + c1 t that shape 0..8 (or any other but 9)
// follows on the interval of the switching times that holds t; false for
// shape 9, whose value is not a line.
bool dyn_forcing_line(int16_t shape, double t, double& c0, double& c1);

// y = (x, x') of 2n doubles, n = dyn_system.nstsv. After eigen_first_order
// (aa = A^-1, cc = -A^-1 C, bb = -A^-1 B):
// dy = (x', A^-1 g(t) + cc x + bb x'), g[i] = fampl[i] Fmult h(t), the bb
// term only with friction. Returns 0.
int16_t dyn_derivs(double t, const double* y, double* dy);

// 1 when the Euclidean length of y (m doubles) is at least 1e14 / m, or not a
// number (a state that is not finite).
int16_t dyn_overflow(int16_t m, const double* y);
