// The windows of the User Variant menu: the order, the parameter list and
// its Add Parameter form, the three matrix editors and the initial conditions.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "music/music.h"
#include "platform/keycodes.h"
#include "problem/problem.h"
#include "tui/core.h"
#include "tui/form.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/row_text.h"
#include "tui/window.h"
#include "userproblem/dict.h"
#include "userproblem/lex.h"
#include "userproblem/user_variant.h"
#include "userproblem/uv_menu.h"

// Shows the windows of the user variant and stores what is typed in them in the shared
// user_variant record. The order comes first, because applying it allocates the matrix texts that
// the matrix editor refuses to work without. Once a parameter exists, the parameter window
// switches the matrix items on. The matrix editor parses and compiles its expressions, has the
// overall state worked out again and sets the Testing item by it. Menu actions return MR_REDRAW,
// also when their window cannot be opened.
void uv_menu_matrices_available(bool on);
void uv_menu_testing_available(bool on);

namespace {
user_variant_rec& uv = user_variant;
constexpr const char* VALUE_PICTURE = "-#####.#####";
constexpr int VALUE_FLAGS = GF_DOUBLE | GF_CLEAR;

bool applied(int key) { return key == key::enter || key == key::ctrl_enter; }

void total_errors(int count) {
  char text[64];
  std::snprintf(text, sizeof text, lang_text("Total Errors: %d\0Всего ошибок: %d"_cp), count);
  msg_box(lang_text("LEX Message\0Сообщение"_cp), text);
}

// A name as the expression language and a C compiler both read it.
int name_validate(char* buffer, gets_rec*) {
  // The result is 0 or the 1-based position of the first bad character. Padding blanks at the end
  // are ignored, but a blank inside counts as bad: "a b" gives 2 and "1a" gives 1. An all-blank
  // name gives 0, so the caller has to test for an empty name itself.
  const int len = int(std::strlen(buffer));
  int end = len;
  while (end > 0 && buffer[end - 1] == ' ') --end;
  for (int i = 0; i < end; ++i) {
    const unsigned char c = static_cast<unsigned char>(buffer[i]);
    // The c < 128 test comes first, so Cyrillic letters are refused whatever the locale makes of
    // isalpha.
    const bool ok = c < 128 && (std::isalpha(c) || c == '_' || (i > 0 && std::isdigit(c)));
    if (!ok) return i + 1;
  }
  return 0;
}

// The order changes only between the release and the new allocation, so what was stored for the
// old order is gone afterwards. An order below 1 becomes 2; the caller has already refused one
// above UV_MAX_ORDER.
void set_order(int n) {
  uv_release();
  uv.nstsv = int16_t(n < 1 ? 2 : n);
  uv_alloc();
}
}  // namespace

int uv_standard_params(menu_rec* menu) {
  // The field edits a copy, so leaving with Esc does not touch the variant.
  int16_t order = uv.nstsv;
  const int win = w_open_ex(10, 40, 15, 75, lang_text("Standard Parameters\0Стандартные параметры"_cp),
                            W_FRAMED, -1, -1);
  if (win < 0) return MR_REDRAW;
  w_text_win(win, 0, 0, "   Name              Value");
  w_text_win(win, 1, 1, "nstsv");
  w_text_win(win, 1, 11, "=");
  w_show(win);
  int key;
  for (;;) {
    get_add_ex(1, 19, &order, "#", 15, GF_INT | GF_CLEAR);
    key = gets_read_current();
    // The upper limit matters only when the value is being accepted; a cancelled form leaves the
    // loop with whatever was typed.
    if (!applied(key) || order <= UV_MAX_ORDER) break;
    msg_box(lang_text("Standard Parameters\0Стандартные параметры"_cp),
            lang_text("The order is at most 3 (three coordinates).\0"
                      "Порядок не больше 3 (три координаты)."_cp));
    order = uv.nstsv;
  }
  w_close(win);
  if (applied(key)) {
    set_order(order);
    // Applying an order again would release the matrix texts entered since, so the item is
    // switched off once it has been used.
    if (menu && menu->cur_item) menu->cur_item->flags = int16_t(menu->cur_item->flags | MI_DISABLED);
    key_stuff(key::down);
  }
  return MR_REDRAW;
}

