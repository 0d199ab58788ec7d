// Complex twin of the real solver (real_solver.h): same storage (element
// (i, j) at a[i*lda + j], now a Complex), same order vectors, factored form,
// rank, swaps, ratio and result codes.
//
// Modulus |z| = sqrt(re^2 + im^2) for every pivot choice and test. Division
// by an exact complex zero never traps: it yields (-3.14e21, -3.14e21).
#pragma once
#include <cstdint>

#include "numeric/real_solver.h"  // BAD_PARM, SING_ERR

struct Complex {
  double re;
  double im;
};

double c_abs(Complex z);
Complex c_mul(Complex a, Complex b);
Complex c_div(Complex w, Complex z);

int16_t M_CDecomp(int16_t lda, int16_t n, Complex* a, double tol, double& ratio,
                  int16_t& rank, int16_t& swaps, int16_t* row, int16_t* col);
int16_t M_CssuaG(int16_t lda, int16_t n, const Complex* a, Complex* x, Complex* b,
                 int16_t rank, const int16_t* row, const int16_t* col);
int16_t M_CDeterm(int16_t lda, int16_t n, const Complex* a, int16_t swaps, const int16_t* row,
                  const int16_t* col, Complex& det);
// Tolerance 1e-6; modes as M_FGauss (out[0] = det in modes 1 and 2).
void M_CGauss(int16_t lda, int16_t n, Complex* a, Complex* x, Complex* out, int16_t mode);
void M_CMult(int16_t lda, int16_t n, const Complex* a, const Complex* b, Complex* c);
void M_CError(const char* name, int16_t code);
