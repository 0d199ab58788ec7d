// The matrix test of the current problem and the repairs of its ranges.
#include <cmath>
#include <cstdint>

#include "numeric/real_solver.h"
#include "numeric/work_memory.h"
#include "problem/problem.h"
#include "tui/core.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace {
// Smallest magnitude a range start may keep; repair_ranges replaces anything at or below it with
// this positive value.
constexpr double MIN_RANGE_START = 5e-6;

// Works on the record itself before the matrices are fetched, so these repairs stay even when
// problem_check then refuses the problem.
void repair_ranges(problem_rec& p) {
  for (int k = 1; k <= 3; ++k)
    if (p.points[k] > 100) p.points[k] = 100;
  // Tick2 is settled first because Tick3 is compared with the repaired value: ticks 0.5, 0.2, 0.3
  // become 0.5, 0.6, 0.6.
  if (p.Tick2 < p.Tick1) p.Tick2 = p.Tick1 + 0.1;
  if (p.Tick3 < p.Tick2) p.Tick3 = p.Tick2;
  // Covers all four entries, index 0 included; -1e-6 turns into +5e-6, while -2 stays as it is.
  for (double& start : p.range_start)
    if (std::fabs(start) <= MIN_RANGE_START) start = MIN_RANGE_START;
}

// The smallest sum of absolute values over the rows of an n x n matrix.
double min_row_sum(const double* m, int n) {
  // The result is 0 when some row is entirely zero, or when n is 0. Rows (2, -2) and (0, 1) have
  // sums 4 and 1, giving 1.
  double least = 0.0;
  for (int i = 0; i < n; ++i) {
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += std::fabs(m[i * n + j]);
    if (i == 0 || sum < least) least = sum;
  }
  return least;
}

// problem_check looks at rank and det only when errors is 0.
struct MassTest {
  int errors = 0;
  int16_t rank = 0;
  double det = 0.0;
};

// Factors aa (destroying it) and takes its determinant.
MassTest test_mass_matrix(int n) {
  MassTest t;
  const int entries = n > 0 ? n : 1;  // a bad order is the solver's BAD_PARM, not no memory
  auto* row = static_cast<int16_t*>(kz_alloc(entries, sizeof(int16_t)));
  auto* col = static_cast<int16_t*>(kz_alloc(entries, sizeof(int16_t)));
  if (!row || !col) num_no_memory();
  double ratio = 0.0;
  int16_t swaps = 0;
  // The determinant below is taken from the factored aa together with swaps, row and col, so
  // nothing may alter them between the two calls.
  if (M_FDecomp(int16_t(n), int16_t(n), aa, 1e-6, ratio, t.rank, swaps, row, col) != 0) {
    msg_box("Error", "in M_FGauss");
    ++t.errors;
  }
  if (M_FDeterm(int16_t(n), int16_t(n), aa, swaps, row, col, t.det) != 0) {
    msg_box("Error", "in M_FDeterm");
    ++t.errors;
  }
  kz_free(col);
  kz_free(row);
  return t;
}

void show_edit_error(bool zero_row_a, bool zero_row_c, bool singular_a) {
  static const char* const a_text = "Matrix  <A>  is  Singular.\0Матрица <A>  вырождена.   "_cp;
  static const char* const c_text = "Matrix  <C>  is  Singular.\0Матрица <C>  вырождена.   "_cp;
  static const char* const title = " * Edit ERROR * \0 ОШИБКА !"_cp;
  static const char* const repeat = "REPEAT  Your  Edit,  Please.\0Введите правильные значения."_cp;
  static const char* const ok = " OK \0 Да "_cp;
  if (msg_unattended) {
    // At most two texts are stored, since the message for A is added once, so a null entry always
    // ends the list.
    const char* lines[4] = {nullptr, nullptr, nullptr, nullptr};
    int n = 0;
    if (zero_row_a) lines[n++] = lang_text(a_text);
    if (zero_row_c) lines[n++] = lang_text(c_text);
    if (singular_a && !zero_row_a) lines[n++] = lang_text(a_text);
    msg_to_stderr(lang_text(title), lines);
    return;
  }
  const int win = w_open_ex(5, 20, 14, 60, lang_text(title), W_FRAMED, -1, -1);
  // Without a window the message is dropped, but problem_check still returns 1.
  if (win < 0) return;
  if (zero_row_a) w_text_win(win, 1, 1, lang_text(a_text));
  if (zero_row_c) w_text_win(win, 2, 1, lang_text(c_text));
  if (singular_a) w_text_win(win, 3, 1, lang_text(a_text));
  w_text_win(win, 5, 1, lang_text(repeat));
  w_show(win);
  const char* buttons[] = {lang_text(ok), nullptr};
  menu_simple(win, 7, 1, buttons, 1);
  w_close(win);
}
}  // namespace

int problem_check() {
  problem_rec& p = *cur_problem;
  repair_ranges(p);
  const int n = p.nstsv;
  p.rhs(GET_MATRICES);
  // The row sums must be taken before test_mass_matrix, which destroys aa.
  const double min_a = min_row_sum(aa, n);
  const double min_c = min_row_sum(cc, n);
  const MassTest t = test_mass_matrix(n);
  p.rhs(GET_MATRICES);  // the factorization overwrote aa
  if (t.errors > 0) return 1;
  const double abs_det = std::fabs(t.det);
  // Full rank alone is not enough: a determinant of 1e-9 is still refused, and exactly 1e-8
  // passes.
  if (min_a > 0 && min_c > 0 && t.rank == n && abs_det >= 1e-8) return 0;
  show_edit_error(min_a <= 0, min_c <= 0, t.rank < n || abs_det <= 1e-8);
  return 1;
}
