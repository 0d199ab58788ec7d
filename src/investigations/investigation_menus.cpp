// The items of the Eigens, Harmonics and Dynamics menus.
#include <cstdio>

#include "investigations/investigations.h"
#include "investigations/motion.h"
#include "investigations/resonance_report.h"
#include "investigations/results_display.h"
#include "problem/display_modes.h"
#include "problem/problem.h"
#include "problem/vary.h"
#include "tui/core.h"
#include "tui/menu.h"
#include "tui/menu_defs.h"

namespace {
// The run reports mass matrix errors itself, so its code, 1 when the last set failed, is not
// looked at; the menu is redrawn either way.
int run_eigens(menu_rec*) {
  eigen_run();
  return MR_REDRAW;
}
int run_harmonics(menu_rec*) {
  harm_run();
  return MR_REDRAW;
}
int run_dynamics(menu_rec*) {
  dyn_run();
  return MR_REDRAW;
}

int modes_item(menu_rec*) {
  modes_show();
  return MR_REDRAW;
}

int motion_item(menu_rec*) {
  motion_view();
  return MR_REDRAW;
}

int choice(menu_rec*) {
  solution_choice();
  return MR_REDRAW;
}
// A menu callback receives nothing but the menu, so the investigation number and the file flag are
// fixed at compile time: show<2, 1> is a function of its own that calls results_show(2, 1).
template <int K, int WITH_FILE>
int show(menu_rec*) {
  results_show(K, WITH_FILE);
  return MR_REDRAW;
}


// The switches rewrite these texts in place.
char eigen_mode_item[32], harm_mode_item[32], dyn_mode_item[32], dyn_arg_item[40];
char track_item[40];

// Each entry is an English and a Russian text joined by a zero byte, from which lang_text picks
// one. The index is the value of eigen_track_modes, and the trailing blank keeps both states
// equally long.
const char* const track_texts[] = {"Follow Modes: Off\0Следить за формами: нет"_cp,
                                   "Follow Modes: On \0Следить за формами: да "_cp};

// The next run orders each point's roots by the likeness of their shapes to
// the previous point's (or by frequency again); the results stay as run.
int track_switch(menu_rec* menu) {
  // Any nonzero value turns to 0 and 0 turns to 1, so the flag can index the two track_texts.
  // eigen_set acts on it only when the run steps its argument.
  eigen_track_modes = int16_t(eigen_track_modes == 0 ? 1 : 0);
  std::snprintf(track_item, sizeof track_item, "%s", lang_text(track_texts[eigen_track_modes]));
  // The tests allow a call without a menu or without a current item; the flag and the buffer are
  // changed all the same.
  if (menu && menu->cur_item) menu->cur_item->text = track_item;
  return MR_REDRAW;
}

// Fills a label buffer with the text for the current language and returns it, so the call can
// stand as an argument of menu_add_def. A text longer than size - 1 bytes is cut, still with its
// closing zero.
char* writable(char* buffer, int size, const char* pair) {
  std::snprintf(buffer, size_t(size), "%s", lang_text(pair));
  return buffer;
}

const char* const params_hint =
    "    Parameters Control  ( Look and/or Change ).\0    Редактирование параметров задачи."_cp;
const char* const save_hint =
    "    Save the Full Screen (with Best Pictures) in File.\0"
    "    Сохранение (лучших) картинок в файле"_cp;
const char* const eigen_now_hint =
    "    Computes Eigen Frequences with Current Parameters\0"
    "    Вычислить собственные частоты для тек. значений п-ров"_cp;

// The picture items stay dimmed until the investigation has results.
int picture_flags(int k) { return ITEM_PULL | (cur_problem->results_ready[k] ? 0 : MI_DISABLED); }

// Fixed entries go into the table and are added in its order; entries whose text changes follow
// one by one, each with a writable buffer. pf is worked out once per build, so it reflects
// results_ready at that moment.
void eigens_menu(menu_rec* m) {
  const int pf = picture_flags(INV_EIGENS);
  const ItemDef items[] = {
      {"Parameters...\0Параметры задачи..."_cp, 'p', param_screen_1,
       params_hint, "Eigens\\Parametr"},
      {"Run\0Расчет"_cp, 'r', run_eigens,
       "    Compute Eigen Values OR Varying Parameter Loop.\0"
       "    Расчет собственных значений ИЛИ цикл варьирования"_cp,
       "Eigens\\Run"},
      {"Choice...\0Выбор..."_cp, 'c', choice,
       "    Choose Solution to Look at\0    Выбор решения для просмотра"_cp, "_Choice"},
      {"Graphics\0Графика"_cp, 'g', show<1, 0>,
       "    Look to the Results of Computations.\0    Просмотр  результатов вычислений"_cp,
       "Eigens\\Graphics", pf},
      {"SavePictures...\0Сохранить картинки..."_cp, 's', show<1, 1>,
       save_hint, "Eigens\\Save", pf},
  };
  for (const auto& d : items) menu_add_def(m, d);
  const char* mode = "Real+Image  \0Real+Image  "_cp;
  menu_add_def(m,
      {mode, 'o', eigen_mode_switch,
       "    Choose What to Look at\0    Выбор вида представления решения"_cp, "Eigens\\Mode"},
      nullptr, writable(eigen_mode_item, sizeof eigen_mode_item, mode));
  // Unlike the mode label above, this one is chosen by the current flag, so a rebuilt menu shows
  // the setting as it stands; the != 0 keeps the index at 0 or 1.
  menu_add_def(m,
      {track_texts[0], 'f', track_switch,
       "    Order the Roots by the Shapes of the Modes, so a Curve Follows One Mode.\0"
       "    Упорядочить корни по формам колебаний: кривая следует одной форме"_cp,
       "Eigens\\Track"},
      nullptr, writable(track_item, sizeof track_item, track_texts[eigen_track_modes != 0]));
  // Takes pf like the picture items, since it shows the shapes stored by a run.
  menu_add_def(m, {"Modes\0Формы колебаний"_cp, 'm', modes_item,
                   "    The Shape of Each Mode at a Point: Bars, Amplitudes, Phases.\0"
                   "    Форма каждого колебания в точке: столбики, амплитуды, фазы."_cp,
                   "Eigens\\Modes", pf});
}

// Built like the Eigens menu, with its own readiness flag and investigation number 2 in show. The
// letters differ within the menu, while p, r, c, g and s stand for the same actions in all three
// menus.
void harmonics_menu(menu_rec* m) {
  const int pf = picture_flags(INV_HARMONICS);
  const ItemDef items[] = {
      {"Parameters...\0Параметры задачи..."_cp, 'p', param_screen_2,
       params_hint, "Harm\\Parameters"},
      {"Run\0Расчет"_cp, 'r', run_harmonics,
       "    Vary Frequency of External Forces.\0"
       "    Построение зависимости решения от частоты внешнего воздействия"_cp,
       "Harm\\Run"},
      {"Choice...\0Выбор ..."_cp, 'c', choice,
       "    Choose Solution to Look at\0    Выбор решений для просмотра"_cp, "_Choice"},
      {"Graphics\0Графика"_cp, 'g', show<2, 0>,
       "    Look to the Results of Computations.\0    Просмотр результатов вычислений"_cp,
       "Harm\\Graphics", pf},
      {"SavePictures...\0Сохранить картинки..."_cp, 's', show<2, 1>,
       save_hint, "Harm\\Save", pf},
  };
  for (const auto& d : items) menu_add_def(m, d);
  const char* mode = "Real+Image  \0Real+Image  "_cp;
  menu_add_def(m,
      {mode, 'a', harm_mode_switch,
       "    (Real+Image) / (Cabs+Carg)  Toggle.\0"
       "    Переключение вида представления  решения"_cp,
       "Harm\\Mode"},
      nullptr, writable(harm_mode_item, sizeof harm_mode_item, mode));
  // Takes no pf: the values are computed on the spot from the current parameters, so no earlier
  // run is needed.
  menu_add_def(m, {"Eigen Values\0Спектр"_cp, 'e', eigen_values_now, eigen_now_hint, "_Eigens"});
  menu_add_def(m, {"Resonances\0Резонансы"_cp, 'n', resonance_list,
                   "    Peaks of the Response: Frequency, Bandwidth, Q, Nearest Eigen Value.\0"
                   "    Пики отклика: частота, полоса, добротность, ближ. собств. частота"_cp,
                   "Harm\\Resonances"});
}

void dynamics_menu(menu_rec* m) {
  const int pf = picture_flags(INV_DYNAMICS);
  const ItemDef items[] = {
      {"Parameters...\0Параметры задачи..."_cp, 'p', param_screen_3,
       params_hint, "Dyna\\Parameters"},
      {"Run\0Расчет"_cp, 'r', run_dynamics,
       "    Dynamics (Cauchy Problem).\0    Решение динамической задачи (задачи Коши)."_cp,
       "Dyna\\Run"},
      {"Choice...\0Выбор ..."_cp, 'c', choice,
       "    Choose Solution to Look at\0    Выбор решения для просмотра."_cp, "_Choice"},
      {"Graphics\0Графика"_cp, 'g', show<3, 0>,
       "    Look to the Results of Computations.\0    Просмотр результатов вычислений."_cp,
       "Dyna\\Graphics", pf},
      {"SavePictures...\0Сохранить картинки..."_cp, 's', show<3, 1>,
       save_hint, "Dyna\\Save", pf},
  };
  for (const auto& d : items) menu_add_def(m, d);
  const char* mode = "[X] & [DX/DT] \0[X] & [DX/DT] "_cp;
  menu_add_def(m,
      {mode, 'o', dyn_mode_switch,
       "    Choose What to Look at\0    Переключение вида представления  решения"_cp,
       "Dyna\\Mode"},
      nullptr, writable(dyn_mode_item, sizeof dyn_mode_item, mode));
  // The starting text fits a dyn_arg below 1, for which the exact overlay runs over time; from 1
  // on, coordinate dyn_arg - 1 is the abscissa.
  const char* arg = "Argument is TIME\0Аргумент -  TIME"_cp;
  menu_add_def(m,
      {arg, 'a', dyn_arg_switch,
       "    Argument (X-Axes) is TIME  or X[k] (Phase Picture).\0"
       "    Выбор аргумента (ось X): время или X[k] (фазовые)."_cp,
       "Dyna\\Argument"},
      nullptr, writable(dyn_arg_item, sizeof dyn_arg_item, arg));
  menu_add_def(m, {"Eigen Values\0Спектр"_cp, 'e', eigen_values_now, eigen_now_hint, "_Eigens"});
  menu_add_def(m, {"Motion\0Движение"_cp, 'm', motion_item,
                   "    The System Moving: the Result, Exact Solution, Modes.\0"
                   "    Движение системы: решение, точное решение, формы."_cp,
                   "Dyna\\Motion"});
}
}  // namespace

// A null menu is skipped, so a caller can fill just those it has; the three do not depend on each
// other.
void investigation_items(menu_rec* eigens, menu_rec* harmonics, menu_rec* dynamics) {
  if (eigens) eigens_menu(eigens);
  if (harmonics) harmonics_menu(harmonics);
  if (dynamics) dynamics_menu(dynamics);
}
