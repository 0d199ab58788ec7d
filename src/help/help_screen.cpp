// One help topic on the screen: its lines with their items, scrolling,
// choosing an item, printing.
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "help/help.h"
#include "help/help_internal.h"
#include "platform/platform.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/mouse.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace {
// The item chosen last: help_keyword points here after Enter on an item.
char chosen_target[HELP_NAME_MAX + 1];

// Handed to ctx_push together with the screen's context. The entry with a null name closes the
// table, so new keys go before it.
const key_name screen_keys[] = {
    {key::esc, "ESC"},       {key::f1, "F1"},     {int16_t(key::alt_f(1)), "ALT_F1"},
    {key::tab, "TAB"},       {key::shift_tab, "BTAB"}, {key::enter, "Enter"},
    {key::up, "Up"},         {key::down, "Dn"},   {key::pgup, "PgUp"},
    {key::pgdn, "PgDn"},     {key::home, "Home"}, {key::end, "End"},
    {0, nullptr}};

// The record that keeps the view of the topic now on the screen. Unless that topic is an unpushed
// one, the history must hold at least one entry, or the index would be -1; help_main pushes before
// it opens a screen.
help_history_entry& entry() {
  return help_showing_unpushed ? help_unpushed : help_history[help_history_count - 1];
}

// A pushed topic is itself the top entry, so going back needs a second one below it. An unpushed
// topic has no entry, so a single one is enough.
bool older_entry() {
  return help_showing_unpushed ? help_history_count >= 1 : help_history_count >= 2;
}

// An index outside the list is ignored, so the -1 that stands for no selection can be passed as it
// is.
void paint_item(const help_screen& s, int i, int attr) {
  if (i < 0 || i >= int(s.items.size())) return;
  const help_item& it = s.items[size_t(i)];
  w_text_win_attr(s.win, it.line, it.column, it.text.c_str(), attr);
}

// Writes the topic's lines into the window and collects the items.
void fill(help_screen& s, FILE* f, int lines, int cols) {
  const int text_attr = window_table[s.win].text_attr;
  const int item_attr = window_table[s.win].item_attr;
  for (int k = 0; k < lines; ++k) {
    // Lines are read in sequence from wherever the stream stands, so help_find_topic must have
    // been called with seek set just before.
    HelpLine line = help_parse_line(help_read_line(f));
    if (int(line.text.size()) > cols) line.text.resize(size_t(cols));
    if (!line.text.empty()) w_text_win_attr(s.win, k, 0, line.text.c_str(), text_attr);
    for (auto& item : line.items) {
      // Leaving the loop at the first item past the edge relies on the items being in column
      // order.
      if (item.column >= cols) break;
      // With cols 10 and an item at column 7, only the first 3 characters are kept. The target
      // stays whole, so a cut item still leads to its topic.
      std::string shown = item.shown.substr(0, size_t(cols - item.column));
      s.items.push_back({int16_t(k), int16_t(item.column), shown, item.target});
      if (!shown.empty()) w_text_win_attr(s.win, k, item.column, shown.c_str(), item_attr);
    }
  }
}

// The status line keeps the pointer it is given: the text lives here until
// the next help screen.
char status_line[96];

// The keys named are those that would do something now: one item, no older topic and no scrolling
// give "ESC;F1;Enter-Items;". The selection must therefore be set before this is called.
const char* status_text(const help_screen& s, bool scrollable) {
  std::string t = "ESC;F1;";
  if (older_entry()) t += "ALT_F1;";
  if (s.items.size() > 1) t += "TAB/BTAB/";
  if (s.selected >= 0) t += lang_text("Enter-Items;\0Enter-Выбор;"_cp);
  if (scrollable)
    t += lang_text("Up/Dn/PgUp/PgDn/Home/End-Scroll\0Up/Dn/PgUp/PgDn/Home/End-Скроллинг"_cp);
  std::snprintf(status_line, sizeof status_line, "%s", t.c_str());
  return status_line;
}

