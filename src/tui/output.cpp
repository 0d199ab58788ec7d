// Text output into windows: the put-character hooks and the writers built
// on them. A write goes to the window's buffer and through to the screen
// cell by cell; larger changes redraw the window.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/keycodes.h"
#include "tui/core.h"
#include "tui/msgbox.h"
#include "tui/window.h"

// The window writers send their characters through this hook, so replacing it changes how all of
// them treat control codes, insertion and wrapping. A hook brings the cursor into the buffer,
// stores the cell, moves the cursor and ends in finish, which redraws if needed and syncs the
// view. The string writers switch cursor_sync off around their loops and sync once at the end.
// With no open current window, w_putc and w_puts write straight to the screen at screen_cur_row
// and screen_cur_col instead.
w_putc_fn w_putc_hook = w_putc_simple;
int16_t screen_cur_row = 0, screen_cur_col = 0;
int16_t tab_stops[20];
int16_t tab_count = 20;

namespace {
int framed(const w_rec& w) { return (w.flags & W_FRAMED) ? 1 : 0; }

// Handles below 1 are rejected before w_is_open is asked, and kz_errno is set here, so callers
// only have to return -1.
bool check_open(int win) {
  if (win >= 1 && w_is_open(win)) return true;
  kz_errno = KZ_WINDOW_NOT_OPEN;
  return false;
}

int attr_or_default(const w_rec& w, int attr) { return attr == -1 ? w.text_attr : attr; }

// The buffer is row-major and the position is not checked, so the cursor must have been through
// w_cursor_into_buffer before it is used here.
Cell& cell_at(w_rec& w, int row, int col) { return w.buffer[row * w.cols + col]; }

// The cell under the cursor goes to the composite and the screen when it
// lies in the visible interior and no higher window covers it.
void write_through(int win) {
  w_rec& w = window_table[win];
  if (!(w.flags & W_SHOWN) || screen_frozen) return;
  int f = framed(w);
  int ir = w.bottom - w.top + 1 - 2 * f, ic = w.right - w.left + 1 - 2 * f;
  // view_row and view_col are the buffer cell shown in the interior's top left corner. For a
  // framed window with top 5, view_row 2 and cur_row 4, vr is 2 and the screen row is 5 + 1 + 2 =
  // 8.
  int vr = w.cur_row - w.view_row, vc = w.cur_col - w.view_col;
  if (ir <= 0 || ic <= 0 || vr < 0 || vr >= ir || vc < 0 || vc >= ic) return;
  int row = w.top + f + vr, col = w.left + f + vc;
  if (!w_visible(win, row, col)) return;
  composite_image[row][col] = cell_at(w, w.cur_row, w.cur_col);
  vio_put_row(row, col, &composite_image[row][col], 1);
}

// Stores at the cursor without moving it; the hooks advance afterwards. frame_ink goes into the
// cell too, which is how w_box marks its line characters.
void store(int win, int ch, int attr) {
  w_rec& w = window_table[win];
  cell_at(w, w.cur_row, w.cur_col) = Cell{uint8_t(ch), uint8_t(attr), uint8_t(frame_ink)};
  write_through(win);
}

// The rows overlap, hence memmove. The cursor is left alone, so a caller that wants it to stay on
// the same text must move it up itself.
void scroll_buffer_up(w_rec& w) {
  std::memmove(w.buffer, w.buffer + w.cols, size_t(w.rows - 1) * w.cols * sizeof(Cell));
  for (int c = 0; c < w.cols; ++c) cell_at(w, w.rows - 1, c) = Cell{w.fill_char, uint8_t(w.fill_attr)};
}

// Moves the cells from flat index `from` on by `by` cells; the vacated cells
// are left as they were, cells pushed past the end are lost.
void shift_on(w_rec& w, int from, int by) {
  int total = w.rows * w.cols;
  if (from >= total || by <= 0) return;
  // With 20 cells, from 5 and by 3, keep is 12: cells 5 to 16 move to 8 to 19, and the old cells
  // 17 to 19 are lost.
  int keep = total - from - by;
  if (keep > 0) std::memmove(w.buffer + from + by, w.buffer + from, size_t(keep) * sizeof(Cell));
}

// One row down; from the last row the buffer scrolls or the cursor wraps.
// Returns true when the buffer scrolled.
bool row_down(w_rec& w) {
  // The column is not touched. A true result has to reach finish as a redraw request, because
  // write_through has put only a single cell on the screen.
  if (w.cur_row + 1 < w.rows) {
    ++w.cur_row;
    return false;
  }
  if (w.flags & W_SCROLL) {
    scroll_buffer_up(w);
    return true;
  }
  w.cur_row = 0;
  return false;
}

void finish(int win, bool changed_many) {
  w_rec& w = window_table[win];
  if (changed_many) w_redraw(win);
  // Follow the cursor: w_sync normalises, moves the view and redraws.
  w_sync(win);
  // Writing to another window must not leave the sync with that window, so the current one is
  // synced last.
  if (current_window != win && w_is_open(current_window) && current_window > 0) w_sync(current_window);
  (void)w;
}

// Returns true when the whole window must be redrawn.
bool control_char(w_rec& w, int ch) {
  switch (ch) {
    case 9: {
      // Only the cursor moves; no cells are written. With the stops of w_output_reset, column 5
      // goes to 8, and from column 76 on the result is 4.
      int next = tab_stops[0];
      if (w.cur_col >= 76) next = 4;
      else
        for (int i = 0; i < tab_count - 1; ++i)
          if (tab_stops[i] > w.cur_col) {
            next = tab_stops[i];
            break;
          }
      w.cur_col = int16_t(next);
      return false;
    }
    case 10:
      return row_down(w);
    case 13: {
      bool many = false;
      // In insert mode Enter splits the line, while otherwise it only moves to the start of the
      // next row.
      if (w.flags & W_INSERT) {
        if (w.cur_row == w.rows - 1) {
          // On the last row there is no room below for the tail, so without W_SCROLL the key does
          // nothing at all.
          if (!(w.flags & W_SCROLL)) return false;
          scroll_buffer_up(w);
          // The text has scrolled up one row, so the cursor follows it; the row freed below then
          // takes the tail.
          --w.cur_row;
        }
        int from = w.cur_row * w.cols + w.cur_col;
        // Shifting by the rest of the row puts the cell under the cursor at the start of the next
        // row: with 10 columns and the cursor at column 3, cell 3 moves on by 7 to cell 10.
        // shift_on leaves the vacated cells as they were, so the loop below blanks them.
        shift_on(w, from, w.cols - w.cur_col);
        for (int c = w.cur_col; c < w.cols; ++c)
          cell_at(w, w.cur_row, c) = Cell{w.fill_char, uint8_t(w.fill_attr)};
        many = true;
      }
      w.cur_col = 0;
      return row_down(w) || many;
    }
    case 8:
    case key::left:
      // The arrow cases may step outside the buffer here; finish calls w_sync, which normalises
      // the cursor.
      --w.cur_col;
      return false;
    case key::right:
      ++w.cur_col;
      return false;
    case key::up:
      --w.cur_row;
      return false;
    case key::down:
      return row_down(w);
  }
  return false;
}

// Must list the same codes as the cases in control_char: a code missing here is stored as a
// visible character, and one missing there is swallowed.
bool is_control(int ch) {
  return ch == 9 || ch == 10 || ch == 13 || ch == 8 || ch == key::up || ch == key::down ||
         ch == key::left || ch == key::right;
}

// After a non-blank character in the last column the word ending there moves
// to the start of the next row. Returns true when it moved (cursor set).
bool wrap_word(w_rec& w) {
  int r = w.cur_row;
  // Walks back to the cell after the last blank. In a 10-column row holding "a row word", ws ends
  // at 6 and the length is 4, so the cursor later lands at column 4 of the next row.
  int ws = w.cols - 1;
  while (ws > 0 && cell_at(w, r, ws - 1).ch != ' ') --ws;
  // The row has no blank, so there is no place to break; the caller then advances as after any
  // other character.
  if (ws == 0) return false;
  int len = w.cols - ws;
  Cell word[SCREEN_COLS * 4];
  len = std::min<int>(len, int(sizeof word / sizeof word[0]));
  // The word is copied out first, because its cells are blanked and the buffer may scroll before
  // it is written again.
  std::memcpy(word, &cell_at(w, r, ws), len * sizeof(Cell));
  for (int c = ws; c < w.cols; ++c) cell_at(w, r, c) = Cell{' ', uint8_t(w.fill_attr)};
  int target_row;
  if (r + 1 < w.rows) target_row = r + 1;
  else if (w.flags & W_SCROLL) {
    scroll_buffer_up(w);
    target_row = w.rows - 1;
  } else target_row = 0;
  // Makes room at the start of the target row, so text already there moves on instead of being
  // overwritten. This happens with or without W_INSERT.
  shift_on(w, target_row * w.cols, len);
  std::memcpy(&cell_at(w, target_row, 0), word, len * sizeof(Cell));
  w.cur_row = int16_t(target_row);
  w.cur_col = int16_t(len);
  return true;
}

// many is only ever set, never cleared, so a redraw already requested by an insertion survives.
void advance(w_rec& w, bool& many) {
  if (++w.cur_col < w.cols) return;
  w.cur_col = 0;
  if (row_down(w)) many = true;
}

// Control codes get no special treatment here and are drawn as characters. The composite image is
// updated with the screen to keep the two in step, and after the last cell the position wraps to
// the top without scrolling.
void direct_putc(int ch, int attr) {
  Cell c{uint8_t(ch), uint8_t(attr == -1 ? direct_text_attr : attr)};
  composite_image[screen_cur_row][screen_cur_col] = c;
  vio_put_row(screen_cur_row, screen_cur_col, &c, 1);
  if (++screen_cur_col >= SCREEN_COLS) {
    screen_cur_col = 0;
    if (++screen_cur_row >= SCREEN_ROWS) screen_cur_row = 0;
  }
  vio_gotoxy(screen_cur_row, screen_cur_col);
}

bool no_window() { return current_window <= 0 || !w_is_open(current_window); }
}  // namespace

