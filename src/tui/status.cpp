// The status line, the clock, the free-memory display, the error watch
// and the timed wait. Displays write only when their text changes.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "platform/platform.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/msgbox.h"
#include "tui/window.h"

int16_t st_row = 0, st_col = 0;
int dos_errno = 0;

namespace {
int16_t status_window = 0;
int16_t last_len = 0;
const char* current_hint = nullptr;
// Every text the status line has shown, kept: callers save the hint shown
// and put it back later, and a text they passed may have been a temporary.
// The texts are few (menu hints and a handful of messages).
std::unordered_set<std::string>& shown_texts() {
  static std::unordered_set<std::string> texts;
  return texts;
}

int16_t clock_win = 0, clock_row = 0, clock_col = 0, clock_attr = -1;
char clock_shown[9] = "";
char memory_shown[11] = "          ";
constexpr int MEMORY_COL = 72;  // of the status line

bool window_usable(int win) { return win > 0 && w_is_open(win); }
}  // namespace

// ---- status line ------------------------------------------------------------------
int st_set_window(int win) {
  int previous = status_window;
  status_window = int16_t(win);
  last_len = 0;
  return previous;
}

int st_set_pos(int row, int col) {
  int previous = st_row * 256 + st_col;
  st_row = int16_t(row), st_col = int16_t(col);
  return previous;
}

int st_get_window() { return status_window; }
const char* st_get_hint() { return current_hint; }

int st_say(const char* text, int attr) {
  if (!window_usable(status_window)) {
    kz_errno = KZ_WINDOW_NOT_OPEN;
    return -1;
  }
  current_hint = text ? shown_texts().insert(text).first->c_str() : nullptr;
  int n = text ? int(std::strlen(text)) : 0;
  if (text) w_text_win_attr(status_window, st_row, st_col, text, attr);
  else w_gotoxy_win(status_window, st_row, st_col);
  if (last_len > n) {
    const w_rec& w = window_table[status_window];
    std::string fill(size_t(last_len - n), char(w.fill_char));
    w_text_win_attr(status_window, st_row, st_col + n, fill.c_str(), w.fill_attr);
  }
  // Text or blanks over the free-memory figure: it is written again.
  if (st_col + std::max(n, int(last_len)) > MEMORY_COL) memory_shown[0] = '\0';
  last_len = int16_t(n);
  return 0;
}

// ---- clock -----------------------------------------------------------------------------
void clock_set(int win, int row, int col, int attr) {
  clock_win = int16_t(win), clock_row = int16_t(row), clock_col = int16_t(col);
  clock_attr = int16_t(attr);
  clock_shown[0] = '\0';  // the new place gets the time at the next tick
}

void clock_get(int& win, int& row, int& col, int& attr) {
  win = clock_win, row = clock_row, col = clock_col, attr = clock_attr;
}

void clock_tick() {
  if (ctx_graphics() || !window_usable(clock_win)) return;
  char now[16];
  time_now(now);
  now[8] = '\0';
  if (std::strcmp(now, clock_shown) == 0) return;
  std::strcpy(clock_shown, now);
  w_text_win_attr(clock_win, clock_row, clock_col, now, clock_attr);
}

// ---- error watch -------------------------------------------------------------------------
// A DOS program reported its free far memory; here it is the memory the
// system still has available, in kilobytes, so that it fits the display.
long kz_coreleft() {
  long kb = plat_free_memory_kb();
  return kb < 0 ? 0 : kb > 999999 ? 999999 : kb;
}

void sys_check_errno() {
  if (ctx_graphics()) return;
  if (kz_errno != KZ_OK) {
    char text[96];
    std::snprintf(text, sizeof text, "(kz_,,_dos)errno := (%d %d %d) CoreL = %ld", kz_errno, errno,
                  dos_errno, kz_coreleft());
    call_unregister(sys_check_errno);
    msg_box(lang_text("LOSE Control\0 Ошибка !!! "_cp), text);
    call_register(sys_check_errno, "sys_check_errno");
    kz_errno = KZ_OK;
    errno = 0;
    dos_errno = 0;
    return;
  }
  if (!window_usable(status_window)) return;
  char text[sizeof memory_shown];
  std::snprintf(text, sizeof text, "%6ld", kz_coreleft());
  if (std::strcmp(text, memory_shown) == 0) return;
  std::memcpy(memory_shown, text, sizeof text);
  w_text_win_attr(status_window, st_row, MEMORY_COL, memory_shown, -1);
}

// ---- timed wait ----------------------------------------------------------------------------
// Counts whole minutes as well, so that a wait near a full minute still ends
// when a sample misses its last hundredth.
namespace {
// until_key: ends as soon as a key waits, and sleeps where a key wakes it.
bool timed_wait(int hundredths, bool until_key) {
  char start[16], now[16];
  time_now(start);
  for (;;) {
    call_idle();
    if (until_key && key_ready()) return true;
    time_now(now);
    char d[16];
    std::strcpy(d, start);
    time_diff(d, now);
    int h, m, s, hs;
    if (std::sscanf(d, "%d:%d:%d.%d", &h, &m, &s, &hs) != 4) return false;
    long elapsed = ((h * 60L + m) * 60L + s) * 100L + hs;
    if (elapsed >= hundredths) return false;
    long left_ms = (hundredths - elapsed) * 10;
    // A key ends the wait for one at once, so that wait may sleep longer
    // between the key-loop calls.
    const long slice_limit_ms = until_key ? 50 : 10;
    int slice_ms = int(left_ms < slice_limit_ms ? left_ms : slice_limit_ms);
    if (until_key) plat_wait_event(slice_ms);
    else plat_sleep_ms(slice_ms);
  }
}
}  // namespace

void time_wait(int hundredths) { timed_wait(hundredths, false); }
bool time_wait_key(int hundredths) { return timed_wait(hundredths, true); }
