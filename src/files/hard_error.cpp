// The critical-error window: Retry, Abort or Esc for a failing medium.
// It reads the keyboard directly, past the key handlers and the demo, and
// shows itself on the text screen even when graphics mode is on.
#include <cstdio>
#include <string>

#include "files/iob.h"
#include "platform/keycodes.h"
#include "platform/platform.h"
#include "tui/core.h"
#include "tui/msgbox.h"
#include "tui/window.h"

const char* hard_error_drive = nullptr;

namespace {
std::string window_title(int device_word) {
  char buf[96];
  if (hard_error_drive) {
    std::string medium = hard_error_drive;
    if (medium.size() > 30) medium = "..." + medium.substr(medium.size() - 27);
    std::snprintf(buf, sizeof buf, "Disk Error on Drive <%s>.", medium.c_str());
  } else {
    std::snprintf(buf, sizeof buf, "Disk Error on Drive <%c>.", 'A' + (device_word & 0xFF));
  }
  return buf;
}

int ask(int win) {
  for (;;) {
    w_text_win(win, 0, 0, " (R)etry ,(A)bort or Press <ESC> ? ");
    plat_console_flush();
    const int k = plat_key_read();
    if (k == key::esc) return HARD_FAIL;
    if (k == 'R' || k == 'r') return HARD_RETRY;
    if (k == 'A' || k == 'a') return HARD_ABORT;
  }
}
}  // namespace

int hard_error_handler(int /*error_word*/, int device_word) {
  // In graphics mode the text screen is frozen under the picture; it is
  // shown for the question and the picture comes back after it.
  const bool graphics = plat_in_graphics();
  const int16_t frozen = screen_frozen;
  if (graphics) plat_graphics_mode(false);
  screen_frozen = 0;
  int answer = HARD_FAIL;
  if (device_word & 0x8000) {
    msg_box("Hard Error", " * Device ERROR * ");
  } else {
    const std::string title = window_title(device_word);
    const int win = w_open(10, 15, 12, 60, title.c_str());
    if (win > 0) {
      answer = ask(win);
      w_close(win);
    }
  }
  screen_frozen = frozen;
  if (graphics) plat_graphics_mode(true);
  return answer;
}
