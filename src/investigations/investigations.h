// The Eigens, Harmonics and Dynamics investigations: the runs that fill the
// result buffers, the one-point listing and the items of the three menus.
#pragma once
#include <cstdint>

#include "problem/results.h"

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
// The mode shapes of the n roots of the last eigen_point, in the order of p
// (numeric/modes.h layout, normalised): the real shapes of C x = w^2 A x
// without friction, the complex ones of the first-order system with it.
extern double point_mode_re[9], point_mode_im[9];
// 0: eigen_point leaves the shapes as they are (a batch whose output does not
// use them); 1, as the program has it, computes them.
extern int16_t eigen_point_shapes;

// The start of a Dynamics curve set (its parameters applied): the roots of
// the point into p, q (2n each) for the fastest period, then the first-order
// form into aa, bb, cc (first_order.h). false when the set cannot run: a
// mass matrix error, or "Too big step !" for `step` answered with Cancel
// (both told).
bool dyn_set_ready(double* p, double* q, double step);

// 0, or 1 when the last curve set stopped on an error.
int eigen_run();
// The shapes of the Eigens results: set s, point k, as point_mode_re/im.
extern double mode_store_re[MAX_CURVE_SETS][MAX_POINTS][9];
extern double mode_store_im[MAX_CURVE_SETS][MAX_POINTS][9];
// 1: each point's roots are put in the order whose shapes continue the
// previous point's (largest modal assurance criterion), so a curve follows
// one mode through a crossing; 0: the order of the frequencies.
extern int16_t eigen_track_modes;
// The Eigens results item "Modes": each mode's shape at a point. -> 0
int modes_show();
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
