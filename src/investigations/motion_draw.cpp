// The frames of the Motion view: the mechanism on the left, the curves with
// the time cursor and the figures on the right, title and keys around them.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graphics/curve_legend.h"
#include "investigations/motion.h"
#include "platform/raster.h"
#include "problem/problem.h"
#include "tui/core.h"
#include "tui/window.h"

namespace {
// Screen layout (pixels): the mechanism and the curves between the title
// and the status rows.
constexpr int kTop = 18, kBottom = 459, kSplit = 400;
constexpr int kField = 57;  // light blue, as the plot area
constexpr int kInk = 63, kBob = 62, kMass = 58, kSpring = 15, kDark = 0;

void text(int x, int y, const char* s, int color = kInk) {
  gr_set_color(color);
  gr_out_text_xy(x, y, s);
}

void dot(int x, int y, int r, int fill) {
  gr_set_color(kDark);
  gr_set_fill_style(GR_SOLID_FILL, fill);
  gr_fill_ellipse(x, y, r, r);
}

// A spring from (x1, y1) to (x2, y2): straight ends, eight zigzag teeth.
void spring(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
  if (len < 1) return;
  const double nx = -dy / len * 6, ny = dx / len * 6;
  gr_set_color(kSpring);
  gr_moveto(int(std::lround(x1)), int(std::lround(y1)));
  for (int k = 1; k <= 17; ++k) {
    const double f = 0.1 + 0.8 * (k - 1) / 16.0;
    const double side = k == 1 || k == 17 ? 0 : (k % 2 ? 1 : -1);
    gr_lineto(int(std::lround(x1 + dx * f + nx * side)), int(std::lround(y1 + dy * f + ny * side)));
  }
  gr_lineto(int(std::lround(x2)), int(std::lround(y2)));
}

struct Point {
  double x, y;
};

// A rod from the pivot at angle phi (from the downward vertical) and length
// len pixels: its end.
Point swing(Point pivot, double phi, double len) {
  return {pivot.x + len * std::sin(phi), pivot.y + len * std::cos(phi)};
}

void rod(Point a, Point b) {
  gr_set_color(kInk);
  gr_line(int(std::lround(a.x)), int(std::lround(a.y)), int(std::lround(b.x)), int(std::lround(b.y)));
}

void ceiling(int x1, int x2, int y) {
  gr_set_color(kInk);
  gr_line(x1, y, x2, y);
  for (int x = x1; x < x2; x += 10) gr_line(x, y, x + 6, y - 6);
}

const double* P() { return cur_problem->Par_Value; }

// Two pendulums on a ceiling joined by a spring at S1 and S2 along the rods.
void two_pendulums(const double* x) {
  const double L1 = P()[1], S1 = P()[2], L2 = P()[4], S2 = P()[5], L0 = P()[6];
  const double scale = std::min(210.0 / std::max({L1, L2, 1e-9}), 180.0 / std::max(L0, 1e-9));
  const Point a{200 - L0 * scale / 2, 70}, b{200 + L0 * scale / 2, 70};
  ceiling(int(a.x) - 30, int(b.x) + 30, 70);
  spring(swing(a, x[0], S1 * scale).x, swing(a, x[0], S1 * scale).y, swing(b, x[1], S2 * scale).x,
         swing(b, x[1], S2 * scale).y);
  const Point e1 = swing(a, x[0], L1 * scale), e2 = swing(b, x[1], L2 * scale);
  rod(a, e1);
  rod(b, e2);
  dot(int(std::lround(a.x)), int(std::lround(a.y)), 3, kInk);
  dot(int(std::lround(b.x)), int(std::lround(b.y)), 3, kInk);
  dot(int(std::lround(e1.x)), int(std::lround(e1.y)), 10, kBob);
  dot(int(std::lround(e2.x)), int(std::lround(e2.y)), 10, kBob);
}

// The double pendulum: the second rod hangs from the first bob; both
// angles from the vertical.
void double_pendulum(const double* x) {
  const double L1 = P()[1], L2 = P()[4];
  const double scale = 300.0 / std::max(L1 + L2, 1e-9);
  const Point a{200, 70};
  ceiling(150, 250, 70);
  const Point e1 = swing(a, x[0], L1 * scale), e2 = swing(e1, x[1], L2 * scale);
  rod(a, e1);
  rod(e1, e2);
  dot(200, 70, 3, kInk);
  dot(int(std::lround(e1.x)), int(std::lround(e1.y)), 10, kBob);
  dot(int(std::lround(e2.x)), int(std::lround(e2.y)), 10, kBob);
}

void wall(int x) {
  gr_set_color(kInk);
  gr_line(x, 180, x, 280);
  for (int y = 180; y < 280; y += 10) gr_line(x, y, x + (x < 200 ? -6 : 6), y + 6);
}

// Masses sliding between two walls, a spring before, between and after them.
void masses(const double* x, int n, double extent) {
  const double left = 30, right = 370, gap = (right - left) / (n + 1);
  const double scale = std::min(0.35 * gap / extent, 80.0);
  wall(int(left));
  wall(int(right));
  gr_set_color(kInk);
  gr_line(int(left), 262, int(right), 262);
  double from = left;
  for (int i = 0; i <= n; ++i) {
    const double centre = i < n ? left + gap * (i + 1) + x[i] * scale : right + 14;
    spring(from, 240, centre - 14, 240);
    if (i == n) break;
    gr_set_color(kDark);
    gr_set_fill_style(GR_SOLID_FILL, kMass);
    gr_bar(int(centre) - 14, 226, int(centre) + 14, 254);
    gr_rectangle(int(centre) - 14, 226, int(centre) + 14, 254);
    char label[8];
    std::snprintf(label, sizeof label, "%d", i + 1);
    text(int(centre) - 4, 236, label, kDark);
    from = centre + 14;
  }
}

// The cart on its spring with the pendulum hanging from it.
void cart_pendulum(const double* x, double extent) {
  const double L = P()[2];
  const double scale = 220.0 / std::max(L, 1e-9);
  const double shift = std::min(scale, 120.0 / extent);
  wall(30);
  const double cx = 200 + x[0] * shift;
  gr_set_color(kInk);
  gr_line(30, 132, 380, 132);
  spring(30, 110, cx - 26, 110);
  gr_set_color(kDark);
  gr_set_fill_style(GR_SOLID_FILL, kMass);
  gr_bar(int(cx) - 26, 96, int(cx) + 26, 124);
  gr_rectangle(int(cx) - 26, 96, int(cx) + 26, 124);
  const Point pivot{cx, 124}, bob = swing(pivot, x[1], L * scale);
  rod(pivot, bob);
  dot(int(std::lround(pivot.x)), int(std::lround(pivot.y)), 3, kInk);
  dot(int(std::lround(bob.x)), int(std::lround(bob.y)), 10, kBob);
}

// A point at fraction f (0..1) of the way round the rectangle.
Point round_rect(int l, int t, int r, int b, double f) {
  f -= std::floor(f);
  const double w = r - l, h = b - t, d = f * 2 * (w + h);
  if (d < w) return {l + d, double(t)};
  if (d < w + h) return {double(r), t + d - w};
  if (d < 2 * w + h) return {r - (d - w - h), double(b)};
  return {double(l), b - (d - 2 * w - h)};
}

// Circuit meshes: the coordinates are charges; marks on each loop move by
// the charge that has passed (their speed is the mesh current), and a bar
// shows the charge on the mesh's capacitor.
void meshes(const double* x, int n, double extent) {
  const int width = 360 / n;
  for (int i = 0; i < n; ++i) {
    const int l = 20 + i * width, r = l + width - 20, t = 110, b = 330;
    gr_set_color(kInk);
    gr_rectangle(l, t, r, b);
    const double turn = 0.25 * x[i] / extent;
    for (int k = 0; k < 10; ++k) {
      const Point p = round_rect(l, t, r, b, k / 10.0 + turn);
      dot(int(std::lround(p.x)), int(std::lround(p.y)), 3, kBob);
    }
    const int mid = (l + r) / 2, height = int(std::lround(80 * x[i] / extent));
    gr_set_fill_style(GR_SOLID_FILL, height >= 0 ? 60 : 59);
    gr_bar(mid - 8, 220 - std::max(height, 0), mid + 8, 220 - std::min(height, 0));
    gr_set_color(kInk);
    gr_line(mid - 14, 220, mid + 14, 220);
    char label[16];
    std::snprintf(label, sizeof label, "q%d", i + 1);
    text(mid - 8, b + 8, label);
  }
}

// Any other problem: a bar per coordinate from the zero line, with its name.
void bars(const double* x, int n, double extent) {
  const int width = 360 / n;
  gr_set_color(kInk);
  gr_line(20, 240, 380, 240);
  for (int i = 0; i < n; ++i) {
    const int mid = 20 + i * width + width / 2, h = int(std::lround(150 * x[i] / extent));
    gr_set_fill_style(GR_SOLID_FILL, curve_style(i, 0, i).color);
    gr_bar(mid - 12, 240 - std::max(h, 0), mid + 12, 240 - std::min(h, 0));
    char label[16];
    std::snprintf(label, sizeof label, "X[%d]", i + 1);
    text(mid - 16, 400, label);
  }
}

void mechanism(const Motion& m, const double* x) {
  if (variant_table == 0 && m.n == 2) {
    switch (variant_no) {
      case 1: return two_pendulums(x);
      case 2: return double_pendulum(x);
      case 4: return cart_pendulum(x, m.extent);
      default: return masses(x, m.n, m.extent);
    }
  }
  if (variant_table == 1) return meshes(x, m.n, m.extent);
  bars(x, m.n, m.extent);
}

// The curves of the source over its range and the cursor at t.
void curves(const Motion& m, double t) {
  const int l = kSplit + 12, r = 630, top = 60, b = 250;
  gr_set_color(kInk);
  gr_rectangle(l, top, r, b);
  const double span = m.t1 - m.t0, mid = (top + b) / 2.0, half = (b - top) / 2.0 - 4;
  for (int i = 0; i < m.n; ++i) {
    gr_set_color(curve_style(i, 0, i).color);
    // A run that overflowed has no curve where its values are not numbers.
    bool drawing = false;
    for (int px = 0; px <= r - l; px += 2) {
      double x[3];
      motion_state(m, m.t0 + span * px / (r - l), x);
      if (!std::isfinite(x[i])) {
        drawing = false;
        continue;
      }
      const int y = int(std::lround(mid - half * std::clamp(x[i] / m.extent, -1.0, 1.0)));
      if (!drawing) gr_moveto(l + px, y);
      else gr_lineto(l + px, y);
      drawing = true;
    }
  }
  const int cx = l + int(std::lround((r - l) * std::clamp((t - m.t0) / span, 0.0, 1.0)));
  gr_set_color(60);
  gr_line(cx, top + 1, cx, b - 1);
}

const char* source_name(const Motion& m, char* buf) {
  switch (m.source) {
    case MOTION_DYNAMICS: return lang_text("Dynamics result\0Решение задачи Коши"_cp);
    case MOTION_EXACT: return lang_text("Exact solution\0Точное решение"_cp);
    case MOTION_MODE:
      std::snprintf(buf, 40, lang_text("Mode %d alone\0Форма %d"_cp), m.mode + 1);
      return buf;
    default:
      std::snprintf(buf, 40, lang_text("Modes %.2g %.2g %.2g\0Формы %.2g %.2g %.2g"_cp), m.amp[0],
                    m.n > 1 ? m.amp[1] : 0.0, m.n > 2 ? m.amp[2] : 0.0);
      return buf;
  }
}

void figures(const Motion& m, double t, const double* x, bool playing, double speed) {
  char line[64], buf[40];
  text(kSplit + 12, 30, source_name(m, buf));
  std::snprintf(line, sizeof line, "t = %.3f", t);
  text(kSplit + 12, 270, line);
  for (int i = 0; i < m.n; ++i) {
    // Fixed point while it fits the panel, else with an exponent.
    const char* form = std::fabs(x[i]) < 1e6 || !std::isfinite(x[i]) ? "X[%d] = %+.4f" : "X[%d] = %+.4e";
    std::snprintf(line, sizeof line, form, i + 1, x[i]);
    text(kSplit + 12, 290 + 14 * i, line, curve_style(i, 0, i).color);
  }
  std::snprintf(line, sizeof line, lang_text("Speed x%g  %s\0Скорость x%g  %s"_cp), speed,
                playing ? lang_text("PLAY\0ПУСК"_cp) : lang_text("PAUSE\0ПАУЗА"_cp));
  text(kSplit + 12, 350, line);
}
}  // namespace

