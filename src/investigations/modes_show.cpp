// The Eigens results item "Modes": at one point of the last run the shape
// of every mode as a bar per coordinate (the signed real part of the
// normalised shape), with its frequency, damping, damping ratio and each
// coordinate's amplitude and phase; Left and Right go through the points.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/curve_legend.h"
#include "graphics/picture_export.h"
#include "graphics/plot.h"
#include "investigations/investigations.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace {
void say(int x, int y, const char* s, int color = 63) {
  gr_set_color(color);
  gr_out_text_xy(x, y, s);
}

// Mode m of point k of set 0 in a column of the screen.
void mode_column(int k, int m, int n, int left, int width) {
  const double omega = result1[0][m][k], delta = result2[0][m][k];
  const double modulus = std::hypot(omega, delta);
  char line[64];
  std::snprintf(line, sizeof line, lang_text("Mode %d\0Форма %d"_cp), m + 1);
  say(left + 8, 40, line, 62);
  std::snprintf(line, sizeof line, "omega = %.5g", omega);
  say(left + 8, 56, line);
  std::snprintf(line, sizeof line, "delta = %.5g", delta);
  say(left + 8, 68, line);
  std::snprintf(line, sizeof line, "zeta  = %.4f", modulus > 0 ? delta / modulus : 0.0);
  say(left + 8, 80, line);
  const int zero = 250, half = 120, bar = std::max(6, (width - 40) / (2 * n));
  gr_set_color(63);
  gr_line(left + 8, zero, left + width - 8, zero);
  for (int i = 0; i < n; ++i) {
    const double re = mode_store_re[0][k][m * n + i], im = mode_store_im[0][k][m * n + i];
    const int mid = left + 20 + (2 * i + 1) * (width - 40) / (2 * n);
    const int h = int(std::lround(half * re));
    gr_set_fill_style(GR_SOLID_FILL, curve_style(i, 0, i).color);
    gr_bar(mid - bar / 2, zero - std::max(h, 0), mid + bar / 2, zero - std::min(h, 0));
    std::snprintf(line, sizeof line, "X%d", i + 1);
    say(mid - 8, zero + half + 12, line);
    std::snprintf(line, sizeof line, "a%d = %.4f", i + 1, std::hypot(re, im));
    say(left + 8, zero + half + 30 + 24 * i, line);
    std::snprintf(line, sizeof line, "p%d = %+.4f", i + 1, std::atan2(im, re));
    say(left + 8, zero + half + 42 + 24 * i, line);
  }
}

// What F2 said (saved where, or why not); it stands in the keys line until
// the next key.
std::string export_note;

void draw_point(int k) {
  const int n = cur_problem->nstsv;
  gr_set_viewport(0, 0, GR_WIDTH - 1, GR_HEIGHT - 1, true);
  gr_set_text_justify(GR_LEFT_TEXT, GR_TOP_TEXT);
  gr_set_fill_style(GR_SOLID_FILL, 1);
  gr_bar(0, 0, GR_WIDTH - 1, GR_HEIGHT - 1);
  char title[96];
  std::snprintf(title, sizeof title,
                lang_text(" * MODES * point %d of %d, %.12s = %.6g\0 * ФОРМЫ * точка %d из %d, %.12s = %.6g"_cp),
                k + 1, cur_problem->points[INV_EIGENS], cur_problem->Par_Name[cur_problem->varparnum],
                arg_array[k]);
  say(4, 6, title, 62);
  const int width = GR_WIDTH / n;
  for (int m = 0; m < n; ++m) mode_column(k, m, n, m * width, width);
  if (!export_note.empty()) say(4, 466, export_note.c_str(), 62);
  else
    say(4, 466, lang_text("Left/Right-Point  Home/End  F2-PNG/SVG  Esc\0"
                          "Влево/Вправо-точка  Home/End  F2-PNG/SVG  Esc"_cp));
}
}  // namespace

int modes_show() {
  if (!cur_problem->results_ready[INV_EIGENS]) {
    msg_box(lang_text(" * Message * \0 Сообщение"_cp),
            lang_text(" No Results: Run the Eigens first.\0 Нет результатов: сначала расчет."_cp));
    return 0;
  }
  const int points = std::max<int>(1, cur_problem->points[INV_EIGENS]);
  int k = 0;
  graphics_enter(18);
  for (;;) {
    draw_point(k);
    plat_graphics_present();
    while (!key_ready() && !plat_close_requested) time_wait_key(50);  // sleeps until a key
    if (plat_close_requested) break;
    const int key = key_get();
    export_note.clear();
    if (key == key::esc || key == key::enter) break;
    if (key == key::right) k = std::min(k + 1, points - 1);
    else if (key == key::left) k = std::max(k - 1, 0);
    else if (key == key::home) k = 0;
    else if (key == key::end) k = points - 1;
    else if (key == picture_export_key()) export_note = picture_export_said();
  }
  graphics_leave();
  return 0;
}
