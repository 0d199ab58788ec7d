// The five built-in mechanical systems.
#include "problem/rhs_builtin.h"

#include "tui/core.h"

// Fills the members from friction to Tick3 in declaration order, so each data initializer must
// place it directly after rhsvar.
#define BUILTIN_FORCING                                                          \
  BUILTIN_FRICTION, BUILTIN_FOMEGA, BUILTIN_FPHASE, BUILTIN_FMULT, BUILTIN_TICK1, \
      BUILTIN_TICK2, BUILTIN_TICK3

// ---- " VIBE_DEMO_PROBLEM " ----------------------------------------------------------
namespace demo {
// Matched by position with values and with the P indexes in matrices; the null pointer ends the
// names as PAR_END ends the values.
const char* const names[] = {"C1", "C2", "C3", "b11", "b12", "b22", nullptr};
double values[] = {1.0, 2.0, 1.0, 0.02, 0.01, 0.02, PAR_END};
double fampl[2] = {1.0, 1.0};

void matrices(const double* P) {
  const int n = 2;
  // The mass matrix is constant, so no parameter edit can make it singular. Index 3 is element (1,
  // 1) of a 2 x 2 matrix stored by rows.
  aa[0] = 2.0;
  aa[3] = 1.0;
  mat_at(bb, n, 0, 0) = P[3];
  mat_sym(bb, n, 0, 1, P[4]);
  mat_at(bb, n, 1, 1) = P[5];
  // C2 joins the two coordinates, so it adds to both diagonal entries and is subtracted off the
  // diagonal: 1, 2, 1 give the rows 3, -2 and -2, 3.
  mat_at(cc, n, 0, 0) = P[0] + P[1];
  mat_sym(cc, n, 0, 1, -P[1]);
  mat_at(cc, n, 1, 1) = P[1] + P[2];
}

// The numbers are nstsv 2, varparnum 1 and rhsvar 1; index 1 counts from 0 and selects C2.
const BuiltinVariant data = {" VIBE_DEMO_PROBLEM \0Дем. задача 1"_cp, "Alfa\0Альфа"_cp,
                             names, values, fampl, 2, 1, 1, BUILTIN_FORCING, matrices};
}  // namespace demo

int16_t rhs_demo(int16_t mode) { return builtin_rhs(demo::data, mode); }

// ---- "Two Pendulums with Spring" ------------------------------------------------------
namespace var1 {
const char* const names[] = {" M1 ", " L1 ", " S1 ", " M2 ", " L2 ", " S2 ", " L0 ",
                             " Cp ", " g  ", " b11", " b12", " b22", nullptr};
// The friction entries b11, b12, b22 come last, at P[9] to P[11], after nine physical values.
double values[] = {0.1, 0.4, 0.2, 0.2, 0.3, 0.1, 0.3, 1.0, 9.80665, 0.02, 0.01, 0.02, PAR_END};
double fampl[2] = {1.0, 1.0};

// The spring terms carry the factor Cp * w, and only they couple the equations in cc; aa stays
// diagonal.
void matrices(const double* P) {
  const int n = 2;
  const double M1 = P[0], L1 = P[1], S1 = P[2], M2 = P[3], L2 = P[4], S2 = P[5], L0 = P[6],
               Cp = P[7], g = P[8];
  // Slope of the spring line, (0.2 - 0.1) / 0.3 = 0.3333 initially. An L0 of 0 is taken as slope
  // 0, which avoids the division and gives w = 1.
  const double m = L0 != 0.0 ? (S1 - S2) / L0 : 0.0;
  // The squared cosine of the angle whose tangent is m: 1 / (1 + 0.1111) = 0.9. It lies above 0
  // and at most at 1 for any finite m.
  const double w = 1.0 / (1.0 + m * m);
  mat_at(aa, n, 0, 0) = M1 * L1 * L1;
  mat_at(aa, n, 1, 1) = M2 * L2 * L2;
  mat_at(bb, n, 0, 0) = P[9];
  mat_sym(bb, n, 0, 1, P[10]);
  mat_at(bb, n, 1, 1) = P[11];
  // A gravity part plus a spring part: 0.1 * 0.4 * 9.80665 + 0.9 * 0.2 * 0.2 is about 0.4283. With
  // Cp at 0 only gravity remains and the pendulums couple through b12 alone.
  mat_at(cc, n, 0, 0) = M1 * L1 * g + Cp * w * S1 * S1;
  mat_sym(cc, n, 0, 1, -Cp * w * S1 * S2);
  mat_at(cc, n, 1, 1) = M2 * L2 * g + Cp * w * S2 * S2;
}

// Index 2 makes S1 the Eigens argument.
const BuiltinVariant data = {"Two Pendulums with Spring\0Два маятника и пружина"_cp,
                             "Kilo\0Кило"_cp, names, values, fampl, 2, 2, 1, BUILTIN_FORCING,
                             matrices};
}  // namespace var1

int16_t rhs_var1(int16_t mode) { return builtin_rhs(var1::data, mode); }

