// The browser's list window: the display lines of one directory under a
// header, a cursor line, paging, the sort keys and the file operations.
#include <cstdio>
#include <cstring>
#include <string>

#include "files/browser.h"
#include "files/files.h"
#include "platform/keycodes.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/mouse.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace {
// Both sizes follow from the inner window browser_run_list opens: rows 3 to 22 give 20 lines,
// columns 40 to 78 give 39. Change them together.
constexpr int VISIBLE = 20;
constexpr int LINE_COLS = 39;

// The context object of the list (what the mouse layer reads).
struct FileListState {
  int window;
  // Entries only; the closing "<The END>" line sits at row count and can never be the cursor line.
  int count;
  int current;
  // Index of the entry on the window's top row; current stays within view to view + VISIBLE - 1.
  int view;
};

const char* const list_hint = "sort:ONESDTR ESC Up Dn PgUp PgDn Home End Enter F5 F6 F7 F8 ";
const key_name list_keys[] = {
    {27, "ESC"},  {328, "Up"},  {336, "Dn"},  {329, "PgUp"}, {337, "PgDn"}, {327, "Home"},
    {335, "End"}, {13, "Enter"}, {319, "F5"}, {320, "F6"},   {321, "F7"},   {322, "F8"},
    {'o', "O"},   {'n', "N"},   {'e', "E"},   {'s', "S"},    {'d', "D"},    {'t', "T"},
    {'r', "R"},   {0, nullptr}};

// A screen row becomes an entry index through view: with view 5, the row three below w.top is
// entry 8. Inside the window but past the last entry, as on the end line, the answer is -1 rather
// than a move.
MouseAnswer list_mouse_answer(const ctx_rec* ctx, int row, int col) {
  const auto* s = static_cast<const FileListState*>(ctx->object);
  if (!s || !w_is_open(s->window)) return {0, 0};
  const w_rec& w = window_table[s->window];
  if (row < w.top || row > w.bottom || col < w.left || col > w.right) return {0, 0};
  const int hit = s->view + row - w.top;
  if (row - w.top >= VISIBLE || hit >= s->count) return {-1, 0};
  return mouse_list_move(s->current, hit, key::down, key::up);
}

void mark(const FileListState& s, int attr) {
  w_gotoxy_win(s.window, s.current, 0);
  w_attr(s.window, attr, LINE_COLS);
}

// Needs at least one entry, since with count 0 the clamp gives -1; dir_browser returns before
// showing an empty listing. The old line loses its highlight before current changes, because mark
// works on current.
void move_to(FileListState& s, int to) {
  if (to < 0) to = 0;
  if (to >= s.count) to = s.count - 1;
  const w_rec& w = window_table[s.window];
  mark(s, w.text_attr);
  s.current = to;
  if (s.current < s.view) w_scroll_view(s.window, 1, s.view - s.current), s.view = s.current;
  // Scrolls just far enough to make the new line the bottom one. PgDn from entry 19 with view 0
  // goes to 39: the scroll is 39 - 20 + 1 - 0 = 20 and view becomes 20.
  if (s.current >= s.view + VISIBLE) {
    w_scroll_view(s.window, 2, s.current - VISIBLE + 1 - s.view);
    s.view = s.current - VISIBLE + 1;
  }
  mark(s, w.select_attr);
}

// A sort key letter; false for any other key.
bool sort_key(int k) {
  switch (kz_toupper(k)) {
    case 'O': browser_sort_key = browser_sort_key == SORT_NONE ? SORT_NAME : SORT_NONE; break;
    case 'N': browser_sort_key = SORT_NAME; break;
    case 'E': browser_sort_key = SORT_EXT; break;
    case 'S': browser_sort_key = SORT_SIZE; break;
    case 'D': browser_sort_key = SORT_DATE; break;
    case 'T': browser_sort_key = SORT_TIME; break;
    // Returns at once so that the flipped direction survives; the other letters fall through to
    // the reset to ascending.
    case 'R': browser_sort_dir = int16_t(!browser_sort_dir); return true;
    default: return false;
  }
  browser_sort_dir = 1;
  return true;
}

void not_norton(int k) {
  const char* title = k == key::f(2) ? "Menu" : k == key::f(3) ? "View" : k == key::f(4) ? "Edit"
                                                                                       : "PullDn";
  msg_box(title, "Your Are Not in Norton. Function Not Available.");
}

std::string header() {
  const char sep = browser_separator();
  char buf[80];
  std::snprintf(buf, sizeof buf,
                lang_text("  Name     %c  Size   %c  Date  %c Time\0"
                          "  Имя      %c  Размер %c  Дата  %c Время"_cp),
                sep, sep, sep);
  return buf;
}

