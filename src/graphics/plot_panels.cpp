// The drawing parameters, the twelve-panel layout and panel selection.
#include <cstdio>
#include <cstdlib>

#include "graphics/plot.h"
#include "platform/platform.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/mouse.h"
#include "tui/window.h"

// Measures the graphics screen, divides it into twelve panels and switches drawing between them.
// plot_params has to run first, because plot_layout builds the rectangles from the sizes and
// colours it stores; plot_set_side_width may then shift some edges, and plot_select_panel makes a
// panel the current viewport. They share the record behind plot_ctx, whose cur points into its own
// panel array.
PlotContext plot_record{};
PlotContext* plot_ctx = &plot_record;

int16_t plot_panel_colors[PLOT_PANELS][2] = {
    {56, 62}, {63, 0}, {4, 62}, {3, 20}, {0, 63}, {4, 62},
    {1, 62},  {63, 0}, {7, 0},  {7, 0},  {57, 62}, {62, 0},
};

const char* const plot_press_any_key = "  Press Any KEY";

namespace {
// Hidden pointer while drawing: only when the mouse is there and no demo plays.
bool pointer_guard() { return mouse_present && !demo_playing; }

void set_panel(PlotPanel& p, int left, int top, int right, int bottom, int clip, int tx, int ty,
               int frame) {
  p.left = int16_t(left), p.top = int16_t(top), p.right = int16_t(right);
  p.bottom = int16_t(bottom), p.clip = int16_t(clip);
  p.text_x = int16_t(tx), p.text_y = int16_t(ty);
  p.color1 = plot_ctx->color1, p.color2 = plot_ctx->color2;
  p.frame = int16_t(frame);
}
}  // namespace

void plot_params() {
  PlotContext& c = *plot_ctx;
  c.palette = gr_get_palette();
  c.maxcolor = int16_t(gr_max_color());
  c.maxx = int16_t(gr_max_x());
  c.maxy = int16_t(gr_max_y());
  int xa, ya;
  gr_get_aspect_ratio(xa, ya);
  c.aspect = double(xa) / double(ya);
  c.color1 = c.maxcolor;
  gr_set_color(c.color1);
  // Integer division: a maxcolor of 63 gives 4, and 15 gives 1.
  c.color2 = int16_t(c.maxcolor / 15);
  gr_set_text_style(GR_DEFAULT_FONT, GR_HORIZ_DIR, 1);
  int code = gr_result();
  if (code != GR_OK) {
    c.result = int16_t(code);
    // Graphics mode is left first so that the message is printed on the text screen; the process
    // then ends with code 1.
    plat_graphics_mode(false);
    std::printf(" BGI-Error: %s\n", gr_error_msg(code));
    std::fflush(stdout);
    std::exit(1);
  }
  gr_set_text_justify(GR_LEFT_TEXT, GR_TOP_TEXT);
  gr_set_line_style(GR_SOLID_LINE, GR_NORM_WIDTH);
  gr_set_fill_style(GR_EMPTY_FILL, 0);
  // The font must be set by now: plot_layout derives the panel edges from this character size.
  c.ch_height = int16_t(gr_text_height("H"));
  c.ch_width = int16_t(gr_text_width("H"));
}

