/*
 * Draws into one framebuffer that holds a colour index from 0 to 15 in each byte; the palette
 * turns indices into RGB only when a picture is read out, so a palette change recolours what is
 * already drawn. The gr_ calls take viewport coordinates, shift them to screen ones and draw with
 * the colour, style and current position kept in the shared state `st`. Lines, bars, ellipses and
 * images are also recorded in display_list as they are drawn. Changes to pixels or palette advance
 * a counter, which tells a reader of raster_generation that its copy is out of date. Bad
 * parameters leave a code in `st.result` until gr_result collects it.
 */
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/display_list.h"
#include "platform/hershey.h"
#include "platform/palette.h"
#include "platform/raster_draw.h"

namespace {
GrState default_state() {
  GrState s{};
  s.view = {0, 0, GR_WIDTH - 1, GR_HEIGHT - 1, true};
  s.color = 15;
  s.fill_style = GR_SOLID_FILL;
  s.fill_color = 15;
  s.line_style = GR_SOLID_LINE;
  s.user_pattern = 0xFFFF;
  s.thickness = GR_NORM_WIDTH;
  s.font = GR_DEFAULT_FONT;
  s.direction = GR_HORIZ_DIR;
  s.char_size = 1;
  s.h_justify = GR_LEFT_TEXT;
  s.v_justify = GR_TOP_TEXT;
  return s;
}

uint8_t fb[GR_HEIGHT][GR_WIDTH];
// Maps a colour index to a 6-bit EGA value, which palette::ega_to_rgb turns into RGB. Index and
// value differ for some entries: index 6 holds 20 and index 8 holds 56.
uint8_t pal[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
GrState st = default_state();
uint64_t generation = 0;

struct ClipRect {
  int x1, y1, x2, y2;
};

// Viewport coordinates to screen ones, held far from overflow; anything
// that far off the screen is clipped anyway.
int screen_x(int64_t x) { return int(std::clamp<int64_t>(st.view.left + x, -(1 << 30), 1 << 30)); }
int screen_y(int64_t y) { return int(std::clamp<int64_t>(st.view.top + y, -(1 << 30), 1 << 30)); }

// The limits are inclusive. With clipping off the whole screen is still the limit, and this is
// what keeps writes inside `fb`.
ClipRect clip_rect() {
  if (!st.view.clip) return {0, 0, GR_WIDTH - 1, GR_HEIGHT - 1};
  return {std::max(st.view.left, 0), std::max(st.view.top, 0),
          std::min(st.view.right, GR_WIDTH - 1), std::min(st.view.bottom, GR_HEIGHT - 1)};
}

int fill_index() { return st.fill_style == GR_EMPTY_FILL ? 0 : st.fill_color; }
// One bit per step along the line, bit 15 first: 0xCCCC is 1100 repeated, two pixels drawn and two
// skipped.
uint16_t line_pattern() {
  switch (st.line_style) {
    case GR_DOTTED_LINE: return 0xCCCC;
    case GR_CENTER_LINE: return 0xFC78;
    case GR_DASHED_LINE: return 0xF8F8;
    case GR_USERBIT_LINE: return st.user_pattern;
    default: return 0xFFFF;
  }
}

// Cuts a segment to the rectangle, in floating point; false when nothing is left.
bool cut_segment(double& x1, double& y1, double& x2, double& y2, const ClipRect& r) {
  // Liang-Barsky clipping: the segment is x1 + t * dx for t from 0 to 1, and each of the four
  // sides narrows that range. A negative p means the segment enters through that side and raises
  // t0, a positive one lowers t1. From x = -10 to 30 against a left side of 0, p = -40 and q = -10
  // give t0 = 0.25, so the new start is -10 + 0.25 * 40 = 0.
  double t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
  double p[4] = {-dx, dx, -dy, dy};
  double q[4] = {x1 - r.x1, r.x2 - x1, y1 - r.y1, r.y2 - y1};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this side: either wholly outside it, or not limited by it. The test also avoids
    // a division by zero.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
  }
  if (t0 > t1) return false;
  // The far end is computed first because both ends are measured from the old x1, y1, which the
  // next line overwrites.
  x2 = x1 + t1 * dx, y2 = y1 + t1 * dy;
  x1 = x1 + t0 * dx, y1 = y1 + t0 * dy;
  return true;
}

GrRect clip_box() {
  ClipRect r = clip_rect();
  return {r.x1, r.y1, r.x2, r.y2};
}

// Accepts the corners in either order. When nothing overlaps the clip box, the result has x1 > x2
// or y1 > y2, which stands for an empty rectangle.
GrRect clipped(int x1, int y1, int x2, int y2) {
  GrRect c = clip_box();
  return {std::max(std::min(x1, x2), c.x1), std::max(std::min(y1, y2), c.y1),
          std::min(std::max(x1, x2), c.x2), std::min(std::max(y1, y2), c.y2)};
}
}  // namespace

