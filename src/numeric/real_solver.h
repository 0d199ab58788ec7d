// Real dense matrices of small order: Gauss elimination with complete
// pivoting and numerical rank, rank-aware solve, determinant, inverse and
// products.
//
// Storage: element (i, j), from 0, of every matrix is a[i*lda + j]; one call
// uses one lda for all its matrices; 1 <= n <= lda. Only the leading n x n
// block is read or written.
//
// The factorization never moves elements: two order vectors row[], col[] of
// n entries say that position (i, j) of the pivoted matrix is the stored
// element (row[i], col[j]). Afterwards (row[i], col[j]) holds U for j >= i
// and the multiplier of L (unit diagonal not stored) for j < i.
//
// Result codes: 0 success, 1 BAD_PARM (n < 1, lda < 1 or lda < n),
// 2 SING_ERR (singular case, see each routine).
#pragma once
#include <cstdint>

constexpr int16_t BAD_PARM = 1;
constexpr int16_t SING_ERR = 2;

// Factors a in place. Out: rank = accepted pivots (a pivot is rejected when
// its modulus is below tol * the first pivot, which is the largest element);
// swaps = row plus column exchanges; ratio = |last accepted pivot| / |first
// pivot| (0 when no pivot is accepted). tol must not exceed 1.
// Returns 2 only for an all-zero matrix of order >= 2 (rank 0, ratio 0).
int16_t M_FDecomp(int16_t lda, int16_t n, double* a, double tol, double& ratio,
                  int16_t& rank, int16_t& swaps, int16_t* row, int16_t* col);

// Solves on the factored a. b (n doubles) is overwritten by the forward
// elimination, x (n doubles) receives the solution. With rank < n the last
// column component is 1, the other free ones 0, and the first rank equations
// are solved: with b = 0 that is a null vector. Order 1 with a zero element
// gives x = 1 and returns 2 when b != 0.
int16_t M_FssuaG(int16_t lda, int16_t n, const double* a, double* x, double* b,
                 int16_t rank, const int16_t* row, const int16_t* col);

// det of the factored a (sign from the parity of swaps); det = 0 on code 1.
int16_t M_FDeterm(int16_t lda, int16_t n, const double* a, int16_t swaps, const int16_t* row,
                  const int16_t* col, double& det);

// One-call driver, tolerance 1e-10; a is destroyed. mode 1: out[0] = det;
// mode 2: x = solution for b given in out, then out[0] = det; mode 3: out =
// inverse (n x n, same lda); any other mode: factorization only. Failing
// steps are reported through M_FError and the later steps still run.
void M_FGauss(int16_t lda, int16_t n, double* a, double* x, double* out, int16_t mode);

// c = a * b; c must not share storage with a or b.
void M_FMult(int16_t lda, int16_t n, const double* a, const double* b, double* c);
// w = a * v.
void M_FMultVec(int16_t lda, int16_t n, const double* a, const double* v, double* w);

// Prints the message of a result code on standard output; an unknown code
// ends the program with exit status 1.
void M_FError(const char* name, int16_t code);
