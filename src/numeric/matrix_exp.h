// The matrix exponential of a small real matrix.
#pragma once

constexpr int EXPM_NMAX = 8;  // the largest order: a 6 x 6 system and a 2 x 2 forcing

// e = exp(a) for an n x n matrix (1 <= n <= EXPM_NMAX), both by rows with
// leading dimension n; e must not share storage with a.
//
// Scaling and squaring with a diagonal Pade approximant of degree 3, 5, 7, 9
// or 13, chosen from the 1-norm of a so that the truncation error stays
// below the unit roundoff (Higham, SIAM J. Matrix Anal. Appl. 26 (2005)).
// It needs no eigenvectors, so defective matrices (critical damping, the
// Jordan block of a ramp force) are as accurate as any other. a is first
// balanced by a diagonal similarity of powers of two (exact): the norm that
// sets the squarings is then that of the balanced matrix, w h rather than
// w^2 h for a vibration of frequency w over a step h.
void mat_expm(int n, const double* a, double* e);

// Solves the n x n system a x = b (n <= MAT_SOLVE_NMAX) for nrhs right-hand
// sides with the real solver (M_FDecomp, M_FssuaG: complete pivoting); a (by
// rows) is destroyed, b (n x nrhs by rows) receives x. Returns false when a
// pivot is zero or below n * epsilon times the largest element of a (then b
// is unspecified).
constexpr int MAT_SOLVE_NMAX = 16;
bool mat_solve(int n, double* a, int nrhs, double* b);
