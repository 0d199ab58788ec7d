#include "platform/term/term_cells.h"

#include <algorithm>
#include <array>
#include <map>
#include <cstring>

#include "platform/cp866.h"
#include "platform/palette.h"
#include "platform/raster.h"

namespace {
constexpr int W = GR_WIDTH, H = GR_HEIGHT;

struct Grid {
  int cols, rows;
  int x0(int c) const { return c * W / cols; }
  int x1(int c) const { return (c + 1) * W / cols; }  // exclusive
  int y0(int r) const { return r * H / rows; }
  int y1(int r) const { return (r + 1) * H / rows; }
  // The cell whose pixel span [x0, x1) holds x: the rounding of x0 decides.
  int col_of(int x) const {
    int c = std::clamp(x * cols / W, 0, cols - 1);
    return c + 1 < cols && x0(c + 1) <= x ? c + 1 : c;
  }
  int row_of(int y) const {
    int r = std::clamp(y * rows / H, 0, rows - 1);
    return r + 1 < rows && y0(r + 1) <= y ? r + 1 : r;
  }
};

bool on_screen(const GrRect& r) { return r.x2 >= 0 && r.y2 >= 0 && r.x1 < W && r.y1 < H; }

// Pixels under a text box belong to the characters, not to the dots.
std::vector<uint8_t> text_mask(const std::vector<GrOp>& ops) {
  std::vector<uint8_t> mask(std::size_t(W) * H, 0);
  for (const GrOp& op : ops) {
    if (op.kind != GrOp::text || !on_screen(op.box)) continue;
    int x1 = std::max({op.box.x1, op.clip.x1, 0}), x2 = std::min({op.box.x2, op.clip.x2, W - 1});
    int y1 = std::max({op.box.y1, op.clip.y1, 0}), y2 = std::min({op.box.y2, op.clip.y2, H - 1});
    for (int y = y1; y <= y2; ++y)
      if (x1 <= x2) std::memset(&mask[std::size_t(y) * W + x1], 1, std::size_t(x2 - x1 + 1));
  }
  return mask;
}

// Braille dot bits by column (0, 1) and row (0-3) of the 2 x 4 pattern.
constexpr uint8_t braille_bit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

struct CellInk {
  int bg = 0, fg = -1;
  uint8_t dots = 0;
};

CellInk cell_ink(const uint8_t* px, const std::vector<uint8_t>& mask, const Grid& g, int c, int r) {
  std::array<int, 16> count{};
  int x0 = g.x0(c), x1 = g.x1(c), y0 = g.y0(r), y1 = g.y1(r);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (!mask[std::size_t(y) * W + x]) ++count[px[y * W + x] & 15];
  CellInk ink;
  ink.bg = int(std::max_element(count.begin(), count.end()) - count.begin());
  int best = 0;
  for (int i = 0; i < 16; ++i)
    if (i != ink.bg && count[i] > best) best = count[i], ink.fg = i;
  if (ink.fg < 0) return ink;
  // A dot shows when any pixel of its part differs from the background, so
  // that a one-pixel line never vanishes between dots.
  for (int dc = 0; dc < 2; ++dc)
    for (int dr = 0; dr < 4; ++dr) {
      int xa = x0 + (x1 - x0) * dc / 2, xb = x0 + (x1 - x0) * (dc + 1) / 2;
      int ya = y0 + (y1 - y0) * dr / 4, yb = y0 + (y1 - y0) * (dr + 1) / 4;
      bool on = false;
      for (int y = ya; y < yb && !on; ++y)
        for (int x = xa; x < xb && !on; ++x)
          on = !mask[std::size_t(y) * W + x] && (px[y * W + x] & 15) != ink.bg;
      if (on) ink.dots |= braille_bit[dc][dr];
    }
  return ink;
}

bool cell_in_clip(const Grid& g, int c, int r, const GrRect& clip) {
  int cx = (g.x0(c) + g.x1(c) - 1) / 2, cy = (g.y0(r) + g.y1(r) - 1) / 2;
  return cx >= clip.x1 - 4 && cx <= clip.x2 + 4 && cy >= clip.y1 - 4 && cy <= clip.y2 + 4;
}

// Where a text goes: its cells, in reading order, for a start row and column.
struct TextSpan {
  int row, col, drow, dcol, first, last;  // first..last: the characters shown
};

TextSpan text_span(const Grid& g, const GrOp& op) {
  int n = int(op.chars.size()), first = 0, last = n - 1;
  // Blanks at the ends cover nothing: a text is often padded or a lone blank.
  while (first < n && op.chars[first] == ' ') ++first;
  while (last >= first && op.chars[last] == ' ') --last;
  if (op.vertical)
    return {g.row_of(op.box.y2) - first, g.col_of((op.box.x1 + op.box.x2) / 2), -1, 0, first, last};
  int col = g.col_of(op.box.x1);
  // A text wider than its room in cells is centred on its box instead.
  int room = g.col_of(op.box.x2) - col + 1;
  if (n > room) col = std::max(0, g.col_of((op.box.x1 + op.box.x2) / 2) - n / 2);
  return {g.row_of((op.box.y1 + op.box.y2) / 2), col + first, 0, 1, first, last};
}

struct TextLayer {
  CellPicture& p;
  const Grid& g;
  std::vector<PictureCell> ink;  // the cells without any text
  std::vector<int> owner;        // the text op on each cell, -1 none
  const std::vector<GrOp>* ops;
  std::vector<bool> moved;       // by op: placed below its own row
  std::vector<int> panel_of;     // by op: the fill it stands on
  std::vector<int> fills;        // the fill ops, in drawing order