std::string title_of(const BrowserListing& l) {
  std::string t = file_grid_name(file_display_name(l.dir.string()));
  // Keeps the end of a long path, where the current directory is: 3 dots and the last 34
  // characters make 37.
  if (t.size() > 37) t = "..." + t.substr(t.size() - 34);
  return t;
}

// The dialogs over the list leave their own hints on the status line.
void say_hint() {
  if (st_get_window() > 0) st_say(list_hint, -1);
}

// Searches the first screenful only, because the list opens with view 0 and a cursor further down
// would be out of sight.
int first_cursor(const BrowserListing& l, const std::string& name) {
  if (name.empty()) return 0;
  for (int i = 0; i < int(l.entries.size()) && i < VISIBLE; ++i)
    if (l.entries[std::size_t(i)].is_dir && l.entries[std::size_t(i)].name == name) return i;
  return 0;
}

// Sets chosen only for LIST_SELECT. LIST_AGAIN makes dir_browser read and sort the directory
// afresh.
int run_keys(const BrowserListing& l, FileListState& s, int& chosen) {
  for (;;) {
    const int k = key_get();
    if (k == key::enter || k == key::ctrl_enter) {
      chosen = s.current;
      return LIST_SELECT;
    }
    if (k == key::esc || k == key::f(10)) return LIST_ESC;
    // Codes from 256 up are keys such as Up (328), not letters, and must not reach the sort test.
    if (k < 256 && sort_key(k)) return LIST_AGAIN;
    if (k == key::up) move_to(s, s.current - 1);
    else if (k == key::down) move_to(s, s.current + 1);
    else if (k == key::pgup) move_to(s, s.current - VISIBLE);
    else if (k == key::pgdn) move_to(s, s.current + VISIBLE);
    else if (k == key::home) move_to(s, 0);
    else if (k == key::end) move_to(s, s.count - 1);
    else if (k >= key::f(5) && k <= key::f(8)) {
      // True means the operation was confirmed, even if it then failed, so the directory is read
      // again. After a cancel the list stands and only the hint needs restoring.
      if (browser_operation(k, l.dir, l.entries[std::size_t(s.current)])) return LIST_AGAIN;
      say_hint();
    } else if (k == key::f(2) || k == key::f(3) || k == key::f(4) || k == key::f(9)) {
      not_norton(k);
      say_hint();
    }
  }
}

void busy_keys(int flag) {
  for (int n = 5; n <= 8; ++n) key_busy(key::f(n), flag);
}
}  // namespace

int browser_run_list(const BrowserListing& l, const std::string& cursor_name, int& chosen) {
  const std::string title = title_of(l);
  const int outer = w_open_full(1, 39, 23, 79, title.c_str(), 0x26, 0, 0, 1, ' ');
  if (outer < 0) return LIST_ESC;
  ctx_push(CTX_WINDOW, nullptr, outer, 0, nullptr, nullptr);
  w_text_win(outer, 0, 0, header().c_str());
  const int count = int(l.entries.size());
  // One row more than the entries, for the end line.
  const int inner = w_open_full(3, 40, 22, 78, nullptr, W_SHOWN, count + 1, LINE_COLS, 1, ' ');
  if (inner < 0) {
    ctx_pop();
    w_close(outer);
    return LIST_ESC;
  }
  for (int i = 0; i < count; ++i) w_text_win(inner, i, 0, l.entries[std::size_t(i)].line.c_str());
  w_text_win(inner, count, 0, lang_text("<The END>\0<Конец>"_cp));
  // The context holds a pointer to this local, so it must be popped before the function returns.
  FileListState s{inner, count, 0, 0};
  s.current = first_cursor(l, cursor_name);
  mark(s, window_table[inner].select_attr);
  // Taken before say_hint replaces it, to be put back at the end.
  const char* previous_hint = st_get_hint();
  say_hint();
  mouse_ctx_hooks[CTX_FILE] = list_mouse_answer;
  ctx_push(CTX_FILE, &s, inner, 1, list_keys, list_hint);
  busy_keys(1);
  const int result = run_keys(l, s, chosen);
  busy_keys(0);
  // Contexts and windows are undone in reverse order of opening, inner before outer.
  ctx_pop();
  w_close(inner);
  ctx_pop();
  w_close(outer);
  if (st_get_window() > 0) st_say(previous_hint ? previous_hint : "", -1);
  return result;
}
