// Drawing a running menu into its own window: frame, items, title and the
// highlight of the current item. Monochrome uses fixed attributes.
#include <cstring>
#include <string>

#include "tui/core.h"
#include "tui/menu.h"
#include "tui/menu_internal.h"
#include "tui/window.h"

namespace {
bool mono() { return colour_switch == 0; }
int framed(const menu_rec* m) { return (m->flags & MENU_NOFRAME) ? 0 : 1; }
int normal_attr(const menu_rec* m) { return mono() ? screen_attr : m->normal_attr; }
int frame_attr(const menu_rec* m) { return mono() ? direct_text_attr : m->frame_attr; }
int select_attr(const menu_rec* m) { return mono() ? 112 : m->select_attr; }
int item_attr(const menu_rec* m, const menu_item* it) {
  if (it->flags & MI_DISABLED) return mono() ? 7 : m->disabled_attr;
  return normal_attr(m);
}
const uint8_t* line_chars() { return frame_chars[frame_set & 1][1]; }

void put_run(int win, int row, int col, const std::string& s, int attr) {
  w_text_win_attr(win, row, col, s.c_str(), attr);
}

// Frame and separator characters: their cells are frame cells.
void put_line(int win, int row, int col, const std::string& s, int attr) {
  frame_ink = 1;
  put_run(win, row, col, s, attr);
  frame_ink = 0;
}

// A horizontal position of 258 (1 * 256 + 2) means row 1, column 2. In a vertical menu the number
// gives the row: item 3 sits on row 3 with a frame, on row 2 without.
int item_row(const menu_rec* m, const menu_item* it) {
  if (m->flags & MENU_HORIZ) return it->position >> 8;
  return it->number - 1 + framed(m);
}

void draw_frame(const menu_rec* m) {
  const w_rec& w = window_table[m->window];
  // With fewer than 2 columns, cols - 2 would be negative and become a huge count in append.
  if (w.cols < 2 || w.rows < 2) return;
  const uint8_t* fc = line_chars();
  int attr = frame_attr(m);
  std::string top(1, char(fc[FR_TL])), bottom(1, char(fc[FR_BL]));
  top.append(w.cols - 2, char(fc[FR_H])).push_back(char(fc[FR_TR]));
  bottom.append(w.cols - 2, char(fc[FR_H])).push_back(char(fc[FR_BR]));
  put_line(m->window, 0, 0, top, attr);
  for (int r = 1; r < w.rows - 1; ++r) {
    put_line(m->window, r, 0, std::string(1, char(fc[FR_V])), attr);
    put_line(m->window, r, w.cols - 1, std::string(1, char(fc[FR_V])), attr);
  }
  put_line(m->window, w.rows - 1, 0, bottom, attr);
}

void draw_title(const menu_rec* m) {
  if (!framed(m) || !(m->flags & (MENU_TITLE_LEFT | MENU_TITLE_RIGHT | MENU_TITLE_CENTRE)) ||
      !m->title)
    return;
  int cols = window_table[m->window].cols;
  int len = int(std::strlen(m->title)), col = 1;
  if (len < cols - 2) {
    // In 20 columns a 6-character title goes to column 13 on the right, ending beside the corner;
    // centring then turns that into (13 - 1) / 2 + 1 = 7, and wins when both flags are set.
    if (m->flags & (MENU_TITLE_RIGHT | MENU_TITLE_CENTRE)) col = cols - len - 1;
    if (m->flags & MENU_TITLE_CENTRE) col = (col - 1) / 2 + 1;
  } else {
    len = cols - 2;
  }
  w_write_part(m->window, 0, col, m->title, 0, len, frame_attr(m));
}

void draw_separator(const menu_rec* m, const menu_item* it) {
  const w_rec& w = window_table[m->window];
  const uint8_t* fc = line_chars();
  int f = framed(m), r = item_row(m, it);
  // Foreground from the frame, background from the items: frame 0x1F and normal 0x70 give 0x7F.
  int line_attr = (frame_attr(m) & 0x0F) | (normal_attr(m) & 0xF0);
  if (m->flags & MENU_HORIZ) {
    int c = it->position & 0xFF;
    put_line(m->window, r, c, std::string(1, char(fc[FR_V])), line_attr);
    // Three rows mean one item row between the frame lines, the only case in which the bar touches
    // both edges and needs junctions.
    if (f && w.rows == 3) {
      put_line(m->window, 0, c, std::string(1, char(fc[FR_TT])), frame_attr(m));
      put_line(m->window, 2, c, std::string(1, char(fc[FR_BT])), frame_attr(m));
    }
    return;
  }
  put_line(m->window, r, f, std::string(w.cols - 2 * f, char(fc[FR_H])), line_attr);
  if (f) {
    put_line(m->window, r, 0, std::string(1, char(fc[FR_LT])), frame_attr(m));
    put_line(m->window, r, w.cols - 1, std::string(1, char(fc[FR_RT])), frame_attr(m));
  }
}

int interior_width(const menu_rec* m) {
  return window_table[m->window].cols - 2 * framed(m);
}
}  // namespace

