// One point of the free-vibration analysis on matrices handed in: the
// routine every caller of an Eigens point shares (the Eigens run, its
// threaded batch sweep, the step estimate of the Dynamics run, the
// resonance report).
#pragma once
#include <cstdint>

// In: order n (1..3); a, b, c the mass, friction and stiffness matrices
// (n x n by rows, 9 doubles each), all three overwritten; friction != 0
// takes the damped route (first-order form, Hessenberg + QR), else the
// undamped one (C x = lambda A x by Jacobi). The damped route solves with
// the factored A (tolerance 1e-7, as first_order_form) instead of inverting it.
// Work: f, 36 doubles; afterwards the reduced first-order matrix (damped) or
// the n mode shapes (undamped, contiguous, in the order of p).
// Out: p the n frequencies and q their damping values (2n doubles each; q
// all 0 undamped; all NaN damped when A^-1 B or A^-1 C is not finite). Damped, b and c are left as -A^-1 B and -A^-1 C, and
// raw_re, raw_im (2n each, unless null) receive the roots as QR gave them,
// before the ordering rounded their small parts. growing: the damped route found A indefinite (computed as
// it is; the caller tells the user). Returns 0, or the code of
// M_FDecomp / M_FssuaG (singular mass matrix, as first_order_form) or of M_FGenEig (singular or not
// positive definite). Allocates nothing and reads no global.
int16_t eigen_point_values(int16_t n, int16_t friction, double* a, double* b, double* c,
                           double* f, double* p, double* q, bool& growing,
                           double* raw_re = nullptr, double* raw_im = nullptr);
