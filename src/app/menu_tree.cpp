/*
 * Builds the whole menu tree for one pass of the main loop and takes it down again.
 * menu_tree_build creates the empty menus, hangs them on the main bar, fills them from tables and
 * passes the results to the problem module through problem_menus. Texts are pairs, English then
 * Russian, parted by a zero character; lang_text picks one while the tree is built. The main loop
 * flips lang_flag after menu_tree_release, so a language change shows only because the next pass
 * builds everything anew.
 */
#include "app/menu_tree.h"

#include <cstdio>
#include <iterator>

#include "app/system_menu.h"
#include "graphics/graphics_start.h"
#include "graphics/plot_file.h"
#include "graphics/screen_image.h"
#include "investigations/investigations.h"
#include "investigations/results_display.h"
#include "music/music.h"
#include "problem/problem.h"
#include "problem/vary.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/menu_defs.h"

// These pointers are set afresh by each build; use them only between menu_tree_build and
// menu_tree_release.
menu_rec* main_menu = nullptr;
menu_rec* mech_variant_menu = nullptr;
menu_rec* elec_variant_menu = nullptr;
menu_item* friction_item = nullptr;
menu_item* vary_item = nullptr;
// The hooks are copied into the item tables while the tree is built, so one that is filled later
// takes effect only at the next build.
AppActions app_actions;

