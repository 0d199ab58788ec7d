// The scalar data of a problem that the numerical routines take as an
// argument (the problem model owns the instance, problem/problem_data.h).
#pragma once
#include <cstdint>

constexpr int NUM_NMAX = 3;  // largest problem order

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
