// Eigenvalue methods of the free-vibration analysis.
//
// Hessenberg + QR: a real square matrix of order N stored by columns:
// element (i, j), from 1, at a[(j-1)*lda + (i-1)] (a matrix stored by rows is
// read as its transpose, which has the same eigenvalues).
//
// Jacobi: a symmetric matrix packed as its upper triangle by columns:
// element (i, j), i <= j, from 1, at a[i + j*(j-1)/2 - 1]; n*(n+1)/2 doubles.
// Eigenvector k (from 1) of r is contiguous at r[(k-1)*n .. (k-1)*n + n-1].
#pragma once
#include <cstdint>

// Result code of the mass-matrix tests below (1 and 2 as in real_solver.h).
constexpr int16_t NOT_POSDEF = 3;

// Reduces a to a similar upper Hessenberg matrix by stabilised elementary
// similarity transformations, from the last row upward. Returns 0, or
// BAD_PARM (1), touching nothing, for N < 1, lda < 1 or lda < N.
int16_t M_FHessen(int16_t N, double* a, int16_t lda);

// All eigenvalues of the Hessenberg matrix a (destroyed) by double-shift QR.
// Out (N entries each): rr real parts, ri imaginary parts, kind 1 for a value
// split off alone, 2 for the first and 0 for the second of a pair split off
// together. Values come out in split-off order, from the bottom up. Never
// fails: after 30 sweeps on one block its estimates are accepted. Returns 0,
// or BAD_PARM (1), touching nothing, for N < 1, lda < 1 or lda < N.
int16_t M_FQREig(int16_t N, double* a, double* rr, double* ri, int16_t* kind, int16_t lda);

// Cyclic threshold Jacobi on the packed matrix a: afterwards its diagonal
// holds the eigenvalues in descending order. mv = 1: values only, r is not
// touched; any other value: r is set to the identity and receives the
// eigenvectors (n*n doubles), sorted with their values.
void M_FJacobi(double* a, double* r, int16_t n, int16_t mv);

// C x = lambda A x for symmetric C (stiffness, c) and symmetric positive
// definite A (mass, a), both full n x n by rows; both arrays are destroyed.
// Out: w the n eigenvalues in descending order, v the n unit eigenvectors,
// contiguous per eigenvalue in the same order.
// Returns 0; BAD_PARM (1) for n < 1; SING_ERR (2) when A is numerically
// singular: an eigenvalue of A whose modulus is at most n * DBL_EPSILON times
// the largest (or A = 0); NOT_POSDEF (3) when A has a negative eigenvalue
// (the problem is then not a vibration problem: it has growing solutions).
// On 2 and 3 w is all 0 and v the identity, and nothing is divided by zero;
// callers report them like a failed eigen_first_order.
int16_t M_FGenEig(int16_t n, double* c, double* a, double* w, double* v);

// The same test of A alone, for the route with friction: the upper triangle
// of the full n x n matrix a (by rows, not changed) as a symmetric matrix.
// Returns 0 when it is positive definite, SING_ERR or NOT_POSDEF as
// M_FGenEig does, BAD_PARM for n outside 1..3.
int16_t M_FDefinite(int16_t n, const double* a);
