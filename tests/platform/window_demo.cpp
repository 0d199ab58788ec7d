// Hand check of the window backend: the CP866 character set in all colours,
// a blinking mark, the code and shift state of every key, mouse presses, and
// a graphics picture on g. Alt+X (or closing the window) ends it.
#include <cmath>
#include <cstdio>
#include <string>

#include "demo_text.h"
#include "platform/cp866.h"
#include "platform/keycodes.h"
#include "platform/platform.h"
#include "platform/raster.h"

namespace {
// Fills the text screen once, then loops: each pass flushes the screen, waits up to a second for
// an event, reports mouse presses and handles at most one key. Key reports cycle through five
// rows, while mouse reports overwrite one row. The picture is drawn into the framebuffer, separate
// from the text cells, so leaving graphics needs no redraw of the text. plat_open must succeed
// before any drawing.
void text_screen() {
  for (int r = 0; r < SCREEN_ROWS; ++r) put(r, 0, std::string(SCREEN_COLS, ' '), 0x07);
  put(0, 0, " Проверка окна \x10 Window check \x11  g: graphics, Alt+X: quit "_cp, 0x1E);
  for (int c = 0; c < 256; ++c) {
    // Colour 0 would be black on black, so every sixteenth character uses 0x07; code 179 lands at
    // row 7, column 46 in colour 3.
    Cell cell{uint8_t(c), uint8_t(c % 16 == 0 ? 0x07 : c % 16)};
    plat_put_row(2 + c / 32, 8 + (c % 32) * 2, &cell, 1);
  }
  // Foreground 15 - a never equals background a, and bit 7 stays clear, so nothing here blinks: a
  // = 7 gives 0x78.
  for (int a = 0; a < 8; ++a) put(11 + a / 4, 8 + (a % 4) * 16, std::string(" Фон/back "_cp) + std::to_string(a) + " ", uint8_t(a * 16 + 15 - a));
  put(13, 8, "Blink:"_cp, 0x07);
  put(13, 15, "██ ♥ МИГ"_cp, 0x8C);
}

void picture() {
  gr_init();
  gr_set_color(15);
  gr_rectangle(0, 0, 639, 479);
  for (int c = 1; c < 16; ++c) {
    gr_set_fill_style(GR_SOLID_FILL, c);
    gr_bar(20 + (c - 1) * 40, 20, 50 + (c - 1) * 40, 60);
  }
  gr_set_color(14);
  for (int x = 0; x < 600; x += 2) gr_put_pixel(20 + x, 250 - int(150.0 * std::sin(x / 40.0) * std::exp(-x / 300.0)), 14);
  gr_set_line_style(GR_DOTTED_LINE, GR_NORM_WIDTH);
  gr_set_color(7);
  gr_line(20, 250, 620, 250);
  gr_set_fill_style(GR_SOLID_FILL, 4);
  gr_set_color(12);
  gr_fill_ellipse(520, 400, 60, 40);
  gr_set_color(15);
  gr_set_text_justify(GR_CENTER_TEXT, GR_TOP_TEXT);
  gr_out_text_xy(320, 440, "* V I B E *  График / graphics: any key returns"_cp);
}
}  // namespace

int main() {
  plat_options.backend = "window";
  std::string error;
  if (!plat_open(error)) {
    std::fprintf(stderr, "window_demo: %s\n", error.c_str());
    return 1;
  }
  plat_mouse_show(true);
  text_screen();
  int line = 0;
  for (;;) {
    plat_cursor_set(22, 8);
    plat_console_flush();
    plat_wait_event(1000);
    int x, y;
    for (int b = 0; b < 3; ++b)
      if (int n = plat_mouse_presses(b, x, y)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "button %d x%d at %d,%d (cell %d,%d)      ", b, n, x, y, y / 8, x / 8);
        put(21, 8, buf, 0x0A);
      }
    if (!plat_key_ready()) continue;
    int code = plat_key_read();
    // In graphics the key only brings the text back; even Alt+X is used up here and does not quit.
    if (plat_in_graphics()) {
      plat_graphics_mode(false);
      continue;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "key %4d  shift %02x          ", code, plat_shift_state());
    put(15 + line, 8, buf, 0x0F);
    line = (line + 1) % 5;
    // Blanking the next row marks where the newest report ends: after row 19, row 15 is cleared.
    put(15 + line, 8, std::string(30, ' '), 0x07);
    if (code == key::alt_x) break;
    if (code == 'g') {
      picture();
      plat_graphics_mode(true);
      plat_graphics_present();
    }
  }
  plat_close();
  return 0;
}
