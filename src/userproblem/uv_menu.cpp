// The User Defined items of the Problem menu and the "User Variant" menu.
#include "userproblem/uv_menu.h"

#include "platform/keycodes.h"
#include "problem/problem.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "userproblem/user_variant.h"
#include "userproblem/var_file.h"

namespace {
// Builds and runs the User Variant menu and carries out the Problem menu actions that create,
// edit, test and select the user's problem. Creating and editing share one menu and differ in the
// items enabled at the start; the editors switch items on later through the two uv_menu_
// functions. What may be done next follows user_variant.uv_state, which goes from empty through
// entered to tested. The enumerators index both items and the defs table, so all of them must keep
// the same order.
enum UvItem { IT_STANDARD, IT_PARAMS, IT_A, IT_B, IT_C, IT_INIT, IT_TEST, IT_COUNT };
menu_item* items[IT_COUNT];  // of the running User Variant menu
menu_rec* uv_menu = nullptr;

// An empty slot is skipped, so the editors may call in when no User Variant menu is running.
void enable(int i, bool on) {
  if (!items[i]) return;
  if (on)
    items[i]->flags = int16_t(items[i]->flags & ~MI_DISABLED);
  else
    items[i]->flags = int16_t(items[i]->flags | MI_DISABLED);
}

struct ItemText {
  const char* text;
  int key;
  menu_action action;
  const char* hint;
  const char* topic;
};

void build(bool create) {
  static const ItemText defs[IT_COUNT] = {
      {"Standard Parameters...\0Стандартные параметры..."_cp, 's', uv_standard_params,
       "Input Standard Parameters (Name = Value)\0Ввод стандартных параметров (Имя = Значение)"_cp,
       "User\\Standard"},
      {"Problem  Parameters...\0Параметры задачи..."_cp, 'p', uv_problem_params,
       "Input Problem Configuration Parameters\0Ввод параметров задачи"_cp, "User\\Parameters"},
      {"A Matrix...\0A матрица..."_cp, 'a', uv_matrix_edit,
       "Input A_matrix elements expressions\0Ввод выражений элементов матрицы A"_cp, "User\\Matrix"},
      {"B Matrix...\0B матрица..."_cp, 'b', uv_matrix_edit,
       "Input B_matrix elements expressions\0Ввод выражений элементов матрицы B"_cp, "User\\Matrix"},
      {"C Matrix...\0C матрица..."_cp, 'c', uv_matrix_edit,
       "Input C_matrix elements expressions\0Ввод выражений элементов матрицы C"_cp, "User\\Matrix"},
      {"Initial Conditions...\0Начальные условия..."_cp, 'i', uv_initial_conditions,
       "Input Initial Conditions\0Ввод начальных условий"_cp, "User\\InitCond"},
      {"Testing\0Проверка"_cp, 't', uv_test,
       "Test current User defined function\0Проверка текущей функции пользователя"_cp,
       "User\\Testing"},
  };
  uv_menu = menu_create(6, 24, lang_text("User Variant\0Вариант пользователя"_cp), "User Variant",
                        "STDVERT");
  if (!uv_menu) return;
  for (int i = 0; i < IT_COUNT; ++i) {
    if (i == IT_TEST) menu_add_separator(uv_menu);
    const ItemText& d = defs[i];
    items[i] = menu_add_item(uv_menu, lang_text(d.text), nullptr, d.key, d.action, nullptr,
                             lang_text(d.hint), d.topic, MI_REDRAW | 0x0080);
  }
  // A new variant starts with its order open and the matrices closed until a parameter exists. An
  // existing one has its order fixed, because changing it would release the matrices.
  const bool matrices = create ? false : true;
  enable(IT_STANDARD, create);
  enable(IT_A, matrices);
  enable(IT_B, matrices);
  enable(IT_C, matrices);
  enable(IT_TEST, !create);
}

void run(bool create) {
  build(create);
  if (uv_menu) {
    menu_driver(uv_menu);
    menu_delete(uv_menu);
  }
  // The items belong to the deleted menu, so the pointers are cleared to keep enable from writing
  // through them.
  uv_menu = nullptr;
  for (menu_item*& it : items) it = nullptr;
}
}  // namespace

// Called by the editors when the matrix items or "Testing" change state.
void uv_menu_matrices_available(bool on) {
  enable(IT_A, on);
  enable(IT_B, on);
  enable(IT_C, on);
}
void uv_menu_testing_available(bool on) { enable(IT_TEST, on); }

int uv_create_new(menu_rec*) {
  // The question comes before any change, so a refusal leaves everything as it was. The first
  // mechanics variant becomes current before the defaults overwrite the user variant.
  if (!uv_may_replace()) return MR_REDRAW;
  uv_first_mechanics();
  uv_items(0);
  uv_defaults(2);
  uv_mark_written();  // nothing to lose until something is typed
  run(true);
  return MR_REDRAW;
}

int uv_edit_current(menu_rec* menu) {
  if (user_variant.uv_state == UV_EMPTY) return MR_REDRAW;
  key_stuff(key::down);  // the menu opens on its second item
  run(false);
  return uv_test(menu);
}

int uv_test(menu_rec*) {
  if (user_variant.uv_state < UV_ENTERED) return MR_REDRAW;
  // Mode 1 enables the four User Defined items; -1 disables all but the edit item, so a failed
  // variant can still be corrected.
  uv_items(uv_test_told(true) == 0 ? 1 : -1);
  return MR_REDRAW;
}

int uv_select(menu_rec* menu) {
  menu_item* self = menu ? menu->cur_item : nullptr;
  // A variant that is entered but untested is tested here, with no box when it passes. The state
  // is then read again, since the test may have changed it.
  if (user_variant.uv_state == UV_ENTERED) uv_items(uv_test_told(false) == 0 ? 1 : -1);
  if (user_variant.uv_state != UV_TESTED) {
    if (self) self->flags = int16_t(self->flags | MI_DISABLED);
    return MR_REDRAW;
  }
  uv_select_core(false);
  return MR_REDRAW;
}

void uv_startup() {
  uv_release();
  user_variant.nstsv = 2;
  user_variant.uv_state = UV_EMPTY;
  uv_register_module();
}
