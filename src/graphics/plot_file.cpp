// The PLOT file record, its writers and the interpretation of one line.
#include "graphics/plot_file.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cmath>
#include <cstring>

#include <unistd.h>

#include "files/iob.h"
#include "graphics/plot.h"
#include "platform/safe_write.h"

// Writes pen plotter records and reads them back, with plot_rec as the one shared state for
// transformation, current point and bounding box. Writing runs from plot_start through the record
// writers to plot_stop, which replaces the old file only after a complete write. Reading runs
// plot_scan to find the box, then plot_window, then plot_draw; both passes use plot_line, so box
// and drawing follow the same transformation. Starting another file first ends one still being
// written.
plot_file plot_rec;

namespace {
plot_file& F() { return plot_rec; }

// The file being written goes to a temporary file beside it until plot_stop
// finds every record written.
SafeSave& plot_save() {
  static auto* save = new SafeSave;
  return *save;
}

void out(const char* format, ...) __attribute__((format(printf, 1, 2)));
void out(const char* format, ...) {
  if (F().no_output || !F().stream) return;
  va_list ap;
  va_start(ap, format);
  std::vfprintf(F().stream, format, ap);
  va_end(ap);
}

void two(const char* code, double x, double y) { out("%2s %-10.4g %-10.4g\n", code, x, y); }

// The second % brings negative pens into 0..15, since C++ keeps the sign of a remainder: -1 gives
// -1 + 16 = 15, and 17 gives 1.
int pen_of(int n) { return ((n % 16) + 16) % 16; }

void set_rotation(double angle) {
  F().angle = angle;
  const double r = angle * M_PI / 180.0;
  F().sin_a = std::sin(r);
  F().cos_a = std::cos(r);
}

void reset_state() {
  plot_file& f = F();
  f.char_size = PLOT_CHAR;
  f.text_angle = 0;
  f.pen = 1;
  f.tx = f.ty = 0;
  f.sx = f.sy = 1;
  f.px = f.py = 0;
  set_rotation(0);
  f.prev_x = f.prev_y = 0;
  f.cur_x = f.cur_y = 0;
  // The box starts inside out, so the first point sets both ends, and plot_window can tell an
  // untouched box by min > max.
  f.min_x = f.min_y = 1e25;
  f.max_x = f.max_y = -1e25;
}

void set_layout() {
  plot_file& f = F();
  f.page_w = PLOT_PAGE_W, f.page_h = PLOT_PAGE_H;
  f.margin_l = f.margin_l2 = 0.5;
  f.margin_b = f.margin_b2 = 0.5;
  f.column_w = 5.0;
  f.x0 = f.margin_l + f.margin_l2;
  f.y0 = f.margin_b + f.margin_b2;
  // x0 and y0 are 1.0, x1 is 10.2 - 0.5 - 5.0 = 4.7 and y1 is 7.0. That is the 3.7 x 6.0 area
  // which plot_polyline scales to by constants: change them together.
  f.x1 = f.page_w - f.margin_l - f.column_w;
  f.y1 = f.page_h - f.margin_b;
  f.text_x = f.x1 + 0.1;
  f.text_y = f.y1;
}

// ---- reading ---------------------------------------------------------------
// Points this far out cannot be drawn or scaled: the line is an error.
constexpr double FAR = 1e30;

// Subtracts the pivot, rotates, adds the translation and scales last, so the scale also stretches
// the translation, and the pivot is not added back. With RO 90, PI 1 0, TR 3 0 and SC 2 1 the
// point (2, 0) becomes (1, 0), (0, 1), (3, 1) and finally (6, 1).
bool transform(double x, double y, double& X, double& Y) {
  const plot_file& f = F();
  X = (f.cos_a * (x - f.px) - f.sin_a * (y - f.py) + f.tx) * f.sx;
  Y = (f.sin_a * (x - f.px) + f.cos_a * (y - f.py) + f.ty) * f.sy;
  return std::isfinite(X) && std::isfinite(Y) && std::fabs(X) < FAR && std::fabs(Y) < FAR;
}

// A point reached: into the bounding box (first pass) or drawn (second).
bool point(double x, double y, bool draw_line, PlotSink* sink) {
  double X, Y;
  if (!transform(x, y, X, Y)) return false;
  plot_file& f = F();
  f.prev_x = x, f.prev_y = y;
  f.cur_x = X, f.cur_y = Y;
  if (!sink) {
    f.min_x = std::min(f.min_x, X), f.max_x = std::max(f.max_x, X);
    f.min_y = std::min(f.min_y, Y), f.max_y = std::max(f.max_y, Y);
  } else if (draw_line) {
    sink->line(X, Y);
  } else {
    sink->move(X, Y);
  }
  return true;
}

bool finite_pair(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// Takes four numbers, a space and a quoted text, as in PS 1 2 0.1 0 "abc"; the text ends at the
// next quote or the end of the line. Incomplete records are ignored and count as no error.
bool ps_record(const char* args, PlotSink* sink) {
  double x, y, size, angle;
  int used = 0;
  if (std::sscanf(args, "%lg %lg %lg %lg%n", &x, &y, &size, &angle, &used) != 4) return true;
  const char* p = args + used;
  if (*p != ' ') return true;
  while (*p == ' ') ++p;
  if (*p != '"') return true;  // no text: fewer than five fields
  ++p;
  const char* end = std::strchr(p, '"');
  std::size_t n = end ? std::size_t(end - p) : std::strlen(p);
  if (n == 0) return true;  // an empty text is ignored, point and all
  if (!finite_pair(x, y)) return false;
  plot_file& f = F();
  n = std::min(n, sizeof f.text - 1);
  std::memcpy(f.text, p, n);
  f.text[n] = '\0';
  f.char_size = size, f.text_angle = angle;
  // The null sink makes point only store the position and grow the box; the text's point then
  // becomes the base of a following MR or PR.
  if (!point(x, y, false, nullptr)) return false;
  if (sink) sink->text(f.cur_x, f.cur_y, f.text);
  return true;
}

// Four full-turn angles are commands: -720 clears, 720 pauses, 360 turns dotted lines on and -360
// off. They also set the rotation to 0, in both passes, so that the bounding box matches the
// drawing.
void rotation(double a, PlotSink* sink) {
  if (a == -720 || a == 720 || a == 360 || a == -360) {
    set_rotation(0);
    if (!sink) return;
    if (a == -720) sink->clear();
    else if (a == 720) sink->pause();
    else sink->dotted(a == 360);
    return;
  }
  set_rotation(a);
}
}  // namespace

// The first two letters, in either case, choose the record; for R and T the first alone decides.
// Missing numbers leave the state as it is and are no error, while infinite or NaN values and
// unknown codes are.
bool plot_line(const std::string& raw, PlotSink* sink) {
  if (raw.size() < 3) return false;
  const std::string line = raw.substr(0, raw.find('\0'));
  if (line.size() < 3) return false;
  const char a = char(std::toupper(static_cast<unsigned char>(line[0])));
  const char b = char(std::toupper(static_cast<unsigned char>(line[1])));
  const char* args = line.c_str() + 2;
  plot_file& f = F();
  double x, y;
  const bool pair = std::sscanf(args, "%lg %lg", &x, &y) == 2;
  switch (a) {
    case 'M':
    case 'P':
      if (a == 'P' && b == 'S') return ps_record(args, sink);
      if (a == 'P' && b == 'I') {
        if (pair) {
          if (!finite_pair(x, y)) return false;
          f.px = x, f.py = y;
        }
        return true;
      }
      if (b != 'A' && b != 'R') return false;
      if (!pair) return true;
      if (!finite_pair(x, y)) return false;
      // Offsets are added to the untransformed previous point: after (2, 3), PR 1 -1 aims at (3,
      // 2), which point then transforms.
      if (b == 'R') x += f.prev_x, y += f.prev_y;
      return point(x, y, a == 'P', sink);
    case 'R': {
      double angle;
      if (std::sscanf(args, "%lg", &angle) != 1) return true;
      if (!std::isfinite(angle)) return false;
      rotation(angle, sink);
      return true;
    }
    case 'S':
      if (b == 'C') {
        if (pair) {
          if (!finite_pair(x, y)) return false;
          f.sx = x, f.sy = y;
        }
        return true;
      }
      if (b == 'P') {
        int pen;
        if (std::sscanf(args, "%d", &pen) == 1) {
          f.pen = int16_t(pen_of(pen));
          if (sink && f.pen != 0) sink->pen(f.pen);
        }
        return true;
      }
      return b == 'S';
    case 'T':
      if (pair) {
        if (!finite_pair(x, y)) return false;
        f.tx = x, f.ty = y;
      }
      return true;
    default:
      return false;
  }
}

int plot_scan(const std::string& text) {
  reset_state();
  int errors = 0;
  plot_lines(text, [&](const std::string& l) {
    if (!plot_line(l, nullptr)) ++errors;
  });
  return errors;
}

void plot_draw(const std::string& text, PlotSink& sink) {
  // reset_state would empty the box the first pass found, so it is carried over.
  const double keep[4] = {plot_rec.min_x, plot_rec.max_x, plot_rec.min_y, plot_rec.max_y};
  reset_state();
  plot_rec.min_x = keep[0], plot_rec.max_x = keep[1], plot_rec.min_y = keep[2], plot_rec.max_y = keep[3];
  sink.pen(1);
  plot_lines(text, [&](const std::string& l) { plot_line(l, &sink); });
}

namespace {
// An empty extent becomes 1 wide; then 2.5 % of the width go on each side.
// Far from 0 an extent can be too narrow for doubles to tell its ends
// apart: it is widened in proportion to the values then.
void widen(double& lo, double& hi) {
  // A lone 3 becomes 2.5 to 3.5 and then 2.475 to 3.525. At 1e20 the 0.5 is lost in rounding and
  // both ends stay equal, so 1e11 is added on each side; without it the scales would divide by
  // zero.
  if (lo == hi) lo -= 0.5, hi += 0.5;
  const double d = (hi - lo) * 0.025;
  lo -= d, hi += d;
  const double least = std::max(std::fabs(lo), std::fabs(hi)) * 1e-9;
  if (hi - lo < least) lo -= least, hi += least;
}
}  // namespace

void plot_window(double& xmin, double& xmax, double& ymin, double& ymax) {
  xmin = plot_rec.min_x, xmax = plot_rec.max_x, ymin = plot_rec.min_y, ymax = plot_rec.max_y;
  if (xmin > xmax) xmin = xmax = 0;  // no point at all
  if (ymin > ymax) ymin = ymax = 0;
  widen(xmin, xmax);
  widen(ymin, ymax);
}

// ---- writing ---------------------------------------------------------------
int plot_start(const char* name, int reading) {
  plot_file& f = F();
  if (f.stream) plot_stop();
  std::snprintf(f.name, sizeof f.name, "%s", name ? name : "");
  f.no_output = int16_t(reading ? 1 : 0);
  reset_state();
  if (!reading) {
    const int fd = safe_save_begin(plot_save(), f.name);
    f.stream = fd > 0 ? ::fdopen(fd, "w") : nullptr;
    if (!f.stream) {
      if (fd > 0) ::close(fd);
      safe_save_abandon(plot_save());
      return 1;
    }
    set_layout();
  }
  f.open = 1;
  plot_sp(1);
  plot_tr(0, 0);
  plot_sc(1, 1);
  plot_pi(0, 0);
  plot_ro(0);
  return 0;
}

int plot_stop() {
  plot_file& f = F();
  f.open = 0;
  if (!f.stream) return 0;
  bool ok = plat_stream_ok(f.stream);
  // ok stands last in each test so that the sync and the close run even after a failure; the sync
  // comes first because it needs the descriptor that fclose gives up.
  ok = ::fsync(fileno(f.stream)) == 0 && ok;
  ok = std::fclose(f.stream) == 0 && ok;
  f.stream = nullptr;
  if (!ok) {
    safe_save_abandon(plot_save());
    return -1;
  }
  return safe_save_commit(plot_save()) ? 0 : -1;
}

void plot_sp(int pen) {
  int p = pen_of(pen);
  if (p == 0) p = 1;
  F().pen = int16_t(p);
  out("%2s %-2d\n", "SP", p);
}
void plot_tr(double x, double y) { F().tx = x, F().ty = y, two("TR", x, y); }
void plot_sc(double x, double y) { F().sx = x, F().sy = y, two("SC", x, y); }
void plot_pi(double x, double y) { F().px = x, F().py = y, two("PI", x, y); }
void plot_ro(double angle) {
  set_rotation(angle);
  out("%2s %-10.4g\n", "RO", angle);
}
void plot_ma(double x, double y) { two("MA", x, y); }
void plot_pa(double x, double y) { two("PA", x, y); }
void plot_mr(double dx, double dy) { two("MR", dx, dy); }
void plot_pr(double dx, double dy) { two("PR", dx, dy); }
void plot_ps(double x, double y, const char* text) {
  // A double quote would end the text early when read back.
  std::string t = text ? text : "";
  for (char& c : t)
    if (c == '"') c = '\'';
  out("%2s %-10.4g %-10.4g %-5.3g %-5.3g \"%s\"\n", "PS", x, y, F().char_size, F().text_angle,
      t.c_str());
}
void plot_ss(const char* text) { out("%2s \"%s\"\n", "SS", text ? text : ""); }

void plot_page_frame() {
  plot_file& f = F();
  auto box = [](double l, double b, double r, double t) {
    plot_ma(l, b);
    plot_pa(r, b);
    plot_pa(r, t);
    plot_pa(l, t);
    plot_pa(l, b);
  };
  plot_sp(1);
  box(0, 0, f.page_w, f.page_h);
  plot_sp(2);
  box(f.x0, f.y0, f.x1, f.y1);
  plot_sp(3);
}

// Maps linearly, without clipping, so xrange and yrange must not be 0. With xmin 0 and xrange 10,
// x = 5 lands at 1.0 + 5 * 3.7 / 10 = 2.85.
void plot_polyline(int count, const double* x, const double* y) {
  const PlotContext& c = *plot_ctx;
  const plot_file& f = F();
  for (int i = 0; i < count; ++i) {
    const double u = f.x0 + (x[i] - c.xmin) * PLOT_AREA_W / c.xrange;
    const double v = f.y0 + (y[i] - c.ymin) * PLOT_AREA_H / c.yrange;
    if (i == 0) plot_ma(u, v);
    else plot_pa(u, v);
  }
}

// Lines start one character size right of the column and step down by two: with size 0.1 the first
// is at (4.9, 7.0), the next at y 6.8.
void plot_text_line(const char* text) {
  plot_file& f = F();
  plot_ps(f.text_x + f.char_size, f.text_y, text);
  f.text_y -= 2 * f.char_size;
}
