#include "platform/term/term_screen.h"

#include <algorithm>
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

// Every CP866 glyph is a code point below U+10000: at most 3 bytes of UTF-8.
constexpr int max_glyph_bytes = 3;

struct Glyph {
  unsigned char len;
  char bytes[max_glyph_bytes];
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
      } else {  // to_unicode never gives more than U+FFFF
        x.len = 3;
        x.bytes[0] = char(0xE0 | (cp >> 12));
        x.bytes[1] = char(0x80 | ((cp >> 6) & 0x3F));
        x.bytes[2] = char(0x80 | (cp & 0x3F));
      }
    }
  }
};
constexpr GlyphTable glyphs;

// Writes v in decimal at p; returns the end.
char* put_int(char* p, int v) {
  char buf[12];
  int n = 0;
  do {
    buf[n++] = char('0' + v % 10);
    v /= 10;
  } while (v);
  while (n) *p++ = buf[--n];
  return p;
}

char* put(char* p, const char* s, std::size_t n) {
  std::memcpy(p, s, n);
  return p + n;
}

// A blank shows only its background: its foreground need not be set.
bool shows_foreground(unsigned char ch) { return ch != ' ' && ch != 0 && ch != 0xFF; }

Cell displayed(Cell c, bool blink_visible) {
  unsigned char a = c.attr & 0x7F;
  if ((c.attr & 0x80) && !blink_visible) a = (a & 0x70) | ((a >> 4) & 0x07);
  return {cell_glyph(c), a};
}

// A cursor motion: CSI, the count unless it is 1, the final.
char* csi_move(char* p, int n, char final) {
  *p++ = '\x1b';
  *p++ = '[';
  if (n != 1) p = put_int(p, n);
  *p++ = final;
  return p;
}

char* put_rgb(char* p, const char* intro, const Rgb& c) {
  p = put(p, intro, 5);
  p = put_int(p, c.r);
  *p++ = ';';
  p = put_int(p, c.g);
  *p++ = ';';
  return put_int(p, c.b);
}

// A gap of this many cells may be bridged by rewriting them instead of a motion.
constexpr int max_bridge_cells = 4;
constexpr int decimal_digits(int v) { return v < 10 ? 1 : 1 + decimal_digits(v / 10); }
// The longest cursor motion move_to considers: CSI row ; col H (longer than
// every relative motion and CR LF), or a bridged gap's glyphs.
constexpr std::size_t motion_bytes =
    std::max<std::size_t>(4 + decimal_digits(SCREEN_ROWS) + decimal_digits(SCREEN_COLS),
                          max_bridge_cells * max_glyph_bytes);

// CSI 38;2;R;G;B ; 48;2;R;G;B m with three-digit components.
constexpr std::size_t max_sgr_bytes = 2 + 2 * (5 + 3 * 3 + 2) + 1 + 1;
// Room for the worst cell: a motion, a truecolor SGR pair, a glyph.
constexpr std::size_t max_cell_bytes = motion_bytes + max_sgr_bytes + max_glyph_bytes;
constexpr std::size_t frame_capacity = SCREEN_ROWS * SCREEN_COLS * max_cell_bytes + 256;
}  // namespace

bool term_screen_has_blink(const Cell* screen) {
  for (int i = 0; i < SCREEN_ROWS * SCREEN_COLS; ++i)
    if (screen[i].attr & 0x80) return true;
  return false;
}

