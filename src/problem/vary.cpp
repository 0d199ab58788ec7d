// The varying mode: its switches, the check before a run and the curve-set
// loop.
#include "problem/vary.h"

#include <cstdio>
#include <cstring>

#include "problem/display_modes.h"
#include "problem/param_screen_internal.h"
#include "problem/problem.h"
#include "tui/core.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/row_text.h"
#include "tui/window.h"

int16_t vary_done[VARY_MAX] = {};
int16_t cur_set = 0;
double vary_saved = 0.0;
int16_t vary_any = 0;
int16_t vary_inv = 0;
const char* set_label = nullptr;
menu_item* vary_menu_item = nullptr;

namespace {
constexpr int LABEL_SIZE = 80;
char* label_buffer = nullptr;

// The value of the varying parameter, in the record and for a user-defined
// problem in the dictionary its expressions read.
void set_vary_parameter(double value) {
  // An index outside the parameter table changes nothing; problem_set_parameter itself uses the
  // index as given.
  if (vary_par < 0 || vary_par >= parameter_count()) return;
  problem_set_parameter(vary_par, value);
}

// A cur_set out of range falls back to set 0, which keeps the accesses to vary_done and
// vary_values in bounds: 5 gives 0, 4 stays 4.
int set_index() { return cur_set >= 0 && cur_set < VARY_MAX ? cur_set : 0; }

void reset_after_switch() {
  results_clear();
  eigen_mode_switch(nullptr);
  harm_mode_switch(nullptr);
  dyn_mode_switch(nullptr);
}

menu_item* vary_item() {
  if (vary_menu_item) return vary_menu_item;
  menu_item* f = problem_friction_item();
  // Null when the chain is too short, so callers test the result before writing the text.
  return f && f->next ? f->next->next : nullptr;
}

// "Do It" (1) or not.
int confirm_window() {
  if (msg_unattended) return 1;  // a batch run does the sets its options name
  // Seven rows beyond the list of values, centred on 25 rows: with 5 values h is 12, t is 6 and
  // the window spans rows 6 to 18.
  const int h = vary_count + 7, t = (25 - h) / 2;
  const int win = w_open_ex(t, 20, t + h, 60, lang_text(" Varying mode \0 Режим варьирования "_cp),
                            W_FRAMED, -1, -1);
  // A window that does not open counts as a refusal, and vary_check then returns 4.
  if (win < 0) return 0;
  char line[96];
  std::snprintf(line, sizeof line,
                lang_text(" Varying parameter is <%s>.\0 Варьируется параметр <%s>."_cp),
                parameter_name(vary_par));
  w_text_win(win, 1, 3, line);
  w_text_win(win, 2, 3,
             lang_text(" Step number    Parameter value \0 номер шага   значение параметра"_cp));
  for (int i = 0; i < vary_count && i < VARY_MAX; ++i) {
    RowText row = row_begin(line, sizeof line);
    row_add(row, "%2d/.     ", i + 1);
    row_number(row, 10, vary_values[i], 4, false, 2);
    w_text_win(win, 3 + i, 8, line);
  }
  w_show(win);
  const char* buttons[] = {lang_text("Cancel\0Отменить"_cp), lang_text("Do It\0Поехали"_cp),
                           nullptr};
  int choice = menu_simple(win, vary_count + 4, 8, buttons, 1);
  w_close(win);
  return choice;
}
}  // namespace

// ---- switches ------------------------------------------------------------------------
void vary_item_show() {
  if (menu_item* item = vary_item()) item->text = vary_item_text();
}

const char* vary_item_text() {
  return lang_text(vary_on == 1 ? "Varying  mode ON  \0Варьирование ВКЛ. "_cp
                                : "Varying  mode OFF \0Варьирование ВЫКЛ."_cp);
}

int friction_toggle(int flag) {
  // The subtraction flips 0 and 1. With flag 0 the setting stays, yet the item text is still
  // rewritten and the results are still cleared.
  if (flag) cur_problem->friction = int16_t(1 - cur_problem->friction);
  if (menu_item* it = problem_friction_item()) it->text = friction_item_text();
  reset_after_switch();
  return 256;
}

int vary_toggle(int flag) {
  if (flag) vary_on = int16_t(1 - vary_on);
  if (menu_item* it = vary_item()) it->text = vary_item_text();
  reset_after_switch();
  return 256;
}

int friction_toggle_menu(menu_rec*) { return friction_toggle(1); }
int vary_toggle_menu(menu_rec*) { return vary_toggle(1); }