// A disabled item passes, so it can carry the highlight.
bool menu_selectable(const menu_item* it) { return !(it->flags & (MI_SEPARATOR | MI_HIDDEN)); }

void menu_draw_item(menu_rec* m, menu_item* it) {
  if (it->flags & MI_HIDDEN) return;
  if (it->flags & MI_SEPARATOR) {
    draw_separator(m, it);
    return;
  }
  int attr = item_attr(m, it), r = item_row(m, it), f = framed(m);
  if (m->flags & MENU_HORIZ) {
    put_run(m->window, r, it->position & 0xFF, it->text, attr);
    return;
  }
  put_run(m->window, r, f, std::string(interior_width(m), ' '), attr);
  if (m->has_marks && (it->flags & MI_MARK))
    put_run(m->window, r, f, std::string(1, (it->mark && *it->mark) ? char(16) : ' '), attr);
  put_run(m->window, r, f + m->has_marks, it->text, attr);
  if (it->right_text && *it->right_text) {
    // Last column of the right texts. Framed, with marks, max_text 10 and max_right 5: 1 + 1 + 10
    // + 5 = 17, so a 5-character text fills 13 to 17 and column 12 stays blank after the item
    // text.
    int end = f + m->has_marks + m->max_text + m->max_right;
    put_run(m->window, r, end - int(std::strlen(it->right_text)) + 1, it->right_text, attr);
  }
}

void menu_draw_items(menu_rec* m) {
  for (menu_item* it = m->first_item; it; it = it->next) menu_draw_item(m, it);
}

void menu_highlight(menu_rec* m, int on) {
  menu_item* it = m->cur_item;
  if (!it || !w_is_open(m->window) || !menu_selectable(it)) return;
  // Turning the highlight off gives the item back its own normal or disabled attribute. w_attr
  // takes no position, so the cursor must be set before each call.
  int attr = on ? select_attr(m) : item_attr(m, it);
  if (m->flags & MENU_HORIZ) {
    w_gotoxy_win(m->window, it->position >> 8, it->position & 0xFF);
    w_attr(m->window, attr, int(std::strlen(it->text)));
  } else {
    w_gotoxy_win(m->window, item_row(m, it), framed(m));
    w_attr(m->window, attr, interior_width(m));
  }
}

void menu_paint(menu_rec* m) {
  if (!w_is_open(m->window)) return;
  w_clear_win(m->window, normal_attr(m));
  // Separator junctions and the title overwrite cells of the frame, so the frame comes first. The
  // highlight is not drawn here.
  if (framed(m)) draw_frame(m);
  menu_draw_items(m);
  draw_title(m);
}

// Places the window and the items; false (kz_errno 5) when it does not fit.
bool menu_layout(menu_rec* m, int& top, int& left, int& bottom, int& right) {
  int f = framed(m), a = 2 * f, c;
  top = m->row, left = m->col;
  bool auto_width = m->width == -1 || m->width > 80;
  if (m->flags & MENU_HORIZ) {
    int b = auto_width ? 79 : m->width - 1;
    int x = f, y = f, d = 0;
    for (menu_item* it = m->first_item; it; it = it->next) {
      int len = int(std::strlen(it->text));
      if (len == 0 && (it->flags & MI_SEPARATOR)) len = 1;
      // With automatic width and a frame the limit is 77: a 9-character item at column 70 would
      // end at 78 and moves to the next row. An item already at the row's start stays, since
      // wrapping could not help it.
      if (x + len - 1 > b - a && x != f) y++, x = f;
      it->position = int16_t(y * 256 + x);
      if (x + len - 1 > d) d = x + len - 1;
      x += len + 2;
    }
    c = auto_width ? d + a : m->width - 1;
    bottom = top + (y - f + 1) + a - 1;
  } else {
    // c is the last column's index, not a width. Framed, with marks, texts of 10 and 5 give 6 + 10
    // + 2 = 18, thus 19 columns; without the mark column, one less.
    c = (m->max_right > 0 ? m->max_right + 1 : 0) + m->max_text + a - (m->has_marks ? 0 : 1);
    if (m->width == -1 || m->width < c) {
      bool title_flag = m->flags & (MENU_TITLE_LEFT | MENU_TITLE_RIGHT | MENU_TITLE_CENTRE);
      if (f && title_flag && m->title && int(std::strlen(m->title)) >= c)
        c = int(std::strlen(m->title));
    } else if (m->width > c) {
      c = m->width - 1;
    }
    bottom = top + m->count + a - 1;
  }
  // Shifts left until the right edge is column 79: left 70 with c 18 becomes 61. A layout that is
  // too wide ends with a negative left and fails below.
  if (left + c >= 80) left = 79 - c;
  right = left + c;
  m->inner_width = int16_t(c);
  if (bottom > 24 || left < 0 || c < 0) {
    kz_errno = 5;
    return false;
  }
  return true;
}