namespace raster_detail {
GrRect current_clip() { return clip_box(); }

void touch() { ++generation; }

// Does not advance the generation, as it runs once per pixel; the caller calls touch() when its
// shape is done.
void plot(int sx, int sy, int index) {
  ClipRect r = clip_rect();
  if (sx < r.x1 || sx > r.x2 || sy < r.y1 || sy > r.y2) return;
  fb[sy][sx] = static_cast<uint8_t>(index & 15);
}

// Both corners are included and may come in either order. A rectangle clipped away entirely
// returns before touch(), so the generation stays the same.
void fill(int sx1, int sy1, int sx2, int sy2, int index) {
  if (sx1 > sx2) std::swap(sx1, sx2);
  if (sy1 > sy2) std::swap(sy1, sy2);
  ClipRect r = clip_rect();
  sx1 = std::max(sx1, r.x1), sx2 = std::min(sx2, r.x2);
  sy1 = std::max(sy1, r.y1), sy2 = std::min(sy2, r.y2);
  if (sx1 > sx2 || sy1 > sy2) return;
  for (int y = sy1; y <= sy2; ++y)
    std::memset(&fb[y][sx1], index & 15, std::size_t(sx2 - sx1 + 1));
  touch();
}

void line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int index, uint16_t pattern,
          int thickness) {
  ClipRect r = clip_rect();
  // A thick line also plots the neighbours on each side, so its centre may lie one pixel outside
  // the clip area and still show something.
  int margin = thickness > 1 ? 1 : 0;
  ClipRect wide{r.x1 - margin, r.y1 - margin, r.x2 + margin, r.y2 + margin};
  if (std::max(x1, x2) < wide.x1 || std::min(x1, x2) > wide.x2 || std::max(y1, y2) < wide.y1 ||
      std::min(y1, y2) > wide.y2)
    return;
  // A segment reaching far beyond the screen is cut first so that the walk
  // stays short; the dotted pattern then starts at the cut.
  constexpr int64_t far = 4 * GR_WIDTH;
  if (std::llabs(x2 - x1) > far || std::llabs(y2 - y1) > far) {
    double fx1 = double(x1), fy1 = double(y1), fx2 = double(x2), fy2 = double(y2);
    if (!cut_segment(fx1, fy1, fx2, fy2, wide)) return;
    x1 = std::llround(fx1), y1 = std::llround(fy1), x2 = std::llround(fx2), y2 = std::llround(fy2);
  }
  // The narrowing to int cannot overflow: a segment left uncut touches the area near the screen
  // and spans at most `far`, and a cut one ends inside `wide`.
  int sx1 = int(x1), sy1 = int(y1), sx2 = int(x2), sy2 = int(y2);
  int dx = std::abs(sx2 - sx1), dy = std::abs(sy2 - sy1);
  int step_x = sx1 < sx2 ? 1 : -1, step_y = sy1 < sy2 ? 1 : -1;
  bool x_major = dx >= dy;
  // Bresenham's walk: one step along the longer axis each time, and one along the shorter when err
  // drops below zero. Starting at half the length centres the steps: for dx = 4, dy = 1, err goes
  // 2, 1, 0, -1, so y changes after the third pixel. Both end points are visited, n + 1 in all.
  int err = (x_major ? dx : dy) / 2;
  int x = sx1, y = sy1, n = x_major ? dx : dy;
  for (int i = 0; i <= n; ++i) {
    // The pattern follows the step count, repeating every 16 steps, and moves on even where plot()
    // clips the pixel away.
    if ((pattern >> (15 - (i & 15))) & 1) {
      plot(x, y, index);
      if (thickness > 1) {
        if (x_major) plot(x, y - 1, index), plot(x, y + 1, index);
        else plot(x - 1, y, index), plot(x + 1, y, index);
      }
    }
    if (x_major) {
      x += step_x;
      err -= dy;
      if (err < 0) y += step_y, err += dx;
    } else {
      y += step_y;
      err -= dx;
      if (err < 0) x += step_x, err += dy;
    }
  }
  touch();
}
}  // namespace raster_detail