// ---- the check before a run ------------------------------------------------------------
int vary_check(int k) {
  // A ready result normally blocks a second run, but Eigens with a single point may be run again.
  // The range test on k comes first because k indexes results_ready.
  if (k >= 0 && k <= 3 && cur_problem->results_ready[k] &&
      (k != INV_EIGENS || cur_problem->points[INV_EIGENS] > 1)) {
    msg_box(lang_text("* Message *\0* Сообщение *"_cp),
            lang_text(" Nothing to Do!\0 Текущая задача уже решена."_cp));
    return 1;
  }
  if (!vary_on) return 0;
  const char* error = lang_text("* Error *\0* Ошибка *"_cp);
  if (vary_count <= 1) {
    msg_box(error, lang_text("At least 2 non-zero values required.\0"
                             "Должно быть задано 2-5 ненулевых значений."_cp));
    return 2;
  }
  if (k == INV_EIGENS && cur_problem->varparnum == vary_par) {
    msg_box(error, lang_text("Argument and Var.Parameter coinsidence.\0"
                             "Аргумент совпадает с вар. параметром."_cp));
    return 3;
  }
  return confirm_window() == 1 ? 0 : 4;
}

// ---- the curve-set loop ------------------------------------------------------------------
int vary_begin(int k, int reset) {
  vary_any = 0;
  // Kept because vary_set_done and vary_end take no k, yet must mark the right investigation as
  // solved.
  vary_inv = int16_t(k);
  // Without reset the flags of the last computation survive, and vary_set_ok relies on them when
  // the pictures walk the sets.
  if (reset)
    for (int i = 0; i < vary_count && i < VARY_MAX; ++i) vary_done[i] = 0;
  if (vary_on) {
    // Held until vary_end frees it. If the allocation fails the pointer stays null and label_of
    // uses its static buffer instead.
    if (!label_buffer) label_buffer = static_cast<char*>(kz_alloc(LABEL_SIZE, 1));
    // Must be read before the first vary_apply overwrites the parameter, since vary_end writes
    // this value back.
    if (vary_par >= 0 && vary_par < parameter_count())
      vary_saved = cur_problem->Par_Value[vary_par];
    return vary_count;
  }
  static const char* const titles[] = {
      " Run Eigen_Value Problem \0 Решение спектральной задачи "_cp,
      " Run Harmonic Problem \0 Решение гармонической задачи "_cp,
      " Run Dynamic Problem \0 Решение задачи динамики "_cp};
  // Investigations count from 1 and the titles from 0, so k = 2 picks the harmonic title; any
  // other k gives an empty one.
  set_label = k >= 1 && k <= 3 ? lang_text(titles[k - 1]) : "";
  return 1;
}

void vary_apply() {
  if (vary_on) set_vary_parameter(vary_values[set_index()]);
}

int vary_set_ok() {
  if (!vary_on) return 1;
  int done = vary_done[set_index()];
  // A completed set also gets its parameter value back, so what is drawn next sees the value the
  // set was computed with. An incomplete set leaves the parameter alone.
  if (done == 1) vary_apply();
  return done;
}

void vary_set_done(int ok) {
  if (vary_on) {
    // A failed set clears its own flag and leaves the other sets as they are. In this mode the
    // investigation is marked solved only in vary_end, whereas a plain run marks it at once.
    vary_done[set_index()] = int16_t(ok ? 1 : 0);
    if (ok) ++vary_any;
  } else if (ok) {
    results_set(vary_inv);
  }
}

void vary_end() {
  if (!vary_on) return;
  if (label_buffer) {
    // The label may point into the block about to be freed, and vary_label can still return
    // set_label once the mode is off, so it is redirected first.
    if (set_label == label_buffer) set_label = "";
    kz_free(label_buffer);
    label_buffer = nullptr;
  }
  // Goes through problem_set_parameter, so the parameter sink hears of the restored value too.
  set_vary_parameter(vary_saved);
  // One completed set is enough to mark the results; vary_done tells which sets can be shown.
  if (vary_any > 0) results_set(vary_inv);
}

namespace {
// Outside a run (no buffer taken) the label goes to a buffer of its own,
// so that nothing is left allocated.
const char* label_of(const char* format) {
  static char outside[LABEL_SIZE];
  char* b = label_buffer ? label_buffer : outside;
  // vary_label and vary_label2 write to the same buffer, so the text of one lasts only until the
  // next call of either. Longer text is cut to LABEL_SIZE.
  std::snprintf(b, LABEL_SIZE, format, parameter_name(vary_par), vary_values[set_index()]);
  return b;
}
}  // namespace

const char* vary_label() {
  if (vary_on) set_label = label_of(" Solution for %s = %lf ");
  return set_label ? set_label : "";
}

const char* vary_label2() { return vary_on ? label_of("(%s = %lf)") : ""; }

const char* vary_short_label() {
  static char b[40];
  if (!vary_on) return "";
  const char* name = parameter_name(vary_par);
  while (*name == ' ') ++name;
  int len = int(std::strlen(name));
  while (len > 0 && name[len - 1] == ' ') --len;
  // The name is trimmed of blanks by pointer and length, leaving the original untouched, and cut
  // to 16 characters: "  Mass " with 2.5 gives "Mass=2.5". The static buffer is overwritten by the
  // next call.
  std::snprintf(b, sizeof b, "%.*s=%g", len < 16 ? len : 16, name, vary_values[set_index()]);
  return b;
}
