// The user variant as the current problem: selection, the way back to the
// first mechanics variant, and the User Defined items of the Problem menu.
#include <cstdio>
#include <cstring>

#include "problem/display_modes.h"
#include "problem/problem.h"
#include "tui/core.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "userproblem/lex.h"
#include "userproblem/user_variant.h"

namespace {
const char* const problem_title = "Problem\0Задача"_cp;
const char* const item_texts[4] = {"eDit Current...\0Редактировать текущую..."_cp,
                                   "Select\0Выбрать текущую"_cp, "Write To...\0Запись в..."_cp,
                                   "Generate .C ...\0Создать файл.с ..."_cp};

// Another problem is current: its results and indexes start afresh.
void after_change() {
  variant_changed();
  if (menu_item* friction = problem_friction_item()) friction->text = friction_item_text();
  eigen_mode_switch(nullptr);
  harm_mode_switch(nullptr);
  dyn_mode_switch(nullptr);
}

void clear_variant_marks() {
  for (auto& table : variant_marks)
    for (int16_t& mark : table) mark = 0;
}

void set_table(int t) {
  problem_marks[variant_table] = 0;
  variant_table = int16_t(t);
  problem_marks[t] = 1;
}
}  // namespace

void uv_items(int mode) {
  menu_rec* problem = menu_find(lang_text(problem_title));
  if (!problem) return;
  for (int i = 0; i < 4; ++i) {
    const char* text = lang_text(item_texts[i]);
    if (mode == 1)
      menu_enable_item(problem, text);
    else if (mode == 0 || i > 0)
      menu_disable_item(problem, text);
  }
}

void uv_items_show_state() {
  if (user_variant.uv_state == UV_TESTED) {
    uv_items(1);
    return;
  }
  uv_items(0);
  menu_rec* problem = menu_find(lang_text(problem_title));
  if (problem && user_variant.uv_state != UV_EMPTY) menu_enable_item(problem, lang_text(item_texts[0]));
}

void uv_first_mechanics() {
  set_table(0);
  clear_variant_marks();
  variant_marks[0][0] = 1;
  variant_no = 0;
  cur_problem->rhs = mech_variants[0];
  cur_problem->rhs(GET_PARAMETERS);
  cur_problem->rhs(GET_INIT_CONDITIONS);
  problem_check();
  after_change();
}

int uv_test_core(UvCompileFailure* first) {
  if (user_variant.uv_state < UV_ENTERED) return -1;
  const int errors = uv_compile_all(first);
  if (errors) uv_first_mechanics();
  return errors;
}

int uv_test_told(bool say_passed) {
  UvCompileFailure first;
  const int errors = uv_test_core(&first);
  const char* title = lang_text("Testing\0Проверка"_cp);
  if (errors == 0) {
    if (say_passed) msg_box(title, lang_text("Test passed\0Проверка пройдена"_cp));
    return 0;
  }
  if (errors < 0) return errors;
  // The element's place: row r, column c >= r, counted in row order.
  int r = 0, e = first.element;
  while (e >= user_variant.nstsv - r) e -= user_variant.nstsv - r++;
  char place[80], total[64];
  std::snprintf(place, sizeof place, lang_text("Matrix %c, element (%d,%d):\0Матрица %c, элемент (%d,%d):"_cp),
                'A' + first.matrix, r + 1, r + e + 1);
  std::snprintf(total, sizeof total, lang_text("Total Errors: %d\0Всего ошибок: %d"_cp), errors);
  const char* const lines[] = {place, lex_error_text(first.code), total, nullptr};
  msg_list(title, lines);
  return errors;
}

bool uv_select_core(bool quiet) {
  const int16_t saved_table = variant_table;
  const RhsModule saved_rhs = cur_problem->rhs;
  uv_register_module();
  set_table(2);
  uv_params_to_dict();
  cur_problem->rhs = user_rhs;
  user_rhs(GET_PARAMETERS);
  user_rhs(GET_INIT_CONDITIONS);
  if (problem_check() != 0) {
    if (!quiet)
      msg_box(lang_text("Warning\0Предупреждение"_cp),
              lang_text("Can't select bad variant.\0Попытка выбора неверного варианта."_cp));
    set_table(saved_table);
    cur_problem->rhs = saved_rhs;
    if (saved_rhs) {  // a batch run has no problem before its variant file
      saved_rhs(GET_PARAMETERS);
      saved_rhs(GET_INIT_CONDITIONS);
    }
    return false;
  }
  // A built-in variant chosen later must load again, so no variant item
  // keeps its mark.
  clear_variant_marks();
  after_change();
  return true;
}