void w_output_reset() {
  // Sets stops at 4, 8 and so on up to 76; the twentieth, 80, is set apart from the series.
  for (int i = 0; i < 19; ++i) tab_stops[i] = int16_t(4 * (i + 1));
  tab_stops[19] = 80;
  tab_count = 20;
}

// Ignores the control, insert, wrap and scroll flags: every code is stored as a character, and
// after the last cell the cursor returns to row 0, column 0.
int w_putc_simple(int win, int ch, int attr) {
  w_rec& w = window_table[win];
  w_cursor_into_buffer(w);
  store(win, ch, attr_or_default(w, attr));
  if (++w.cur_col >= w.cols) {
    w.cur_col = 0;
    if (++w.cur_row >= w.rows) w.cur_row = 0;
  }
  finish(win, false);
  return 0;
}

int w_putc_standard(int win, int ch, int attr) {
  w_rec& w = window_table[win];
  w_cursor_into_buffer(w);
  attr = attr_or_default(w, attr);
  bool many = false;
  // Without W_CONTROL these codes fall through and are stored like any other character.
  if ((w.flags & W_CONTROL) && is_control(ch)) {
    many = control_char(w, ch);
    finish(win, many);
    return 0;
  }
  if (w.flags & W_INSERT) {
    // The shift has to come before the store, or the character under the cursor would be lost. All
    // later cells move, hence the full redraw.
    shift_on(w, w.cur_row * w.cols + w.cur_col, 1);
    many = true;
  }
  store(win, ch, attr);
  // wrap_word has already placed the cursor behind the moved word, so advance must be skipped when
  // it succeeds.
  if ((w.flags & W_WRAP) && ch != ' ' && w.cur_col == w.cols - 1 && wrap_word(w)) {
    finish(win, true);
    return 0;
  }
  advance(w, many);
  finish(win, many);
  return 0;
}

