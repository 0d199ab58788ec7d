// The two standard message boxes: one line with an OK button, and a list
// of lines with an OK button.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/cp866.h"
#include "platform/platform.h"
#include "tui/core.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace {
// Both boxes end in menu_simple, which reads its strings up to a null, so each language's
// one-button list carries its own terminator. A box sizes its window from the text, fills it,
// shows it, and only then lets menu_simple wait for a key before closing it. When msg_unattended
// is set, the text goes to msg_to_stderr instead and no window is opened.
const char* const ok_en[] = {" OK ", nullptr};
const char* const ok_ru[] = {" Да "_cp, nullptr};

const char* const* ok_button() { return lang_flag == 1 ? ok_ru : ok_en; }
int len(const char* s) { return s ? int(std::strlen(s)) : 0; }

// Only spaces are trimmed, not tabs: "  a b " has its first non-blank at 2 and its last at 4,
// giving "a b". Null and all-blank strings both give an empty string.
std::string blanks_trimmed(const char* s) {
  std::string t = s ? s : "";
  const auto first = t.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return t.substr(first, t.find_last_not_of(' ') - first + 1);
}
}  // namespace

int16_t msg_unattended = 0;

void msg_to_stderr(const char* title, const char* const* lines) {
  std::string text;
  for (int i = 0; lines && lines[i]; ++i) {
    const std::string line = blanks_trimmed(lines[i]);
    // Blank lines are dropped and the rest joined by single spaces, so the title "Error" with the
    // lines " Disk ", "" and "full" prints as "vibe: Error: Disk full".
    if (!line.empty()) text += (text.empty() ? "" : " ") + line;
  }
  const std::string head = blanks_trimmed(title);
  std::fprintf(stderr, "vibe: %s%s%s\n", cp866::text_to_utf8(head).c_str(), head.empty() ? "" : ": ",
               cp866::text_to_utf8(text).c_str());
}

int msg_box(const char* title, const char* text) {
  if (!text) text = "<Null>";
  if (msg_unattended) {
    const char* const lines[] = {text, nullptr};
    msg_to_stderr(title, lines);
    return 0;
  }
  int d = std::max({len(text), len(title), 25});
  // The box opens at the cursor and slides up until its bottom is at most row 21: a cursor on row
  // 20 gives rows 20 to 23, moved to 18 to 21.
  int top = screen_cur_row, bottom = top + 3;
  while (bottom > 21) --top, --bottom;
  int left = screen_cur_col, right = left + d + 3;
  while (right > 76) --left, --right;
  bool colour = colour_switch != 0;
  int b = col_bg * (colour ? col_red : col_lightgray);
  int text_attr = b + (colour ? col_lightgray + col_bright : col_black);
  int frame_attr = colour ? col_brown + col_bright + col_bg * col_red : direct_text_attr;
  int win = w_open_full(top, left, bottom, right, title, W_FRAMED, 0, 0, 7, ' ');
  if (win < 0) return -1;
  w_rec& w = window_table[win];
  w_clear_win(win, b);
  w.border_attr = w.title_attr = int16_t(frame_attr);
  w.text_attr = int16_t(text_attr);
  // Centres the text: with 25 as the widest value, right - left is 28, so a 5-character text
  // starts at (28 - 5 - 2) / 2 + 1 = 11.
  w_text_win(win, 0, (right - left - len(text) - 2) / 2 + 1, text);
  w_show(win);
  vio_beep();
  menu_simple(win, 1, (right - left - 23) / 2 + 7, ok_button(), 1);
  w_close(win);
  return 0;
}

// The box is at least as wide as its button.
int msg_list(const char* title, const char* const* lines) {
  int n = 0, w = 0;
  bool cut = false;
  // At most 21 lines are counted, which makes the tallest box run from row 0 to row 24. The
  // unattended path below passes the whole list on, without this limit.
  while (lines && lines[n] && n < 21) {
    int l = len(lines[n++]);
    if (l > 76) cut = true;
    w = std::max(w, std::min(l, 76));
  }
  if (n == 0) return 0;
  if (msg_unattended) {
    msg_to_stderr(title, lines);
    return 0;
  }
  w = std::max(w, 4);
  int top = (25 - n) / 2 - 2, left = cut ? 0 : (80 - w) / 2 - 1;
  int win = w_open_full(top, left, top + n + 3, left + w + 2, title, 0x42, 0, 0, 1, ' ');
  // Unlike msg_box, a window that cannot be opened is not reported to the caller: the result is 0
  // either way.
  if (win < 0) return 0;
  for (int j = 0; j < n; ++j) w_write_part(win, j, 1, lines[j], 0, 76, -1);
  w_show(win);
  menu_simple(win, n, w / 2 - 2, ok_button(), 1);
  w_close(win);
  return 0;
}

// A true result means the caller must give up the operation, as w_print does; the user has already
// been told why.
bool say_no_processes(const char* title, const char* what) {
  if (plat_runs_commands()) return false;
  msg_box(lang_text(title), lang_text(what));
  return true;
}
