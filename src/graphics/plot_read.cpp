// Showing PLOT files: on the graphics screen (the rEstore item), and without
// a screen as an SVG or PNG picture for print and documents.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/files.h"
#include "files/iob.h"
#include "graphics/plot.h"
#include "graphics/plot_file.h"
#include "platform/cp866.h"
#include "platform/png_write.h"
#include "platform/raster.h"
#include "platform/regular_file.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace {
// Turns the text of a PLOT file into a picture through one of two sinks: RasterSink draws into the
// framebuffer, SvgSink collects markup. Each route scans the text for its bounding box, builds a
// Mapping from the resulting window and only then draws, since the mapping depends on the finished
// box. plot_read works on the graphics screen with prompts and pauses; plot_render needs no screen
// and saves the result.
constexpr std::size_t PLOT_FILE_MAX = 64u << 20;

// Only a regular file: a pipe would wait and a device never ends.
bool read_all(const std::string& path, std::string& text) {
  return plat_read_regular(path.c_str(), text, PLOT_FILE_MAX);
}

// Page point to framebuffer pixel through the window, clamped so that a far
// point cannot overflow the integer drawing calls.
struct Mapping {
  double xmin, ymax, xscale, yscale;
  // The result is cut toward zero: with xmin 0 and xscale 63.9, v = 5 gives 319.5 and so pixel
  // 319. y counts from ymax because pixel rows grow downward.
  int x(double v) const { return int(std::clamp((v - xmin) * xscale, -30000.0, 30000.0)); }
  int y(double v) const { return int(std::clamp((ymax - v) * yscale, -30000.0, 30000.0)); }
};

// Needs a finished plot_scan. Each direction gets its own scale, so the picture fills width and
// height without keeping its proportions.
Mapping mapping_for(int width, int height) {
  double xmin, xmax, ymin, ymax;
  plot_window(xmin, xmax, ymin, ymax);
  return {xmin, ymax, width / (xmax - xmin), height / (ymax - ymin)};
}

struct RasterSink : PlotSink {
  Mapping m;
  bool screen;  // on the program's screen: pause and clear through the plot engine
  void move(double x, double y) override { gr_moveto(m.x(x), m.y(y)); }
  void line(double x, double y) override { gr_lineto(m.x(x), m.y(y)); }
  void pen(int p) override { gr_set_color(p); }
  void text(double x, double y, const char* t) override {
    gr_set_text_style(0, 0, 1);
    gr_set_text_justify(GR_LEFT_TEXT, GR_BOTTOM_TEXT);
    gr_out_text_xy(m.x(x), m.y(y), t);
    // Back to top alignment, so that later texts do not inherit the bottom alignment used for the
    // file's texts.
    gr_set_text_justify(GR_LEFT_TEXT, GR_TOP_TEXT);
  }
  void dotted(bool on) override { gr_set_line_style(on ? GR_DOTTED_LINE : GR_SOLID_LINE, 1); }
  void clear() override {
    if (!screen) {
      gr_clear_viewport();
      return;
    }
    // Panels have draw colours of their own, so the file's pen is saved around the selection.
    const int color = gr_get_color();
    plot_select_panel(PANEL_SCREEN, 1, nullptr);
    gr_set_color(color);
  }
  void pause() override {
    if (!screen) return;
    const int color = gr_get_color();
    plot_panel_message(PANEL_PROMPT, lang_text(" Press any key...\0Нажмите клавишу..."_cp));
    plot_pause();
    plot_panel_message(PANEL_PROMPT, lang_text("  Processing... \0 Работаем..."_cp));
    // The messages and the pause use other panels; the screen panel is selected again, uncleared,
    // so that the next lines continue on the same picture.
    plot_select_panel(PANEL_SCREEN, 0, nullptr);
    gr_set_color(color);
  }
};

void panel6(const char* pair, const char* name) {
  std::vector<char> buf(std::strlen(name) + 96);
  std::snprintf(buf.data(), buf.size(), lang_text(pair), name);
  plot_panel_message(PANEL_STATUS, buf.data());
}

// ---- SVG ---------------------------------------------------------------------------
std::string xml_text(const char* cp866_text) {
  std::string out;
  // Escaping works byte by byte on UTF-8: the bytes of a non-ASCII letter are 0x80 or more and
  // match no markup sign. The unsigned cast keeps them from counting as control characters, which
  // become spaces because XML 1.0 forbids most of them.
  for (char c : cp866::to_utf8(cp866_text)) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";
    else if (static_cast<unsigned char>(c) < 0x20) out += ' ';
    else out += c;
  }
  return out;
}

