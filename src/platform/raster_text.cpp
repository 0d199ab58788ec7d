// Text on the graphics screen: the 8 x 8 console font scaled by whole
// factors, or the Hershey strokes scaled by size / 4 of a 24-pixel capital.
#include <cmath>
#include <cstring>

#include "platform/hershey.h"
#include "platform/psf.h"
#include "platform/raster.h"
#include "platform/raster_draw.h"

namespace {
// The 8 x 8 glyphs; without that font, every other row of the 8 x 16 one.
const CpFont* small_font() {
  // Chosen once on the first use; a null result is kept as well, and bitmap text then draws
  // nothing.
  static const CpFont* font = [] {
    if (const CpFont* f = font_vga8()) return f;
    const CpFont* big = font_vga16();
    if (!big) return static_cast<const CpFont*>(nullptr);
    static CpFont halved;
    halved.height = 8;
    // Each pair of rows is joined with OR, so that a stroke one row high survives: row 3 combines
    // rows 6 and 7.
    for (int c = 0; c < 256; ++c)
      for (int y = 0; y < 8; ++y) halved.rows[c][y] = big->rows[c][2 * y] | big->rows[c][2 * y + 1];
    return static_cast<const CpFont*>(&halved);
  }();
  return font;
}

// Measuring and drawing both ask this, so they agree on the font.
bool stroked() { return gr_state().font == GR_STROKED_FONT && hershey_available(); }

// Pixels per font unit, making a capital 6 pixels high per size step, 24 at size 4. Call it only
// when stroked() holds, as the font pointer is used unchecked.
double stroke_scale() {
  const HersheyFont* f = hershey_latin();
  return gr_state().char_size * 6.0 / (f->baseline - f->cap_top);
}

// Along the text (u) and across it (v), from the top-left of the text box,
// to screen pixels.
struct TextFrame {
  int bx, by;       // top-left of the box on the screen
  int along;        // text width
  bool vertical;

  void to_screen(double u, double v, double& sx, double& sy) const {
    // Vertical text runs upwards: with a length of 16, u = 0 falls on the bottom row by + 15 and u
    // = 15 on by.
    if (vertical) sx = bx + v, sy = by + along - 1 - u;
    else sx = bx + u, sy = by + v;
  }
};

// Finds the box from the justification; vertical text swaps its sides. A right-justified box 24
// wide is shifted by 24 and covers x - 24 to x - 1.
TextFrame place(int x, int y, const char* text) {
  const GrState& s = gr_state();
  int w = gr_text_width(text), h = gr_text_height(text);
  bool vertical = s.direction == GR_VERT_DIR;
  int box_w = vertical ? h : w, box_h = vertical ? w : h;
  int shift_x[3] = {0, box_w / 2, box_w};
  int shift_y[3] = {box_h, box_h / 2, 0};  // bottom, centre, top
  return {s.view.left + x - shift_x[s.h_justify], s.view.top + y - shift_y[s.v_justify], w,
          vertical};
}

void draw_bitmap(const TextFrame& f, const char* text) {
  const CpFont* font = small_font();
  if (!font) return;
  const GrState& s = gr_state();
  int n = s.char_size;
  for (int k = 0; text[k]; ++k) {
    const uint8_t* rows = font->glyph(static_cast<unsigned char>(text[k]));
    for (int gy = 0; gy < 8; ++gy)
      for (int gx = 0; gx < 8; ++gx) {
        if (!((rows[gy] >> (7 - gx)) & 1)) continue;
        double x1, y1, x2, y2;
        // Opposite corners of the n x n block for one font pixel: at size 2, column 3 of the
        // second character spans u = 22 to 23. Vertical text gives them in reverse order, which
        // fill accepts.
        f.to_screen(k * 8 * n + gx * n, gy * n, x1, y1);
        f.to_screen(k * 8 * n + gx * n + n - 1, gy * n + n - 1, x2, y2);
        raster_detail::fill(int(x1), int(y1), int(x2), int(y2), s.color);
      }
  }
}

void draw_strokes(const TextFrame& f, const char* text) {
  const GrState& s = gr_state();
  const HersheyFont* latin = hershey_latin();
  // The pen stays fractional and only finished points are rounded, so errors do not add up along
  // the text.
  double scale = stroke_scale(), pen = 0;
  for (int k = 0; text[k]; ++k) {
    const HersheyGlyph* g = hershey_glyph(static_cast<unsigned char>(text[k]));
    auto at = [&](const HersheyPoint& p, int& ox, int& oy) {
      double dx, dy;
      // Puts the glyph's left edge at the pen and the top of capitals at the top of the box. Parts
      // below the baseline reach outside the box, whose height ends there.
      f.to_screen(pen + (p.x - g->left) * scale, (p.y - latin->cap_top) * scale, dx, dy);
      ox = int(std::lround(dx)), oy = int(std::lround(dy));
    };
    for (const auto& stroke : g->strokes) {
      int px, py, sx, sy;
      at(stroke[0], px, py);
      // A stroke of one point is a dot, which the loop below would not draw.
      if (stroke.size() == 1) raster_detail::line(px, py, px, py, s.color, 0xFFFF, 1);
      for (std::size_t i = 1; i < stroke.size(); ++i) {
        at(stroke[i], sx, sy);
        // Letters are drawn solid and thin whatever line style is set.
        raster_detail::line(px, py, sx, sy, s.color, 0xFFFF, 1);
        px = sx, py = sy;
      }
    }
    pen += (g->right - g->left) * scale;
  }
}
}  // namespace

int gr_text_width(const char* text) {
  if (!text) return 0;
  if (!stroked()) return int(std::strlen(text)) * 8 * gr_state().char_size;
  // Adds the same advances as draw_strokes and rounds once at the end. The bitmap font needs no
  // sum: three characters at size 2 are 3 x 8 x 2 = 48 wide.
  double scale = stroke_scale(), w = 0;
  for (const char* p = text; *p; ++p) {
    const HersheyGlyph* g = hershey_glyph(static_cast<unsigned char>(*p));
    w += (g->right - g->left) * scale;
  }
  return int(std::lround(w));
}

int gr_text_height(const char*) {
  if (!stroked()) return 8 * gr_state().char_size;
  const HersheyFont* f = hershey_latin();
  return int(std::lround((f->baseline - f->cap_top) * stroke_scale()));
}

void gr_out_text_xy(int x, int y, const char* text) {
  if (!text || !*text) return;
  TextFrame f = place(x, y, text);
  const GrState& s = gr_state();
  int across = gr_text_height(text);
  // The box is inclusive, hence the - 1; vertical text has its length along y.
  GrRect box = f.vertical ? GrRect{f.bx, f.by, f.bx + across - 1, f.by + f.along - 1}
                          : GrRect{f.bx, f.by, f.bx + f.along - 1, f.by + across - 1};
  display_list::add_text(box, text, s.color, stroked() ? GR_STROKED_FONT : GR_DEFAULT_FONT,
                         s.char_size, f.vertical, raster_detail::current_clip());
  if (stroked()) draw_strokes(f, text);
  else draw_bitmap(f, text);
  raster_detail::touch();
}

void gr_out_text(const char* text) {
  const GrState& s = gr_state();
  // Copied first, because s refers to the live state. Null text has width 0 and leaves the
  // position where it was.
  int x = s.cp_x, y = s.cp_y;
  gr_out_text_xy(x, y, text);
  if (s.direction == GR_HORIZ_DIR && s.h_justify == GR_LEFT_TEXT) gr_moveto(x + gr_text_width(text), y);
}
