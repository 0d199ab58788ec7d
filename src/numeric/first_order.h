// The free-vibration eigenproblem: the first-order form of
// A x'' + B x' + C x = f(t) and the ordering of its eigenvalues.
#pragma once
#include <cstdint>

// Replaces a by A^-1, c by -A^-1 C and, when friction != 0, b by -A^-1 B
// (the caller's matrices, n x n by rows, order 1..3); nothing global is read
// or written. A is factored with tolerance 1e-7; its rank is not tested (a
// rank-deficient but non-zero A gives a non-inverse without error, the
// problem's matrix test guards against that). Returns 0, or the non-zero
// code of M_FDecomp / M_FssuaG: 2 for an all-zero (or 1 x 1 zero) mass
// matrix, then a, b, c are left in an unspecified state.
int16_t first_order_form(int16_t n, int16_t friction, double* a, double* b, double* c);

// The 2n x 2n first-order matrix F = [[0, I], [nc, nb]] stored by columns
// (element (i, j), from 0, at F[j*2n + i]) from nc = -A^-1 C, nb = -A^-1 B.
void eigen_companion(int16_t n, const double* nb, const double* nc, double* F);

// After M_FGenEig (descending lambda): p (n) becomes the ascending signed
// square roots (sqrt(l), or -sqrt(-l) for an unstable mode), and the mode
// shapes V (n blocks of n) follow that order.
void eigen_undamped_order(int16_t n, double* p, double* V);

// After M_FQREig with real parts in p and imaginary parts in q (m = 2n
// each): (p, q) = (Im, -Re), that is (frequency, damping), sorted on p in
// descending order; parts up to 1e-7 of the largest modulus become exact 0
// (none when a modulus is not finite: the overflow stays visible).
void eigen_damped_order(int16_t m, double* p, double* q);
