// The data of the current problem that the investigations hand to the
// numerical routines.
//
// The problem model owns these globals and writes them; the numerical
// library only takes them as arguments:
//  - aa, bb, cc: the mass, friction and stiffness matrices A, B, C, 9 doubles
//    each, by rows with leading dimension nstsv (element (i, j) at i*n + j).
//    The RHS modules fill them in GET_MATRICES; eigen_first_order and
//    M_FGenEig overwrite them, so every computation point fetches them again.
//  - dyn_system: scalar problem data. The investigation copies these fields
//    from the problem record before it starts a run (nstsv, friction, the
//    forcing data and the amplitudes fampl[0..nstsv-1]).
#pragma once
#include <cstdint>

#include "numeric/dyn_params.h"
#include "numeric/first_order.h"

extern double aa[9];
extern double bb[9];
extern double cc[9];

extern DynSystem dyn_system;

// Replaces aa by A^-1, cc by -A^-1 C and, when dyn_system.friction != 0, bb
// by -A^-1 B (order n = dyn_system.nstsv): first_order_form on the globals.
// Returns 0, or its non-zero code (2 for an all-zero or 1 x 1 zero mass
// matrix), then aa, bb, cc are left in an unspecified state. Inline, so that
// the data library links nothing and each user brings its numeric build.
inline int16_t eigen_first_order() {
  return first_order_form(dyn_system.nstsv, dyn_system.friction, aa, bb, cc);
}
