/*
 * Serves the menu items that act on the program itself rather than on a problem: information
 * texts, help, the language change and a command shell. The menu actions take the menu record and
 * return an int to the menu code. Texts are held in CP866 and go to the window library as they
 * are, while the shell writes to the terminal and converts them to UTF-8 first. For that the
 * screen must be suspended before the first plain output and resumed after the last.
 */
#include "app/system_menu.h"

#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "app/startup.h"
#include "platform/platform.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"

// Changes no language itself: it only queues keys, which are read after it returns. The sequence
// depends on the menu's layout and on the item's hot key "e", so moving or renaming the item means
// changing the list.
int lang_switch(menu_rec*) {
  // Two Esc end the pull-down and the bar; the main loop flips the language;
  // the rest walks back to the same item in the rebuilt tree.
  for (int k : {27, 27, key::right, 13, int('e')}) key_stuff(k);
  return 0;
}

int help_item_show(menu_rec* menu) {
  // The topic is set before the hook runs and stays set even if no help is shown.
  if (menu && menu->cur_item) help_keyword = menu->cur_item->help_topic;
  // help_running is 1 for the length of the hook, so a request made from inside help does not
  // start it a second time.
  if (help_hook && !help_running) {
    help_running = 1;
    help_hook();
    help_running = 0;
  }
  return 0;
}

// msg_list is passed no line count, so both tables must keep their closing nullptr. The tables are
// independent and may differ in length.
int keys_help(menu_rec*) {
  static const char* const english[] = {
      "      Help | Item of ?Help Menu.",
      "      ==========================",
      " ",
      " Use Arrow Keys to MOVE through MENU ITEMS",
      " Hit    <Enter>   to SELECT   ITEM",
      " Hit    <Esc>     to UNSELECT ITEM     (Return  to previous Menu)",
      " Hit    <F1>    for HELP    at any Time but NOT in Graphics Mode",
      " Hit <Ctrl-F1>  for PICTURE at any Time but NOT in Graphics Mode",
      " ",
      "      Items of Main Menu.",
      "      ===================",
      " Problem  - Select Investigation Problem. Get General Info.",
      " Control  - See & Change Problem Parameters.",
      " Eigens   - Control & Run Eigen Value Problem.",
      " Harmonic - Control & Run Harmonic Problem.",
      " Dynamics - Control & Run Cauchy Problem.",
      " Graphics - Graphics Actions.",
      " Quit     - Quit to MS DOS.",
      nullptr};
  static const char* const russian[] = {
      "      Навигация | Пункт меню Справки."_cp,
      "      ==============================="_cp,
      " ",
      " Используйте стрелки для ДВИЖЕНИЯ по ПУНКТАМ МЕНЮ"_cp,
      " Нажмите <Enter> для ВЫБОРА текущего пункта меню"_cp,
      " Нажмите <Esc>   для ВОЗВРАТА в предыдущее меню"_cp,
      " В любом месте (только в текстовом режиме) нажмите"_cp,
      " <F1>      - справочной информацияк текущему контексту"_cp,
      " <Ctrl-F1> - схема задачи, выбранной для решения"_cp,
      " ",
      "      Коротко о пунктах главного меню."_cp,
      "      ================================"_cp,
      " Задача      - Выбор/определение задачи для исследования."_cp,
      " Управление  - Просмотр/редактирование параметров задачи."_cp,
      " Спектр.     - Решение задачи о собственных колебаниях."_cp,
      " Вынужд.     - Решение задачи о вынужденных колебаниях."_cp,
      " Динамика    - Решение динамической задачи."_cp,
      " Графика     - Графические операции."_cp,
      " Выход       - Конец работы и выход в ДОС."_cp,
      nullptr};
  msg_list("Vibe Help", lang_flag == 1 ? russian : english);
  return 0;
}

// Works as keys_help does: two null-ended tables, of which lang_flag picks one, with 1 for
// Russian.
int about_box(menu_rec*) {
  static const char* const english[] = {
      "  VIBE - a computer course of small linear vibrations",
      " ",
      "  Eigens    - eigen frequencies and damping over a parameter range",
      "  Harmonics - complex amplitudes over the forcing frequency",
      "  Dynamics  - the motion in time under ten forcing shapes",
      " ",
      "  Demo lessons show each investigation step by step; your own",
      "  problems are typed as formulas, tested, saved and turned into C.",
      " ",
      "  Written by the VIBE developers.",
      nullptr};
  static const char* const russian[] = {
      "  VIBE - компьютерный курс малых линейных колебаний"_cp,
      " "_cp,
      "  Спектр    - собственные частоты и затухание в диапазоне параметра"_cp,
      "  Гармонич. - комплексные амплитуды в диапазоне частоты воздействия"_cp,
      "  Динамика  - движение во времени при десяти видах воздействия"_cp,
      " "_cp,
      "  Демонстрационные сеансы показывают каждое исследование по шагам;"_cp,
      "  свои задачи задаются формулами, проверяются, записываются в файл"_cp,
      "  и превращаются в модуль на языке Си."_cp,
      " "_cp,
      "  Разработчики программы VIBE."_cp,
      nullptr};
  msg_list("Vibe Label", lang_flag == 1 ? russian : english);
  return 0;
}

