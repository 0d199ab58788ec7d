// The Demo Service menu and what its items do: load and run a demo, record
// a session, set the delay; and the start of a demo named on the command line.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <strings.h>

#include "demo/demo_internal.h"
#include "files/files.h"
#include "files/iob.h"
#include "platform/platform.h"
#include "platform/regular_file.h"
#include "platform/safe_write.h"
#include "tui/core.h"
#include "tui/form.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace {
const char* const load_text = "Load  and  Run   Demo File\0Загрузить и запустить сеанс"_cp;
// demo_write and demo_record_key find the menu item by this text, so the menu and both calls must
// share the constant.
const char* const write_text = "Write Demo Session to File\0Записать сеанс в файл     "_cp;
const char* const delay_text = "Set   Demo Delay Time\0Время задержки сеанса"_cp;
// Must equal the text of the shell item in the menu tree character for character, or
// os_shell_items finds nothing.
const char* const os_shell_text = "OS Shell...\0Команда ДОС..."_cp;
// 4 << 20 is 4194304 bytes; read_text takes no more than that from a file.
constexpr std::size_t DEMO_FILE_MAX = 4u << 20;  // a demo holds at most 32767 commands anyway

std::string pending_file;  // the path named on the command line: takes the file dialog's place
// Set only while demo_service runs its menu, and null otherwise.
menu_rec* service_menu = nullptr;
// Open exactly while a session is recorded. The recorder owns it, and demo_record_key or demo_done
// closes it.
FILE* record_stream = nullptr;
std::string record_name;

void clear_marks() { demo_switches[0] = demo_switches[1] = demo_switches[2] = 0; }

// "OS Shell" in every menu of the tree (the recorder turns it off and on).
void os_shell_items(bool enable) {
  // Goes through every registered menu and compares texts in the current language.
  for (menu_rec* m = menu_registered; m; m = m->next)
    for (menu_item* it = m->first_item; it; it = it->next)
      if (it->text && std::strcmp(it->text, lang_text(os_shell_text)) == 0) {
        if (enable) it->flags &= ~MI_DISABLED;
        else it->flags |= MI_DISABLED;
      }
}

bool read_text(const std::string& path, std::string& text) {
  return plat_read_regular(path.c_str(), text, DEMO_FILE_MAX);
}

// The format must hold one %s; the 128 extra bytes are for the words around the value.
std::string formatted(const char* pair, const std::string& value) {
  std::vector<char> buf(value.size() + 128);
  std::snprintf(buf.data(), buf.size(), lang_text(pair), value.c_str());
  return buf.data();
}
std::string formatted(const char* pair, int value) {
  char buf[128];
  std::snprintf(buf, sizeof buf, lang_text(pair), value);
  return buf;
}