std::string term_small_message(int cols, int rows) {
  const std::string want = std::to_string(SCREEN_COLS) + " x " + std::to_string(SCREEN_ROWS);
  const std::string now = std::to_string(cols) + " x " + std::to_string(rows);
  if (plat_language_russian && *plat_language_russian)
    return "Увеличьте окно терминала до " + want + " (сейчас " + now + ")";
  return "Please enlarge the terminal to " + want + " (now " + now + ")";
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

char* TermScreen::move_to(int row, int col, char* p) {
  if (row == pen_row && col == pen_col) return p;
  char best[motion_bytes], alt[motion_bytes];
  char* b = best;
  *b++ = '\x1b';
  *b++ = '[';
  b = put_int(b, row + 1);
  if (col) {
    *b++ = ';';
    b = put_int(b, col + 1);
  }
  *b++ = 'H';
  std::size_t best_len = std::size_t(b - best);
  auto consider = [&](char* end) {
    std::size_t n = std::size_t(end - alt);
    if (n < best_len) std::memcpy(best, alt, best_len = n);
  };
  if (pen_row >= 0 && pen_col >= 0) {
    if (row == pen_row) {
      if (col == 0) alt[0] = '\r', consider(alt + 1);
      else if (col > pen_col) consider(csi_move(alt, col - pen_col, 'C'));
      else consider(csi_move(alt, pen_col - col, 'D'));
      // Rewriting the cells of a short gap can be cheaper than a motion.
      if (front_valid && sgr_fg >= 0 && col > pen_col &&
          col - pen_col <= max_bridge_cells) {
        const Cell* f = front + row * SCREEN_COLS;
        bool same = true;
        for (int c = pen_col; c < col && same; ++c)
          same = f[c].attr == ((sgr_bg << 4) | sgr_fg) ||
                 (!shows_foreground(f[c].ch) && (f[c].attr >> 4) == sgr_bg);
        if (same) {
          char* a = alt;
          for (int c = pen_col; c < col; ++c) {
            const Glyph& g = glyphs.g[f[c].ch];
            a = put(a, g.bytes, g.len);
          }
          consider(a);
        }
      }
    } else if (col == pen_col) {
      if (row == pen_row + 1) alt[0] = '\n', consider(alt + 1);
      else if (row > pen_row) consider(csi_move(alt, row - pen_row, 'B'));
      else consider(csi_move(alt, pen_row - row, 'A'));
    } else if (col == 0 && row == pen_row + 1) {
      alt[0] = '\r', alt[1] = '\n', consider(alt + 2);
    }
  }
  pen_row = row;
  pen_col = col;
  return put(p, best, best_len);
}

char* TermScreen::set_colours(int attr, bool fg_matters, char* p) {
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  bool set_fg = fg_matters ? fg != sgr_fg : sgr_fg < 0;
  bool set_bg = bg != sgr_bg;
  if (!set_fg && !set_bg) return p;
  *p++ = '\x1b';
  *p++ = '[';
  if (set_fg) {
    int ansi = (fg & 8 ? 90 : 30) + ansi_index[fg & 7];
    p = truecolor ? put_rgb(p, "38;2;", ega_rgb[fg]) : put_int(p, ansi);
    sgr_fg = fg;
    if (set_bg) *p++ = ';';
  }
  if (set_bg) {
    p = truecolor ? put_rgb(p, "48;2;", ega_rgb[bg]) : put_int(p, 40 + ansi_index[bg]);
    sgr_bg = bg;
  }
  *p++ = 'm';
  return p;
}

void TermScreen::render_small(std::string& out) {
  if (small_shown) return;
  std::string msg = term_small_message(term_cols, term_rows);
  // At most term_cols characters, cut between UTF-8 sequences.
  std::size_t end = 0;
  for (int shown = 0; end < msg.size() && shown < term_cols; ++shown)
    for (++end; end < msg.size() && (static_cast<unsigned char>(msg[end]) & 0xC0) == 0x80;) ++end;
  msg.resize(end);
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
  if (buffer.size() < frame_capacity) buffer.resize(frame_capacity);
  char* const start = buffer.data();
  char* p = start;
  bool every_row = !front_valid;
  if (!front_valid) {
    p = put(p, "\x1b[0m\x1b[H\x1b[2J", 11);
    small_shown = false;
    pen_row = pen_col = 0;
    sgr_fg = sgr_bg = -1;
    // No cell looks like this.
    std::fill(std::begin(front), std::end(front), Cell{0xFF, 0xFF, 0xFF});
    front_valid = true;
  }
  bool same_phase = blink_visible == last_blink_visible;
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    const Cell* src = screen + r * SCREEN_COLS;
    Cell* seen = last_screen + r * SCREEN_COLS;
    // A row as it was last time, in the same blink phase, is on screen already.
    if (!every_row && same_phase && std::memcmp(src, seen, SCREEN_COLS * sizeof(Cell)) == 0)
      continue;
    std::memcpy(seen, src, SCREEN_COLS * sizeof(Cell));
    Cell* dst = front + r * SCREEN_COLS;
    for (int c = 0; c < SCREEN_COLS; ++c) {
      Cell d = displayed(src[c], blink_visible);
      if (d == dst[c]) continue;
      if (r != pen_row || c != pen_col) p = move_to(r, c, p);
      if (sgr_fg < 0 || d.attr != ((sgr_bg << 4) | sgr_fg))
        p = set_colours(d.attr, shows_foreground(d.ch), p);
      const Glyph& g = glyphs.g[d.ch];
      p = put(p, g.bytes, g.len);
      dst[c] = d;
      if (++pen_col == SCREEN_COLS) pen_row = pen_col = -1;  // autowrap off: the pen sticks
    }
  }
  last_blink_visible = blink_visible;
  bool want_cursor = cursor_row >= 0 && cursor_row < SCREEN_ROWS && cursor_col >= 0 &&
                     cursor_col < SCREEN_COLS;
  if (want_cursor) {
    p = move_to(cursor_row, cursor_col, p);
    if (cursor_shown != 1) p = put(p, "\x1b[?25h", 6);
    cursor_shown = 1;
  } else if (cursor_shown != 0) {
    p = put(p, "\x1b[?25l", 6);
    cursor_shown = 0;
  }
  std::size_t n = std::size_t(p - start) + pending.size();
  if (n == 0) return;
  bool sync = n > sync_threshold;
  if (sync) out += "\x1b[?2026h";
  out.append(start, p);
  out += pending;
  pending.clear();
  if (sync) out += "\x1b[?2026l";
}