void motion_render(const Motion& m, double t, bool playing, double speed) {
  gr_set_viewport(0, 0, GR_WIDTH - 1, GR_HEIGHT - 1, true);
  gr_set_line_style(GR_SOLID_LINE, GR_NORM_WIDTH);
  gr_set_text_style(GR_DEFAULT_FONT, GR_HORIZ_DIR, 1);
  gr_set_text_justify(GR_LEFT_TEXT, GR_TOP_TEXT);
  gr_set_fill_style(GR_SOLID_FILL, 0);
  gr_bar(0, 0, GR_WIDTH - 1, kTop - 1);
  gr_bar(0, kBottom + 1, GR_WIDTH - 1, GR_HEIGHT - 1);
  gr_set_fill_style(GR_SOLID_FILL, kField);
  gr_bar(0, kTop, kSplit - 1, kBottom);
  gr_set_fill_style(GR_SOLID_FILL, 1);
  gr_bar(kSplit, kTop, GR_WIDTH - 1, kBottom);
  const char* name = cur_problem->Problem_Name ? cur_problem->Problem_Name : "";
  char title[96];
  std::snprintf(title, sizeof title, lang_text(" * MOTION * %.40s\0 * ДВИЖЕНИЕ * %.40s"_cp), name);
  text(4, 5, title, 62);
  text(4, 466,
       lang_text("Space-Play/Pause +/- Speed Right-Step Home-Start S-Source 1-3 Ampl. Esc\0"
                 "Пробел-пуск/пауза +/- скорость >-шаг Home-начало S-что 1-3 ампл. Esc"_cp),
       kInk);
  double x[3], drawn[3];
  motion_state(m, t, x);
  // The mechanism stays in its field: a wide swing is cut at the edge; an
  // overflowed value (the figures show it) is drawn at the scale's end.
  for (int i = 0; i < m.n; ++i)
    drawn[i] = std::isnan(x[i]) ? 0.0 : std::clamp(x[i], -4 * m.extent, 4 * m.extent);
  gr_set_viewport(0, 0, kSplit - 1, kBottom, true);
  mechanism(m, drawn);
  gr_set_viewport(0, 0, GR_WIDTH - 1, GR_HEIGHT - 1, true);
  curves(m, t);
  figures(m, t, x, playing, speed);
}

void motion_note(const char* note) {
  gr_set_viewport(0, 0, GR_WIDTH - 1, GR_HEIGHT - 1, true);
  gr_set_text_justify(GR_LEFT_TEXT, GR_TOP_TEXT);
  gr_set_fill_style(GR_SOLID_FILL, 0);
  gr_bar(0, kBottom + 1, GR_WIDTH - 1, GR_HEIGHT - 1);
  text(4, 466, note, kBob);
}
