#include "platform/term/term_screen.h"

#include <cstring>

#include "platform/cp866.h"

namespace {
// CGA colour number -> ANSI colour index (CGA is BGR, ANSI is RGB order).
constexpr int ansi_index[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Rgb {
  unsigned char r, g, b;
};
constexpr Rgb ega_rgb[16] = {{0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
                             {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
                             {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
                             {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255}};

struct Glyph {
  unsigned char len;
  char bytes[3];
};

struct GlyphTable {
  Glyph g[256];
  constexpr GlyphTable() : g{} {
    for (int i = 0; i < 256; ++i) {
      char32_t cp = cp866::to_unicode(static_cast<unsigned char>(i));
      Glyph& x = g[i];
      if (cp < 0x80) {
        x.len = 1;
        x.bytes[0] = char(cp);
      } else if (cp < 0x800) {
        x.len = 2;
        x.bytes[0] = char(0xC0 | (cp >> 6));
        x.bytes[1] = char(0x80 | (cp & 0x3F));
      } else {
        x.len = 3;
        x.bytes[0] = char(0xE0 | (cp >> 12));
        x.bytes[1] = char(0x80 | ((cp >> 6) & 0x3F));
        x.bytes[2] = char(0x80 | (cp & 0x3F));
      }
    }
  }
};
constexpr GlyphTable glyphs;

void append_int(std::string& s, int v) {
  char buf[12];
  int n = 0;
  do {
    buf[n++] = char('0' + v % 10);
    v /= 10;
  } while (v);
  while (n) s += buf[--n];
}

// A blank shows only its background: its foreground need not be set.
bool shows_foreground(unsigned char ch) { return ch != ' ' && ch != 0 && ch != 0xFF; }

Cell displayed(Cell c, bool blink_visible) {
  unsigned char a = c.attr & 0x7F;
  if ((c.attr & 0x80) && !blink_visible) a = (a & 0x70) | ((a >> 4) & 0x07);
  return {c.ch, a};
}

// One candidate cursor motion: a CSI with an optional number and a final.
void csi_move(std::string& s, int n, char final) {
  s += "\x1b[";
  if (n != 1) append_int(s, n);
  s += final;
}
}  // namespace

bool term_screen_has_blink(const Cell* screen) {
  for (int i = 0; i < SCREEN_ROWS * SCREEN_COLS; ++i)
    if (screen[i].attr & 0x80) return true;
  return false;
}

std::string term_small_message(int cols, int rows) {
  return "Please enlarge the terminal to " + std::to_string(SCREEN_COLS) + " x " +
         std::to_string(SCREEN_ROWS) + " (now " + std::to_string(cols) + " x " +
         std::to_string(rows) + ")";
}

void TermScreen::invalidate() {
  front_valid = false;
  small_shown = false;
  pen_row = pen_col = -1;
  sgr_fg = sgr_bg = -1;
  cursor_shown = -1;
}

void TermScreen::resize(int rows, int cols) {
  if (rows == term_rows && cols == term_cols) return;
  term_rows = rows;
  term_cols = cols;
  invalidate();
}

void TermScreen::move_to(int row, int col, std::string& body) {
  if (row == pen_row && col == pen_col) return;
  std::string best;
  best += "\x1b[";
  append_int(best, row + 1);
  if (col) {
    best += ';';
    append_int(best, col + 1);
  }
  best += 'H';
  if (pen_row >= 0 && pen_col >= 0) {
    std::string alt;
    auto consider = [&] {
      if (alt.size() < best.size()) best.swap(alt);
      alt.clear();
    };
    if (row == pen_row) {
      if (col == 0) alt = "\r";
      else if (col > pen_col) csi_move(alt, col - pen_col, 'C');
      else csi_move(alt, pen_col - col, 'D');
      consider();
      // Rewriting the cells in a short gap can be cheaper than a motion.
      if (front_valid && col > pen_col && col - pen_col <= 4) {
        const Cell* f = front + row * SCREEN_COLS;
        bool same = true;
        for (int c = pen_col; c < col && same; ++c)
          same = f[c].attr == ((sgr_bg << 4) | sgr_fg) ||
                 (!shows_foreground(f[c].ch) && (f[c].attr >> 4) == sgr_bg);
        if (same && sgr_fg >= 0) {
          for (int c = pen_col; c < col; ++c) alt.append(glyphs.g[f[c].ch].bytes, glyphs.g[f[c].ch].len);
          consider();
        }
      }
    } else if (col == pen_col) {
      if (row == pen_row + 1) alt = "\n";
      else if (row > pen_row) csi_move(alt, row - pen_row, 'B');
      else csi_move(alt, pen_row - row, 'A');
      consider();
    } else if (col == 0 && row == pen_row + 1) {
      alt = "\r\n";
      consider();
    }
  }
  body += best;
  pen_row = row;
  pen_col = col;
}

void TermScreen::set_colours(int attr, bool fg_matters, std::string& body) {
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  bool set_fg = fg_matters ? fg != sgr_fg : sgr_fg < 0;
  bool set_bg = bg != sgr_bg;
  if (!set_fg && !set_bg) return;
  body += "\x1b[";
  if (set_fg) {
    if (truecolor) {
      const Rgb& c = ega_rgb[fg];
      body += "38;2;";
      append_int(body, c.r), body += ';', append_int(body, c.g), body += ';', append_int(body, c.b);
    } else {
      append_int(body, (fg & 8 ? 90 : 30) + ansi_index[fg & 7]);
    }
    sgr_fg = fg;
    if (set_bg) body += ';';
  }
  if (set_bg) {
    if (truecolor) {
      const Rgb& c = ega_rgb[bg];
      body += "48;2;";
      append_int(body, c.r), body += ';', append_int(body, c.g), body += ';', append_int(body, c.b);
    } else {
      append_int(body, 40 + ansi_index[bg]);
    }
    sgr_bg = bg;
  }
  body += 'm';
}

void TermScreen::render_small(std::string& out) {
  if (small_shown) return;
  std::string msg = term_small_message(term_cols, term_rows);
  if (int(msg.size()) > term_cols) msg.resize(term_cols > 0 ? term_cols : 0);
  out += "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";
  out += msg;
  invalidate();
  small_shown = true;
}

void TermScreen::render(const Cell* screen, int cursor_row, int cursor_col, bool blink_visible,
                        std::string& out) {
  if (too_small()) {
    render_small(out);
    return;
  }
  std::string body;
  body.reserve(front_valid ? 256 : 8192);
  if (!front_valid) {
    body += "\x1b[0m\x1b[H\x1b[2J";
    small_shown = false;
    pen_row = pen_col = 0;
    sgr_fg = sgr_bg = -1;
    std::memset(front, 0xFF, sizeof front);  // no cell looks like this
    front_valid = true;
  }
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    const Cell* src = screen + r * SCREEN_COLS;
    Cell* dst = front + r * SCREEN_COLS;
    for (int c = 0; c < SCREEN_COLS; ++c) {
      Cell d = displayed(src[c], blink_visible);
      if (d == dst[c]) continue;
      move_to(r, c, body);
      set_colours(d.attr, shows_foreground(d.ch), body);
      const Glyph& g = glyphs.g[d.ch];
      body.append(g.bytes, g.len);
      dst[c] = d;
      if (++pen_col == SCREEN_COLS) pen_row = pen_col = -1;  // autowrap off: the pen sticks
    }
  }
  bool want_cursor = cursor_row >= 0 && cursor_row < SCREEN_ROWS && cursor_col >= 0 &&
                     cursor_col < SCREEN_COLS;
  if (want_cursor) {
    move_to(cursor_row, cursor_col, body);
    if (cursor_shown != 1) body += "\x1b[?25h";
    cursor_shown = 1;
  } else if (cursor_shown != 0) {
    body += "\x1b[?25l";
    cursor_shown = 0;
  }
  body += pending;
  pending.clear();
  if (body.empty()) return;
  if (body.size() > sync_threshold) {
    out += "\x1b[?2026h";
    out += body;
    out += "\x1b[?2026l";
  } else {
    out += body;
  }
}