int w_putc_win(int win, int ch, int attr) {
  if (!check_open(win)) return -1;
  return w_putc_hook(win, ch, attr);
}

int w_putc(int ch, int attr) {
  if (no_window()) {
    direct_putc(ch, attr);
    return 0;
  }
  int rc = w_putc_hook(current_window, ch, attr);
  // Mirrors the window's cursor, so after a window write these two hold a position in that
  // window's buffer, not on the physical screen.
  screen_cur_row = window_table[current_window].cur_row;
  screen_cur_col = window_table[current_window].cur_col;
  return rc;
}

int w_puts_win(int win, const char* str, int attr) {
  if (!check_open(win)) return -1;
  int16_t saved = cursor_sync;
  // Switched off during the loop and restored before the final w_sync, so that sync works under
  // the caller's own setting. The string is read as unsigned bytes, which keeps codes above 127
  // positive.
  cursor_sync = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(str); *p; ++p)
    w_putc_hook(win, *p, attr);
  cursor_sync = saved;
  return w_sync(win);
}

int w_puts(const char* str, int attr) {
  if (no_window()) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(str); *p; ++p)
      direct_putc(*p, attr);
    return 0;
  }
  int rc = w_puts_win(current_window, str, attr);
  screen_cur_row = window_table[current_window].cur_row;
  screen_cur_col = window_table[current_window].cur_col;
  return rc;
}