void plot_layout() {
  PlotPanel* p = plot_ctx->panels;
  const int H = plot_ctx->ch_height, W = plot_ctx->ch_width;
  const int X = plot_ctx->maxx, Y = plot_ctx->maxy;
  set_panel(p[0], 0, 0, X, Y, 1, 20 * W + 4, H / 2, 0);
  // With X = 639 and W = 8, for example, panel 1 starts at 566 and panel 2 ends at 564, so one
  // column stays free between them.
  set_panel(p[1], X - 9 * W - 1, 1, X - 1, 2 * H + 2, 1, 2 * W, H / 2, 1);
  set_panel(p[2], X - 18 * W - 3, 1, X - 9 * W - 3, 2 * H + 2, 1, 2 * W, H / 2, 1);
  set_panel(p[3], 1, 1, 18 * W + 3, 2 * H + 2, 1, W, H / 2, 1);
  set_panel(p[4], X - 18 * W - 3, 2 * H + 4, X - 1, 4 * H + 4, 1, W, H / 2, 1);
  set_panel(p[5], 9 * W + 3, 2 * H + 4, X - 18 * W - 5, 4 * H + 4, 1, W, H / 2, 0);
  set_panel(p[6], 1, Y - 2 * H - 2, 2 * X / 3 + 1, Y - 1, 0, W, H / 2, 1);
  set_panel(p[7], 2 * X / 3 + 3, Y - 2 * H - 2, X - 1, Y - 1, 0, W, H / 2, 1);
  set_panel(p[8], 9 * W + 3, Y - 4 * H - 4, X - 9 * W - 3, Y - 2 * H - 4, 0, W, H / 2, 0);
  set_panel(p[9], 1, 4 * H + 6, 9 * W + 1, Y - 4 * H - 6, 1, W, H / 2, 0);
  set_panel(p[10], 9 * W + 3, 4 * H + 6, X - 9 * W - 3, Y - 4 * H - 6, 1, W, H / 2, 0);
  set_panel(p[11], X - 9 * W - 1, 4 * H + 6, X - 1, Y - 2 * H - 4, 1, W, H / 2, 0);
  plot_ctx->cur = &p[plot_ctx->cur_panel];
}

// The table is the layout of the 9-character column; only other widths move
// the edges, so that the restored pictures and the pause screen keep it.
void plot_set_side_width(int side_width) {
  // Width 9 cannot go through the formula below: with maxx 639 and 8-pixel characters it would put
  // the right edge of panels 8 and 10 at 562 instead of the table's 564.
  if (side_width == 9) return;
  PlotPanel* p = plot_ctx->panels;
  const int edge = plot_ctx->maxx - side_width * plot_ctx->ch_width;
  p[8].right = int16_t(edge - 5);
  p[10].right = int16_t(edge - 5);
  p[11].left = int16_t(edge - 3);
}

void plot_select_panel(int n, int clear, const char* text) {
  if (n < 0 || n >= PLOT_PANELS) return;
  const bool hidden = pointer_guard();
  if (hidden) mouse_hide();
  PlotContext& c = *plot_ctx;
  c.cur_panel = int16_t(n);
  c.cur = &c.panels[n];
  const PlotPanel& p = *c.cur;
  gr_set_viewport(p.left, p.top, p.right, p.bottom, p.clip != 0);
  const int fill = plot_panel_colors[n][0], draw = plot_panel_colors[n][1];
  const int pattern = fill == -1 ? GR_EMPTY_FILL : GR_SOLID_FILL;
  if (colour_switch) {
    gr_set_color(draw);
    gr_set_fill_style(pattern, fill == -1 ? 0 : fill);
  } else {
    gr_set_color(15);
    gr_set_fill_style(pattern, 0);
  }
  const int w = p.right - p.left, h = p.bottom - p.top;
  // The bar comes first, since it would wipe out the frame and the text. A framed panel gets its
  // frame redrawn even when clear is 0 and there is no text.
  if (clear) gr_bar(0, 0, w, h);
  if (p.frame == 1) gr_rectangle(0, 0, w, h);
  if (text) gr_out_text_xy(p.text_x, p.text_y, text);
  if (hidden) mouse_show();
}

void plot_panel_message(int n, const char* text) {
  const int previous = plot_ctx->cur_panel;
  // Going back with clear 0 leaves the earlier panel's picture in place, but the drawing colour is
  // then the one that selection sets, so callers that draw on must restore their own.
  plot_select_panel(n, 1, text);
  plot_select_panel(previous, 0, nullptr);
}

void plot_frame() {
  GrViewport v = gr_get_viewport();
  const int w = v.right - v.left, h = v.bottom - v.top;
  gr_bar(0, 0, w, h);
  gr_rectangle(0, 0, w, h);
  gr_rectangle(2, 2, w - 4, h - 4);
}
