// Explanation windows: a framed text box on the text screen, or a box drawn
// over the picture in graphics mode with the picture under it saved and put
// back. The character 0xDC inside a line switches to highlighted text and back.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "demo/demo_internal.h"
#include "graphics/plot.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "tui/core.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace {
const char* const title_word = "Поясняющая информация"_cp;
const char* const press_enter = "   Нажмите <Enter>   "_cp;
// The longest title fits exactly: 21 characters for the words and 7 more for a three-digit number
// such as " (255).".
constexpr int TITLE_MIN = 28;

// The 0xDC marks are counted as well, so a highlighted line asks for a little more width than it
// shows; a window without lines gives 0.
int longest(const demo_window* w) {
  int n = 0;
  for (int i = 0; i < w->nlines; ++i) n = std::max(n, int(std::strlen(w->lines[i])));
  return n;
}

std::string title_of(const demo_window* w) {
  char t[64];
  std::snprintf(t, sizeof t, "%s (%d).", title_word, w->number & 0xFF);
  return t;
}

// A window command carries no window number, it takes whatever cur_window points at. A skipped
// window must therefore step on too, or later commands would show the wrong text.
void advance(demo_record* d) {
  if (d->cur_window) d->cur_window = d->cur_window->next;
}

void text_wait(const demo_window* w) {
  if (demo_mode != 2) {
    // With demo_delay at 0 the least delay of 1 still applies: a wait of 3 lasts 3 units of 100,
    // not nothing.
    demo_wait_units(w->wait, 1);
    return;
  }
  const int st = st_get_window();
  const bool status = st > 0 && w_is_open(st);
  if (status) w_text_win_attr(st, 0, 30, press_enter, -1);
  demo_wait_enter();
  if (status) {
    w_text_win_attr(st, 0, 30, std::string(std::strlen(press_enter), ' ').c_str(), -1);
    st_say(st_get_hint(), -1);  // the same pointer: the status line keeps it
  }
}

// Segments of a line split at 0xDC, alternately normal and highlighted.
template <class Out>
void segments(const char* line, Out out) {
  // "a", mark, "b" gives "a" normal, then "b" highlighted. A line that begins with a mark gives an
  // empty normal part first, so out must accept empty text.
  bool high = false;
  std::string part;
  for (const char* p = line;; ++p) {
    // Where char is signed, the byte 0xDC reads as -36 and would never equal 220 without the cast.
    if (*p == char(DEMO_HIGHLIGHT) || *p == '\0') {
      out(part, high);
      part.clear();
      if (*p == '\0') break;
      high = !high;
    } else {
      part += *p;
    }
  }
}
}  // namespace

// Keys already waiting are dropped first, so an Enter typed early cannot close an explanation
// before it is read.
void demo_wait_enter() {
  plat_console_flush();
  if (plat_in_graphics()) plat_graphics_present();
  while (plat_key_ready()) plat_key_read();
  while (plat_key_read() != 13) {
  }
}

void demo_text_window(demo_record* d) {
  const demo_window* w = d->cur_window;
  if (!w) return;
  if (plat_in_graphics()) {
    advance(d);
    return;
  }
  const int d_width = std::min(std::max(longest(w) + 2, TITLE_MIN), 78);
  // 21 lines and two frame rows take 23 rows, which leaves a top row of 0 to 2 and a bottom row of
  // 24 at most.
  const int lines = std::min<int>(w->nlines, 21);
  int row = w->row, col = w->col;
  if (row == -1) row = (21 - lines) / 2;
  if (col == -1) col = (76 - d_width) / 2;
  row = std::clamp(row, 0, 23 - lines);
  col = std::clamp(col, 0, 79 - d_width);
  // Any other number is brought into 0 to 9, negative ones included: 12 becomes 2, -4 becomes 6.
  const int scheme = (w->scheme == -1 ? 7 : (w->scheme % 10 + 10) % 10);
  const int win = w_open_full(row, col, row + lines + 1, col + d_width, title_of(w).c_str(), 0x46, 0,
                              0, scheme, ' ');
  if (win > 0) {
    w_rec& r = window_table[win];
    for (int i = 0; i < lines; ++i) {
      int at = 0;
      segments(w->lines[i], [&](const std::string& s, bool high) {
        if (at < d_width - 1 && !s.empty())
          w_write_part(win, i, at, s.c_str(), 0, d_width - 1 - at, high ? r.select_attr : r.text_attr);
        // Counted even when the part was cut off, so that later parts stay outside the box too.
        at += int(s.size());
      });
    }
    w_show(win);
    text_wait(w);
    w_close(win);
  }
  advance(d);
}