// ---- "Double Plane Pendulum" -----------------------------------------------------------
namespace var2 {
const char* const names[] = {" M1 ", " L1 ", " C1 ", " M2 ", " L2 ", " C2 ", " g  ",
                             " b11", " b12", " b22", nullptr};
// g is 9.80655 here, as this variant has always had it.
double values[] = {0.1, 0.2, 1.0, 0.2, 0.3, 2.0, 9.80655, 0.02, 0.01, 0.02, PAR_END};
double fampl[2] = {1.0, 1.0};

// Both aa and cc are coupled here. The friction entries start at P[7], directly after g.
void matrices(const double* P) {
  const int n = 2;
  const double M1 = P[0], L1 = P[1], C1 = P[2], M2 = P[3], L2 = P[4], C2 = P[5], g = P[6];
  mat_at(aa, n, 0, 0) = (M1 + M2) * L1 * L1;
  // The determinant of aa reduces to M1 * M2 * L1 * L1 * L2 * L2, so setting any of these four
  // values to 0 makes it singular. Initially it is 0.012 * 0.018 - 0.012 * 0.012 = 0.000072, well
  // above the limit of 1e-8.
  mat_sym(aa, n, 0, 1, M2 * L1 * L2);
  mat_at(aa, n, 1, 1) = M2 * L2 * L2;
  mat_at(bb, n, 0, 0) = P[7];
  mat_sym(bb, n, 0, 1, P[8]);
  mat_at(bb, n, 1, 1) = P[9];
  // Gravity gives 0.3 * 9.80655 * 0.2 = 0.5884 and the springs 3 * 0.04 = 0.12, about 0.7084
  // together.
  mat_at(cc, n, 0, 0) = (M1 + M2) * g * L1 + (C1 + C2) * L1 * L1;
  mat_sym(cc, n, 0, 1, C2 * L1 * L2);
  mat_at(cc, n, 1, 1) = C2 * L2 * L2 + M2 * L2 * g;
}

// Index 0 selects M1, the first name, as the Eigens argument.
const BuiltinVariant data = {"Double Plane Pendulum\0Двойной маятник"_cp, "Lima\0Лима"_cp,
                             names, values, fampl, 2, 0, 2, BUILTIN_FORCING, matrices};
}  // namespace var2

int16_t rhs_var2(int16_t mode) { return builtin_rhs(var2::data, mode); }

// ---- " Two + Three " ----------------------------------------------------------------------
namespace var3 {
const char* const names[] = {" C1 ", " C2 ", " C3 ", " L1 ", " L2 ", " L3 ", " M1 ", " M2 ",
                             " b11", " b12", " b22", nullptr};
double values[] = {1.0, 1.5, 2.0, 1.0, 1.0, 1.0, 2.0, 1.0, 0.02, 0.01, 0.02, PAR_END};
double fampl[2] = {1.0, 1.0};

void matrices(const double* P) {
  const int n = 2;
  // The masses are at P[6] and P[7], because L1 to L3 occupy P[3] to P[5] in the list.
  const double C1 = P[0], C2 = P[1], C3 = P[2], M1 = P[6], M2 = P[7];
  mat_at(aa, n, 0, 0) = M1;
  mat_at(aa, n, 1, 1) = M2;
  mat_at(bb, n, 0, 0) = P[8];
  mat_sym(bb, n, 0, 1, P[9]);
  mat_at(bb, n, 1, 1) = P[10];
  // C2 is shared by both equations: 1.0, 1.5, 2.0 give the rows 2.5, -1.5 and -1.5, 3.5.
  mat_at(cc, n, 0, 0) = C1 + C2;
  mat_sym(cc, n, 0, 1, -C2);
  mat_at(cc, n, 1, 1) = C2 + C3;
}

// Index 2 selects C3 as the Eigens argument.
const BuiltinVariant data = {" Two + Three \0 Два + три "_cp, "Alfa\0Альфа"_cp, names, values,
                             fampl, 2, 2, 3, BUILTIN_FORCING, matrices};
}  // namespace var3

int16_t rhs_var3(int16_t mode) { return builtin_rhs(var3::data, mode); }

// ---- "Spring + Pendulum" --------------------------------------------------------------------
namespace var4 {
const char* const names[] = {" M1 ", " M2 ", " L ", " C ", " g ", " Cp ",
                             " b11", " b12", " b22", nullptr};
double values[] = {5.0, 2.0, 1.0, 1.0, 9.81, 0.0, 0.02, 0.01, 0.02, PAR_END};
double fampl[2] = {1.0, 1.0};

void matrices(const double* P) {
  const int n = 2;
  // Entry 5 of the list is Cp, so the friction entries begin at P[6].
  const double M1 = P[0], M2 = P[1], L = P[2], C = P[3], g = P[4];
  // The equations couple through M2 * L in aa, and cc stays diagonal. The determinant is M1 * M2 *
  // L * L, initially 7 * 2 - 2 * 2 = 10, so a zero M1, M2 or L is rejected.
  mat_at(aa, n, 0, 0) = M1 + M2;
  mat_sym(aa, n, 0, 1, M2 * L);
  mat_at(aa, n, 1, 1) = M2 * L * L;
  mat_at(bb, n, 0, 0) = P[6];
  mat_sym(bb, n, 0, 1, P[7]);
  mat_at(bb, n, 1, 1) = P[8];
  // A C of 0 leaves this row of cc empty, which problem_check rejects as a zero row.
  mat_at(cc, n, 0, 0) = C;
  mat_at(cc, n, 1, 1) = M2 * g;  // M2*g, not M2*g*L: the variant's own stiffness
}

// Index 3 selects C as the Eigens argument.
const BuiltinVariant data = {"Spring + Pendulum\0 Пружина и маятник "_cp, "Sierra\0Сьерра"_cp,
                             names, values, fampl, 2, 3, 5, BUILTIN_FORCING, matrices};
}  // namespace var4

int16_t rhs_var4(int16_t mode) { return builtin_rhs(var4::data, mode); }
