// The five built-in electric circuits.
#include "problem/rhs_builtin.h"

#include "tui/core.h"

// Supplies seven consecutive initializers, from friction to Tick3, so it must stand between rhsvar
// and matrices, in the member order of BuiltinVariant.
#define BUILTIN_FORCING                                                          \
  BUILTIN_FRICTION, BUILTIN_FOMEGA, BUILTIN_FPHASE, BUILTIN_FMULT, BUILTIN_TICK1, \
      BUILTIN_TICK2, BUILTIN_TICK3

namespace {
// Works only for 3 x 3 matrices stored by rows, where the diagonal lies at 0, 4 and 8. Other
// entries are not written and rely on the zeroing in fill_matrices.
void diagonal(double* m, double d0, double d1, double d2) {
  m[0] = d0;
  m[4] = d1;
  m[8] = d2;
}
}  // namespace

// ---- " L12 Effect " ----------------------------------------------------------------------
namespace var5 {
// Position is what links a name to its value and to P: L12 is entry 6 here, in values and as P[6].
// Reordering one list means changing all three places.
const char* const names[] = {"L11", "R1", "C11", "L22", "R2", "C22", "L12", nullptr};
// Not const, since the record points straight at this array and edits land in it.
double values[] = {1.0, 0.03, 4.0, 2.0, 0.01, 8.0, 3.0, PAR_END};
double fampl[2] = {1.0, 1.0};

// Sets only the nonzero entries. The local n must equal nstsv in data, because it fixes the row
// length used for indexing.
void matrices(const double* P) {
  const int n = 2;
  mat_at(aa, n, 0, 0) = P[0];
  // The only coupling between the two circuits. With the initial values the determinant of aa is 1
  // * 2 - 3 * 3 = -7, accepted because problem_check compares its absolute value.
  mat_sym(aa, n, 0, 1, P[6]);
  mat_at(aa, n, 1, 1) = P[3];
  mat_at(bb, n, 0, 0) = P[1];
  mat_at(bb, n, 1, 1) = P[4];
  // A capacitance of 0 gives 1.0e10 instead of a division by zero; the initial 4.0 gives 0.25.
  mat_at(cc, n, 0, 0) = inv_cap(P[2]);
  mat_at(cc, n, 1, 1) = inv_cap(P[5]);
}

// After fampl come nstsv 2, varparnum 2 and rhsvar 1. The parameter index counts from 0, so 2
// means C11.
const BuiltinVariant data = {" L12 Effect \0Взаимная индукция"_cp, "Kilo\0Кило"_cp, names,
                             values, fampl, 2, 2, 1, BUILTIN_FORCING, matrices};
}  // namespace var5

int16_t rhs_var5(int16_t mode) { return builtin_rhs(var5::data, mode); }

// ---- " Problem No. 6." ---------------------------------------------------------------------
namespace var6 {
const char* const names[] = {"L1", "L2", "L3", "C12", "C23", "R1", "R2", "R3", nullptr};
double values[] = {1.0, 2.0, 3.0, 4.0, 5.0, 0.03, 0.02, 0.01, PAR_END};
// Needs one amplitude per equation, since problem_fill_dyn_system reads nstsv of them.
double fampl[3] = {1.0, 1.0, 1.0};

void matrices(const double* P) {
  const int n = 3;
  diagonal(aa, P[0], P[1], P[2]);
  // The resistances start at P[5], after three inductances and two capacitances.
  diagonal(bb, P[5], P[6], P[7]);
  // With the initial values p = 1/4 = 0.25 and q = 1/5 = 0.2, so the diagonal of cc is 0.25, 0.45,
  // 0.2.
  const double p = inv_cap(P[3]), q = inv_cap(P[4]);
  mat_at(cc, n, 0, 0) = p;
  // Each row of cc adds up to zero with signs, so cc is singular for any values. It still passes
  // problem_check, which sums absolute values: 0.5, 0.9 and 0.4.
  mat_sym(cc, n, 0, 1, -p);
  mat_at(cc, n, 1, 1) = p + q;
  mat_sym(cc, n, 1, 2, -q);
  mat_at(cc, n, 2, 2) = q;
}

// Order 3, and index 3 makes C12 the Eigens argument.
const BuiltinVariant data = {" Problem No. 6.\0Задача номер 6."_cp, "Lima\0Танго"_cp, names,
                             values, fampl, 3, 3, 2, BUILTIN_FORCING, matrices};
}  // namespace var6

int16_t rhs_var6(int16_t mode) { return builtin_rhs(var6::data, mode); }