  // A fill drawn after the text over the cell's middle: a window over a
  // picture hides what it covers of a text that sticks out of it.
  // A line moved into a second column is hidden only by a fill that also
  // covers its own place: the panel it was moved onto may be filled later.
  bool covered_later(int id, std::size_t i, bool moved_aside) const {
    int r = int(i) / p.cols, c = int(i) % p.cols;
    int cx = (g.x0(c) + g.x1(c) - 1) / 2, cy = (g.y0(r) + g.y1(r) - 1) / 2;
    const GrRect& own = (*ops)[std::size_t(id)].box;
    for (auto k = std::upper_bound(fills.begin(), fills.end(), id); k != fills.end(); ++k) {
      const GrRect& b = (*ops)[std::size_t(*k)].box;
      if (moved_aside && !(b.x1 <= own.x2 && own.x1 <= b.x2 && b.y1 <= own.y2 && own.y1 <= b.y2))
        continue;
      if (b.x1 <= cx && cx <= b.x2 && b.y1 <= cy && cy <= b.y2) return true;
    }
    return false;
  }

  // A line moved into a second column lies outside its panel's clip by
  // design: there only the screen bounds it.
  template <class F>
  void each_cell(const TextSpan& s, int drow, const GrOp& op, F f, bool clipped = true) {
    const int id = int(&op - ops->data());  // op is always an element of the list
    for (int k = s.first, r = s.row + drow, c = s.col; k <= s.last; ++k, r += s.drow, c += s.dcol) {
      if (c < 0 || c >= p.cols || r < 0 || r >= p.rows) return;
      std::size_t i = std::size_t(r) * p.cols + c;
      if ((!clipped || cell_in_clip(g, c, r, op.clip)) && !covered_later(id, i, !clipped)) f(k, i);
    }
  }
  // Free cells for the text moved down by drow rows; a row below the
  // screen is no room.
  bool free_at(const TextSpan& s, int drow, const GrOp& op, bool clipped = true) {
    if (s.drow == 0 && s.row + drow >= p.rows) return false;
    bool free = true;
    int shown = 0;
    each_cell(s, drow, op, [&](int, std::size_t i) { free = free && owner[i] < 0, ++shown; }, clipped);
    // A moved line goes only where all of it would show, not under a panel
    // drawn later (the prompt's row).
    if (drow != 0 || !clipped) free = free && shown == s.last - s.first + 1;
    return free;
  }
  // Taken at its own place only by texts of other panels that were moved
  // there. Lines of one list keep their order instead.
  bool only_strangers_at(const TextSpan& s, const GrOp& op, int panel) {
    bool only = true;
    each_cell(s, 0, op, [&](int, std::size_t i) {
      int o = owner[i];
      only = only && (o < 0 || (moved[std::size_t(o)] && panel_of[std::size_t(o)] != panel));
    });
    return only;
  }
  // Drawn over an older text in the pixels too: that one is replaced.
  bool covers_a_text(const TextSpan& s, const GrOp& op) {
    bool over = false;
    each_cell(s, 0, op, [&](int, std::size_t i) {
      if (owner[i] >= 0) {
        const GrRect& b = (*ops)[std::size_t(owner[i])].box;
        over = over || (b.y1 <= op.box.y2 && op.box.y1 <= b.y2 && b.x1 <= op.box.x2 &&
                        op.box.x1 <= b.x2);
      }
    });
    return over;
  }
  void evict(int id) {
    for (std::size_t i = 0; i < owner.size(); ++i)
      if (owner[i] == id) owner[i] = -1, p.cells[i] = ink[i];
  }
  // The panel a text is drawn in: the last fill before it under the middle
  // of its box (a later fill would have dropped the text), as its index in
  // the list; -1 when it stands on no fill.
  int panel_under(const GrOp& op, int id) const {
    int x = (op.box.x1 + op.box.x2) / 2, y = (op.box.y1 + op.box.y2) / 2;
    for (int k = id - 1; k >= 0; --k) {
      const GrOp& f = (*ops)[std::size_t(k)];
      if (f.kind == GrOp::fill && f.box.x1 <= x && x <= f.box.x2 && f.box.y1 <= y && y <= f.box.y2)
        return k;
    }
    return -1;
  }
  // Lines of a list drawn closer than a cell row flow down into the free
  // rows below. A text at its own place wins over texts of other panels
  // moved there (a prompt over an axis label pushed into its row); one that
  // finds no room
  // replaces the texts it is drawn over, and is left out when it would
  // only push others away. Its cells take the panel's colour behind it: a
  // cell wholly under text boxes has no pixel of its own to take one from.
  void place(const GrOp& op, int id, const uint32_t* rgb) {
    TextSpan s = text_span(g, op);
    if (s.first > s.last) return;
    int drow = 0;
    const int panel = panel_under(op, id);
    bool over = covers_a_text(s, op);
    bool aside = false;
    if (s.drow == 0 && !over && !only_strangers_at(s, op, panel)) {
      while (drow < max_flow && !free_at(s, drow, op)) ++drow;
      if (drow == max_flow && !(aside = second_column(s, op, panel, drow))) return;
    }
    if (s.drow == 0 && !aside) {
      List& l = lists[panel];
      l.row = std::min(l.row, s.row + drow), l.col = std::min(l.col, s.col);
      l.width = std::max(l.width, s.col + (s.last - s.first + 1) - l.col);
    }
    each_cell(s, drow, op, [&](int, std::size_t i) {
      if (owner[i] >= 0 && owner[i] != id) evict(owner[i]);
    }, !aside);
    each_cell(s, drow, op, [&](int k, std::size_t i) {
      unsigned char ch = static_cast<unsigned char>(op.chars[k]);
      p.cells[i].glyph = ch < 32 ? U' ' : cp866::to_unicode(ch);
      p.cells[i].fg = rgb[op.color & 15];
      if (panel >= 0) p.cells[i].bg = rgb[(*ops)[std::size_t(panel)].color & 15];
      owner[i] = id;
    }, !aside);
    moved[std::size_t(id)] = drow > 0;
    panel_of[std::size_t(id)] = panel;
  }
  static constexpr int max_flow = 12;

