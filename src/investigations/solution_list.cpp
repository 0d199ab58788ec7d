// The listing of a one-point result, and the "Eigen Values" action that
// computes one at the current parameters.
#include <cstdio>

#include "investigations/investigations.h"
#include "numeric/work_memory.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "tui/core.h"
#include "tui/menu.h"
#include "tui/row_text.h"
#include "tui/window.h"

namespace {
constexpr int LINE = 80;

const char* const solution_of = "Solution of \0Решение "_cp;
const char* const problem_word = " Problem\0задачи"_cp;
const char* const investigation_words[3] = {" EIGEN  \0спектральной"_cp,
                                            "HARMONIC\0гармонической"_cp,
                                            "DYNAMICS\0динамической"_cp};
const char* const eigen_value = "Eigen Value\0Собств. значение"_cp;
const char* const no_arrays = " * No Arrays to Draw Pictures * \0 * Нет данных для отрисовки   *"_cp;
const char* const no_graphics =
    " * * * No Graphics Available for This Case.\0 * * * Табличное представление информации."_cp;

// A zero the arithmetic left negative (an imaginary part of -0) is shown as
// the 0 it is.
double shown(double v) { return v == 0.0 ? 0.0 : v; }

void format_line(char* line, int k, int i) {
  // The set the listing shows: the first one, the only one without the
  // varying mode.
  const int s = 0;
  const double r1 = shown(result1[s][i][0]), r2 = shown(result2[s][i][0]);
  RowText row = row_begin(line, LINE);
  if (k == INV_EIGENS && cur_problem->friction != 0)
    row_add(row, " * %s [ %d ] = ( %g + i* %g )", lang_text(eigen_value), i + 1, r1, r2);
  else if (k == INV_EIGENS)
    row_add(row, " * %s [ %d ] =  %g ", lang_text(eigen_value), i + 1, r1);
  else if (k == INV_HARMONICS)
    row_add(row, " * X [ %d ] = ( %g + I* %g )", i + 1, r1, r2);
  else
    row_add(row, "%s", lang_text(no_arrays));
}
}  // namespace

void solution_list(int k) {
  if (k < INV_EIGENS || k > INV_DYNAMICS) return;
  const int n = cur_problem->nstsv;
  auto* line = static_cast<char*>(num_alloc(LINE, 1));
  std::snprintf(line, LINE, "%s %s %s", lang_text(solution_of),
                lang_text(investigation_words[k - 1]), lang_text(problem_word));
  const int win = w_open(6, 10, n + 16, 70, line);
  if (win > 0) {
    for (int i = 0; i < n; ++i) {
      format_line(line, k, i);
      w_text_win(win, i + 2, 1, line);
    }
    w_text_win_attr(win, n + 4, 1, lang_text(no_graphics), window_table[win].select_attr);
    static const char* const ok[] = {" OK ", nullptr};
    menu_simple(win, n + 6, 1, ok, 1);
    w_close(win);
  }
  num_free(line);
}

int eigen_values_now(menu_rec*) {
  problem_rec& p = *cur_problem;
  const int16_t saved = p.points[INV_EIGENS];
  p.points[INV_EIGENS] = 1;
  eigen_run();
  p.points[INV_EIGENS] = saved;
  // The buffers now hold one point: as results of a longer range they would
  // be drawn with stale points, and a new Run would find nothing to do.
  if (saved > 1) results_clear();
  solution_list(INV_EIGENS);
  return MR_REDRAW;
}