int uv_add_param() {
  // Six blanks fill the six-character field and the seventh byte holds the terminator.
  char name[7] = "      ";
  double value = 1.0;
  const int win =
      w_open_ex(10, 20, 17, 60, lang_text("Add Parameter\0Добавить параметр"_cp), W_FRAMED, -1, -1);
  if (win < 0) return 0;
  w_text_win(win, 1, 1, lang_text("Name\0Имя"_cp));
  w_text_win(win, 3, 1, lang_text("Value\0Знач."_cp));
  w_show(win);
  get_add_all(1, 7, name, "axxxxx", name_validate, nullptr, "User\\Parameters", -1, -1, 6, GF_TEXT);
  get_add_ex(3, 7, &value, VALUE_PICTURE, 15, VALUE_FLAGS);
  const int key = gets_read_current();
  w_close(win);
  txt_rtrim(name);
  // Only Esc cancels here; with another closing key the parameter is stored if its trimmed name is
  // present and valid.
  if (key == key::esc || !name[0] || name_validate(name, nullptr) != 0) return 0;
  return uv_set_param(name, value) >= 0 ? 1 : 0;
}

int uv_problem_params(menu_rec*) {
  for (;;) {
    // The count is taken again on each pass, so the window is rebuilt one row taller after a
    // parameter is added. With 3 parameters it spans rows 9 to 16.
    const int i = uv_param_count();
    const int t = (21 - i) / 2;
    const int win = w_open_ex(t, 40, t + i + 4, 75,
                              lang_text("Problem Parameters\0Параметры задачи"_cp), W_FRAMED, -1, -1);
    if (win < 0) break;
    w_text_win(win, 0, 0, lang_text("Name          Value\0Имя           Значение"_cp));
    for (int j = 0; j < i; ++j) {
      char line[32];
      RowText row = row_begin(line, sizeof line);
      row_add(row, " = ");
      row_number(row, 10, uv.par_value[j], 5, false, 2);
      w_text_win(win, j + 1, 1, uv.par_name[j]);
      w_text_win(win, j + 1, 14, line);
    }
    w_show(win);
    const char* buttons[3] = {lang_text(" OK \0 Да "_cp), lang_text("Add Parameter\0Добавить параметр"_cp),
                              nullptr};
    // A null ends the button list early, so a full table offers OK alone.
    if (i >= UV_MAX_PARAMS) buttons[1] = nullptr;
    const int choice = menu_simple(win, i + 1, 1, buttons, 1);
    w_close(win);
    if (choice != 1) break;
    uv_add_param();
  }
  uv.has_params = int16_t(uv_param_count() > 0);
  if (uv.has_params) uv_menu_matrices_available(true);
  return MR_REDRAW;
}

int uv_expr_validate(char* buffer, gets_rec*) {
  char copy[UV_EXPR_LEN + 1];
  std::strncpy(copy, buffer, UV_EXPR_LEN);
  copy[UV_EXPR_LEN] = '\0';
  lex_error_clear();
  cae_rec* c = lex_cae(copy);
  // The parsed tree serves only as proof that the text is valid and is freed at once.
  if (c) {
    cae_free(c);
    lex_error_clear();
    return 0;
  }
  // A failed parse that left no code in lex_errno is reported as an empty expression.
  const int code = lex_errno ? lex_errno : LEX_EMPTY_EXPRESSION;
  // The column in the blank-free text, back in the field's own text.
  int col = lex_errcol, pos = 0;
  // Blanks are stepped over without being counted. For "a + )" and column 2, the loop passes "a"
  // and "+", then the blank, and stops at index 4, so the result is 5, the place of ")".
  for (int seen = 0; buffer[pos] && (buffer[pos] == ' ' || seen < col); ++pos)
    if (buffer[pos] != ' ') ++seen;
  music_tempo = 2;
  music_signal();
  msg_box(lang_text("LEX Error\0ОШИБКА !"_cp), lex_error_text(code));
  lex_error_clear();
  return std::min(pos, UV_EXPR_LEN - 1) + 1;
}

int uv_matrix_check(int m, int k) {
  int errors = 0;
  for (int e = 0; e < k; ++e)
    if (uv_compile_check(uv.expr[m].text[e]) != 0) ++errors;
  if (errors > 0) total_errors(errors);
  return errors;
}