  // The texts placed on one panel: their first row, first column and width.
  struct List {
    int row = 1 << 20, col = 1 << 20, width = 0;
  };
  std::map<int, List> lists;
  // A list longer than the rows below it goes on in a second column to its
  // left, from its first row down: s moves there and drow is set.
  bool second_column(TextSpan& s, const GrOp& op, int panel, int& drow) {
    auto it = lists.find(panel);
    if (it == lists.end()) return false;
    const List& l = it->second;
    TextSpan t = s;
    t.col = l.col - l.width - 1 + (s.col - l.col);
    if (t.col < 0) return false;
    for (int r = l.row; r < p.rows; ++r)
      if (free_at(t, r - s.row, op, false)) {
        s = t, drow = r - s.row;
        return true;
      }
    return false;
  }
};
}  // namespace

CellPicture picture_cells(const uint8_t* pixels, const uint32_t* rgb, const std::vector<GrOp>& ops,
                          int cols, int rows, const CellPicture* before, const GrRect* changed) {
  CellPicture p;
  p.cols = std::max(cols, 1);
  p.rows = std::max(rows, 1);
  Grid g{p.cols, p.rows};
  // The cells to look at: all, or those over the changed pixels.
  int c1 = 0, c2 = p.cols - 1, r1 = 0, r2 = p.rows - 1;
  bool reuse = before && changed && before->cols == p.cols && before->rows == p.rows &&
               before->ink.size() == std::size_t(p.cols) * p.rows;
  if (reuse) {
    p.ink = before->ink;
    if (changed->x2 < changed->x1) c2 = -1;
    c1 = g.col_of(changed->x1), c2 = std::min(c2, g.col_of(changed->x2));
    r1 = g.row_of(changed->y1), r2 = g.row_of(changed->y2);
  } else {
    p.ink.resize(std::size_t(p.cols) * p.rows);
  }
  std::vector<uint8_t> mask = text_mask(ops);
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) {
      CellInk ink = cell_ink(pixels, mask, g, c, r);
      PictureCell& cell = p.ink[std::size_t(r) * p.cols + c];
      cell.bg = rgb[ink.bg];
      cell.fg = ink.fg < 0 ? cell.bg : rgb[ink.fg];
      cell.glyph = ink.dots ? char32_t(0x2800 + ink.dots) : U' ';
    }
  p.cells = p.ink;
  TextLayer texts{p, g, p.ink, std::vector<int>(p.cells.size(), -1), &ops,
                  std::vector<bool>(ops.size(), false), std::vector<int>(ops.size(), -1), {}, {}};
  for (std::size_t i = 0; i < ops.size(); ++i)
    if (ops[i].kind == GrOp::fill) texts.fills.push_back(int(i));
  for (std::size_t i = 0; i < ops.size(); ++i)
    if (ops[i].kind == GrOp::text && on_screen(ops[i].box)) texts.place(ops[i], int(i), rgb);
  return p;
}

