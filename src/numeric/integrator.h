// Time integration of A x'' + B x' + C x = f(t) as a first-order system.
#pragma once
#include <cstdint>

#include "numeric/dyn_params.h"

// A first-order system y' = D(t, y) of the problem `system` points to:
// writes dy, returns an error count.
using DerivFn = int16_t (*)(const void* system, double t, const double* y, double* dy);

// One classical fourth-order Runge-Kutta step of size h from t; y (m
// doubles) is advanced in place. yt, k1..k4: work vectors of m doubles.
// Returns the sum of the four derivative results.
int16_t rk4_step(int16_t m, DerivFn D, const void* system, double t, double h, double* y,
                 double* yt, double* k1, double* k2, double* k3, double* k4);

// Forcing value of shape 0..9 at time t, with the switching times and the
// frequency and phase of s (dyn_params.h). Shapes 1..8 are
// piecewise linear through 0, Tick1, Tick2, Tick3 and 0 outside (0, Tick3];
// shape 9 is cos(Fomega t + Fphase); 0 and any other value give 0.
double dyn_forcing(const DynSystem& s, int16_t shape, double t);

// The straight line h = c0 + c1 t that shape 0..8 (or any other but 9)
// follows on the interval of the switching times that holds t; false for
// shape 9, whose value is not a line.
bool dyn_forcing_line(const DynSystem& s, int16_t shape, double t, double& c0, double& c1);

// The first-order form the integrator steps: the problem's scalar data and,
// after first_order_form (first_order.h), ainv = A^-1, c = -A^-1 C and
// b = -A^-1 B (n x n by rows).
struct DynFirstOrder {
  const DynSystem* system;
  const double* ainv;
  const double* b;
  const double* c;
};

// The DerivFn of a DynFirstOrder: y = (x, x') of 2n doubles, n =
// system->nstsv; dy = (x', A^-1 g(t) + c x + b x'), g[i] = fampl[i] Fmult
// h(t), the b term only with friction. Returns 0.
int16_t dyn_derivs(const void* first_order, double t, const double* y, double* dy);

// 1 when the Euclidean length of y (m doubles) is at least 1e14 / m, or not a
// number (a state that is not finite).
int16_t dyn_overflow(int16_t m, const double* y);
