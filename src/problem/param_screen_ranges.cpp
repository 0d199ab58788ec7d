// The range screens of Eigens, Harmonics and Dynamics (with the forcing data
// and the initial conditions), the varying-values screen, and the menu
// actions of all the screens.
#include <cstdio>
#include <string>

#include "platform/keycodes.h"
#include "problem/param_screen_internal.h"
#include "problem/problem.h"
#include "problem/vary.h"
#include "tui/core.h"
#include "tui/form.h"
#include "tui/window.h"

namespace {
// The format must hold one %s and already be in the chosen language, as lang_text is not applied
// here. Results over 159 characters are cut.
std::string formatted(const char* format, const char* text) {
  char line[160];
  std::snprintf(line, sizeof line, format, text);
  return line;
}

// The form is read after this returns, so v must point at storage that outlives the call, as the
// problem record and y_init do.
void add_value(int row, int col, double* v) { get_add_ex(row, col, v, VALUE_PICTURE, 15, VALUE_FLAGS); }

int open_range_window(int k, const char* title) {
  const int n = cur_problem->nstsv;
  if (k == INV_EIGENS) return w_open_ex(10, 10, 21, 50, title, W_FRAMED, -1, -1);
  // The bottom edge moves down with n because add_harmonic_fields writes one Fampl row per
  // unknown, the last on row n + 9.
  if (k == INV_HARMONICS) return w_open_ex(4, 10, n + 16, 50, title, W_FRAMED, -1, -1);
  // Centres the window on 25 lines: n = 2 gives top 3 and bottom 21. From n = 8 on, the top is 0.
  int t = (25 - (n + 16)) / 2;
  if (t < 1) t = 0;
  return w_open_ex(t, 10, t + n + 16, 70, title, W_FRAMED, -1, -1);
}

// Only the Eigens argument can be chosen by the user; it follows varparnum, and parameter_name
// gives an empty string for an index outside the list.
const char* argument_name(int k) {
  if (k == INV_HARMONICS) return "_FOMEGA_";
  if (k == INV_DYNAMICS) return "_TIME_";
  return parameter_name(cur_problem->varparnum);
}

void add_harmonic_fields(int win) {
  problem_rec& p = *cur_problem;
  w_text_win(win, 7, 1, "Fomega = ");
  w_text_win(win, 8, 1, "Fphase = ");
  w_text_win(win, 9, 1, "Fmult  = ");
  add_value(7, 20, &p.Fomega);
  add_value(8, 20, &p.Fphase);
  add_value(9, 20, &p.Fmult);
  for (int i = 0; i < p.nstsv; ++i) {
    char label[24];
    // Labels count from 1 and the array from 0, so Fampl[1] on row 10 edits fampl[0].
    std::snprintf(label, sizeof label, "Fampl[%d] =", i + 1);
    w_text_win(win, i + 10, 1, label);
    add_value(i + 10, 20, &p.fampl[i]);
  }
}

// Fomega, Fphase, Fmult and fampl are the same variables that the Harmonics screen edits, so a
// value entered in one screen shows in the other.
void add_dynamic_fields(int win) {
  problem_rec& p = *cur_problem;
  const int n = p.nstsv;
  w_text_win(win, 8, 1, "rhs_Variant No.:");
  get_add_ex(8, 25, &p.rhsvar, "#", 15, 0x1080);
  const char* left[3] = {"Fomega = ", "Fphase = ", "Fmult  = "};
  const char* right[3] = {"Tick_1 = ", "Tick_2 = ", "Tick_3 = "};
  double* lv[3] = {&p.Fomega, &p.Fphase, &p.Fmult};
  double* rv[3] = {&p.Tick1, &p.Tick2, &p.Tick3};
  for (int i = 0; i < 3; ++i) {
    w_text_win(win, 9 + i, 1, left[i]);
    w_text_win(win, 9 + i, 30, right[i]);
    add_value(9 + i, 10, lv[i]);
    add_value(9 + i, 40, rv[i]);
  }
  w_text_win(win, 13, 1, " No.    X(0)            V(0)          Fampl[]");
  for (int i = 0; i < n; ++i) {
    char label[8];
    std::snprintf(label, sizeof label, "  %d", i + 1);
    w_text_win(win, i + 14, 1, label);
    add_value(i + 14, 5, &y_init[i]);
    // y_init holds the n coordinates first and then the n velocities. With n = 3, the row labelled
    // 2 edits y_init[1] and y_init[4].
    add_value(i + 14, 20, &y_init[i + n]);
    add_value(i + 14, 35, &p.fampl[i]);
  }
}

// Shows the form again until problem_check returns 0 or an exit is requested. Each pass opens a
// new window and adds its fields afresh, and the window is closed before the check runs.
int range_screen(int k) {
  for (;;) {
    problem_rec& p = *cur_problem;
    const std::string title =
        formatted(lang_text("Problem <%s>\0 Задача  <%s>"_cp), p.Problem_Name);
    const int win = open_range_window(k, title.c_str());
    if (win < 0) return 0;
    w_text_win(win, 2, 1,
               formatted(lang_text("Problem Argument is <%s>.\0  Аргумент  задачи: <%s>."_cp),
                         argument_name(k))
                   .c_str());
    write_range_labels(win, 4, 1);
    add_value(4, 20, &p.range_start[k]);
    add_value(5, 20, &p.range_end[k]);
    get_add_ex(6, 25, &p.points[k], POINTS_PICTURE, 15, POINTS_FLAGS);
    if (k == INV_HARMONICS) add_harmonic_fields(win);
    if (k == INV_DYNAMICS) add_dynamic_fields(win);
    w_show(win);
    int key = gets_read_current();
    // Only a confirmed form discards the computed results; leaving with another key keeps them.
    if (key == key::enter || key == key::ctrl_enter) results_clear();
    w_close(win);
    // After Yes in the exit window (asked in the form or in the error box)
    // the screen is not shown again: its Esc keys belong to the menus.
    if (exit_requested() || problem_check() == 0 || exit_requested()) return 0;
  }
}
}  // namespace