void demo_graph_window(demo_record* d) {
  const demo_window* w = d->cur_window;
  if (!w || !plat_in_graphics() || !demo_graph_windows_on || !plot_ctx) return;
  if (!w->graphics) {  // a text record: skipped in graphics mode
    advance(d);
    return;
  }
  PlotContext& c = *plot_ctx;
  const int width = std::max(longest(w), TITLE_MIN) + 2;
  const int chh = gr_text_height("H") + 1, chw = gr_text_width("H");
  const int previous_panel = c.cur_panel;
  plot_select_panel(PANEL_SCREEN, 0, nullptr);
  const int y = w->row == -1 ? c.maxx / 12 : w->row;
  const int x = w->col == -1 ? c.maxy / 12 : w->col;
  const int box_w = chw * (width + 4), box_h = chh * (w->nlines + 5);
  // Only the part of the box on the screen is saved. If the save fails, the explanation is still
  // shown, but the picture under it is not put back.
  const int right = std::min(x + box_w, int(c.maxx)), bottom = std::min(y + box_h, int(c.maxy));
  void* saved = nullptr;
  if (x >= 0 && y >= 0 && right > x && bottom > y) {
    if (unsigned size = gr_image_size(x, y, right, bottom); size > 0) {
      saved = kz_alloc(1, size);
      if (saved) gr_get_image(x, y, right, bottom, saved);
    }
  }
  const bool colour = colour_switch != 0;
  gr_set_fill_style(GR_SOLID_FILL, colour ? 56 : 0);
  gr_bar(x, y, x + box_w, y + box_h);
  gr_set_color(63);
  gr_rectangle(x + chw, y + 2 * chh, x + box_w - 2 * chw, y + box_h - chh);
  gr_set_color(58);
  // width is at least 30 here, so the offset cannot go negative; with width 30 and chw 8 it is 20
  // pixels.
  gr_out_text_xy(x + chw + chw * (width - 25) / 2, y + chh / 2, title_of(w).c_str());
  for (int i = 0; i < w->nlines; ++i) {
    int at = x + 2 * chw;
    segments(w->lines[i], [&](const std::string& s, bool high) {
      gr_set_color(high ? 62 : 63);
      // Text starts one row below the frame's top line, and the frame closes one row below the
      // last text line.
      gr_out_text_xy(at, y + 3 * chh + i * chh, s.c_str());
      at += gr_text_width(s.c_str());
    });
  }
  if (demo_mode == 2) {
    const int bw = gr_text_width(press_enter);
    const int bx = x + (box_w - bw) / 2, by = y + box_h - 2 * chh;
    gr_set_fill_style(GR_SOLID_FILL, colour ? 60 : 0);
    gr_bar(bx, by, bx + bw, by + 2 * chh);
    gr_set_color(colour ? 63 : 15);
    gr_out_text_xy(bx, by + chh / 2, press_enter);
    demo_wait_enter();
  } else {
    // The other branch presents the picture inside demo_wait_enter; here it must be done before
    // the wait.
    plat_graphics_present();
    demo_wait_units(w->wait, 1);
  }
  if (saved) {
    gr_put_image(x, y, saved, GR_COPY_PUT);
    kz_free(saved);
    plat_graphics_present();
    time_wait(100);
  }
  advance(d);
  plot_select_panel(previous_panel, 0, nullptr);
}