using namespace raster_detail;

// ---- set-up ------------------------------------------------------------------------
void gr_graph_defaults() {
  std::memcpy(pal, palette::default_ega, sizeof pal);
  st = default_state();
  touch();
}

void gr_init() {
  gr_graph_defaults();
  gr_clear_device();
}

const GrState& gr_state() { return st; }

// Reading the result also resets it, so a second call in a row gives GR_OK. Until then a
// successful call does not erase an earlier error.
int gr_result() {
  int r = st.result;
  st.result = GR_OK;
  return r;
}

const char* gr_error_msg(int code) {
  switch (code) {
    case GR_OK: return "No error";
    case GR_FONT_NOT_FOUND: return "Stroked font data not found";
    case GR_INVALID_FONT: return "Invalid font number";
    case GR_ERROR: return "Graphics error (invalid parameters)";
    default: return "Graphics error";
  }
}

int gr_max_x() { return GR_WIDTH - 1; }
int gr_max_y() { return GR_HEIGHT - 1; }
int gr_max_color() { return 15; }

void gr_get_aspect_ratio(int& x_aspect, int& y_aspect) { x_aspect = y_aspect = 10000; }

// ---- viewport and colours -------------------------------------------------------------
void gr_set_viewport(int left, int top, int right, int bottom, bool clip) {
  // A viewport must lie wholly on the screen, edges included; otherwise the old one stays in force
  // and only the error is noted. An accepted one puts the current position at its own origin.
  if (left < 0 || top < 0 || right >= GR_WIDTH || bottom >= GR_HEIGHT || left > right ||
      top > bottom) {
    st.result = GR_ERROR;
    return;
  }
  st.view = {left, top, right, bottom, clip};
  st.cp_x = st.cp_y = 0;
}

GrViewport gr_get_viewport() { return st.view; }

// Clears to index 0, whatever the fill style or background number, and returns the current
// position to the viewport's origin.
void gr_clear_viewport() {
  bool clip = st.view.clip;
  st.view.clip = true;
  fill(st.view.left, st.view.top, st.view.right, st.view.bottom, 0);
  display_list::add_fill(clipped(st.view.left, st.view.top, st.view.right, st.view.bottom), 0);
  st.view.clip = clip;
  st.cp_x = st.cp_y = 0;
}

// Ignores the viewport and clears the entire screen. The display list is emptied too, since
// nothing recorded in it is visible any more.
void gr_clear_device() {
  std::memset(fb, 0, sizeof fb);
  display_list::clear();
  st.cp_x = st.cp_y = 0;
  touch();
}

