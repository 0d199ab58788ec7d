/*
 * Defines the one shared copy of the matrices and run data.
 */
#include "problem/problem_data.h"

double aa[9];
double bb[9];
double cc[9];
DynSystem dyn_system;