// The buffer needs at least 9 bytes: eight characters and the terminator. The remainders by 100
// keep each number within two digits, so the text cannot outgrow that.
int date_text(char* buffer) {
  PlatDateTime t = plat_now();
  std::snprintf(buffer, 9, "%2u/%2u/%2u", unsigned(t.month) % 100u, unsigned(t.day) % 100u,
                unsigned(t.year) % 100u);
  // %2u pads with spaces, which become zeros here: 5 March 1993 is first " 3/ 5/93", then
  // "03/05/93", and the function returns 19.
  for (char* p = buffer; *p; ++p)
    if (*p == ' ') *p = '0';
  return t.year / 100;
}

// ---- the OS shell ---------------------------------------------------------------------
namespace {
// Gives "?" when getcwd fails, for instance because the directory was removed, so the prompt still
// has something to show.
std::string current_dir() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string("?");
}

void print_version() {
  utsname u;
  if (uname(&u) == 0) std::printf("\n%s %s\n", u.sysname, u.release);
}

// The shell talks to the terminal, which reads UTF-8.
void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats first and converts afterwards, so the inserted text is converted along with the format.
// Output beyond 1023 bytes is cut off. The flush puts the text on the terminal before a command
// started next writes there by itself.
void say(const char* format, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  std::fputs(cp866::text_to_utf8(buf).c_str(), stdout);
  std::fflush(stdout);
}

// Both language halves must keep exactly one %s, since the same argument serves either.
void print_type_exit(const char* program) {
  say(lang_text("Type EXIT to Return to %s.\n\0Наберите EXIT для возврата в программу %s.\n"_cp),
      program);
}

// Reads and runs commands until EXIT in any letter case or the end of input. The prompt asks for
// the directory anew each time round.
void shell_session(const char* program) {
  print_type_exit(program);
  char line[512];
  for (;;) {
    std::printf("\n%s->>%s>", program, current_dir().c_str());
    std::fflush(stdout);
    // End of input, such as Ctrl-D, leaves the shell just as EXIT does.
    if (!std::fgets(line, sizeof line, stdin)) break;
    line[std::strcspn(line, "\r\n")] = '\0';
    std::printf("\n");
    if (strcasecmp(line, "EXIT") == 0) break;
    if (*line) {
      int status = std::system(line);
      // A normal end shows the command's own exit code. Otherwise the raw status is printed, for
      // example -1 when system could not start a process.
      int code = WIFEXITED(status) ? WEXITSTATUS(status) : status;
      say(lang_text("Return Code  = (%d).\0Код возврата = (%d)."_cp), code);
    } else {
      // An empty line runs nothing and repeats the hint on how to leave.
      print_type_exit(program);
    }
  }
}
}  // namespace

// Returns 256 on every path, whether the shell ran or was refused.
int os_shell(menu_rec*) {
  if (say_no_processes(" OS Shell \0 Команда ДОС "_cp,
                       "There is no OS shell in a web browser.\0"
                       "В веб-браузере нет командной оболочки."_cp))
    return 256;
  // The window backend has no terminal to hand over, so the user gets a message and the screen is
  // left as it is.
  if (std::strcmp(plat_backend_name(), "window") == 0) {
    msg_box(lang_text(" OS Shell \0 Команда ДОС "_cp),
            lang_text("The OS shell needs a terminal: start vibe with --backend=term.\0"
                      "Команде ДОС нужен терминал: запустите vibe с --backend=term."_cp));
    return 256;
  }
  // Remembered so that the program comes back to the directory it was in, which its relative file
  // names depend on.
  std::string dir = current_dir();
  // Handing the terminal over leaves the alternate screen: the terminal shows
  // its own screen from before the program (and earlier shells), which is
  // what clearing and showing the saved background did on the PC.
  plat_suspend();
  print_version();
  shell_session(program_path ? program_path : "vibe");
  // Done before plat_resume so that an error message lands on the plain terminal and not in the
  // program's screen.
  if (chdir(dir.c_str()) != 0) std::perror(dir.c_str());
  plat_resume();
  // The terminal showed other text meanwhile, so the windows are drawn again once the screen is
  // back.
  w_refresh();
  return 256;
}
