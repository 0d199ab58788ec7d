// Curve styles and the legend box of the result pictures (curve_legend.h).
#include "graphics/curve_legend.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/plot.h"
#include "platform/display_list.h"
#include "platform/raster.h"
#include "tui/window.h"

int16_t plot_legend_on = 1;

namespace {
// EGA values that stand out on the light blue plot area (57), the clearest
// first, neighbours unlike: yellow, light green, white, black, light
// magenta, light red, light cyan, brown, red, green.
constexpr int kColors[] = {62, 58, 63, 0, 61, 60, 59, 20, 4, 2};
constexpr int kColorCount = int(sizeof kColors / sizeof kColors[0]);
// Monochrome: solid, dashed, long and short dash, long dash.
constexpr uint16_t kPatterns[] = {0xFFFF, 0xF8F8, 0xFC78, 0xFF00};
constexpr uint16_t kSecondPart = 0xF8F8;  // dashed, in colour

constexpr int kRow = 10;     // pixels per legend row
constexpr int kSample = 24;  // length of the sample line
constexpr int kPad = 4;

int16_t saved_draw = -1;

// How much of the curves (polylines of more than two points: the ticks
// have two) the screen rectangle r would hide: their points every few
// pixels along each segment that fall inside.
int hidden_points(const GrRect& r) {
  int count = 0;
  for (const GrOp& op : display_list::ops()) {
    if (op.kind != GrOp::polyline || op.points.size() <= 2) continue;
    if (op.box.x2 < r.x1 || op.box.x1 > r.x2 || op.box.y2 < r.y1 || op.box.y1 > r.y2) continue;
    for (std::size_t i = 1; i < op.points.size(); ++i) {
      const auto [x1, y1] = op.points[i - 1];
      const auto [x2, y2] = op.points[i];
      const int steps = std::max(1, std::max(std::abs(x2 - x1), std::abs(y2 - y1)) / 4);
      for (int t = 0; t < steps; ++t) {
        const int x = x1 + (x2 - x1) * t / steps, y = y1 + (y2 - y1) * t / steps;
        if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2) ++count;
      }
    }
  }
  return count;
}
}  // namespace

CurveStyle curve_style(int family, int part, int curve) {
  if (!colour_switch) return {15, kPatterns[curve % 4]};
  return {kColors[family % kColorCount], part == 0 ? uint16_t(0xFFFF) : kSecondPart};
}

void curve_style_use(const CurveStyle& s) {
  if (saved_draw < 0) saved_draw = plot_panel_colors[PANEL_PLOT][1];
  plot_panel_colors[PANEL_PLOT][1] = int16_t(s.color);
  gr_set_line_pattern(s.pattern);
}

void curve_style_reset() {
  if (saved_draw >= 0) plot_panel_colors[PANEL_PLOT][1] = saved_draw;
  saved_draw = -1;
  gr_set_line_style(GR_SOLID_LINE, GR_NORM_WIDTH);
}

void legend_draw(const std::vector<LegendEntry>& entries) {
  if (entries.empty()) return;
  plot_select_panel(PANEL_PLOT, 0, nullptr);
  const PlotPanel& p = *plot_ctx->cur;
  const int width = p.right - p.left, height = p.bottom - p.top;
  int label = 0;
  for (const auto& e : entries) label = std::max(label, gr_text_width(e.label.c_str()));
  const int column = kPad + kSample + kPad + label + kPad;
  const int per_column = std::max(1, (height - 4 * kPad) / kRow);
  const int columns = (int(entries.size()) + per_column - 1) / per_column;
  const int rows = std::min<int>(int(entries.size()), per_column);
  const int box_w = std::min(width - 2 * kPad, columns * column);
  const int box_h = std::min(height - 2 * kPad, rows * kRow + kPad);
  // The place along the right edge, then the left one, from the top down,
  // where the box hides the least of the curves; the first of equals.
  int left = 0, top = 0, fewest = -1;
  for (const int x : {width - kPad - box_w, kPad})
    for (int y = kPad; y + box_h <= height - kPad; y += kRow) {
      const int n = hidden_points({p.left + x, p.top + y, p.left + x + box_w, p.top + y + box_h});
      if (fewest < 0 || n < fewest) {
        fewest = n;
        left = x;
        top = y;
      }
    }
  const int right = left + box_w, bottom = top + box_h;
  const int ink = colour_switch ? 63 : 15;
  gr_set_line_style(GR_SOLID_LINE, GR_NORM_WIDTH);
  gr_set_fill_style(GR_SOLID_FILL, colour_switch ? plot_panel_colors[PANEL_PLOT][0] : 0);
  gr_bar(left, top, right, bottom);
  gr_set_color(ink);
  gr_rectangle(left, top, right, bottom);
  gr_set_text_justify(GR_LEFT_TEXT, GR_TOP_TEXT);
  for (int i = 0; i < int(entries.size()); ++i) {
    const int x = left + (i / per_column) * column + kPad;
    const int y = top + kPad / 2 + (i % per_column) * kRow;
    gr_set_color(entries[i].style.color);
    gr_set_line_pattern(entries[i].style.pattern);
    gr_line(x, y + kRow / 2, x + kSample, y + kRow / 2);
    gr_set_line_style(GR_SOLID_LINE, GR_NORM_WIDTH);
    gr_set_color(ink);
    gr_out_text_xy(x + kSample + kPad, y + 1, entries[i].label.c_str());
  }
}
