// The menus of the current pass that the problem model reads or rewrites,
// and the result flags that enable the picture items.
#include <cstring>

#include "problem/problem.h"
#include "tui/core.h"
#include "tui/menu.h"

// Starts with every link null, so lookups go by title until the main loop fills it in.
ProblemMenus problem_menus{};

namespace {
// Indexed by table number, 0 mechanics and 1 electric, like problem_menus.variants.
const char* const title_variants[2] = {"Mechanics Problems\0Задачи механики"_cp,
                                       "Electric Circuits\0Электрич. цепи"_cp};
const char* const title_eigens = "Eigens\0Спектральная"_cp;
const char* const title_harmonics = "Harmonics\0Гармоническая"_cp;
const char* const title_dynamics = "Dynamics\0Динамика"_cp;
const char* const title_graphics = "Graphics\0Графика"_cp;
const char* const title_control = "Control\0Управление"_cp;

// Names an item inside the investigation menus, whereas title_graphics, with the same words, finds
// a menu.
const char* const text_graphics = "Graphics\0Графика"_cp;
const char* const text_save_pictures = "SavePictures...\0Сохранить картинки..."_cp;
const char* const text_modes = "Modes\0Формы колебаний"_cp;  // Eigens only
const char* const text_save_plot = "Save    (PLOT Format)\0Запись  (PLOT Format)"_cp;

// Both states are padded to the same width in each language, so switching the text does not change
// the item's length.
const char* const friction_on = "Friction      ON  \0Трение        ВКЛ."_cp;
const char* const friction_off = "Friction      OFF \0Трение       ВЫКЛ."_cp;

// A registered menu by its title in the current language; quietly null when
// the tree has no such menu.
menu_rec* by_title(const char* pair) {
  // Titles are compared exactly, so a menu built in the other language is not found after the
  // language changes.
  const char* title = lang_text(pair);
  for (menu_rec* m = menu_registered; m; m = m->next) {
    // A record without the magic number ends the search, because its next pointer cannot be relied
    // on either.
    if (m->magic != MENU_MAGIC) return nullptr;
    if (m->title && std::strcmp(m->title, title) == 0) return m;
  }
  return nullptr;
}

// A link that is set wins without any check of its title, so it has to be cleared once the menu
// tree is freed.
menu_rec* linked(menu_rec* link, const char* title) { return link ? link : by_title(title); }

menu_rec* investigation_menu(int k) {
  switch (k) {
    case INV_EIGENS: return problem_menu_eigens();
    case INV_HARMONICS: return problem_menu_harmonics();
    case INV_DYNAMICS: return problem_menu_dynamics();
    default: return nullptr;
  }
}

// A missing menu is ignored, which lets the result flags change even when no tree is built. The
// item is addressed by its text in the current language.
void enable(menu_rec* menu, const char* pair, bool on) {
  if (!menu) return;
  if (on)
    menu_enable_item(menu, lang_text(pair));
  else
    menu_disable_item(menu, lang_text(pair));
}
}  // namespace

menu_rec* problem_menu_variants(int table) {
  // Table 2, the user-defined variant, has no menu here and gives null like any other number
  // outside 0 and 1.
  if (table < 0 || table > 1) return nullptr;
  return linked(problem_menus.variants[table], title_variants[table]);
}
menu_rec* problem_menu_eigens() { return linked(problem_menus.eigens, title_eigens); }
menu_rec* problem_menu_harmonics() { return linked(problem_menus.harmonics, title_harmonics); }
menu_rec* problem_menu_dynamics() { return linked(problem_menus.dynamics, title_dynamics); }
menu_rec* problem_menu_graphics() { return linked(problem_menus.graphics, title_graphics); }

menu_item* problem_friction_item() {
  if (problem_menus.friction_item) return problem_menus.friction_item;
  menu_rec* control = linked(problem_menus.control, title_control);
  if (!control || !control->first_item) return nullptr;
  // Relies on friction being the second item of the Control menu; with a single item this is null,
  // so callers must test the result.
  return control->first_item->next;
}

const char* friction_item_text() {
  // Exactly 1 shows ON; any other value shows OFF.
  return lang_text(cur_problem->friction == 1 ? friction_on : friction_off);
}

void results_clear() {
  // The flags are reset in the record first; the loop below then greys out the matching items.
  for (int16_t& ready : cur_problem->results_ready) ready = 0;
  for (int k = INV_EIGENS; k <= INV_DYNAMICS; ++k) {
    enable(investigation_menu(k), text_graphics, false);
    enable(investigation_menu(k), text_save_pictures, false);
  }
  enable(investigation_menu(INV_EIGENS), text_modes, false);
  enable(problem_menu_graphics(), text_save_plot, false);
}

void results_set(int investigation) {
  // Clearing first keeps at most one investigation ready: after results_set(2), results_set(3)
  // leaves only index 3 set.
  results_clear();
  // A number outside 1 to 3 therefore acts as a plain results_clear.
  if (investigation < INV_EIGENS || investigation > INV_DYNAMICS) return;
  cur_problem->results_ready[investigation] = 1;
  enable(investigation_menu(investigation), text_graphics, true);
  enable(investigation_menu(investigation), text_save_pictures, true);
  if (investigation == INV_EIGENS) enable(investigation_menu(INV_EIGENS), text_modes, true);
  // The plot item is shared by the three investigations, so whichever one is ready enables it.
  enable(problem_menu_graphics(), text_save_plot, true);
}
