// The parameter screen of the Control menu: every parameter value, the
// Eigens argument and the varying parameter (chosen with Alt+V and Alt+P on
// a parameter's field) and the ranges of the three investigations.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/keycodes.h"
#include "problem/param_screen_internal.h"
#include "problem/problem.h"
#include "problem/vary.h"
#include "tui/core.h"
#include "tui/form.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace {
// What the key handlers need of the open screen.
struct ParamLayout {
  int win = -1;
  int rows = 0, total = 0;
  int arg_len = 0, vary_len = 0, name_len = 0;  // lengths last written, for blanking
};
ParamLayout screen;

const key_name alt_keys[] = {{27, "Esc"},  {10, "Ctrl+Ret"}, {336, "Down"}, {328, "Up"},
                             {13, "Enter"}, {303, "Alt+V"},   {281, "Alt+P"}, {0, nullptr}};

const char* const alt_hint =
    "Esc-Cancel; Ctrl+Ret-Save; Down,Up,Enter-Move; Alt+V; Alt+P;\0"
    "Esc-Отмена; Ctrl+Ret-Сохранить; Down,Up,Enter; Alt+V; Alt+P;"_cp;

// Writes text and blanks out what remains of the longer text written there before.
void write_over(int row, int col, const std::string& text, int& old_len) {
  std::string s = text;
  if (int(s.size()) < old_len) s.append(size_t(old_len - int(s.size())), ' ');
  w_text_win(screen.win, row, col, s.c_str());
  old_len = int(text.size());
}

std::string formatted(const char* pair, const char* name) {
  char line[160];
  std::snprintf(line, sizeof line, lang_text(pair), name);
  return line;
}

void write_argument_lines() {
  const int r = screen.rows;
  write_over(r + 3, 5,
             formatted("EigenProblem Argument is <%s>. (Alt-V)\0"
                       "Аргумент спектр. задачи: <%s>. (Alt-V)"_cp,
                       parameter_name(cur_problem->varparnum)),
             screen.arg_len);
  write_over(r + 6, 25, parameter_name(cur_problem->varparnum), screen.name_len);
  w_text_win(screen.win, r + 6, 40, lang_text("_FOMEGA_\0Частота "_cp));
  w_text_win(screen.win, r + 6, 55, lang_text("_TIME_\0Время "_cp));
}

void write_vary_line() {
  write_over(screen.rows + 4, 5,
             formatted("Varying Parameter     is <%s>. (Alt-P)\0"
                       "Варьирумый параметр    : <%s>. (Alt-P)"_cp,
                       parameter_name(vary_par)),
             screen.vary_len);
}

ctx_rec* form_context() {
  for (ctx_rec* c = ctx_top; c; c = c->prev)
    if (c->magic == CTX_MAGIC && c->type == CTX_GETS) return c;
  return nullptr;
}

// The parameter a field stands for: its row in the columns, plus the rows
// of the first column for a value field of the second one; -1 for none.
int field_parameter(const get_rec* f) {
  if (!f || screen.total <= 0) return -1;
  int i = (f->row - 2) % screen.total;
  if (f->row - 2 < screen.rows && f->col >= 40) i += screen.rows;
  return i >= 0 && i < screen.total ? i : -1;
}

int current_parameter() {
  ctx_rec* c = form_context();
  auto* form = c ? static_cast<gets_rec*>(c->object) : nullptr;
  return form && form->magic == GETS_MAGIC ? field_parameter(form->current) : -1;
}

int on_alt_v(int k) {
  if (k != key::alt_v) return k;
  int i = current_parameter();
  if (i < 0) return 0;
  if (i != cur_problem->varparnum) {
    cur_problem->varparnum = int16_t(i);
    // The Eigens results belong to the old argument.
    cur_problem->results_ready[INV_EIGENS] = 0;
    if (menu_rec* m = problem_menu_eigens()) {
      menu_disable_item(m, lang_text("Graphics\0Графика"_cp));
      menu_disable_item(m, lang_text("SavePictures...\0Сохранить картинки..."_cp));
    }
  }
  write_argument_lines();
  return 0;
}

int on_alt_p(int k) {
  if (k != key::alt_p) return k;
  int i = current_parameter();
  if (i < 0) return 0;
  if (i != vary_par) {
    vary_par = int16_t(i);
    results_clear();
  }
  write_vary_line();
  return 0;
}

int on_alt_a(int k) {
  if (k != key::alt_a) return k;
  if (ctx_rec* c = form_context()) {
    c->keys = alt_keys;
    c->hint = lang_text(alt_hint);
  }
  if (st_get_window() > 0) st_say(lang_text(alt_hint), -1);
  key_unregister(key::alt_a);
  return 0;
}