namespace {
// The submenus of the bar: create_menus sets them, add_main_bar attaches them, and the add
// functions and investigation_items fill them.
menu_rec* help_m;
menu_rec* system_m;
menu_rec* problem_m;
menu_rec* control_m;
menu_rec* eigens_m;
menu_rec* harmonics_m;
menu_rec* dynamics_m;
menu_rec* graphics_m;

// Items are added in table order, so moving a row moves the item in its menu.
void add_all(menu_rec* m, const ItemDef* defs, int n) {
  for (int i = 0; i < n; ++i) menu_add_def(m, defs[i]);
}

// Only the title goes through lang_text. The name and the style are passed on as they are, so they
// stay the same in both languages.
menu_rec* create(int row, int col, const char* title, const char* name, const char* style) {
  return menu_create(row, col, lang_text(title), name, style);
}

// Creates the menus without items. It has to run before anything is added or attached, since the
// rest of the build works through the pointers set here; only the bar takes the horizontal style.
void create_menus() {
  main_menu = create(1, 0, "* Study Linear Vibrations *\0* Изучение линейных колебаний *"_cp,
                     "Main_Menu", "STDHORIZ");
  help_m = create(4, 1, "Help   \0Информация"_cp, "Help   ", "STDVERT");
  system_m = create(4, 2, "System \0Система"_cp, "System ", "STDVERT");
  problem_m = create(4, 10, "Problem\0Задача"_cp, "Problem", "STDVERT");
  control_m = create(4, 22, "Control\0Управление"_cp, "Control", "STDVERT");
  eigens_m = create(4, 30, "Eigens\0Спектральная"_cp, "Eigens", "STDVERT");
  harmonics_m = create(4, 40, "Harmonics\0Гармоническая"_cp, "Harmonics", "STDVERT");
  dynamics_m = create(4, 47, "Dynamics\0Динамика"_cp, "Dynamics", "STDVERT");
  graphics_m = create(4, 55, "Graphics\0Графика"_cp, "Graphics", "STDVERT");
  // The two variant menus are not on the bar: items of the Problem menu open them through
  // run_variant_menu. They share one position and one name.
  mech_variant_menu = create(4, 30, "Mechanics Problems\0Задачи механики"_cp,
                             "Problem\\Variants", "STDVERT");
  elec_variant_menu = create(4, 30, "Electric Circuits\0Электрич. цепи"_cp, "Problem\\Variants",
                             "STDVERT");
}

// Attaches the submenus to the bar, in the order of the table, and puts Quit last.
void add_main_bar() {
  struct BarDef {
    ItemDef d;
    // The address of the menu pointer, read only when the item is added; create_menus must have
    // set the pointer by then.
    menu_rec** sub;
    // Tells whether the program may go on without the item. Help and Control may be missing; a
    // failure to add one of the other six submenus is fatal.
    bool vital;
  };
  const BarDef bar[] = {
      {{"?Help\0Инфо."_cp, '?', nullptr,
        "Get General HELP Information.\0Справочная информация общего характера."_cp, "Help",
        MI_SUBMENU},
       &help_m, false},
      {{"System\0Система"_cp, key::alt_letter('s'), nullptr,
        "    Misc. System Actions.\0    Различные системные операции."_cp, "System", MI_SUBMENU},
       &system_m, true},
      {{"Problem\0Задача"_cp, key::alt_p, nullptr,
        "    Declare Investigation problem.\0    Выбор задачи для исследования."_cp, "Problem",
        MI_SUBMENU},
       &problem_m, true},
      {{"Control\0Управл."_cp, key::alt_letter('c'), nullptr,
        "    Control (Show and/or Change) Problem Parameters.\0"
        "    Управление выбором параметров задачи."_cp,
        "Control", MI_SUBMENU},
       &control_m, false},
      {{"Eigens\0Спектр."_cp, key::alt_letter('e'), nullptr,
        "    Eigen Value problem  (FREE Vibrations).\0"
        "    Задача о собственных колебаниях (Спектр)."_cp,
        "Eigens", MI_SUBMENU},
       &eigens_m, true},
      {{"Harmonic\0Гармонич."_cp, key::alt_letter('h'), nullptr,
        "    Harmonic Vibrations.\0    Задача о вынужденных колебаниях."_cp, "Harmonics",
        MI_SUBMENU},
       &harmonics_m, true},
      {{"Dynamics\0Динам."_cp, key::alt_letter('d'), nullptr,
        "    Dynamics ( Cauchy Problem ).\0    Динамическая задача (Коши)."_cp, "Dynamics",
        MI_SUBMENU},
       &dynamics_m, true},
      {{"Graphics\0Графика"_cp, key::alt_letter('g'), nullptr,
        "    Show Pictures (Graphics).\0    Сохранение/восстановление картинок (графика)."_cp,
        "Graphics", MI_SUBMENU},
       &graphics_m, true},
  };
  // The item is added first and vital is looked at only on failure, so the addition is tried for
  // each row whatever its flag.
  for (const auto& b : bar)
    if (!menu_add_def(main_menu, b.d, *b.sub) && b.vital) kz_fatal("Can't Add Item to Main Menu.");
  // Quit runs an action instead of opening a submenu, so it has no row in the table, and its
  // result is not checked.
  menu_add_def(main_menu, {"Quit\0Выход"_cp, key::alt_letter('q'), exit_routine_menu,
                  "    Quit to MS DOS.\0    Выход в ДОС."_cp, "Quit"});
}

// Six of the items share help_item_show and differ in their key, texts and help name. The action
// is handed only the menu, so nothing in the call itself says which topic was picked. The last
// item has its own action, keys_help.
void add_help_menu() {
  const ItemDef items[] = {
      {"Linear Vibrations  \0Линейные колебания   "_cp, 'l', help_item_show,
       " About Linear Vibrations.\0 Уравнения линейных колебаний"_cp, "Help\\Linear"},
      {"Eigen Value Problem\0Собственные колебания"_cp, 'e', help_item_show,
       " About Eigen Value Problem.\0 Задача о собственных колебаниях (спектральная задача)"_cp,
       "Help\\Eigens"},
      {"Harmonic Problem   \0Вынужденные колебания"_cp, 'h', help_item_show,
       " About Harmonic Problem.\0 Задача о вынужденных колебаниях (гармоническая задача)"_cp,
       "Help\\Harmonics"},
      {"Dynamic Problem    \0Динамическая задача  "_cp, 'd', help_item_show,
       " About Dynamic Problem.\0 Исследование переходных процессов (задача Коши)"_cp,
       "Help\\Dynamics"},
      {"(RHS) C Example    \0Вариант (язык С)     "_cp, 'c', help_item_show,
       " User RHS module. C Example.\0 Пример оформления встроенного варианта (на языке С)"_cp,
       "Help\\C_Example"},
      {"References         \0Литература"_cp, 'r', help_item_show,
       " Literature  References.\0 Список рекомендуемой литературы"_cp, "Help\\Ref"},
      {"?Help (Function)   \0Навигация"_cp, '?', keys_help,
       " Move through MENU ITEMS, [UN]SELECT ITEMS, EDIT etc. \0"
       " Перемещение КУРСОРА, выбор пункта меню, редактирование"_cp,
       "Help\\Help"},
  };
  add_all(help_m, items, int(std::size(items)));
}

// The items come in two tables because the music item between them takes its text from
// music_item_text and not from a language pair.
void add_system_menu() {
  const ItemDef head[] = {
      {"! DEMO...\0! Демонстрационные сеансы..."_cp, '!', app_actions.demo_service,
       "    Demonstration  Problem.      \0    Меню демонстрационных сеансов"_cp, "!Demo"},
      {nullptr, 0, nullptr, nullptr, nullptr, MI_SEPARATOR},
      {"Refresh Display - Ctrl\\F2\0Перерисовать экран  - Ctrl\\F2"_cp, 'r', key_refresh_menu,
       "    Refresh Correct Display Image\0    Перерисовка изображение на экране"_cp,
       "System\\Refresh"},
      {"Borders  Toggle - Ctrl\\F3\0Кодировка рамок     - Ctrl\\F3"_cp, 'b', key_borders_menu,
       "    Toggle Borders (alternative - basic)\0"
       "    Переключение кодировки рамок альтернат/основная"_cp,
       "System\\Borders"},
      {"Color/BW Toggle - Ctrl\\F4\0Цветной/черно-белый - Ctrl\\F4"_cp, 'c', key_colors_menu,
       "    Toggle Colors - Black&White modes.  \0"
       "    Переключение режима экрана цветной - черно-белый"_cp,
       "System\\Colors"},
      {"User Screen     - Alt\\F5\0Экран пользователя  - Alt\\F5"_cp, 'u', key_user_screen_menu,
       "    Switches to the User Screen\0    Переключение на экран пользователя"_cp,
       "_UserScreen"},
      {"English/Russian   \0Русский/Английский"_cp, 'e', lang_switch,
       "    Switch English/Russian Messages.\0    Пеpеключатель языка: pусский-английский"_cp,
       "System\\Russian"},
  };
  // The three steps give the order on the screen: head, music item, tail. Changing their order
  // would move the music item.
  add_all(system_m, head, int(std::size(head)));
  // The music item's text changes with the switch: it lives in the music module.
  menu_add_item(system_m, music_item_text(), nullptr, 'M', music_toggle, nullptr,
                lang_text("    Music Switch On/Off\0    В(ы)ключение звучания мелодии"_cp),
                "System\\Music", ITEM_PULL);
  const ItemDef tail[] = {
      {"OS Shell...\0Команда ДОС..."_cp, 'o', os_shell,
       "    Issue MS DOS Command\0    Выполнение команды ДОС"_cp, "System\\OSShell"},
      {"_Chains...      - Ctrl\\F5\0_Цепочки...         - Ctrl\\F5"_cp, '_',
       key_config_info_menu, "    Show Program Configuration\0    Конфигурационные параметры"_cp,
       "_Chains"},
      {"Thanks\0Благодарности"_cp, 't', help_item_show,
       "    Thank References.\0    Благодарности."_cp, "System\\Thanks"},
      {"Label\0Лэйбл"_cp, 'l', about_box, "    About the program: the label box.\0    Лэйбл."_cp,
       "System\\Label"},
      {"Quit to  DOS    - Alt\\X\0Выход в  ДОС        - Alt\\X"_cp, 'q', exit_routine_menu,
       "    Quit to MS DOS.\0    Конец работы с программой. Выход в ДОС."_cp, "System\\Quit"},
  };
  add_all(system_m, tail, int(std::size(tail)));
}

// Runs a variant menu nested in the menu that holds the chosen item. The parent link is set just
// for the time of the call, so a walk along the parents of the active menu passes through the
// Problem menu, and it is cleared afterwards because the variant menu belongs to no menu on the
// bar. The result is 256 whatever was chosen inside.
int run_variant_menu(menu_rec* parent, menu_rec* variants) {
  variants->parent = parent;
  menu_driver(variants);
  variants->parent = nullptr;
  return 256;
}
// The two wrappers give run_variant_menu the signature of a menu action, which has room for the
// parent menu only.
int mech_variants_action(menu_rec* m) { return run_variant_menu(m, mech_variant_menu); }
int elec_variants_action(menu_rec* m) { return run_variant_menu(m, elec_variant_menu); }

// Most rows take their action from app_actions, so the table is filled from the hooks as they
// stand now. It cannot go through add_all, because marked items need a place for their mark and
// one separator carries a text.
void add_problem_menu() {
  int16_t* marks = problem_marks;
  const AppActions& a = app_actions;
  const ItemDef items[] = {
      {"Mechanic Problems...\0Задачи механики..."_cp, 'm', mech_variants_action,
       "    Choose Mechanics Problem\0    Выбор задачи по механике"_cp, "Problem\\Problem",
       0x0380},
      {"Electric Circuits...\0Электрические контура..."_cp, 'e', elec_variants_action,
       "    Choose Electric Circuit\0    Выбор электрической цепи"_cp, "Problem\\Problem", 0x0380},
      {"User Defined...\0Задачи пользователя..."_cp, 0, nullptr, nullptr, nullptr, MI_SEPARATOR},
      {"Create New...\0Новая задача..."_cp, 'c', a.uv_create_new,
       "    Create New Problem Function\0    Опредение (новой) функции пользователя"_cp,
       "Problem\\Create_New"},
      {"Read From...\0Читать из..."_cp, 'r', a.var_read,
       "    Read Previously Created Function\0    Прочитать (ранее) записанную функцию"_cp,
       "Problem\\Read_From"},
      {nullptr, 0, nullptr, nullptr, nullptr, MI_SEPARATOR},
      {"eDit Current...\0Редактировать текущую..."_cp, 'd', a.uv_edit_current,
       "    Edit Currently Loaded Function\0    Редактирование текущей функции"_cp,
       "Problem\\Edit_Current", 0x0181},
      {"Select\0Выбрать текущую"_cp, 's', a.uv_select,
       "    Select Currently Loaded Function\0    Сделать загруженную функцию текущей"_cp,
       "Problem\\Select", 0x0381},
      {"Write To...\0Запись в..."_cp, 'w', a.var_write,
       "    Write Current Function to File\0    Запись функции пользователя в файл"_cp,
       "Problem\\Write_To", 0x0181},
      {"Generate .C ...\0Создать файл.с ..."_cp, 'g', a.gen_c_source,
       "    Generate C source code\0    Сгенерировать текст функции на языке Си"_cp,
       "Problem\\Generate_C", 0x0181},
  };
  // Counts the marked items, not the rows. The first gets marks[0], the second marks[1], and the
  // third and later ones share marks[2]; moving a marked row past another therefore changes which
  // slot each one uses.
  int mark_no = 0;
  for (const auto& d : items) {
    // A row counts as marked when the MI_MARK bit is set among its flags. The separator test below
    // compares the whole flags value instead, so a separator with a further flag would be added as
    // an ordinary definition.
    bool is_mark = d.flags & MI_MARK;
    // The "User Defined..." separator carries its text as a heading.
    menu_item* it = d.flags == MI_SEPARATOR && d.text
                        ? menu_add_item(problem_m, lang_text(d.text), nullptr, 0, nullptr,
                                        nullptr, nullptr, nullptr, MI_SEPARATOR)
                        : menu_add_def(problem_m, d, is_mark ? &marks[mark_no < 2 ? mark_no : 2] : nullptr);
    if (is_mark) ++mark_no;
    (void)it;
  }
}


// Fills the Control menu and keeps the two items whose texts change with their switches. Those
// texts come from functions that give the present state, so they are not language pairs in a
// table.
void add_control_menu() {
  menu_add_def(control_m, {"Parameters...     \0Параметры...      "_cp, 'p', param_screen_0,
                  " Control Problem Parameters\0 Редактирование параметров задачи"_cp,
                  "Control\\Params"});
  // The pointer is also copied into problem_menus at the end of the build, so this function must
  // run before that assignment.
  friction_item = menu_add_item(control_m, friction_item_text(), nullptr, 'f', friction_toggle_menu,
                                nullptr,
                                lang_text(" Friction Toggle.\0 В(ы)ключение трения."_cp),
                                "Control\\Frict", ITEM_PULL);
  menu_add_separator(control_m);
  // Kept so that the text can be rewritten in place when the varying mode is switched, without
  // building the tree again.
  vary_item = menu_add_item(
      control_m, vary_item_text(), nullptr, 'v', vary_toggle_menu, nullptr,
      lang_text(" Varying mode toggle.\0 В(ы)ключение режима варьирования параметра."_cp),
      "Control\\VarMode", ITEM_PULL);
  menu_add_def(control_m, {"vArying values...         \0Данные для варьирования..."_cp, 'a', vary_values_menu,
                  " Control varying mode data\0 Данные для варьирования"_cp, "Control\\VarData"});
}


// The capital inside a text shows its key. Restore and Save already use r and s, so the later rows
// move on to other letters: rEstore takes e, saVe takes v and resTore takes t. A new row needs a
// key that is still free in this menu.
void add_graphics_menu() {
  const ItemDef items[] = {
      {"H(t) RHS\0Правые части задачи Коши"_cp, 'h', rhs_shapes_item,
       "    Graphics of Dynamics Right Hand Side.\0"
       "    Просмотр графиков внешних воздействий (задача динамики)"_cp,
       "Graph\\H(t)"},
      {"Restore Pictures\0Читать картинку..."_cp, 'r', screen_image_restore_item,
       "    Restore Picture  ( Asc File Name ).\0    Просмотр (ранее) записанных картинок"_cp,
       "Graph\\Restore"},
      {"Save    (PLOT Format)\0Запись  (PLOT Format)"_cp, 's', plot_save_item,
       "    Save    Picture  in <PLOT> Format (Current Picture).\0"
       "    Запись текущего расчета в формате PLOT (для принтера)"_cp,
       "Graph\\PLOT\\Save"},
      {"rEstore (PLOT Format)\0Чтение  (PLOT Format)"_cp, 'e', plot_restore,
       "    Restore Picture  in <PLOT> Format.\0"
       "    Просмотр (ранее) записанных картинок (формат PLOT)"_cp,
       "Graph\\PLOT\\Rest"},
      {"saVe    (.PCX Format)\0Запись  (.PCX Format)"_cp, 'v', g_pcx_save,
       "    Save    Picture  in <.PCX> Format (Current Picture).\0"
       "    Запись текущего расчета в формате PCX"_cp,
       "Graph\\.PCX\\Save", 0x0181},
      {"resTore (.PCX Format)\0Чтение  (.PCX Format)"_cp, 't', g_pcx_rest,
       "    Restore Picture  in <.PCX> Format.\0"
       "    Просмотр (ранее) записанных картинок (формат PCX)"_cp,
       "Graph\\.PCX\\Rest", 0x0181},
      {"Abandon\0Пауза"_cp, 'a', screen_saver_item,
       "    Pause. (Screen saver).\0    Пауза (перерыв в работе)."_cp, "Graph\\Abandon"},
  };
  add_all(graphics_m, items, int(std::size(items)));
}
}  // namespace

// The order matters: styles come before the menus that name them, menus before their items, and
// the problem state is reset before its marks are bound to items. Run it once per pass and pair it
// with menu_tree_release.
void menu_tree_build() {
  menu_std_styles(0);
  create_menus();
  add_main_bar();
  problem_pass_reset();
  add_help_menu();
  add_system_menu();
  add_problem_menu();
  add_control_menu();
  investigation_items(eigens_m, harmonics_m, dynamics_m);
  add_graphics_menu();
  // Hands the finished menus to the problem module. It stands after add_control_menu, which sets
  // friction_item, and before the variant menus are built and the problem is set up.
  problem_menus = {{mech_variant_menu, elec_variant_menu}, eigens_m, harmonics_m, dynamics_m,
                   graphics_m, control_m, friction_item};
  variant_menu_build(0);
  variant_menu_build(1);
  // The defaults are set before problem_init runs, and both come last, when the menus and the
  // friction item exist.
  problem_defaults();
  problem_init();
}

// Frees the menus first and the variant labels after them, so no menu outlives the labels made for
// it. Clearing problem_menus then drops the pointers to the freed menus until the next build fills
// them again.
void menu_tree_release() {
  menu_free_all();
  variant_labels_free();
  problem_menus = {};
}