// Values 0 to 15 are indices already. Others are reduced to six bits and looked up in the current
// palette, the first match winning; without a match the low four bits serve. With the palette
// `pal` starts with, 56 gives index 8, while 33 is not found and gives 33 & 15 = 1.
int gr_color_index(int color) {
  if (color >= 0 && color <= 15) return color;
  int ega = color & 63;
  for (int i = 0; i < 16; ++i)
    if (pal[i] == ega) return i;
  return color & 15;
}

void gr_set_color(int color) { st.color = gr_color_index(color); }
int gr_get_color() { return st.color; }

void gr_set_bk_color(int color) {
  st.bk_color = color & 15;
  // Only palette entry 0 changes, so pixels of index 0 take the new background without being
  // redrawn. A value of 0 to 15 goes through the default palette; any other is used as an EGA
  // value: 40 stores 40 here and 40 & 15 = 8 in bk_color.
  pal[0] = color >= 0 && color <= 15 ? palette::default_ega[color] : uint8_t(color & 63);
  touch();
}
int gr_get_bk_color() { return st.bk_color; }

void gr_set_palette(int index, int ega_value) {
  if (index < 0 || index > 15) {
    st.result = GR_ERROR;
    return;
  }
  pal[index] = static_cast<uint8_t>(ega_value & 63);
  touch();
}

GrPalette gr_get_palette() {
  GrPalette p{16, {}};
  std::memcpy(p.colors, pal, 16);
  return p;
}

GrPalette gr_get_default_palette() {
  GrPalette p{16, {}};
  std::memcpy(p.colors, palette::default_ega, 16);
  return p;
}

// ---- styles ------------------------------------------------------------------------------
void gr_set_fill_style(int style, int color) {
  // Every style except the empty one fills solid. The colour is kept as an index, so later palette
  // changes affect it.
  st.fill_style = style == GR_EMPTY_FILL ? GR_EMPTY_FILL : GR_SOLID_FILL;
  st.fill_color = gr_color_index(color);
}

void gr_set_line_style(int style, int thickness) {
  st.line_style = style >= GR_SOLID_LINE && style <= GR_USERBIT_LINE ? style : GR_SOLID_LINE;
  st.thickness = thickness == GR_THICK_WIDTH ? GR_THICK_WIDTH : GR_NORM_WIDTH;
}

void gr_set_line_pattern(uint16_t pattern) {
  st.line_style = GR_USERBIT_LINE;
  st.user_pattern = pattern;
}

uint16_t gr_line_pattern() { return line_pattern(); }

void gr_set_text_style(int font, int direction, int size) {
  // An unusable font records its error and falls back to the default one, but direction and size
  // are still applied.
  if (font != GR_DEFAULT_FONT && font != GR_STROKED_FONT) {
    st.result = GR_INVALID_FONT;
    font = GR_DEFAULT_FONT;
  } else if (font == GR_STROKED_FONT && !hershey_available()) {
    st.result = GR_FONT_NOT_FOUND;
    font = GR_DEFAULT_FONT;
  }
  st.font = font;
  st.direction = direction == GR_VERT_DIR ? GR_VERT_DIR : GR_HORIZ_DIR;
  st.char_size = std::clamp(size, 1, 32);
}

void gr_set_text_justify(int horizontal, int vertical) {
  st.h_justify = std::clamp(horizontal, 0, 2);
  st.v_justify = std::clamp(vertical, 0, 2);
}

// ---- drawing --------------------------------------------------------------------------------
void gr_put_pixel(int x, int y, int color) {
  plot(screen_x(x), screen_y(y), gr_color_index(color));
  touch();
}

// Reads are limited by the screen and not by the viewport, even with clipping on; a point off the
// screen reads as 0.
int gr_get_pixel(int x, int y) {
  int sx = screen_x(x), sy = screen_y(y);
  if (sx < 0 || sx >= GR_WIDTH || sy < 0 || sy >= GR_HEIGHT) return 0;
  return fb[sy][sx];
}

