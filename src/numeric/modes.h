// Mode shapes of the free vibrations: the shape of one root, its
// normalisation, and the likeness of two shapes (for following a mode over a
// parameter range).
//
// A shape of order n (1..3) is n complex components: re[i], im[i]. The
// shapes of one point are stored mode after mode: component i of mode k at
// [k*n + i].
#pragma once
#include <cstdint>

// Components whose moduli differ from the largest by at most this fraction
// count as equally large: the first of them is made 1.
constexpr double MODE_TIE = 1e-9;

// Scales the shape so that its largest component (the first of those equal
// to it within MODE_TIE) becomes 1: modulus 1, phase 0. A zero shape stays.
void mode_normalise(int16_t n, double* re, double* im);

// The shape of the root lambda = lre + i*lim of the first-order system
// x'' = nb x' + nc x (nb = -A^-1 B, nc = -A^-1 C, n x n by rows, element
// (i, j) at i*n + j; nb is not read when with_b is false): a null vector of
// lambda^2 I - lambda nb - nc by complete pivoting, normalised. Where the
// matrix has a null space of more than one dimension the shape is one of it.
void mode_of_root(int16_t n, const double* nb, const double* nc, bool with_b, double lre,
                  double lim, double* re, double* im);

// The real shape v (n) of the eigenvalue lambda of C x = lambda A x (a, c:
// n x n by rows), as an approximate one (from the Jacobi route) made exact:
// the null vector of C - lambda A, normalised. A multiple eigenvalue (more
// than one pivot under 1e-7 of the largest) has no one shape: v is then
// kept, only normalised.
void mode_refine_real(int16_t n, const double* a, const double* c, double lambda, double* v);

// The modal assurance criterion of shapes a and b, |a^H b|^2 / (|a|^2 |b|^2):
// 1 for the same shape, 0 for orthogonal ones (and when either is zero).
double mode_mac(int16_t n, const double* are, const double* aim, const double* bre,
                const double* bim);

// The order of this point's n modes (cur, n blocks of n) that continues the
// previous point's (prev): perm[i] is the mode of cur that follows mode i of
// prev, the permutation with the largest sum of MACs (ties: the first
// permutation in lexicographic order, so equal shapes keep their order).
void mode_match(int16_t n, const double* prev_re, const double* prev_im, const double* cur_re,
                const double* cur_im, int16_t* perm);
