// The exact solution beside the integrator's in the Dynamics results: the
// dotted overlay of a picture, its error figures and the batch's columns.
#pragma once

// The exact states of the current curve set (its parameters applied) from
// y0 (2n doubles) at the first stored time, at the times of the stored
// points subdivided `factor` times (1: the stored times themselves):
// (points - 1) * factor + 1 rows of 2n doubles in out, row 0 is y0. false when the mass matrix cannot be inverted.
bool dyn_exact_states(const double* y0, int factor, double* out, int& rows);

// The integrator's errors over the completed sets: per coordinate the
// largest |x - x_exact| relative to the largest |x_exact| (and the same for
// the velocities); without friction also the energy drift of the run,
// E / E_exact - 1 at the last point (the set with the largest drift).
struct DynErrorFigures {
  int n = 0;
  double x_err[3] = {}, v_err[3] = {};
  bool has_drift = false;
  double drift = 0.0;
};
bool dyn_error_figures(DynErrorFigures& f);

// In a Dynamics picture: the exact curves dotted over the drawn ones, and the
// error figures in the side column.
void dyn_exact_overlay();

// The key that shows the overlay in a Dynamics picture's final pause.
bool dyn_exact_key(int key);
