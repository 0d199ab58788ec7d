// PLOT picture files: text records of a pen plotter page (SP pen, TR/SC/PI/RO
// transformation, MA/PA/MR/PR moves and lines, PS/SS texts). The writer keeps
// four significant digits of every number; the reader interprets the records
// in two passes (the bounding box, then the drawing) through a sink, so that
// the same interpretation draws on the screen or writes an SVG picture.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

struct plot_file {
  FILE* stream;
  char name[129];
  int16_t open;
  int16_t no_output;  // reading: the record writers only update the state
  int16_t pen;
  double px, py;      // pivot
  double angle, sin_a, cos_a;
  double sx, sy;      // scale
  double tx, ty;      // translation
  double cur_x, cur_y;    // the current point, transformed
  double prev_x, prev_y;  // the previous untransformed point
  double min_x, min_y, max_x, max_y;  // bounding box of the points read
  char text[121];
  double char_size, text_angle;
  // Page layout (page units).
  double page_w, page_h, margin_l, margin_l2, margin_b, margin_b2, column_w;
  double x0, y0, x1, y1;  // the plot area
  double text_x, text_y;  // the text column's next line
};
extern plot_file plot_rec;

// The layout every file is written with.
constexpr double PLOT_PAGE_W = 10.2, PLOT_PAGE_H = 7.5;
constexpr double PLOT_AREA_W = 3.7, PLOT_AREA_H = 6.0;
constexpr double PLOT_CHAR = 0.1;
constexpr int PLOT_LINE_MAX = 128;

// 0, or 1 when the file cannot be opened (reading != 0: "rt", else "wt").
// A file written replaces the old one only when plot_stop finds it complete.
int plot_start(const char* name, int reading);
// 0, or -1 when a written file could not be completed (the old one stays).
int plot_stop();
void plot_sp(int pen);
void plot_tr(double x, double y);
void plot_sc(double x, double y);
void plot_pi(double x, double y);
void plot_ro(double angle);
void plot_ma(double x, double y);
void plot_pa(double x, double y);
void plot_mr(double dx, double dy);
void plot_pr(double dx, double dy);
void plot_ps(double x, double y, const char* text);
void plot_ss(const char* text);
void plot_page_frame();
// One curve, mapped from the plot engine's data window to the plot area.
void plot_polyline(int count, const double* x, const double* y);
void plot_text_line(const char* text);

// What the reader draws with. Points are page coordinates after the file's
// own transformation.
struct PlotSink {
  virtual ~PlotSink() = default;
  virtual void move(double x, double y) = 0;
  virtual void line(double x, double y) = 0;
  virtual void pen(int pen) = 0;
  virtual void text(double x, double y, const char* text) = 0;
  virtual void clear() {}
  virtual void pause() {}
  virtual void dotted(bool on) = 0;
};

// Interprets one line (without its newline) into plot_rec, drawing into sink
// when it is not null (the first pass only grows the bounding box). Returns
// false for a line that cannot be interpreted.
bool plot_line(const std::string& line, PlotSink* sink);
// Splits a file's text into lines as the reader reads them (128 characters
// at most; the character after them is dropped; a last line without a
// newline counts).
template <class Fn>
void plot_lines(const std::string& text, Fn fn) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t n = 0;
    std::string line;
    while (i < text.size() && text[i] != '\n' && n < PLOT_LINE_MAX) line += text[i++], ++n;
    if (i < text.size()) ++i;  // the newline, or the character past the 128th
    fn(line);
  }
}
// Both passes over a file's text: the first returns the error lines and
// leaves the bounding box in plot_rec; then draw() runs the second.
int plot_scan(const std::string& text);
void plot_draw(const std::string& text, PlotSink& sink);
// The window of the picture from the bounding box: empty extents widened by
// 0.5 each side, then 2.5 % of the width on each side.
void plot_window(double& xmin, double& xmax, double& ymin, double& ymax);

// Reads and draws a file on the whole graphics screen (its own messages).
void plot_read(const char* name);
struct menu_rec;
int plot_restore(menu_rec* menu);  // "rEstore (PLOT Format)"; -> 256
int g_pcx_save(menu_rec* menu);    // the two PCX items: "Not Available"; -> 256
int g_pcx_rest(menu_rec* menu);

// Draws a file's text into the framebuffer (cleared first) as the renderer
// does, the picture filling width x height pixels; -> the error lines.
int plot_draw_raster(const std::string& text, int width, int height);
// The same as an SVG document.
std::string plot_svg(const std::string& text, int width, int height);

// Renders a PLOT file without a screen: "svg" (vectors, pens as colours, texts
// as text) or "png" (the 640 x 480 framebuffer). 0 done, else a message.
int plot_render(const std::string& in, const std::string& format, const std::string& out,
                std::string& error);