int w_text(const char* str) { return w_puts(str, -1); }

int w_text_at_attr(int row, int col, const char* str, int attr) {
  if (w_gotoxy(row, col) < 0) return -1;
  return w_puts(str, attr);
}

int w_text_at(int row, int col, const char* str) { return w_text_at_attr(row, col, str, -1); }

int w_text_win_attr(int win, int row, int col, const char* str, int attr) {
  if (!check_open(win)) return -1;
  // The position is set unchecked; both hooks in this file bring it into the buffer before they
  // store.
  window_table[win].cur_row = int16_t(row);
  window_table[win].cur_col = int16_t(col);
  int rc = w_puts_win(win, str, attr);
  if (w_is_open(current_window) && current_window > 0) w_sync(current_window);
  return rc;
}

int w_text_win(int win, int row, int col, const char* str) {
  return w_text_win_attr(win, row, col, str, -1);
}

int w_write_part(int win, int row, int col, const char* str, int start, int len, int attr) {
  if (win <= 0) win = current_window;
  if (!check_open(win)) return -1;
  w_rec& w = window_table[win];
  int16_t sr = w.cur_row, sc = w.cur_col;
  w.cur_row = int16_t(row);
  w.cur_col = int16_t(col);
  int16_t saved = cursor_sync;
  cursor_sync = 0;
  int n = int(std::strlen(str));
  // Writes at most len characters from offset start: start 2 and len 3 of "abcdef" gives "cde". A
  // shorter string simply ends early, with no padding, and the caller's cursor is put back
  // afterwards.
  for (int i = start; i < n && i < start + len; ++i)
    w_putc_hook(win, static_cast<unsigned char>(str[i]), attr);
  cursor_sync = saved;
  w.cur_row = sr;
  w.cur_col = sc;
  return w_sync(win);
}

namespace {
int vprint_at(int row, int col, int attr, const char* format, va_list ap) {
  char buffer[80];  // longer results are cut at 79 characters
  std::vsnprintf(buffer, sizeof buffer, format, ap);
  return w_text_at_attr(row, col, buffer, attr);
}
}  // namespace

int w_printf(int row, int col, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int rc = vprint_at(row, col, -1, format, ap);
  va_end(ap);
  return rc;
}

int w_printf_attr(int row, int col, int attr, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int rc = vprint_at(row, col, attr, format, ap);
  va_end(ap);
  return rc;
}

int w_blanks(int count, int attr) {
  // A negative count gives an empty string, so nothing is written.
  std::string blanks(std::max(0, count), ' ');
  return w_puts(blanks.c_str(), attr);
}

int w_attr(int win, int attr, int count) {
  if (!check_open(win)) return -1;
  w_rec& w = window_table[win];
  if (attr == -1) attr = w.text_attr;
  int from = w.cur_row * w.cols + w.cur_col, total = w.rows * w.cols;
  // Recolours up to count cells from the cursor on, running over row ends and stopping at the end
  // of the buffer. Characters and cursor stay as they are.
  for (int i = from; i < total && i < from + count; ++i) w.buffer[i].attr = uint8_t(attr);
  if (w.flags & W_SHOWN) {
    w_recompose();
    if (!screen_frozen) {
      int f = framed(w);
      int row = w.top + f + w.cur_row - w.view_row, col = w.left + f + w.cur_col - w.view_col;
      // Clips the screen update at the interior's right edge: column 70, count 20 and a framed
      // window with right 79 give min(89, 78) = 78.
      int last = std::min(col + count - 1, w.right - f);
      if (row >= w.top + f && row <= w.bottom - f && col <= last)
        vio_write_rect(row, col, row, last);
    }
    if ((w.flags & W_CURSOR) && cursor_sync && w_is_open(current_window)) w_sync(current_window);
  }
  return 0;
}