// Shows the information window and asks for a run mode; 0 is Cancel.
int ask_mode(const demo_record* d) {
  const int win = w_open(6, 9, 22, 70, lang_text(" Demo Information \0 Информация о сеансе "_cp));
  // Without a window there is no way to ask, so the answer is Cancel.
  if (win < 0) return 0;
  std::string name = demo_base_name(d->name);
  // Keeps the line inside the frame: 24 characters before the name, 30 of the name and the ">"
  // make 55, starting at column 2 of a window 62 columns wide.
  if (name.size() > 30) name = name.substr(0, 30);
  w_text_win(win, 1, 2, formatted("Demo File            : <%s>\0Демонстрационный файл: <%s>"_cp, name).c_str());
  w_text_win(win, 2, 2, formatted("Number of commands   :  %d\0Общее число команд    :  %d"_cp, d->count).c_str());
  w_text_win(win, 3, 2, formatted("Delay Time is [sec]  :  %d\0Время задержки [сек]  :  %d"_cp, demo_delay).c_str());
  w_text_win(win, 4, 2, formatted("Text mode windows    :  %d\0Текстовых окон всего  :  %d"_cp, d->text_windows).c_str());
  w_text_win(win, 5, 2, formatted("Graphics  windows    :  %d\0Графических окон всего:  %d"_cp, d->graph_windows).c_str());
  const int item = window_table[win].item_attr;
  w_text_win_attr(win, 7, 2, lang_text("Press <Ctrl>+<Alt>+<Left_Shift> to Stop Session.\0"
                                       "Для остановки нажмите <Ctrl>+<Alt>+<Left_Shift>."_cp), item);
  w_text_win_attr(win, 8, 2, lang_text("<Left_Shift> - Slower, <Right_Shift> - Faster. (1 sec)\0"
                                       "<Left_Shift> - медленнее, <Right_Shift> - быстрее. (1 сек)"_cp), item);
  // The position in the list is the run mode that demo_start receives: 1 automatic, 2 manual, 3
  // endless. Both lists must keep this order.
  static const char* const en[] = {"Cancel", "Run Demo and Restore (Automatic mode)",
                                   "Run Demo and Restore (User MUST press <Enter>",
                                   "Run Demo Loop        (Infinity Loop)", nullptr};
  static const char* const ru[] = {"Отменить"_cp, "Автоматический режим"_cp,
                                   "Ручной         режим (требуется нажатие <Enter>)"_cp,
                                   "Выставочный    режим (бесконечный цикл)"_cp, nullptr};
  const char* choices[5];
  const char* const* all = lang_flag == 1 ? ru : en;
  int n = 0;
  for (; all[n] && (!demo_recording || n < 2); ++n) choices[n] = all[n];
  choices[n] = nullptr;
  w_show(win);
  int mode = menu_simple(win, 10, 2, choices, 2);
  w_close(win);
  // A negative result counts as Cancel. During a recording every answer does, so no demo is
  // started from here while keys are being recorded.
  if (demo_recording || mode < 0) mode = 0;
  return mode;
}

}  // namespace

// The name needs at least one character before the ending: "a.dem" passes, ".dem" alone does not,
// and null has length 0 and gives false.
bool demo_file_name(const char* arg) {
  const std::size_t n = arg ? std::strlen(arg) : 0;
  return n > 4 && strcasecmp(arg + n - 4, ".dem") == 0;
}

void demo_status_mark(bool on, int language) {
  const int st = st_get_window();
  if (st <= 0 || !w_is_open(st)) return;
  // A lesson is marked in its own language (the menus follow at once).
  const char* const pair = "!DEMO\0!Урок"_cp;
  // "!DEMO" takes five characters and a NUL, so the Russian half starts at offset 6. The five
  // blanks wipe out either mark.
  std::string mark = !on ? "     " : language == 0 ? pair : language == 1 ? pair + 6 : lang_text(pair);
  // Where the shift keys cannot be seen, the player's own keys are shown too.
  const bool keys = !plat_shift_known();
  // The hint's own column while the player keys are displayed; -1 means that the hint has not been
  // moved.
  static int16_t saved_col = -1;
  if (keys && on) {
    mark += " +- Esc ";
    // Saved only once: a second call with the mark already on would otherwise store the shifted
    // column as the original.
    if (saved_col < 0) saved_col = st_col;
    // The hint moves right behind the mark: 5 characters and 8 for the keys put it at column 13.
    st_col = int16_t(mark.size());
  } else if (keys && saved_col >= 0) {
    // The hints go back to their own place: the line is blanked up to the
    // memory display and the current hint written again there.
    w_text_win_attr(st, 0, 0, std::string(72, ' ').c_str(), -1);
    st_col = saved_col;
    saved_col = -1;
    // The status line keeps the pointer it was given: the same text again.
    const char* hint = st_get_hint();
    st_say("", -1);
    st_say(hint, -1);
    return;
  }
  w_text_win_attr(st, 0, 0, mark.c_str(), -1);
}

void demo_set_language(int language) {
  if (language < 0) return;
  // The Demo Service menu and the System menu close; a third Esc ends the
  // main bar, and the main loop's next pass comes in the other language.
  // Either way the lesson starts on the main bar.
  key_stuff(27);
  key_stuff(27);
  // With lang_flag at 1, a lesson in language 0 queues three Esc and one in language 1 only two.
  if (language != lang_flag) key_stuff(27);
}