namespace {
void draw_line(int x1, int y1, int x2, int y2, bool continues) {
  // The list gets the unclipped ends along with the clip box, while the raster line gets 64-bit
  // sums, so adding the viewport origin cannot overflow. `continues` is true for gr_lineto, whose
  // line starts at the current position.
  display_list::add_line(screen_x(x1), screen_y(y1), screen_x(x2), screen_y(y2), st.color,
                         line_pattern(), st.thickness, clip_box(), continues);
  line(int64_t(st.view.left) + x1, int64_t(st.view.top) + y1, int64_t(st.view.left) + x2,
       int64_t(st.view.top) + y2, st.color, line_pattern(), st.thickness);
}
}  // namespace

void gr_line(int x1, int y1, int x2, int y2) { draw_line(x1, y1, x2, y2, false); }

void gr_moveto(int x, int y) { st.cp_x = x, st.cp_y = y; }
void gr_moverel(int dx, int dy) { st.cp_x += dx, st.cp_y += dy; }

void gr_lineto(int x, int y) {
  draw_line(st.cp_x, st.cp_y, x, y, true);
  st.cp_x = x, st.cp_y = y;
}

void gr_linerel(int dx, int dy) { gr_lineto(st.cp_x + dx, st.cp_y + dy); }
int gr_get_x() { return st.cp_x; }
int gr_get_y() { return st.cp_y; }

void gr_rectangle(int left, int top, int right, int bottom) {
  gr_line(left, top, right, top);
  gr_line(right, top, right, bottom);
  gr_line(right, bottom, left, bottom);
  gr_line(left, bottom, left, top);
}

void gr_bar(int left, int top, int right, int bottom) {
  display_list::add_fill(clipped(screen_x(left), screen_y(top), screen_x(right), screen_y(bottom)),
                         fill_index());
  fill(screen_x(left), screen_y(top), screen_x(right), screen_y(bottom), fill_index());
}

void gr_fill_ellipse(int x, int y, int x_radius, int y_radius) {
  // The absolute value is taken in 64 bits because the lowest int has no positive counterpart in
  // int. The cap leaves room for the dy - 1 and dy + 1 below.
  auto radius = [](int v) { return int(std::min<int64_t>(std::llabs(int64_t(v)), 1 << 30)); };
  int xr = radius(x_radius), yr = radius(y_radius);
  // Half width of each row: the pixel centres inside the ellipse whose
  // semi-axes are half a pixel longer, so that the extreme rows and columns
  // are not single points.
  auto half = [&](int dy) {
    // Rows beyond the ellipse report -1, so every pixel of the top and bottom rows is wider than
    // that neighbour and counts as outline.
    if (std::abs(dy) > yr) return -1;
    double f = double(dy) / (yr + 0.5);
    return int(std::floor((xr + 0.5) * std::sqrt(std::max(0.0, 1 - f * f))));
  };
  int cx = screen_x(x), cy = screen_y(y), inside = fill_index();
  ClipRect r = clip_rect();
  display_list::add_ellipse(cx, cy, xr, yr, st.color, inside, clip_box());
  // Only the rows and columns that can show are visited.
  int64_t row_lo = std::max<int64_t>(-yr, int64_t(r.y1) - cy);
  int64_t row_hi = std::min<int64_t>(yr, int64_t(r.y2) - cy);
  for (int64_t dy = row_lo; dy <= row_hi; ++dy) {
    int h = half(int(dy)), up = half(int(dy) - 1), down = half(int(dy) + 1);
    int64_t lo = std::max<int64_t>(-h, int64_t(r.x1) - cx);
    int64_t hi = std::min<int64_t>(h, int64_t(r.x2) - cx);
    for (int64_t dx = lo; dx <= hi; ++dx) {
      int64_t a = std::llabs(dx);
      // A pixel belongs to the outline when it ends its row or sticks out past the row above or
      // below, which leaves no gaps where the width jumps. With both radii 2 the half widths for
      // dy = 0, 1, 2 are 2, 2, 1: row 1 has its outline at dx = -2 and 2 only, row 2 is all
      // outline.
      bool edge = a == h || a > up || a > down;
      plot(int(cx + dx), int(cy + dy), edge ? st.color : inside);
    }
  }
  touch();
}