int uv_matrix_edit(menu_rec* menu) {
  const int key_of_item = menu && menu->cur_item ? menu->cur_item->hot_key : 'a';
  const int m = key_of_item == 'b' ? 1 : key_of_item == 'c' ? 2 : 0;
  const char letter = char('A' + m);
  const int n = uv.nstsv, k = uv_count(n);
  uv_matrix& mx = uv.expr[m];
  if (!mx.text) return MR_REDRAW;
  const int t = std::max(1, (25 - k) / 2);
  char title[64];
  std::snprintf(title, sizeof title,
                lang_text("Get <%s> - matrix expressions\0Введите элементы матрицы <%s>"_cp),
                std::string(1, letter).c_str());
  const int win = w_open_ex(t, 5, t + k + 2, 75, title, W_FRAMED, -1, -1);
  if (win < 0) return MR_REDRAW;
  // Six fields are enough for the largest order: the upper triangle of a 3 by 3 matrix has 3 + 2 +
  // 1 elements.
  char fields[6][UV_EXPR_LEN + 1];
  int e = 0;
  // Elements are numbered along the rows from the diagonal on: for order 2, (1,1), (1,2) and (2,2)
  // are 0, 1 and 2.
  for (int r = 0; r < n; ++r)
    for (int c = r; c < n; ++c, ++e) {
      char label[24];
      std::snprintf(label, sizeof label, " %c(%d,%d) = ", letter, r + 1, c + 1);
      w_text_win(win, e + 1, 1, label);
      std::memset(fields[e], ' ', UV_EXPR_LEN);
      fields[e][UV_EXPR_LEN] = '\0';
      if (mx.state >= UM_ENTERED)
        std::memcpy(fields[e], mx.text[e], std::min(std::strlen(mx.text[e]), std::size_t(UV_EXPR_LEN)));
    }
  w_show(win);
  for (;;) {
    for (e = 0; e < k; ++e)
      get_add_all(e + 1, 11, fields[e], nullptr, uv_expr_validate, nullptr, "User\\Matrix", -1, -1,
                  UV_EXPR_LEN, GF_TEXT);
    const int key = gets_read_current();
    if (key == key::esc) break;
    // The texts are stored before they are checked, so faulty ones are kept too. A later Esc drops
    // only what was typed after this copy.
    for (e = 0; e < k; ++e) {
      std::memcpy(mx.text[e], fields[e], UV_EXPR_LEN + 1);
      txt_rtrim(mx.text[e]);
    }
    if (!applied(key)) continue;
    const int errors = uv_matrix_check(m, k);
    // With errors the form stays open for correction; only a matrix without errors closes it on
    // Enter.
    mx.state = errors ? UM_ENTERED : UM_CLEAN;
    if (!errors) break;
  }
  w_close(win);
  uv_check_complete();
  uv_menu_testing_available(uv.uv_state >= UV_ENTERED);
  return MR_REDRAW;
}

int uv_initial_conditions(menu_rec*) {
  const int n = uv.nstsv;
  const int t = (22 - n) / 2;
  const int win = w_open_ex(t, 20, t + n + 3, 62,
                            lang_text("Initial Conditions\0Начальные условия"_cp), W_FRAMED, -1, -1);
  if (win < 0) return MR_REDRAW;
  w_text_win(win, 0, 0, lang_text("  Coordinate  Velocity   Amplitudes\0  Координата  Скорость   Амплитуды"_cp));
  w_show(win);
  // y_init holds the n coordinates followed by the n velocities. For n = 2, row 1 edits y_init[0],
  // y_init[2] and fampl[0].
  for (int i = 1; i <= n; ++i) {
    get_add_ex(i, 1, &y_init[i - 1], VALUE_PICTURE, 15, VALUE_FLAGS);
    get_add_ex(i, 13, &y_init[n + i - 1], VALUE_PICTURE, 15, VALUE_FLAGS);
    get_add_ex(i, 25, &uv.fampl[i - 1], VALUE_PICTURE, 15, VALUE_FLAGS);
  }
  gets_read_current();
  w_close(win);
  return MR_REDRAW;
}
