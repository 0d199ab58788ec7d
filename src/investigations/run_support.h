// What the three runs share: the progress window with its 50-cell bar, the
// question windows, the end signal and the range of an investigation.
#pragma once
#include <cstdint>

#include "problem/problem.h"
#include "problem/results.h"

// Opens the progress window of a curve set (none in batch); -> handle or 0.
int progress_open(const char* label);
// Fills the cells of point k of `points`; blanks = write red blanks, else
// only the attribute changes (a message on the bar stays readable).
void progress_point(int win, int k, int points, bool blanks);
void progress_close(int win);
// Writes a text on the bar row of the progress window.
void progress_message(int win, const char* text);

// The "Cancel"/"Ignore" window of the integration; true when "Ignore" was
// chosen. In batch: the texts go to standard error and the answer is Ignore.
bool ask_ignore(const char* title, const char* text);
// A warning the run goes on after (the batch prints it, the screen shows it
// as the caller does).
void batch_warning(const char* text);

// The problem error of a mass matrix the run cannot use: SING_ERR (or the
// code of a failed eigen_first_order) "Mass Matrix is singular.",
// NOT_POSDEF "Mass Matrix is not positive definite.".
void report_mass_error(int code);
// " Overflow may happens.": a state or result too large or not finite. Asked
// once per run (reset with the warnings at its start); true when the run goes
// on ("Ignore", and always in batch, where the text goes to standard error).
bool overflow_goes_on();
// Whether all count values are finite numbers.
bool all_finite(int count, const double* v);

// With friction an indefinite mass matrix is computed as it is; the user is
// told once per run (reset at its start) that the system has growing
// solutions.
void run_warnings_reset();
void report_growing();

// Sets parameter `index` of the current problem to value (a user-defined
// problem reads its parameters from the dictionary).
void run_set_parameter(int index, double value);

// The batch's warning of a resonance point of the Harmonics run at omega.
void harm_resonance_warning(double omega);

// One random tune at the end of a set while the background music is off.
void end_of_set_tune();

// The range of investigation k as a run uses it: points clamped to 1..100
// and written back, the step between two points. Point k of the run has the
// argument start + (first + k) * step; `stepped` is false for the one-point
// run at the argument's current value.
struct RunRange {
  double start;
  double step;
  int points;
  long first;
  bool stepped;
};
RunRange run_range(int k);

// A batch range of more than 100 points runs as consecutive blocks of the
// same code. While `on`, run_range gives the block: `points` points from
// global index `first` of the whole range (start, step); the record's points
// are set to the block's. With `carry` a Dynamics set starts from `state[s]`
// (the last state of the block before, at point `first`), and every set
// leaves its last state there.
struct RunBlock {
  bool on = false;
  double start = 0.0, step = 0.0;
  long first = 0;
  int points = 0;
  bool carry = false;
  double state[MAX_CURVE_SETS][2 * NMAX] = {};
};
extern RunBlock run_block;
// Forgets the warnings told in a block run: each is told once per batch run.
void run_block_reset();
