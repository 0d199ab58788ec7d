/*
 * Defines the one shared copy of the numerical routines' problem data.
 */
#include "numeric/dyn_system.h"

double aa[9];
double bb[9];
double cc[9];
DynSystem dyn_system;
