// Hand check of the term backend: a CP866 box with Cyrillic, a blinking
// mark, and the code of every key pressed. F10 or q ends it.
#include <cstdio>
#include <string>

#include "demo_text.h"
#include "platform/cp866.h"
#include "platform/keycodes.h"
#include "platform/platform.h"

namespace {
// Draws a double-line frame in raw CP866 bytes. Width and height count the border, so a box 60
// wide has 58 cells inside. The width must be at least 2, since a negative length would turn into
// a huge string size.
void box(int top, int left, int height, int width, uint8_t attr) {
  std::string mid(width - 2, '\xcd');
  put(top, left, "\xc9" + mid + "\xbb", attr);
  for (int r = 1; r < height - 1; ++r) put(top + r, left, "\xba" + std::string(width - 2, ' ') + "\xba", attr);
  put(top + height - 1, left, "\xc8" + mid + "\xbc", attr);
}
}  // namespace

int main() {
  plat_options.backend = "term";
  std::string error;
  if (!plat_open(error)) {
    std::fprintf(stderr, "term_demo: %s\n", error.c_str());
    return 1;
  }
  for (int r = 0; r < SCREEN_ROWS; ++r) put(r, 0, std::string(SCREEN_COLS, '\xb0'), 0x17);
  box(2, 10, 12, 60, 0x1F);
  put(3, 12, " Проверка клавиатуры \x10 Keyboard check \x11 "_cp, 0x1E);
  put(4, 12, "Press keys; F10 or q quits, s runs a command."_cp, 0x1F);
  put(5, 12, "Blink:"_cp, 0x1F);
  put(5, 19, "***"_cp, 0x9C);
  put(24, 0, " Ёлки ██▓▒░ √№ ·∙ "_cp, 0x70);
  int line = 0;
  for (;;) {
    plat_cursor_set(13, 12);
    plat_console_flush();
    plat_wait_event(1000);
    int x, y;
    if (int n = plat_mouse_presses(0, x, y)) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "left press x%d at %d,%d      ", n, x, y);
      put(12, 12, buf, 0x1A);
    }
    // The wait can end with no key pressed, so a key is read only once one is known to be there.
    if (!plat_key_ready()) continue;
    int code = plat_key_read();
    char buf[64];
    std::snprintf(buf, sizeof buf, "key %4d  shift %02x          ", code, plat_shift_state());
    put(6 + line, 12, buf, 0x1F);
    line = (line + 1) % 6;
    put(6 + line, 12, std::string(30, ' '), 0x1F);
    if (code == key::f(10) || code == 'q') break;
    if (code == 's') plat_run_command("stty -a | head -1; sleep 1");  // the terminal handed over
  }
  plat_close();
  std::printf("term_demo: done\n");
  return 0;
}
