// The data of the current problem that the numerical routines read.
//
// The numerical library sits below the problem model, so it owns these
// globals and the problem model writes them:
//  - aa, bb, cc: the mass, friction and stiffness matrices A, B, C, 9 doubles
//    each, by rows with leading dimension nstsv (element (i, j) at i*n + j).
//    The RHS modules fill them in GET_MATRICES; eigen_first_order and
//    M_FGenEig overwrite them, so every computation point fetches them again.
//  - dyn_system: scalar problem data. The investigation copies these fields
//    from the problem record before it starts a run (nstsv, friction, the
//    forcing data and the amplitudes fampl[0..nstsv-1]).
#pragma once
#include <cstdint>

constexpr int NUM_NMAX = 3;  // largest problem order

extern double aa[9];
extern double bb[9];
extern double cc[9];

struct DynSystem {
  int16_t nstsv = 1;     // order n, 1 to 3
  int16_t friction = 1;  // 1: B takes part
  int16_t rhsvar = 0;    // forcing shape 0..9
  double Fomega = 0.0;
  double Fphase = 0.0;
  double Fmult = 0.0;
  double Tick1 = 0.0;
  double Tick2 = 0.0;
  double Tick3 = 0.0;
  double fampl[NUM_NMAX] = {0.0, 0.0, 0.0};
};

extern DynSystem dyn_system;
