// One point of the harmonic response on a problem handed in: the complex
// amplitudes X of (C - w^2 A + i w B) X = H, shared by the Harmonics run and
// its threaded batch sweep.
#pragma once
#include <cstdint>

#include "numeric/complex_solver.h"
#include "numeric/dyn_params.h"

// The problem of a harmonic sweep: order n (1..3), the matrices A, B, C (n x n
// by rows), friction != 0 when B takes part, and the complex forcing
// amplitudes h (fampl * Fmult * e^(i Fphase)).
struct HarmonicProblem {
  int16_t n = 1;
  int16_t friction = 1;
  double a[9] = {}, b[9] = {}, c[9] = {};
  Complex h[NUM_NMAX] = {};
};

// The problem from the matrices and the forcing data.
HarmonicProblem harmonic_problem(int16_t n, int16_t friction, const double* a, const double* b,
                                 const double* c, const double* fampl, double fmult,
                                 double fphase);

// X (n values) for the forcing frequency omega. False at a resonance point
// (a singular or rank-deficient system): X is then zero. Allocates nothing.
bool harmonic_point(const HarmonicProblem& problem, double omega, Complex* x);