std::string label_of(const char* name, int a) {
  std::string s(name);
  s.resize(size_t(a), ' ');
  return s + " := ";
}

void add_parameters(int rows, int a) {
  const int shown = std::min(screen.total, 2 * rows);
  for (int k = 0; k < shown; ++k) {
    const int col = k < rows ? 5 : 40, row = (k < rows ? k : k - rows) + 2;
    w_text_win(screen.win, row, col, label_of(cur_problem->Par_Name[k], a).c_str());
    get_add_ex(row, col + a + 5, &cur_problem->Par_Value[k], VALUE_PICTURE, 15, VALUE_FLAGS);
  }
}

void add_ranges(int rows) {
  static const char* const heads[3] = {"Eigens \0Собств."_cp, "Harmonics\0Вынужд.  "_cp,
                                       "Dynamics\0Динамика"_cp};
  for (int k = 1; k <= 3; ++k) w_text_win(screen.win, rows + 5, 10 + 15 * k, lang_text(heads[k - 1]));
  write_argument_lines();
  write_range_labels(screen.win, rows + 7, 1);
  problem_rec& p = *cur_problem;
  for (int k = 1; k <= 3; ++k)
    get_add_ex(rows + 7, 5 + 15 * k, &p.range_start[k], VALUE_PICTURE, 15, VALUE_FLAGS);
  for (int k = 1; k <= 3; ++k)
    get_add_ex(rows + 8, 5 + 15 * k, &p.range_end[k], VALUE_PICTURE, 15, VALUE_FLAGS);
  for (int k = 1; k <= 3; ++k)
    get_add_ex(rows + 9, 10 + 15 * k, &p.points[k], POINTS_PICTURE, 15, POINTS_FLAGS);
}

// The user problem's expressions read the parameters from the dictionary.
void refill_dictionary() {
  if (problem_parameter_sink.refill) problem_parameter_sink.refill(screen.total);
}

// The Alt+A key goes before anything already queued, so that it is the
// first key the form reads.
void stuff_first(int k) { key_stuff_front(&k, 1); }

int run_parameter_form() {
  w_show(screen.win);
  key_register(key::alt_v, on_alt_v, "ALT_V - Choose EigenPro Argument.");
  key_register(key::alt_p, on_alt_p, "ALT_P - Choose Varying Parameter.");
  key_register(key::alt_a, on_alt_a, "ALT_A - Set new status line.");
  stuff_first(key::alt_a);
  int key = gets_read_current();
  key_unregister(key::alt_p);
  key_unregister(key::alt_v);
  if (key_find(key::alt_a) && key_find(key::alt_a)->handler == on_alt_a)
    key_unregister(key::alt_a);
  if (st_get_window() > 0) st_say("", -1);
  return key;
}
}  // namespace

int parameter_count() {
  int n = 0;
  const char* const* names = cur_problem->Par_Name;
  while (names && names[n] && names[n][0]) ++n;
  return n;
}

const char* parameter_name(int i) {
  return i >= 0 && i < parameter_count() ? cur_problem->Par_Name[i] : "";
}

void write_range_labels(int win, int row, int col) {
  w_text_win(win, row, col, lang_text("Start Value     : \0Начал. значение : "_cp));
  w_text_win(win, row + 1, col, lang_text("End   Value     : \0Конеч. значение : "_cp));
  w_text_win(win, row + 2, col, lang_text("Number of Steps : \0Число шагов     : "_cp));
}

int parameter_screen() {
  for (;;) {
    screen = ParamLayout{};
    screen.total = parameter_count();
    const int rows = std::min(screen.total, 10);
    int a = 0;
    for (int i = 0; i < screen.total; ++i)
      a = std::max(a, int(std::strlen(cur_problem->Par_Name[i])));
    a = std::min(a, 30);
    screen.rows = rows;
    const std::string title = formatted(" Parameters of    < %s >.\0 Параметры задачи < %s >."_cp,
                                        cur_problem->Problem_Name);
    const int t = (10 - rows) / 2;
    screen.win = w_open_ex(t, 5, t + rows + 13, 70, title.c_str(), W_FRAMED, -1, -1);
    if (screen.win < 0) return 0;
    add_parameters(rows, a);
    add_ranges(rows);
    write_vary_line();
    int key = run_parameter_form();
    if (key == key::enter || key == key::ctrl_enter) {
      results_clear();
      refill_dictionary();
    }
    w_close(screen.win);
    screen.win = -1;
    // After Yes in the exit window (asked in the form or in the error box)
    // the screen is not shown again: its Esc keys belong to the menus.
    if (exit_requested() || problem_check() == 0 || exit_requested()) return 0;
  }
}