// ---- " Problem No. 7." ---------------------------------------------------------------------
namespace var7 {
const char* const names[] = {"L1", "R1", "C1", "L2", "R2", "C2",
                             "L3", "R3", "C3", "L4", nullptr};
double values[] = {1.0, 0.01, 2.0, 2.0, 0.02, 3.0, 3.0, 0.01, 4.0, 2.5, PAR_END};
double fampl[3] = {1.0, 1.0, 1.0};

// Here the coupling sits in aa, while bb and cc are diagonal. Parameters come in L, R, C triples,
// so each kind is found at a step of 3, with L4 last at P[9].
void matrices(const double* P) {
  const int n = 3;
  const double L1 = P[0], L2 = P[3], L3 = P[6], L4 = P[9];
  // L2 is shared by equations 0 and 1, and L3 by 1 and 2, hence the sums on the diagonal and the
  // negative entries beside it. Initially the diagonal is 3, 5, 5.5 and the determinant 33.5.
  mat_at(aa, n, 0, 0) = L1 + L2;
  mat_sym(aa, n, 0, 1, -L2);
  mat_at(aa, n, 1, 1) = L2 + L3;
  mat_sym(aa, n, 1, 2, -L3);
  mat_at(aa, n, 2, 2) = L3 + L4;
  diagonal(bb, P[1], P[4], P[7]);
  diagonal(cc, inv_cap(P[2]), inv_cap(P[5]), inv_cap(P[8]));
}

// Index 2 selects C1 as the Eigens argument.
const BuiltinVariant data = {" Problem No. 7.\0Задача номер 7."_cp, "Lima\0Танго"_cp, names,
                             values, fampl, 3, 2, 3, BUILTIN_FORCING, matrices};
}  // namespace var7

int16_t rhs_var7(int16_t mode) { return builtin_rhs(var7::data, mode); }

// ---- " Problem No. 8." ---------------------------------------------------------------------
namespace var8 {
const char* const names[] = {"L1", "R1", "C1", "L2", "R2", "C2",
                             "L3", "R3", "C3", "C4", nullptr};
double values[] = {1.0, 0.01, 2.0, 2.0, 0.02, 3.0, 3.0, 0.01, 4.0, 2.5, PAR_END};
double fampl[3] = {1.0, 1.0, 1.0};

// The mirror image of var7: aa is diagonal and the coupling sits in cc, with a fourth capacitance
// at P[9] in place of the fourth inductance.
void matrices(const double* P) {
  const int n = 3;
  diagonal(aa, P[0], P[3], P[6]);
  diagonal(bb, P[1], P[4], P[7]);
  const double c1 = inv_cap(P[2]), c2 = inv_cap(P[5]), c3 = inv_cap(P[8]), c4 = inv_cap(P[9]);
  // The initial values give c1 = 0.5 and c2 = 0.3333, so this entry is 0.8333 and its neighbour
  // -0.3333.
  mat_at(cc, n, 0, 0) = c1 + c2;
  mat_sym(cc, n, 0, 1, -c2);
  mat_at(cc, n, 1, 1) = c2 + c3;
  mat_sym(cc, n, 1, 2, -c3);
  mat_at(cc, n, 2, 2) = c3 + c4;
}

const BuiltinVariant data = {" Problem No. 8.\0Задача номер 8."_cp, "Lima\0Танго"_cp, names,
                             values, fampl, 3, 2, 4, BUILTIN_FORCING, matrices};
}  // namespace var8

int16_t rhs_var8(int16_t mode) { return builtin_rhs(var8::data, mode); }

// ---- " Problem No. 9." ---------------------------------------------------------------------
namespace var9 {
const char* const names[] = {"L1", "R1", "C1", "L2", "R2", "C2", "L3", "R3", "C3", nullptr};
double values[] = {1.0, 0.01, 2.0, 2.0, 0.02, 3.0, 3.0, 0.01, 4.0, PAR_END};
double fampl[3] = {1.0, 1.0, 1.0};

// Coupling is split between the matrices: equations 1 and 2 are joined through L3 in aa, and
// equations 0 and 1 through c2 in cc.
void matrices(const double* P) {
  const int n = 3;
  const double L1 = P[0], L2 = P[3], L3 = P[6];
  mat_at(aa, n, 0, 0) = L1;
  // The lower 2 x 2 block starts as 5, -3, -3, 3 with determinant 6, and L1 = 1 leaves the whole
  // determinant at 6.
  mat_at(aa, n, 1, 1) = L2 + L3;
  mat_sym(aa, n, 1, 2, -L3);
  mat_at(aa, n, 2, 2) = L3;
  diagonal(bb, P[1], P[4], P[7]);
  const double c1 = inv_cap(P[2]), c2 = inv_cap(P[5]), c3 = inv_cap(P[8]);
  // With c1 = 0.5 and c2 = 0.3333 this is 0.8333; the last equation has only its own c3 = 0.25.
  mat_at(cc, n, 0, 0) = c1 + c2;
  mat_sym(cc, n, 0, 1, -c2);
  mat_at(cc, n, 1, 1) = c2;
  mat_at(cc, n, 2, 2) = c3;
}

const BuiltinVariant data = {" Problem No. 9.\0Задача номер 9."_cp, "Sierra\0Оскар"_cp, names,
                             values, fampl, 3, 2, 5, BUILTIN_FORCING, matrices};
}  // namespace var9

int16_t rhs_var9(int16_t mode) { return builtin_rhs(var9::data, mode); }
