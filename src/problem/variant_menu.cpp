// The two variant menus and the choice of the current variant.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "problem/display_modes.h"
#include "problem/param_screen_internal.h"
#include "problem/vary_state.h"
#include "problem/problem.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"

// Each slot owns a kz_alloc block or is null, and variant_menu_build relies on that when it frees
// the old label before making a new one.
char* variant_labels[2][MAX_VARIANTS];

namespace {
const char* const item_keys[MAX_VARIANTS] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                             "A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
const char* const variant_hint =
    "Select Problem. Then Press <F1> for Picture.\0Выберите задачу. <F1> - картинка."_cp;
const char* const location_text =
    " *  Your Variants' Location  * \0 * Место для новых вариантов * "_cp;

char* make_label(const char* topic, const char* name) {
  // The format adds 7 characters and a terminator, so the size has ample room. A topic of 8 and a
  // name of 10 characters need 26 bytes and get 58.
  const std::size_t size = 2 * (std::strlen(topic) + std::strlen(name) + 11);
  auto* label = static_cast<char*>(kz_alloc(size, 1));
  if (label) std::snprintf(label, size, "  <%s> : %s", topic, name);
  return label;
}

int table_of(menu_rec* menu) {
  if (menu && menu == problem_menu_variants(0)) return 0;
  if (menu && menu == problem_menu_variants(1)) return 1;
  return -1;
}

void make_table_current(int t) {
  // The old table's mark has to be cleared before variant_table is overwritten, since the old
  // number is its index. Clearing the other table's marks matters too: variant_select ignores an
  // item whose mark is 1, so a leftover mark would block that variant from being picked again.
  problem_marks[variant_table] = 0;
  variant_table = int16_t(t);
  problem_marks[t] = 1;
  for (int16_t& mark : variant_marks[1 - t]) mark = 0;
}

[[noreturn]] void bad_variant() {
  msg_box("Fatal Error", "Bad Variant. Aborting.");
  kz_done(1);
  std::exit(1);
}

void load_variant(int t, int i) {
  variant_no = int16_t(i);
  cur_problem->rhs = variant_modules[t][i];
  cur_problem->rhs(GET_PARAMETERS);
  cur_problem->rhs(GET_INIT_CONDITIONS);
  if (problem_check() != 0) bad_variant();
}
}  // namespace

void variant_menu_build(int t) {
  if (t < 0 || t > 1) return;
  menu_rec* menu = problem_menu_variants(t);
  const RhsModule* modules = variant_modules[t];
  const char* const* pictures = variant_pictures[t];
  int i = 0;
  // The first null in either list ends the table, and i is then the number of variants. Each
  // module is asked for its parameters because Problem_Name is read for the label, so cur_problem
  // is left on the last module listed, not on the current variant.
  for (; i < MAX_VARIANTS && modules[i] && pictures[i]; ++i) {
    variant_marks[t][i] = (variant_table == t && i == variant_no) ? 1 : 0;
    cur_problem->rhs = modules[i];
    cur_problem->rhs(GET_PARAMETERS);
    kz_free(variant_labels[t][i]);
    variant_labels[t][i] = make_label(pictures[i], cur_problem->Problem_Name);
    // A variant whose label could not be allocated gets no item but is still counted, which keeps
    // i in step with the module and mark arrays.
    if (menu && variant_labels[t][i])
      menu_add_item(menu, variant_labels[t][i], item_keys[i], item_keys[i][0], variant_select,
                    &variant_marks[t][i], lang_text(variant_hint), pictures[i], MI_MARK);
  }
  if (menu)
    menu_add_item(menu, lang_text(location_text), nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                  MI_DISABLED);
  variant_count[t] = int16_t(i);
}

void variant_labels_free() {
  for (auto& table : variant_labels)
    for (char*& label : table) {
      // The null keeps a later build or a second call from freeing the same block again.
      kz_free(label);
      label = nullptr;
    }
}

int variant_select(menu_rec* menu) {
  const int t = table_of(menu);
  if (t < 0 || !menu->cur_item) return 0;
  make_table_current(t);
  menu_item* chosen = menu->cur_item;
  // Picking the variant that is already marked stops here, so its results are not cleared and its
  // data is not reloaded.
  if ((chosen->flags & MI_MARK) && chosen->mark && *chosen->mark == 1) return 0;
  for (menu_item* item = menu->first_item; item; item = item->next) {
    if (item->flags & (MI_SEPARATOR | MI_HIDDEN | MI_DISABLED)) continue;
    if ((item->flags & MI_MARK) && item->mark) *item->mark = 0;
  }
  if ((chosen->flags & MI_MARK) && chosen->mark) *chosen->mark = 1;
  // The item carries no index. Its mark points into variant_marks, so the scan finds the choice:
  // the third item sets variant_marks[t][2], which loads module 2.
  for (int i = 0; i < variant_count[t]; ++i)
    if (variant_marks[t][i] == 1) load_variant(t, i);
  // This has to follow the load, because parameter_count must describe the new variant.
  variant_changed();
  if (menu_item* friction = problem_friction_item()) friction->text = friction_item_text();
  eigen_mode_switch(nullptr);
  harm_mode_switch(nullptr);
  dyn_mode_switch(nullptr);
  return MR_REDRAW;
}

void variant_changed() {
  results_clear();
  // Indexes chosen for a variant with more parameters would read past the
  // new one's names and values.
  const int count = parameter_count();
  // An index that still fits is kept, though it may now name another parameter. With 4 parameters,
  // index 3 stays and index 6 becomes 0.
  if (vary_par < 0 || vary_par >= count) vary_par = 0;
  if (cur_problem->varparnum < 0 || cur_problem->varparnum >= count) cur_problem->varparnum = 0;
}

const char* current_picture_topic() {
  if (variant_table == 0 || variant_table == 1) return variant_pictures[variant_table][variant_no];
  return "User_Variant_Picture";
}

int vibe_pict_help(int key) {
  // While help is running the key goes back unhandled, so help is not started inside itself.
  // Otherwise 0 reports the key as used up.
  if (help_running) return key;
  const char* saved_keyword = help_keyword;
  const int16_t saved_running = help_running;
  // The topic is swapped only for the hook call and then put back, so the interrupted routine
  // keeps its own help keyword.
  help_keyword = current_picture_topic();
  help_running = 1;
  if (help_hook) help_hook();
  help_running = saved_running;
  help_keyword = saved_keyword;
  return 0;
}