// Finds the file, parses it, asks for the mode and starts the demo. The record belongs to this
// function until demo_start takes it, so each way out before that has to free it.
int demo_load(menu_rec*) {
  std::string name, path;
  if (!pending_file.empty()) {
    path = pending_file;
    name = file_display_name(path);
    // Cleared at once, so that the next call opens the file dialog again.
    pending_file.clear();
  } else {
    const char* chosen = get_file_name("*.dem", 0);
    if (!chosen) return 256;
    name = chosen;
    path = file_sys_path(name);
  }
  const int wait = w_open(10, 25, 14, 55, lang_text(" Loading DEMO \0 Загрузка сеанса "_cp));
  // The notice is optional: loading goes on if its window could not be opened.
  if (wait > 0) {
    w_text_win(wait, 1, 2, lang_text(" Wait, Please. \0 Подождите, пожайлуйста. "_cp));
    w_show(wait);
  }
  auto* d = static_cast<demo_record*>(kz_alloc(1, sizeof(demo_record)));
  if (!d) {
    if (wait > 0) w_close(wait);
    return 256;
  }
  // The name goes in before parsing, because demo_parse keeps the name and the stream when it
  // clears the record.
  std::snprintf(d->name, sizeof d->name, "%s", name.c_str());
  std::string text;
  // An unreadable file is treated as empty text and so ends in the message for an empty demo.
  if (!read_text(path, text)) text.clear();
  demo_parse(d, text.data(), text.size());
  if (wait > 0) w_close(wait);
  for (int i = 0; i < d->empty_windows; ++i)
    msg_box(lang_text("Error\0Ошибка"_cp), lang_text("Empty Demo Window !\0Пустое окно !"_cp));
  // The count is also 0 when demo_parse got no memory for the commands.
  if (d->count == 0) {
    msg_box(demo_base_name(d->name).c_str(),
            lang_text("Demo File is Empty. OK ?\0 Пустой файл. "_cp));
    demo_free(d);
    return 256;
  }
  const int mode = ask_mode(d);
  if (mode == 0) {
    demo_free(d);
    // During a recording the marks stay, since one of them shows that it is running. In the same
    // way demo_mode is kept while another demo plays.
    if (!demo_recording) clear_marks();
    if (!demo_playing) demo_mode = 0;
    return 256;
  }
  demo_start(d, mode);
  return 256;
}

namespace {
// An existing demo file is replaced only when the user says so.
bool may_replace(const std::string& name) {
  std::error_code ec;
  if (!std::filesystem::exists(file_sys_path(name), ec)) return true;
  const int win = w_open(10, 14, 14, 66, lang_text(" Demo File \0 Файл демонстрации "_cp));
  if (win <= 0) return false;
  std::string shown = demo_base_name(name.c_str());
  if (shown.size() > 30) shown = shown.substr(0, 30);
  w_text_win(win, 0, 2, formatted("File <%s> exists. Replace it?\0Файл <%s> уже есть. Заменить его?"_cp, shown).c_str());
  w_show(win);
  const char* buttons[] = {lang_text(" No \0 Нет "_cp), lang_text(" Yes \0 Да "_cp), nullptr};
  const int choice = menu_simple(win, 2, 20, buttons, 1);  // "No" first: Enter loses nothing
  w_close(win);
  return choice == 1;  // Esc is "No"
}

// The recording goes to a temporary file beside the demo file and replaces
// it only when it ends complete.
SafeSave& record_save() {
  static auto* save = new SafeSave;
  return *save;
}

// Writes the end line and closes the recording; false when anything of it
// failed to reach the disk (an old file of that name then stays).
bool finish_recording() {
  demo_write_end(record_stream, record_name.c_str());
  bool ok = plat_stream_ok(record_stream);
  const bool saving = !record_save().temp_path.empty();
  if (saving) ok = ::fsync(fileno(record_stream)) == 0 && ok;
  ok = std::fclose(record_stream) == 0 && ok;
  record_stream = nullptr;
  if (!saving) return ok;
  if (!ok) {
    safe_save_abandon(record_save());
    return false;
  }
  return safe_save_commit(record_save());
}
}  // namespace