// The selection stops at both ends instead of wrapping: with three items, a step of 1 from index 2
// does nothing. The old item gets its plain colour back before the index changes.
void move_selection(help_screen& s, int step) {
  if (s.items.size() < 2 || s.selected < 0) return;
  const int next = s.selected + step;
  if (next < 0 || next >= int(s.items.size())) return;
  paint_item(s, s.selected, window_table[s.win].item_attr);
  s.selected = next;
  paint_item(s, s.selected, window_table[s.win].select_attr);
}

// The messages overwrite the key hints, so the status is passed in and put back after the wait,
// whether or not printing worked.
void print_window(int win, const char* status) {
  st_say(lang_text("Printing\0Печать"_cp), -1);
  if (w_print(win) != 0)
    st_say(lang_text("Printing failed: the print file cannot be written.\0"
                     "Печать не удалась: файл печати не записан."_cp), -1);
  time_wait(100);
  st_say(status, -1);
}

// Enter on the selected item; true when the screen ends with 13.
bool choose(const help_screen& s) {
  if (s.selected < 0) return false;
  const std::string& target = s.items[size_t(s.selected)].target;
  // Commands are tested first because they are not topic names and the index search would reject
  // them. The result is false, so the help screen stays open afterwards.
  if (help_target_is_command(target)) {
    help_run_command(help_command_of(target));
    return false;
  }
  // This only asks whether the topic exists: with seek 0 neither the stream nor help_cur_file
  // moves. help_main searches again with seek set.
  if (help_find_topic(target.c_str(), 0) == 0) {
    help_warn("NO Help found for Item <%s>.\0Для слова <%s> справочной информации нет."_cp,
              target.c_str());
    return false;
  }
  // The item's own string dies with the help_screen when help_std_handler returns, while help_main
  // reads help_keyword after that. The static copy outlives both.
  std::snprintf(chosen_target, sizeof chosen_target, "%s", target.c_str());
  help_keyword = chosen_target;
  return true;
}

int run_keys(help_screen& s, int lines, int h, bool scrollable, const char* status) {
  for (;;) {
    const int k = key_get();
    switch (k) {
      case key::tab: move_selection(s, 1); break;
      case key::shift_tab: move_selection(s, -1); break;
      case key::enter:
        if (choose(s)) return key::enter;
        break;
      case key::esc: return key::esc;
      case key::f(5): print_window(s.win, status); break;
      case key::home: case key::up: case key::pgup:
        // Direction 1 moves the view up and 2 moves it down. For 50 lines in a window of 21, Home
        // asks for 50 rows, PgUp for 21 and Up for 1.
        if (scrollable) w_scroll_view(s.win, 1, k == key::home ? lines : k == key::up ? 1 : h);
        break;
      case key::end: case key::down: case key::pgdn:
        if (scrollable) w_scroll_view(s.win, 2, k == key::end ? lines : k == key::down ? 1 : h);
        break;
      default:
        // With no older topic, Alt+F1 falls through to the beep and the screen stays.
        if (k == key::alt_f(1) && older_entry()) return k;
        vio_beep();
        break;
    }
  }
}
}  // namespace