// 0 opens the parameter screen and the three investigation numbers their range screens; any other
// k does nothing. The result is 0 in every case.
int param_screen(int k) {
  if (k == 0) return parameter_screen();
  if (k >= INV_EIGENS && k <= INV_DYNAMICS) return range_screen(k);
  return 0;
}

int vary_values_screen() {
  const int win = w_open_ex(7, 20, 17, 60,
                            lang_text(" Input varying data \0 Ввод значений для варьирования "_cp),
                            W_FRAMED, -1, -1);
  if (win < 0) return 0;
  w_text_win(win, 1, 3,
             lang_text(" Step number    Parameter value \0 номер шага   значение параметра"_cp));
  for (int i = 0; i < VARY_MAX; ++i) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d/.", i + 1);
    w_text_win(win, 3 + i, 8, label);
    get_add_ex(3 + i, 20, &vary_values[i], "####.###", 15, 0x4080);
  }
  w_show(win);
  int key = gets_read_current();
  w_close(win);
  // Any other key leaves vary_count as it was and skips vary_toggle.
  if (key != key::enter && key != key::ctrl_enter) return 0;
  // The first 0.0 ends the list, so zero cannot serve as a varying value: 1.5, 2, 0, 4 counts as 2
  // and the 4 is ignored. A full table stops at VARY_MAX.
  int n = 0;
  while (n < VARY_MAX && vary_values[n] != 0.0) ++n;
  vary_count = int16_t(n);
  // Called only once the new count is stored.
  vary_toggle(0);
  return 0;
}

// These wrappers give the screens the signature of a menu action; the menu passed in is not used.
int param_screen_0(menu_rec*) { return param_screen(0); }
int param_screen_1(menu_rec*) { return param_screen(INV_EIGENS); }
int param_screen_2(menu_rec*) { return param_screen(INV_HARMONICS); }
int param_screen_3(menu_rec*) { return param_screen(INV_DYNAMICS); }
int vary_values_menu(menu_rec*) { return vary_values_screen(); }