int demo_write(menu_rec* menu) {
  const char* chosen = get_file_name("*.dem", 1);
  if (!chosen) return 256;
  std::string name = chosen;
  if (!may_replace(name)) return 256;
  const int fd = safe_save_begin(record_save(), file_sys_path(name));
  FILE* f = fd > 0 ? ::fdopen(fd, "w") : nullptr;
  if (!f) {
    if (fd > 0) ::close(fd);
    safe_save_abandon(record_save());
    msg_box(lang_text("Error\0Ошибка"_cp), lang_text("Cannot create the file.\0Нельзя создать файл."_cp));
    return 256;
  }
  demo_write_header(f, demo_base_name(name.c_str()).c_str());
  const int win = w_open(10, 10, 19, 65, lang_text(" Demo Information \0 Информация о демонстрации "_cp));
  int choice = 0;
  if (win > 0) {
    std::string shown = demo_base_name(name.c_str());
    if (shown.size() > 30) shown = shown.substr(0, 30);
    w_text_win(win, 1, 2, formatted("New Demo File <%s> is OK.\0Новый файл <%s> открыт успешно."_cp, shown).c_str());
    const int item = window_table[win].item_attr;
    w_text_win_attr(win, 3, 2, lang_text("Press <Ctrl>+<Alt>+<Left_Shift>+\0Нажмите <Ctrl>+<Alt>+<Left_Shift>+"_cp), item);
    w_text_win_attr(win, 4, 2, lang_text("      <Space>   to exit writing.\0<Пробел> чтобы закончить запись."_cp), item);
    if (!plat_shift_known())
      w_text_win_attr(win, 5, 2, lang_text("(here: Alt+F10 ends writing)\0(здесь: Alt+F10 - конец записи)"_cp), item);
    static const char* const en[] = {"Cancel", "Go on writing", nullptr};
    static const char* const ru[] = {"Отменить"_cp, "Начнем записывать"_cp, nullptr};
    w_show(win);
    choice = menu_simple(win, 6, 15, lang_flag == 1 ? ru : en, 1);
    w_close(win);
  }
  if (choice != 1) {  // nothing written: an old file of that name stays as it was
    std::fclose(f);
    safe_save_abandon(record_save());
    clear_marks();
    return 256;
  }
  demo_record_to(f, demo_base_name(name.c_str()).c_str());
  if (menu) menu_disable_item(menu, lang_text(write_text));
  os_shell_items(false);
  const int st = st_get_window();
  if (st > 0 && w_is_open(st)) w_text_win_attr(st, 0, 0, lang_text("!DEMO\0!УРОК"_cp), -1);
  return 256;
}

void demo_record_to(FILE* f, const char* base_name) {
  record_stream = f;
  // The name is copied because demo_write passes the text of a temporary string.
  record_name = base_name;
  demo_switches[0] = demo_switches[2] = 0;
  demo_switches[1] = 1;
  demo_recording = 1;
}

void demo_record_key(int key) {
  if (!record_stream) return;
  const int chord = shift::left_shift | shift::ctrl | shift::alt;
  const int s = plat_shift_known() ? plat_shift_state() : 0;
  const bool end = (s & chord) == chord || key == DEMO_KEY_END_RECORDING;
  if (!end) {
    std::fprintf(record_stream, "%4x\n", unsigned(key));
    std::fflush(record_stream);
    return;
  }
  const bool written = finish_recording();
  demo_recording = 0;
  clear_marks();
  os_shell_items(true);
  if (service_menu) menu_enable_item(service_menu, lang_text(write_text));
  if (!plat_in_graphics()) {
    const int st = st_get_window();
    if (st > 0 && w_is_open(st)) w_text_win_attr(st, 0, 0, "     ", -1);
    msg_box(record_name.c_str(),
            written ? lang_text("End of demo session recording.\0Запись сеанса закончена."_cp)
                    : lang_text("Recording not written (disk full?); the old file is kept.\0"
                                "Запись не сохранена (диск полон?); старый файл цел."_cp));
  } else if (!written) {
    std::fprintf(stderr, "%s\n", lang_text("The demo recording could not be written.\0Запись демонстрации не удалась."_cp));
  }
}

