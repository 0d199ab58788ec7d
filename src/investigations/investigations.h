// The Eigens, Harmonics and Dynamics investigations: the runs that fill the
// result buffers, the one-point listing and the items of the three menus.
#pragma once
#include <cstdint>

struct menu_rec;

// 1 while a batch run drives the investigations: no progress windows and no
// tunes; the questions of a run are answered as after "Ignore" and their
// texts go to standard error.
extern int16_t inv_batch;

// The first-order matrix of the last eigen point (36 doubles, by columns):
// the reduced matrix with friction, the mode shapes without.
extern double first_order_matrix[36];

// One free-vibration point at the current parameters: fetches the matrices
// and leaves n frequencies in p and their damping values in q (2n doubles
// each). Returns 0, or the code of eigen_first_order (singular mass matrix)
// or of M_FGenEig (singular or not positive definite). With friction an
// indefinite mass matrix is computed and reported once per run as growing.
int16_t eigen_point(double* p, double* q);

// 0, or 1 when the last curve set stopped on an error.
int eigen_run();
// -> 0
int harm_run();
// The sum of the error counts of the integration.
int16_t dyn_run();

// The "Eigen Values" action of the Harmonics and Dynamics menus. -> 256
int eigen_values_now(menu_rec* menu);
// The listing window of the one-point result of investigation k (1..3).
void solution_list(int k);

// Adds the items of the three investigation menus of the current pass.
void investigation_items(menu_rec* eigens, menu_rec* harmonics, menu_rec* dynamics);