// ---- images --------------------------------------------------------------------------------
unsigned gr_image_size(int left, int top, int right, int bottom) {
  // Four bytes of header, then one byte per pixel: corners 0,0 and 9,4 need 4 + 10 * 5 = 54.
  unsigned w = unsigned(std::abs(right - left)) + 1, h = unsigned(std::abs(bottom - top)) + 1;
  return 4 + w * h;
}

// The buffer must hold gr_image_size bytes for the same corners. Width and height go first as
// 16-bit values, copied with memcpy so that the buffer needs no alignment, then the pixels row by
// row. Parts off the screen are stored as 0.
void gr_get_image(int left, int top, int right, int bottom, void* buffer) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  uint16_t w = uint16_t(right - left + 1), h = uint16_t(bottom - top + 1);
  auto* out = static_cast<uint8_t*>(buffer);
  std::memcpy(out, &w, 2);
  std::memcpy(out + 2, &h, 2);
  out += 4;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) *out++ = uint8_t(gr_get_pixel(left + c, top + r));
}

void gr_put_image(int left, int top, const void* buffer, int op) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  uint16_t w, h;
  std::memcpy(&w, in, 2);
  std::memcpy(&h, in + 2, 2);
  in += 4;
  ClipRect r = clip_rect();
  int sx0 = screen_x(left), sy0 = screen_y(top);
  display_list::add_image(clipped(sx0, sy0, sx0 + w - 1, sy0 + h - 1), op == GR_COPY_PUT);
  for (int row = 0; row < h; ++row) {
    int sy = sy0 + row;
    if (sy < r.y1 || sy > r.y2) continue;
    // The source is addressed by full rows, so parts clipped away do not shift the rest of the
    // picture.
    const uint8_t* src = in + std::size_t(row) * w;
    for (int col = 0; col < w; ++col) {
      int sx = sx0 + col;
      if (sx < r.x1 || sx > r.x2) continue;
      uint8_t& d = fb[sy][sx];
      // Source and screen both stay within four bits, so each operation gives an index of 0 to 15;
      // NOT needs its own mask because ~s sets the higher bits. XOR with the same image twice
      // restores the screen: 5 ^ 3 = 6, then 6 ^ 3 = 5.
      uint8_t s = src[col] & 15;
      switch (op) {
        case GR_XOR_PUT: d ^= s; break;
        case GR_OR_PUT: d |= s; break;
        case GR_AND_PUT: d &= s; break;
        case GR_NOT_PUT: d = ~s & 15; break;
        default: d = s; break;
      }
    }
  }
  touch();
}

// ---- presentation ------------------------------------------------------------------------------
const uint8_t* raster_pixels() { return &fb[0][0]; }

uint32_t raster_index_rgb(int index) { return palette::ega_to_rgb(pal[index & 15]); }

void raster_palette_rgb(uint32_t* rgb) {
  for (int i = 0; i < 16; ++i) rgb[i] = palette::ega_to_rgb(pal[i]);
}

// `out` must have room for GR_WIDTH * GR_HEIGHT values. Pixels index the 16-entry table unmasked,
// which relies on every write to `fb` keeping to four bits.
void raster_to_rgb(uint32_t* out) {
  uint32_t rgb[16];
  raster_palette_rgb(rgb);
  const uint8_t* p = &fb[0][0];
  for (int i = 0; i < GR_WIDTH * GR_HEIGHT; ++i) out[i] = rgb[p[i]];
}

uint64_t raster_generation() { return generation; }
