/*
 * Keeps the display choices for the three investigations' pictures and the menu item texts that
 * name them. A switch called from a menu steps its choice round and rewrites the current item;
 * called with null, the three mode switches reset instead and look the item up by its position.
 * The texts are formatted into static buffers that the items point at, so formatting a text again
 * also changes what an item already pointing there shows.
 */
#include "problem/display_modes.h"

#include <cstdio>
#include <cstring>

#include "problem/problem.h"
#include "tui/core.h"
#include "tui/menu.h"

int16_t eigen_mode = 0;
int16_t harm_mode = 0;
int16_t dyn_mode = 0;
int16_t dyn_arg = 0;

namespace {
const char* const eigen_texts[] = {"Real+Image  \0Real+Image  "_cp, "Only Real   \0Только Real "_cp,
                                   "Only Image  \0Только Image"_cp};
const char* const harm_texts[] = {"Real+Image  \0Real+Image  "_cp, "Only Real   \0Только Real "_cp,
                                  "Only Image  \0Только Image"_cp, "ComplexABS  \0ComplexABS  "_cp,
                                  "ComplexARG  \0ComplexARG  "_cp};
const char* const dyn_texts[] = {"[X] & [DX/DT] \0[X] & [DX/DT] "_cp,
                                 "Only   [X]    \0Только [X]"_cp,
                                 "Only   [DX/DT]\0Только [DX/DT]"_cp};
const char* const arg_prefix = "Argument is \0Аргумент -  "_cp;
constexpr int ARG_PREFIX_LEN = 12;

// One buffer per item: items keep the pointer, so with a shared buffer they would all show the
// text written last.
char eigen_buf[32], harm_buf[32], dyn_buf[32], arg_buf[40];

// The mode's text padded to the length of the first mode's text.
const char* format_mode(char* buf, const char* const* texts, int mode) {
  // A shorter text is filled with blanks: "Только [X]" has 10 characters and gets 4 more to match
  // the 14 of the first mode.
  const int width = int(std::strlen(lang_text(texts[0])));
  std::snprintf(buf, 32, "%-*s", width, lang_text(texts[mode]));
  return buf;
}

menu_item* sixth_item(menu_rec* menu) {
  if (!menu) return nullptr;
  menu_item* item = menu->first_item;
  // Five steps from the first item reach the sixth; a shorter menu gives null, which set_text
  // ignores.
  for (int i = 0; i < 5 && item; ++i) item = item->next;
  return item;
}

void set_text(menu_item* item, const char* text) {
  if (item) item->text = text;
}

const char* format_arg(const char* prefix) {
  char head[ARG_PREFIX_LEN + 1];
  // Pads or cuts to exactly 12 characters, so a whole item text such as "Argument is X[3]" also
  // serves as prefix and loses its old name.
  std::snprintf(head, sizeof head, "%-*.*s", ARG_PREFIX_LEN, ARG_PREFIX_LEN, prefix);
  char name[16];
  if (dyn_arg == 0)
    std::snprintf(name, sizeof name, "TIME");
  else
    std::snprintf(name, sizeof name, "X[%d]", dyn_arg);
  std::snprintf(arg_buf, sizeof arg_buf, "%s%s", head, name);
  return arg_buf;
}
}  // namespace

const char* eigen_mode_text() { return format_mode(eigen_buf, eigen_texts, eigen_mode); }
const char* harm_mode_text() { return format_mode(harm_buf, harm_texts, harm_mode); }
const char* dyn_mode_text() { return format_mode(dyn_buf, dyn_texts, dyn_mode); }
const char* dyn_arg_text() { return format_arg(lang_text(arg_prefix)); }

int eigen_mode_switch(menu_rec* menu) {
  menu_item* item;
  if (menu) {
    eigen_mode = int16_t((eigen_mode + 1) % 3);
    item = menu->cur_item;
  } else {
    item = sixth_item(problem_menu_eigens());
    eigen_mode = 0;
  }
  // Overrides both the step and the reset, so without friction the mode stays 1 however often the
  // item is chosen.
  if (cur_problem->friction == 0) eigen_mode = 1;  // no damping to show
  set_text(item, eigen_mode_text());
  return MR_REDRAW;
}

int harm_mode_switch(menu_rec* menu) {
  menu_item* item;
  if (menu) {
    harm_mode = int16_t((harm_mode + 1) % 5);
    item = menu->cur_item;
  } else {
    item = sixth_item(problem_menu_harmonics());
    // Friction matters only for this reset; stepping still goes through all five modes.
    harm_mode = cur_problem->friction != 0 ? 0 : 1;
  }
  set_text(item, harm_mode_text());
  return MR_REDRAW;
}

int dyn_mode_switch(menu_rec* menu) {
  menu_item* item;
  if (menu) {
    dyn_mode = int16_t((dyn_mode + 1) % 3);
    item = menu->cur_item;
  } else {
    item = sixth_item(problem_menu_dynamics());
    dyn_mode = 0;
  }
  set_text(item, dyn_mode_text());
  return MR_REDRAW;
}

int dyn_arg_switch(menu_rec* menu) {
  const int n = cur_problem->nstsv;
  // Time plus n coordinates make n + 1 choices: with n = 2 the values run 0, 1, 2, 0. A null menu
  // advances it too.
  dyn_arg = int16_t((dyn_arg + 1) % (n + 1));
  menu_item* item = menu ? menu->cur_item : nullptr;
  if (item) {
    // The prefix is the item's own, so the item keeps its language.
    const char* old = item->text ? item->text : lang_text(arg_prefix);
    char prefix[ARG_PREFIX_LEN + 1];
    std::snprintf(prefix, sizeof prefix, "%s", old);
    item->text = format_arg(prefix);
  } else {
    dyn_arg_text();
  }
  return MR_REDRAW;
}

void display_mode_items_show() {
  set_text(sixth_item(problem_menu_eigens()), eigen_mode_text());
  set_text(sixth_item(problem_menu_harmonics()), harm_mode_text());
  set_text(sixth_item(problem_menu_dynamics()), dyn_mode_text());
  // The argument item directly follows the mode item, so their order in the menu must hold.
  menu_item* mode = sixth_item(problem_menu_dynamics());
  set_text(mode ? mode->next : nullptr, dyn_arg_text());
}