namespace {
// The 16 standard colours in ANSI order of SGR 30-37 / 90-97.
int nearest_ansi(uint32_t rgb) {
  static constexpr int ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  int best = 0;
  long best_d = -1;
  for (int i = 0; i < 16; ++i) {
    uint32_t s = palette::standard_rgb[i];
    long dr = long(rgb >> 16 & 255) - long(s >> 16 & 255), dg = long(rgb >> 8 & 255) - long(s >> 8 & 255),
         db = long(rgb & 255) - long(s & 255);
    long d = dr * dr + dg * dg + db * db;
    if (best_d < 0 || d < best_d) best_d = d, best = i;
  }
  return (best & 8 ? 8 : 0) + ansi_of_pc[best & 7];
}

void append_colour(std::string& out, bool fg, uint32_t rgb, bool truecolor) {
  if (truecolor) {
    out += fg ? "38;2;" : "48;2;";
    out += std::to_string(rgb >> 16 & 255) + ";" + std::to_string(rgb >> 8 & 255) + ";" +
           std::to_string(rgb & 255);
    return;
  }
  int a = nearest_ansi(rgb);
  out += std::to_string((fg ? (a & 8 ? 90 : 30) : (a & 8 ? 100 : 40)) + (a & 7));
}

}  // namespace

std::string cell_picture_update(const CellPicture* before, const CellPicture& now, bool truecolor) {
  bool all = !before || before->cols != now.cols || before->rows != now.rows;
  std::string out;
  int64_t pen_fg = -1, pen_bg = -1;
  for (int r = 0; r < now.rows; ++r) {
    int next_col = -1;  // where the terminal's pen is on this row
    for (int c = 0; c < now.cols; ++c) {
      const PictureCell& cell = now.at(r, c);
      if (!all && before->at(r, c) == cell) continue;
      if (c != next_col) out += "\x1b[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H";
      bool blank = cell.glyph == U' ';
      if (!blank && int64_t(cell.fg) != pen_fg) {
        out += "\x1b[", append_colour(out, true, cell.fg, truecolor), out += "m";
        pen_fg = cell.fg;
      }
      if (int64_t(cell.bg) != pen_bg) {
        out += "\x1b[", append_colour(out, false, cell.bg, truecolor), out += "m";
        pen_bg = cell.bg;
      }
      cp866::append_utf8(out, cell.glyph);
      next_col = c + 1;
    }
  }
  if (!out.empty()) out += "\x1b[0m";
  return out;
}

std::string cell_picture_row_text(const CellPicture& p, int row) {
  std::string s;
  for (int c = 0; c < p.cols; ++c) cp866::append_utf8(s, p.at(row, c).glyph);
  return s;
}
