/*
 * Computes the exact motion at the stored output times, or between them, and sets it against the
 * integrator's results as dotted curves and error figures. dyn_exact_states feeds both uses: the
 * figures take one row per stored point, the curves FINE rows per interval. Both uses write into
 * the one states buffer, so a result must be used up before the next call. Both also walk the
 * curve sets between vary_begin and vary_end, setting cur_set before they ask whether the set can
 * be used.
 */
#include "investigations/dyn_exact.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "graphics/plot.h"
#include "investigations/picture_texts.h"
#include "investigations/results_display.h"
#include "numeric/numeric.h"
#include "platform/raster.h"
#include "problem/display_modes.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "problem/vary.h"
#include "tui/core.h"
#include "tui/row_text.h"
#include "tui/window.h"

namespace {
constexpr int FINE = 4;  // the overlay's points per output step
constexpr int MAX_ROWS = (MAX_POINTS - 1) * FINE + 1;
double states[MAX_ROWS * 2 * NUM_NMAX];
double fine_x[MAX_ROWS], fine_y[MAX_ROWS];

struct Matrices {
  double A[9], B[9], C[9];
};
// Has the problem refill aa, bb and cc and returns copies, since these shared arrays get
// overwritten elsewhere, as when eigen_point solves in them.
Matrices fetch() {
  Matrices m;
  cur_problem->rhs(GET_MATRICES);
  std::memcpy(m.A, aa, sizeof m.A);
  std::memcpy(m.B, bb, sizeof m.B);
  std::memcpy(m.C, cc, sizeof m.C);
  return m;
}
}  // namespace

bool dyn_exact_states(const double* y0, int factor, double* out, int& rows) {
  const problem_rec& p = *cur_problem;
  const int points = p.points[INV_DYNAMICS];
  problem_fill_dyn_system();
  const Matrices m = fetch();
  // The stored times are start + k step; their mean spacing is the step.
  const double step = points > 1 ? (arg_array[points - 1] - arg_array[0]) / (points - 1) : 0.0;
  // With 5 points from 0 to 2 and factor 4 the step is 0.5 and there are 17 rows, 0.125 apart; a
  // single point gives just one row.
  rows = points > 1 ? (points - 1) * factor + 1 : 1;
  return dyn_exact(dyn_system, m.A, m.B, m.C, arg_array[0], step / factor, rows, y0, out) == 0;
}

bool dyn_error_figures(DynErrorFigures& f) {
  const problem_rec& p = *cur_problem;
  if (!p.results_ready[INV_DYNAMICS]) return false;
  const int n = p.nstsv, m = 2 * n, points = p.points[INV_DYNAMICS];
  f = DynErrorFigures{};
  f.n = n;
  bool any = false;
  double ex[MAX_POINTS], ev[MAX_POINTS];
  const int sets = vary_begin(INV_DYNAMICS, 0);
  for (int s = 0; s < sets; ++s) {
    cur_set = int16_t(s);
    int rows = 0;
    if (!vary_set_ok() || !dyn_exact_states(y_init, 1, states, rows)) continue;
    any = true;
    for (int i = 0; i < n; ++i) {
      // A row holds the n coordinates, then the n velocities: with n = 2, row k starts at 4k, the
      // coordinate of i = 1 is at 4k + 1 and its velocity at 4k + 3.
      for (int k = 0; k < points; ++k) ex[k] = states[k * m + i], ev[k] = states[k * m + n + i];
      f.x_err[i] = std::fmax(f.x_err[i], exact_max_error(points, result1[s][i], ex));
      f.v_err[i] = std::fmax(f.v_err[i], exact_max_error(points, result2[s][i], ev));
    }
    if (p.friction != 0) continue;
    const Matrices mat = fetch();
    double y[2 * NUM_NMAX];
    for (int i = 0; i < n; ++i) y[i] = result1[s][i][points - 1], y[n + i] = result2[s][i][points - 1];
    const double e_exact = dyn_energy(n, mat.A, mat.C, states + (points - 1) * m);
    // The negated comparison skips a NaN energy along with a zero one, which could not be divided
    // by.
    if (!(std::fabs(e_exact) > 0.0)) continue;
    const double drift = dyn_energy(n, mat.A, mat.C, y) / e_exact - 1;
    // Compares sizes but keeps the sign: -0.02 replaces 0.01.
    if (!f.has_drift || std::fabs(drift) > std::fabs(f.drift)) f.drift = drift;
    f.has_drift = true;
  }
  vary_end();
  return any;
}

