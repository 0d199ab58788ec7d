// Until the menus arrive: a plain screen that waits for Alt+X.
#include "app/main_loop.h"

#include "app/startup.h"
#include "platform/keycodes.h"
#include "tui/core.h"
#include "tui/window.h"

void main_loop() {
  int w = w_open(8, 20, 14, 59, " * V I B E * ");
  w_text_at(2, 4, lang_text("Press Alt+X to leave\0Выход: Alt+X"_cp));
  while (plat_key_read() != key::alt_x) {
  }
  w_close(w);
  quit_flag = 1;
}
