/* vibe_m.h - what a generated RHS module of Vibe needs, for a C compiler.
 *
 * A generated module defines one function, rhs_NAME, that the program calls
 * with GET_PARAMETERS (fill the problem record from the module's tables),
 * GET_INIT_CONDITIONS (x(0) = (1, 0, ...), v(0) = 0) or GET_MATRICES (fill
 * aa, bb and cc, n x n by rows). The program provides the arrays and the two
 * functions declared below; a module compiled as a shared object finds them
 * in the running program when it is loaded.
 */
#ifndef VIBE_M_H
#define VIBE_M_H

#include <math.h>
#include <stddef.h>
#include <stdlib.h>

/* The calling convention of RHS modules: the platform's own. */
#define _func_

#define GET_PARAMETERS 0
#define GET_INIT_CONDITIONS 1
#define GET_MATRICES 2

/* The value that ends a module's table of parameter values. */
#define NOLL (-7777.0)

/* The expression language's abs is the absolute value of a real; C's abs
 * would truncate to an integer. */
#define abs(x) fabs(x)

/* The constants the expression language knows, for compilers that leave
 * them out of math.h in strict modes. */
#ifndef M_PI
#define M_PI 3.14159265358979323846
#endif
#ifndef M_E
#define M_E 2.7182818284590452354
#endif
#ifndef M_LOG2E
#define M_LOG2E 1.4426950408889634074
#endif
#ifndef M_LOG10E
#define M_LOG10E 0.43429448190325182765
#endif
#ifndef M_LN2
#define M_LN2 0.69314718055994530942
#endif
#ifndef M_LN10
#define M_LN10 2.30258509299404568402
#endif

/* Fills the program's problem record from the module's tables. */
void vibe_m_get_pars(char **par_name, double *par_value, char *problem_name, char *stud_name,
                     int nstsv, int rhsvar, int friction, int varparnum, double fomega,
                     double fphase, double fmult, double tick1, double tick2, double tick3,
                     double *fampl);
#define GET_PARS                                                                        \
  vibe_m_get_pars(Par_Name, Par_Value, Problem_Name, Stud_Name, nstsv, rhsvar, friction, \
                  varparnum, Fomega, Fphase, Fmult, Tick1, Tick2, Tick3, fampl)

/* The program's problem error report (2: an RHS module called with a bad mode). */
void vibe_m_error(int code);
#define vibe_error(code) vibe_m_error(code)

int rhs_NAME(int mode);

#endif /* VIBE_M_H */