// Collects moves and lines in path and writes them to body as one element when the pen or the
// dotting changes, since an element has a single stroke style. After MA 0 0, PA 1 0, SP 2, PA 1 1
// the first element ends at (1, 0) in pen 1 and the second starts there in pen 2.
struct SvgSink : PlotSink {
  Mapping m;
  std::ostringstream body;
  std::string path;
  int cur_pen = 1;
  bool dots = false;
  double last_x = 0, last_y = 0;
  bool have_point = false;

  static std::string colour(int pen) {
    char c[8];
    std::snprintf(c, sizeof c, "#%06x", unsigned(raster_index_rgb(pen)));
    return c;
  }
  void flush() {
    // A path of moves alone shows nothing and is dropped. The new path then opens at the last
    // point, so a line goes on from there in the new style.
    if (path.find('L') != std::string::npos)
      body << "<path d=\"" << path << "\" stroke=\"" << colour(cur_pen) << "\""
           << (dots ? " stroke-dasharray=\"2 2\"" : "") << "/>\n";
    path.clear();
    if (have_point) at('M', last_x, last_y);
  }
  void at(char op, double x, double y) {
    char b[64];
    std::snprintf(b, sizeof b, "%c%.2f %.2f ", op, (x - m.xmin) * m.xscale, (m.ymax - y) * m.yscale);
    path += b;
  }
  void move(double x, double y) override {
    at('M', x, y);
    last_x = x, last_y = y, have_point = true;
  }
  void line(double x, double y) override {
    if (!have_point) at('M', last_x, last_y);
    at('L', x, y);
    last_x = x, last_y = y, have_point = true;
  }
  void pen(int p) override {
    if (p == cur_pen) return;
    flush();
    cur_pen = p;
  }
  void dotted(bool on) override {
    if (on == dots) return;
    flush();
    dots = on;
  }
  void text(double x, double y, const char* t) override {
    body << "<text x=\"" << (x - m.xmin) * m.xscale << "\" y=\"" << (m.ymax - y) * m.yscale
         << "\" fill=\"" << colour(cur_pen) << "\">" << xml_text(t) << "</text>\n";
  }
  void clear() override {
    // Lines drawn so far must go out before the rectangle, or they would appear on top of it.
    flush();
    body << "<rect width=\"640\" height=\"480\" fill=\"#000000\"/>\n";
  }
};
}  // namespace

void plot_read(const char* name) {
  std::string text;
  if (!read_all(file_sys_path(name), text)) return;
  plot_start(name, 1);
  const int errors = plot_scan(text);
  if (errors > 0) {
    char msg[64];
    std::snprintf(msg, sizeof msg, lang_text("Error Lines : %d .\n\0Всего ошибок: %d ."_cp), errors);
    plot_panel_message(PANEL_STATUS, msg);
    plat_graphics_present();
    key_get();
  }
  PlotContext& c = *plot_ctx;
  double xmin, xmax, ymin, ymax;
  plot_window(xmin, xmax, ymin, ymax);
  c.xmin = xmin, c.xmax = xmax, c.xrange = xmax - xmin;
  c.ymin = ymin, c.ymax = ymax, c.yrange = ymax - ymin;
  plot_select_panel(PANEL_SCREEN, 1, nullptr);
  const PlotPanel& p0 = c.panels[PANEL_SCREEN];
  c.xscale = (p0.right - p0.left) / c.xrange;
  c.yscale = (p0.bottom - p0.top) / c.yrange;
  panel6(" *  Restore PLOT File <%s>.\0 *  Чтение PLOT картинки <%s>."_cp, name);
  plot_select_panel(PANEL_SCREEN, 0, nullptr);
  RasterSink sink;
  sink.m = {c.xmin, c.ymax, c.xscale, c.yscale};
  sink.screen = true;
  plot_draw(text, sink);
  // A file may end with dotted lines on, and the style would carry over into later drawing.
  gr_set_line_style(GR_SOLID_LINE, 1);
  plot_panel_message(PANEL_STATUS, lang_text(" *  F i n a l   P a u s e  * \0 *  Последняя Пауза  * "_cp));
  plot_panel_message(PANEL_PROMPT, lang_text(" Press any key...\0Нажмите клавишу..."_cp));
  plot_pause();
  plot_select_panel(PANEL_SCREEN, 0, nullptr);
  plot_panel_message(PANEL_PROMPT, lang_text("  Processing... \0 Работаем..."_cp));
  plot_stop();
}

