// The data window, the axis divisions with their labels, and the curves.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "graphics/plot.h"
#include "tui/core.h"

namespace {
// An exact zero range becomes 1, the window widened by 0.5 on either side.
void fix_range(double& lo, double& hi, double& range) {
  range = hi - lo;
  if (range == 0) {
    range = 1;
    // hi must be set before lo moves: 3 to 3 becomes 2.5 to 3.5.
    hi = lo + 0.5;
    lo = lo - 0.5;
  }
}

// A pixel coordinate from a data offset; far points are held at a distance
// the line drawing still cuts cleanly instead of overflowing.
int to_pixel(double v) {
  constexpr double far = 1e8;
  if (!(v > -far)) return -int(far);  // also NaN
  if (v > far) return int(far);
  return int(v);
}

int px(double u) { return to_pixel((u - plot_ctx->xmin) * plot_ctx->xscale); }
// Screen rows grow downwards, so ymax maps to row 0 and ymin to the bottom edge.
int py(double v) { return to_pixel((plot_ctx->ymax - v) * plot_ctx->yscale); }

void data_line(double u1, double v1, double u2, double v2) { gr_line(px(u1), py(v1), px(u2), py(v2)); }

// Scales from the current viewport, which is the plot area's.
void take_scale() {
  // Call only while the plot area is the selected panel; the ranges it divides by are kept from
  // zero by fix_range.
  PlotContext& c = *plot_ctx;
  c.view = gr_get_viewport();
  c.xscale = (c.view.right - c.view.left) / c.xrange;
  c.yscale = (c.view.bottom - c.view.top) / c.yrange;
}

void show_error(const char* text) {
  plot_panel_message(PANEL_MESSAGE, text);
  plot_panel_message(PANEL_PROMPT, plot_press_any_key);
  plot_pause();
}

void remove_blanks(char* s) {
  char* out = s;
  for (; *s; ++s)
    if (*s != ' ') *out++ = *s;
  *out = '\0';
}

void draw_ticks() {
  PlotContext& c = *plot_ctx;
  const double dx = c.xrange / c.x_count, dy = c.yrange / c.y_count;
  // Ticks are a fifth of a division long, in data units, and are drawn inwards from both opposite
  // edges. The loops skip the first and last division lines, which lie on the frame.
  const double tx = dx / 5, ty = dy / 5;
  for (int i = 1; i < c.x_count; ++i) {
    const double u = c.xmin + i * dx;
    data_line(u, c.ymin, u, c.ymin + ty);
    data_line(u, c.ymax, u, c.ymax - ty);
  }
  for (int i = 1; i < c.y_count; ++i) {
    const double v = c.ymin + i * dy;
    data_line(c.xmin, v, c.xmin + tx, v);
    data_line(c.xmax, v, c.xmax - tx, v);
  }
}

void draw_x_digits() {
  PlotContext& c = *plot_ctx;
  plot_select_panel(PANEL_XDIGITS, 1, " ");
  const int w = c.cur->right - c.cur->left;
  char text[32];
  int x = 0;
  for (int i = 0; i < c.x_count; ++i) {
    std::snprintf(text, sizeof text, "%6d", (c.x_first + i) * c.x_mant);
    remove_blanks(text);
    // Each label starts at the left end of its division: 400 pixels and 4 divisions give 0, 100,
    // 200 and 300. The right end gets no label, and x keeps the last position for the exponent
    // below.
    x = i * w / c.x_count;
    gr_out_text_xy(x, 0, text);
  }
  std::snprintf(text, sizeof text, "*E%d", c.x_exp);
  gr_out_text_xy(x, c.ch_height + 2, text);
}

void draw_y_digits() {
  PlotContext& c = *plot_ctx;
  plot_select_panel(PANEL_YDIGITS, 1, " ");
  const int h = c.cur->bottom - c.cur->top;
  char text[32];
  for (int i = 0; i < c.y_count; ++i) {
    // Rows run from the top down, and the exponent takes the place of the topmost value. With
    // first 0, count 5 and mantissa 2 the rows read *E0, 8, 6, 4, 2 for exponent 0.
    if (i == 0) std::snprintf(text, sizeof text, "*E%d", c.y_exp);
    else std::snprintf(text, sizeof text, "%6d", c.y_mant * (c.y_first + c.y_count - i));
    gr_out_text_xy(c.ch_width, i * h / c.y_count, text);
  }
}

void draw_curve_title() {
  PlotContext& c = *plot_ctx;
  char text[160] = "";
  if (c.fun_name && c.arg_name)
    std::snprintf(text, sizeof text, " %s = F( %s )", c.fun_name, c.arg_name);
  else if (c.fun_name)
    std::snprintf(text, sizeof text, "%s", c.fun_name);
  plot_select_panel(PANEL_TITLE, 1, text);
}

int draw_grid() {
  PlotContext& c = *plot_ctx;
  // The scale and ticks need the plot area's viewport, so they come before the digit and title
  // panels, which change the selection. The plot area is selected again at the end without
  // clearing, which keeps the frame.
  take_scale();
  const int w = c.view.right - c.view.left, h = c.view.bottom - c.view.top;
  gr_rectangle(0, 0, w, h);
  draw_ticks();
  draw_x_digits();
  draw_y_digits();
  draw_curve_title();
  plot_select_panel(PANEL_PLOT, 0, " ");
  return 0;
}

int align_window() {
  PlotContext& c = *plot_ctx;
  int result = plot_nice_ticks(c.xmin, c.xmax, &c.x_first, &c.x_count, &c.x_mant, &c.x_exp);
  result += plot_nice_ticks(c.ymin, c.ymax, &c.y_first, &c.y_count, &c.y_mant, &c.y_exp);
  const double ux = c.x_mant * std::pow(10.0, c.x_exp);
  const double uy = c.y_mant * std::pow(10.0, c.y_exp);
  // The window grows to whole divisions here, so its ranges must be computed again before anything
  // is scaled.
  c.xmin = c.x_first * ux;
  c.xmax = (c.x_first + c.x_count) * ux;
  c.ymin = c.y_first * uy;
  c.ymax = (c.y_first + c.y_count) * uy;
  fix_range(c.xmin, c.xmax, c.xrange);
  fix_range(c.ymin, c.ymax, c.yrange);
  return result;
}
}  // namespace