namespace {
// The abscissa of the overlay: the time, or the exact coordinate of a
// phase picture.
void fine_abscissa(const double* st, int rows, int m) {
  const int points = cur_problem->points[INV_DYNAMICS];
  const double t0 = arg_array[0], span = arg_array[points - 1] - t0;
  for (int k = 0; k < rows; ++k)
    fine_x[k] = dyn_arg >= 1 ? st[k * m + dyn_arg - 1] : t0 + span * k / (rows > 1 ? rows - 1 : 1);
}

void draw_set(int colour) {
  const int n = cur_problem->nstsv, m = 2 * n;
  int rows = 0;
  if (!dyn_exact_states(y_init, FINE, states, rows)) return;
  fine_abscissa(states, rows, m);
  const bool second = dyn_mode != 1;
  for (int i = sol_first; i < sol_last; ++i) {
    // In a phase picture the coordinate on the abscissa is left out, as it would only plot against
    // itself; its velocity is still drawn unless dyn_mode is 1.
    const bool first = dyn_mode != 2 && !(dyn_arg >= 1 && dyn_arg - 1 == i);
    for (int part = 0; part < 2; ++part) {
      if (!(part == 0 ? first : second)) continue;
      for (int k = 0; k < rows; ++k) fine_y[k] = states[k * m + part * n + i];
      // plot_curve takes no colour argument, so the shared panel entry is changed for the call and
      // put back after each curve.
      const int16_t saved = plot_panel_colors[PANEL_PLOT][1];
      plot_panel_colors[PANEL_PLOT][1] = int16_t(colour);
      gr_set_line_style(GR_DOTTED_LINE, 1);
      plot_curve(rows, fine_x, fine_y);
      gr_set_line_style(GR_SOLID_LINE, 1);
      plot_panel_colors[PANEL_PLOT][1] = saved;
    }
  }
}

void side_figures() {
  DynErrorFigures f;
  if (!dyn_error_figures(f)) return;
  char line[40];
  picture_side_more(" ");
  picture_side_more(lang_text("Exact: error/ampl.\0Точное: ошибка/ампл"_cp));
  for (int i = 0; i < f.n; ++i)
    for (int part = 0; part < 2; ++part) {
      RowText row = row_begin(line, sizeof line);
      row_add(row, " %c[%d] ", part == 0 ? 'X' : 'V', i + 1);
      row_number(row, 10, part == 0 ? f.x_err[i] : f.v_err[i], 3);
      picture_side_more(line);
    }
  if (!f.has_drift) return;
  picture_side_more(lang_text("Energy drift:\0Дрейф энергии:"_cp));
  RowText row = row_begin(line, sizeof line);
  row_add(row, "      ");
  row_number(row, 10, f.drift, 3, true);
  picture_side_more(line);
}
}  // namespace

void dyn_exact_overlay() {
  const int colour = colour_switch ? PLOT_HIGHLIGHT_COLOR : PLOT_HIGHLIGHT_MONO;
  const int sets = vary_begin(INV_DYNAMICS, 0);
  for (int s = 0; s < sets; ++s) {
    cur_set = int16_t(s);
    if (vary_set_ok()) draw_set(colour);
  }
  vary_end();
  // Comes after vary_end because dyn_error_figures opens its own pass over the sets, and after the
  // drawing because it refills states.
  side_figures();
}

bool dyn_exact_key(int key) {
  // E, and the letter on the same key of a Russian layout
  return key == 'e' || key == 'E' || key == 0xE3 || key == 0x93;
}