int plot_restore(menu_rec*) {
  const char* name = get_file_name("*.PLO", 0);
  if (!name) return 256;
  // The copy keeps the name valid whatever graphics_enter and later calls do with the buffer
  // behind name.
  const std::string chosen = name;
  graphics_enter(9);
  plot_panel_message(PANEL_STATUS, lang_text("Scaling. Please, Wait.\0Масштабирование..."_cp));
  plot_read(chosen.c_str());
  graphics_leave();
  return 256;
}

namespace {
int pcx_item(const char* name) {
  const int win = w_open(17, 10, 22, 70, nullptr);
  if (win < 0) return 256;
  w_text_win(win, 1, 2, name);
  w_text_win(win, 2, 2, "Not Available in Version 1990.");
  w_show(win);
  static const char* const ok[] = {" OK ", nullptr};
  menu_simple(win, 3, 26, ok, 1);
  w_close(win);
  return 256;
}
}  // namespace

int g_pcx_save(menu_rec*) { return pcx_item("g_pcx_save"); }
int g_pcx_rest(menu_rec*) { return pcx_item("g_pcx_rest"); }

// width and height are the last pixel indexes, not counts: 639 and 479 for a 640 x 480 picture.
// The error lines are counted in the first pass alone; the drawing pass meets them again
// uncounted.
int plot_draw_raster(const std::string& text, int width, int height) {
  gr_init();
  plot_start("", 1);
  const int errors = plot_scan(text);
  RasterSink sink;
  sink.m = mapping_for(width, height);
  sink.screen = false;
  gr_set_viewport(0, 0, width, height, true);
  plot_draw(text, sink);
  gr_set_line_style(GR_SOLID_LINE, 1);
  plot_stop();
  return errors;
}

std::string plot_svg(const std::string& text, int width, int height) {
  gr_init();  // the default palette gives the pens their colours
  plot_start("", 1);
  plot_scan(text);
  SvgSink sink;
  sink.m = mapping_for(width, height);
  plot_draw(text, sink);
  // Writes out the last path, which no change of pen has closed.
  sink.flush();
  plot_stop();
  std::ostringstream f;
  // One is added because width is a pixel index: 639 gives 640. The root's fill of none keeps
  // paths from being filled black, SVG's default, and preserved space keeps runs of blanks in
  // texts.
  f << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width + 1 << "\" height=\"" << height + 1
    << "\" viewBox=\"0 0 " << width + 1 << ' ' << height + 1
    << "\" font-family=\"monospace\" font-size=\"8\" fill=\"none\" stroke-width=\"1\" xml:space=\"preserve\">\n"
    << "<rect width=\"" << width + 1 << "\" height=\"" << height + 1 << "\" fill=\"#000000\"/>\n<g>\n"
    << sink.body.str() << "</g>\n</svg>\n";
  return f.str();
}

// Returns 2 with error set when the input cannot be read, the format is unknown or the output
// cannot be written. Error lines in the text do not make it fail.
int plot_render(const std::string& in, const std::string& format, const std::string& out,
                std::string& error) {
  std::string text;
  if (!read_all(in, text)) {
    error = "cannot read " + in;
    return 2;
  }
  if (format != "svg" && format != "png") {
    error = "bad value '" + format + "' for --plot-to (svg|png)";
    return 2;
  }
  const int w = gr_max_x() + 1, h = gr_max_y() + 1;
  bool ok = false;
  int errors = 0;
  if (format == "png") {
    errors = plot_draw_raster(text, w - 1, h - 1);
    std::vector<uint32_t> rgb(std::size_t(w) * std::size_t(h));
    raster_to_rgb(rgb.data());
    ok = safe_save_file(out, [&](std::FILE* f) { return png_write_rgb_stream(f, w, h, rgb.data()); });
  } else {
    const std::string svg = plot_svg(text, w - 1, h - 1);
    ok = safe_save_file(out, [&](std::FILE* f) {
      return std::fwrite(svg.data(), 1, svg.size(), f) == svg.size();
    });
  }
  if (errors > 0) std::fprintf(stderr, "vibe: %s: %d error lines\n", in.c_str(), errors);
  plot_stop();
  if (!ok) {
    error = "cannot write " + out;
    return 2;
  }
  return 0;
}