int w_box(int top, int left, int bottom, int right, int style, int attr) {
  const uint8_t* fc = frame_chars[frame_set & 1][style & 3];
  int16_t saved = cursor_sync;
  cursor_sync = 0;
  // Makes store mark the cells written below as frame lines; it must go back to 0 before ordinary
  // text is written.
  frame_ink = 1;
  auto put = [&](int row, int col, int ch) {
    w_gotoxy(row, col);
    w_putc(ch, attr);
  };
  // A box one row high becomes a horizontal line and one a single column wide a vertical line,
  // both without corners; a single cell counts as horizontal.
  if (top == bottom) {
    for (int c = left; c <= right; ++c) put(top, c, fc[FR_H]);
  } else if (left == right) {
    for (int r = top; r <= bottom; ++r) put(r, left, fc[FR_V]);
  } else {
    put(top, left, fc[FR_TL]);
    for (int c = left + 1; c < right; ++c) put(top, c, fc[FR_H]);
    put(top, right, fc[FR_TR]);
    for (int r = top + 1; r < bottom; ++r) {
      put(r, left, fc[FR_V]);
      put(r, right, fc[FR_V]);
    }
    put(bottom, left, fc[FR_BL]);
    for (int c = left + 1; c < right; ++c) put(bottom, c, fc[FR_H]);
    put(bottom, right, fc[FR_BR]);
  }
  frame_ink = 0;
  cursor_sync = saved;
  return 0;
}

int w_clear_win(int win, int attr) {
  if (!check_open(win)) return -1;
  w_rec& w = window_table[win];
  // An attr given here is used for this clear only. fill_attr keeps its value and still colours
  // rows blanked later by scrolling or clear_eol.
  Cell fill{w.fill_char, uint8_t(attr == -1 ? w.fill_attr : attr)};
  std::fill(w.buffer, w.buffer + w.rows * w.cols, fill);
  w.cur_row = w.cur_col = w.view_row = w.view_col = 0;
  if (w.flags & W_SHOWN) {
    w_redraw(win);
    if (w_is_open(current_window)) w_sync(current_window);
  }
  return 0;
}

int w_clear() {
  if (no_window()) {
    vio_clear_rect(0, 0, 24, 79, 0, screen_attr);
    // The composite image is blanked along with the screen, so a later recomposition does not
    // start from the old text.
    for (auto& row : composite_image)
      for (auto& c : row) c = Cell{' ', uint8_t(screen_attr)};
    screen_cur_row = screen_cur_col = 0;
    vio_gotoxy(0, 0);
    return 0;
  }
  return w_clear_win(current_window, -1);
}

int w_clear_eol_win(int win, int attr) {
  if (!check_open(win)) return -1;
  w_rec& w = window_table[win];
  Cell fill{w.fill_char, uint8_t(attr == -1 ? w.fill_attr : attr)};
  // Clears from the cursor, its own cell included, to the end of the buffer row, and leaves the
  // cursor where it is.
  for (int c = w.cur_col; c < w.cols; ++c) cell_at(w, w.cur_row, c) = fill;
  if (w.flags & W_SHOWN) {
    w_redraw(win);
    if (w_is_open(current_window)) w_sync(current_window);
  }
  return 0;
}

int w_clear_eol() {
  if (no_window()) {
    vio_clear_rect(screen_cur_row, screen_cur_col, screen_cur_row, 79, 0, screen_attr);
    return 0;
  }
  return w_clear_eol_win(current_window, -1);
}

int w_print(int win) {
  if (win < 1 || win > MAX_WINDOWS || !w_is_open(win)) return -1;
  const w_rec& w = window_table[win];
  // A printer name starting with '|' stands for a command, which needs a process. Where none can
  // be started, the user is told and the print fails before any text is gathered.
  if (!plat_printer.empty() && plat_printer[0] == '|' &&
      say_no_processes(" Print \0 Печать "_cp,
                       "Printing to a command does not exist in a web browser.\0"
                       "Печати через команду в веб-браузере нет."_cp))
    return -1;
  std::string text;
  for (int r = 0; r < w.rows; ++r) {
    // Prints the whole buffer, including parts scrolled out of view, as plain characters without
    // attributes; trailing blanks are kept.
    for (int c = 0; c < w.cols; ++c) text += char(w.buffer[r * w.cols + c].ch);
    text += '\n';
  }
  return plat_printer_write(text) ? 0 : -1;
}