void plot_scale(int reset, int count, const double* x, const double* y) {
  PlotContext& c = *plot_ctx;
  if (reset) {
    // Reversed limits let the first point replace both ends. With no points they stay reversed,
    // and plot_nice_ticks answers 1 for the negative span.
    c.xmin = c.ymin = 1e20;
    c.xmax = c.ymax = -1e20;
  }
  for (int i = 0; i < count; ++i) {
    if (x[i] > c.xmax) c.xmax = x[i];
    if (x[i] < c.xmin) c.xmin = x[i];
    if (y[i] > c.ymax) c.ymax = y[i];
    if (y[i] < c.ymin) c.ymin = y[i];
  }
  fix_range(c.xmin, c.xmax, c.xrange);
  fix_range(c.ymin, c.ymax, c.yrange);
  c.scaled = 1;
}

int plot_nice_ticks(double min, double max, int16_t* first, int16_t* count, int16_t* mant,
                    int16_t* exp) {
  const double span = max - min;
  if (!(span > 0)) return 1;
  if (std::fabs(span) > 1e18) return 2;
  double best_span = 1e18, best_step = 1e34;
  int best_n = 10, best_m = 1, best_e = 34;
  static const int mantissas[3] = {1, 2, 5};
  for (int m : mantissas) {
    for (int j = 2; j <= 10; ++j) {
      // Tries j divisions of step m times a power of ten, the power chosen so that j - 1 steps
      // cover the span; the spare division allows for a minimum that is not on a step. For 0 to 9,
      // m = 2 and j = 6 give 9 / 10, power 0 and step 2.
      const double r = std::log10(span / ((j - 1) * m));
      const int t = r < 0 ? int(r) : int(r + 1);
      const double s = m * std::pow(10.0, t);
      // Keeps the smallest total width, a later candidate winning a tie. The limit of 1000 steps
      // from zero keeps the label numbers short. For 0 to 9 the winner is 6 steps of 2, width 12.
      if (j * s > best_span || std::fabs(min / s) > 1000 || std::fabs(max / s) > 1000) continue;
      best_span = j * s, best_n = j, best_m = m, best_e = t, best_step = s;
    }
  }
  const double q = min / best_step;
  // Conversion to int cuts towards zero, so a negative quotient is lowered by one: -0.3 gives -1.
  // An exact -2 gives -3, which the last trim moves back to -2.
  int k = q >= 0 ? int(q) : int(q - 1);
  const double s = best_m * std::pow(10.0, best_e);
  int n = best_n;
  // Drops a division that lies wholly beyond the data: for 0 to 9, five steps of 2 already reach
  // 10, so 6 becomes 5.
  if ((k + n - 1) * s >= max) --n;
  if ((k + 1) * s <= min) ++k, --n;
  *first = int16_t(k);
  *count = int16_t(n);
  *mant = int16_t(best_m);
  *exp = int16_t(best_e);
  return 0;
}

int plot_digits(int mode) {
  if (mode == 0) return align_window();
  if (mode == 1) return draw_grid();
  show_error("Err-DGT");
  return 0;
}

void plot_curve(int count, const double* x, const double* y) {
  if (!plot_ctx->scaled) {
    show_error(lang_text("SCALE-ERR\0Ошибка масштабирования."_cp));
    return;
  }
  // Selecting the plot area first gives take_scale the right viewport, whichever panel was used
  // last; not clearing it keeps the grid and earlier curves.
  plot_select_panel(PANEL_PLOT, 0, " ");
  take_scale();
  if (count <= 0) return;
  gr_moveto(px(x[0]), py(y[0]));
  for (int i = 1; i < count; ++i) gr_lineto(px(x[i]), py(y[i]));
}