// The topic number is not checked here: it must come from help_find_topic called with seek set,
// which also leaves the stream at the topic's first line. Returns the key that ended the screen,
// or 0 when none could be shown.
int help_std_handler(int file, int topic) {
  if (!help_index || file < 0 || file >= help_index->files || !help_index->groups[file]) return 0;
  const help_rec& t = help_index->groups[file][topic];
  const int width = std::clamp<int>(t.flag, 1, HELP_WIDTH_MAX);
  const int lines = std::max<int>(t.count, 1);
  const int h = std::min(lines, 21);
  const bool scrollable = lines > h;
  // Centres the window: 10 lines give top 7 and bottom 18, and the full 21 give top 1 and bottom
  // 23.
  const int top = (24 - h) / 2, left = (78 - width) / 2;
  // The widest topic would end one column past the screen; it keeps its
  // right frame on the last column instead.
  const int right = std::min(79, left + width + 2);
  const int flags = 0x1002 | (scrollable ? 0x410 : 0);
  help_screen s{};
  s.win = w_open_full(top, left, top + h + 1, right,
                      lang_text(" * Help Screen * \0 Справочная информация"_cp), flags, lines + 2,
                      width + 2, 3, ' ');
  if (s.win < 0) {
    help_warn("Error opening w_help window.\0Ошибка открытия окна w_help"_cp);
    return 0;
  }
  fill(s, help_index->streams[file], lines, width + 2);
  help_history_entry& e = entry();
  if (scrollable) {
    // The view is first brought to the top, so that the saved row can be applied as a distance
    // from there: a view_row of 12 becomes 12 rows down.
    w_scroll_view(s.win, 1, lines);
    e.scrollable = 1;
    if (e.view_row > 0) w_scroll_view(s.win, 2, e.view_row);
  }
  s.selected = s.items.empty() ? -1 : 0;
  // A fresh entry holds -1, -1, which matches no item, so the first one stays selected. A topic
  // returned to gets back the item it was left on.
  for (size_t i = 0; i < s.items.size(); ++i)
    if (s.items[i].line == e.item_line && s.items[i].column == e.item_col) s.selected = int(i);
  paint_item(s, s.selected, window_table[s.win].select_attr);
  // The window keeps its cursor in view: put it where the view starts, or
  // the selected item's line would decide what is shown.
  w_gotoxy_win(s.win, window_table[s.win].view_row, 0);
  w_show(s.win);
  const char* const status = status_text(s, scrollable);
  st_say(status, -1);
  help_mouse_install();
  ctx_push(CTX_HELP, &s, s.win, 1, screen_keys, status);
  const int result = run_keys(s, lines, h, scrollable, status);
  // The view is saved while the window is still open, because view_row is read from its table
  // entry.
  help_history_entry& saved = entry();
  saved.scrollable = scrollable ? 1 : 0;
  saved.view_row = window_table[s.win].view_row;
  const bool any = s.selected >= 0;
  saved.item_line = any ? s.items[size_t(s.selected)].line : int16_t(-1);
  saved.item_col = any ? s.items[size_t(s.selected)].column : int16_t(-1);
  // The context holds a pointer to the local s, which the mouse answer reads, so it must be
  // removed before this function returns.
  ctx_pop();
  w_close(s.win);
  return result;
}

void help_run_command(const std::string& command) {
  if (say_no_processes(" Command \0 Команда "_cp,
                       "Commands cannot be run in a web browser.\0"
                       "В веб-браузере команды не выполняются."_cp))
    return;
  w_show_background();
  std::printf("\n>%s\n", command.c_str());
  // Flushed so that the command line appears ahead of whatever the command itself prints.
  std::fflush(stdout);
  mouse_hide();
  const int status = plat_run_command(command);
  // A normal exit gives its exit code. Otherwise, as after a signal, the raw status is kept; it is
  // not zero, so it counts as a failure below.
  const int rc = WIFEXITED(status) ? WEXITSTATUS(status) : status;
  std::printf("\nReturn value is (%d).\n", rc);
  std::fflush(stdout);
  plat_sleep_ms(2000);
  w_refresh();
  mouse_show();
  if (rc != 0) {
    const char* lines[] = {"Cannot execute command:", command.c_str(), nullptr};
    msg_list("Error", lines);
    plat_sleep_ms(2000);
  }
}

namespace {
// Gives {0, 0} when the window is closed or the pointer is outside it, and {-1, 0} when it is
// inside but on no item.
MouseAnswer help_mouse_answer(const ctx_rec* ctx, int row, int col) {
  const auto* s = static_cast<const help_screen*>(ctx->object);
  if (!s || !w_is_open(s->win)) return {0, 0};
  const w_rec& w = window_table[s->win];
  if (!mouse_hit(s->win, row, col)) return {0, 0};
  for (size_t i = 0; i < s->items.size(); ++i) {
    const help_item& it = s->items[i];
    const int r = w.top + 1 + it.line - w.view_row;
    const int c = w.left + 1 + it.column - w.view_col;
    if (r == row && col >= c && col < c + int(it.text.size()))
      return mouse_list_move(s->selected, int(i), key::tab, key::shift_tab);
  }
  return {-1, 0};
}
}  // namespace

void help_mouse_install() { mouse_ctx_hooks[CTX_HELP] = help_mouse_answer; }
