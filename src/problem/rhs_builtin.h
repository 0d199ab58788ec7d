// What the ten built-in RHS modules share: the static data each one owns and
// the handling of the three modes.
#pragma once
#include <cstdint>

#include "problem/problem.h"

constexpr double PAR_END = -7777.0;  // ends every built-in value array

struct BuiltinVariant {
  const char* name;     // message pair
  const char* student;  // message pair
  const char* const* par_name;
  double* par_value;
  double* fampl;
  int16_t nstsv;
  int16_t varparnum;
  int16_t rhsvar;
  int16_t friction;
  double Fomega, Fphase, Fmult, Tick1, Tick2, Tick3;
  // Fills aa, bb, cc (already zeroed over n x n) from the values P.
  void (*matrices)(const double* P);
};

// The common values of every built-in variant, for the initializers.
constexpr int16_t BUILTIN_FRICTION = 1;
constexpr double BUILTIN_FOMEGA = 1.0, BUILTIN_FPHASE = 0.0, BUILTIN_FMULT = 0.1;
constexpr double BUILTIN_TICK1 = 0.1, BUILTIN_TICK2 = 0.2, BUILTIN_TICK3 = 0.3;

int16_t builtin_rhs(const BuiltinVariant& v, int16_t mode);

// Element (i, j) of an n x n matrix stored by rows.
inline double& mat_at(double* m, int n, int i, int j) { return m[i * n + j]; }
// Sets (i, j) and (j, i).
inline void mat_sym(double* m, int n, int i, int j, double value) {
  m[i * n + j] = value;
  m[j * n + i] = value;
}
// 1/c, or 1.0e10 for a capacitance of 0.
inline double inv_cap(double c) { return c != 0.0 ? 1.0 / c : 1.0e10; }

// The modules, named after their picture topics.
int16_t rhs_demo(int16_t mode);
int16_t rhs_var1(int16_t mode);
int16_t rhs_var2(int16_t mode);
int16_t rhs_var3(int16_t mode);
int16_t rhs_var4(int16_t mode);
int16_t rhs_var5(int16_t mode);
int16_t rhs_var6(int16_t mode);
int16_t rhs_var7(int16_t mode);
int16_t rhs_var8(int16_t mode);
int16_t rhs_var9(int16_t mode);