void demo_done() {
  if (record_stream) finish_recording();
  demo_recording = 0;
  while (demo_playing) demo_end();
  pending_file.clear();
}

int demo_set_delay(menu_rec*) {
  const int win = w_open(10, 20, 14, 60, lang_text(" Set Delay Time \0 Установка времени задержки "_cp));
  if (win < 0) return 256;
  w_text_win(win, 1, 1, lang_text(" Demo Delay Time [ sec ] = \0 Время задержки  [ сек ] = "_cp));
  if (demo_delay > 9) demo_delay = 9;  // the field holds one digit
  // The field works on demo_delay itself through its address, so nothing is copied back after the
  // input.
  get_add_ex(1, 30, &demo_delay, "#", 1, GF_INT | GF_CLEAR);
  w_show(win);
  const int key = gets_read_current();
  w_close(win);
  if (demo_delay < 0) demo_delay = 0;
  // While recording, clear_marks would wipe the recording mark, so the marks are left alone.
  // Otherwise only Enter sets the delay mark.
  if (!demo_recording) {
    const bool set = key == 13;
    clear_marks();
    demo_switches[2] = set ? 1 : 0;
  }
  return 256;
}

// Builds the menu anew at each call, so its texts follow the current language, and deletes it
// after use.
int demo_service(menu_rec*) {
  menu_rec* m = menu_create(8, 8, lang_text(" Demo Service \0 Демонстрации "_cp), "Demo_Menu", "DEFAULT");
  if (!m) return 256;
  menu_add_item(m, lang_text(load_text), nullptr, 'l', demo_load, &demo_switches[0],
                lang_text("    Load a demo file and run it.\0    Загрузить сеанс и запустить его."_cp),
                "Demo\\Load", MI_MARK);
  menu_item* w = menu_add_item(
      m, lang_text(write_text), nullptr, 'w', demo_write, &demo_switches[1],
      lang_text("    Record the keys you type into a demo file.\0    Записать нажатые клавиши в файл сеанса."_cp),
      "Demo\\Write", MI_MARK);
  menu_add_item(m, lang_text(delay_text), nullptr, 's', demo_set_delay, &demo_switches[2],
                lang_text("    Seconds between the keys of a demo.\0    Секунды между клавишами сеанса."_cp),
                "Demo\\Delay", MI_MARK);
  // The menu is new and knows nothing of the item demo_write disabled earlier, so a running
  // recording disables it again here.
  if (demo_recording && w) w->flags |= MI_DISABLED;
  service_menu = m;
  menu_driver(m);
  // Cleared before the menu is deleted, so that demo_record_key never enables an item in a freed
  // menu.
  service_menu = nullptr;
  menu_delete(m);
  return 256;
}

// The first argument that ends in .dem and is a regular file wins; later ones are not looked at.
// Nothing is loaded here: demo_load runs when the queued keys have opened the menus.
void demo_command_line(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (!demo_file_name(argv[i])) continue;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(argv[i], ec)) continue;
    pending_file = argv[i];
    // System, "! DEMO...", "Load and Run": the file takes the dialog's
    // place; then the second choice, the automatic run.
    key_stuff(key::alt_letter('s'));
    key_stuff(13);
    key_stuff(13);
    key_stuff(13);
    // In the list of ask_mode this goes one step down from Cancel, to mode 1.
    key_stuff(key::down);
    key_stuff(13);
    return;
  }
  // A .dem name with no file behind it leads here too.
  key_stuff(key::alt_p);
  key_stuff(13);
}
