// Windows: the table and stack, the composite image and the frames.
#include "tui/window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tui/core.h"

// Keeps the text of each window in its own cell buffer, lays the shown windows from bottom to top
// into composite_image, and copies rectangles of that image to the console. window_stack holds the
// drawing order in entries 1 to stack_count, the last one on top. Slot 0 is a record for the whole
// screen, made by kz_init, which must run first because it also fills the colour schemes. Changes
// reach the composite before the screen, so while screen_frozen is set work can go on and a later
// w_refresh shows the result at once.
w_rec window_table[MAX_WINDOWS + 1];
int16_t window_stack[MAX_WINDOWS + 1];
int16_t stack_count = 0;
// Counts slot 0 as well, so a value of 1 means that no real window is open.
int16_t open_count = 0;
int16_t current_window = 0;
int16_t w_default_flags = W_FRAMED | W_SHOWN;

Cell composite_image[SCREEN_ROWS][SCREEN_COLS];
// The console as it was before the first window; kz_done writes it back.
Cell background_image[SCREEN_ROWS][SCREEN_COLS];

int16_t vio_mode = 2;
int16_t screen_frozen = 0;
int16_t frame_ink = 0;
int16_t cursor_sync = 1;
// When zero, w_visible answers 1 without looking at the stack.
int16_t overlap_test = 1;
int16_t sound_switch = 1;

int16_t colour_schemes[10][6];
int16_t colour_switch = 1;
int16_t col_black, col_blue, col_green, col_cyan, col_red, col_magenta, col_brown, col_lightgray;
int16_t screen_attr = 7, direct_text_attr = 7;
int16_t frame_set = 0;

// Indexed by frame_set, then by style (bits 5 and 6 of the window flags), then by the piece of the
// frame.
const uint8_t frame_chars[2][4][11] = {
    {{0xBA, 0xCD, 0xC9, 0xBB, 0xC8, 0xBC, 0xCC, 0xB9, 0xCA, 0xCB, 0xCE},
     {0xB3, 0xC4, 0xDA, 0xBF, 0xC0, 0xD9, 0xC3, 0xB4, 0xC1, 0xC2, 0xC5},
     {0xB3, 0xCD, 0xD5, 0xB8, 0xD4, 0xBE, 0xC6, 0xB5, 0xCF, 0xD1, 0xD8},
     {0xBA, 0xC4, 0xD6, 0xB7, 0xD3, 0xBD, 0xC7, 0xB6, 0xD0, 0xD2, 0xD7}},
    {{0x95, 0x94, 0x90, 0x91, 0x93, 0x92, 0x99, 0x97, 0x98, 0x96, 0x9A},
     {0xA5, 0xA4, 0xA0, 0xA1, 0xA3, 0xA2, 0xA9, 0xA7, 0xA8, 0xA6, 0xAA},
     {0xA5, 0x94, 0x8A, 0x86, 0x89, 0x8C, 0x8D, 0x83, 0x80, 0x82, 0x9F},
     {0x95, 0xA4, 0x8F, 0x85, 0x88, 0x8B, 0x8E, 0x84, 0x81, 0x82, 0x9E}}};

namespace {
// Each row holds border, fill, text, item, select and title attributes, in that order; w_open_full
// and toggle_colours both rely on it.
constexpr int16_t colour_table[10][6] = {
    {11, 10, 10, 11, 14, 11},     {112, 30, 30, 31, 112, 112}, {71, 116, 116, 112, 79, 116},
    {31, 11, 11, 14, 30, 113},    {47, 10, 10, 14, 47, 47},    {15, 14, 14, 11, 48, 15},
    {116, 15, 15, 4, 113, 79},    {27, 31, 31, 27, 112, 27},   {112, 47, 47, 32, 112, 7},
    {111, 118, 118, 112, 96, 111}};
constexpr Cell blank_cell{' ', 7};
bool screen_window_opened = false;
int saved_cursor_start = 7, saved_cursor_end = 16;

int framed(const w_rec& w) { return (w.flags & W_FRAMED) ? 1 : 0; }
// A framed window from row 6 to row 12 has 7 rows, less 2 for the frame, so 5 inside.
int interior_rows(const w_rec& w) { return w.bottom - w.top + 1 - 2 * framed(w); }
int interior_cols(const w_rec& w) { return w.right - w.left + 1 - 2 * framed(w); }

void default_show(int win) {
  const w_rec& w = window_table[win];
  if (screen_frozen) return;
  for (int r = w.top; r <= w.bottom; ++r) vio_write_rect(r, w.left, r, w.right);
}
// Writes from the composite just as showing does, but upwards. The caller must already have
// redrawn what lies beneath, or the old window would be written again.
void default_hide(int win) {
  const w_rec& w = window_table[win];
  if (screen_frozen) return;
  for (int r = w.bottom; r >= w.top; --r) vio_write_rect(r, w.left, r, w.right);
}

// Touches the composite only. Windows underneath are wiped too and have to be drawn again
// afterwards.
void blank_rect(const w_rec& w) {
  for (int r = w.top; r <= w.bottom; ++r)
    for (int c = w.left; c <= w.right; ++c) composite_image[r][c] = blank_cell;
}

void draw_content(int win) {
  w_rec& w = window_table[win];
  int ir = interior_rows(w), ic = interior_cols(w);
  if (ir < 0 || ic < 0) return;
  // Pulls the view back so that it ends inside the buffer: 100 columns, 78 visible and a view at
  // 30 give 22. The copy below would otherwise read past the row.
  if (w.cols < ic + w.view_col) w.view_col = w.cols - ic;
  if (w.rows < ir + w.view_row) w.view_row = w.rows - ir;
  if (w.view_col < 0) w.view_col = 0;
  if (w.view_row < 0) w.view_row = 0;
  int f = framed(w);
  for (int r = 0; r < ir; ++r)
    std::memcpy(&composite_image[w.top + f + r][w.left + f],
                &w.buffer[(w.view_row + r) * w.cols + w.view_col], ic * sizeof(Cell));
}

// Where the scroll-bar thumb sits on a side of `visible` cells showing a
// buffer of `total` cells from `view`; 0 means no mark.
int mark_position(int visible, int total, int view) {
  // Equal sizes leave nothing to scroll, and the return also avoids a division by zero below.
  if (total == visible) return 0;
  // Works in whole percent: 10 visible of 50 with the view at 20 gives 20 * 100 / 40 = 50 percent,
  // so position 5.
  int16_t v = int16_t(visible * int16_t((view * 100) / (total - visible)) / 100);
  if (v == 0) v = 1;
  // Position 1 is kept for a view at the very start and the last position for one at the very end,
  // so a mark at either end tells the user there is no more that way.
  if (v == 1 && view != 0) v = 2;
  if (v == visible && view != total - visible) v = int16_t(visible - 1);
  return v;
}

// Puts one frame cell, into the composite only, or written through when
// `through` and the cell is not covered by a higher window.
void frame_cell(int win, int row, int col, uint8_t ch, int attr, bool through,
                uint8_t is_frame = 1) {
  // A covered cell is left alone in the composite as well, because it belongs to the higher window
  // there.
  if (through && !w_visible(win, row, col)) return;
  composite_image[row][col] = Cell{ch, uint8_t(attr), is_frame};
  if (through && !screen_frozen) vio_write_rect(row, col, row, col);
}

void draw_frame(int win, int style, bool through) {
  w_rec& w = window_table[win];
  // A negative style means the one stored in the window flags.
  if (style < 0) style = (w.flags >> 5) & 3;
  const uint8_t* fc = frame_chars[frame_set & 1][style & 3];
  int a = w.border_attr & 0xFF;
  int H = 0, V = 0;
  if (w.flags & W_MARKS) {
    // The result counts from the border: V = 1 is the first row inside, w.top + 1.
    V = mark_position(w.bottom - w.top - 2 * framed(w) + 1, w.rows, w.view_row);
    H = mark_position(w.right - w.left - 2 * framed(w) + 1, w.cols, w.view_col);
  }
  frame_cell(win, w.top, w.left, fc[FR_TL], a, through);
  frame_cell(win, w.top, w.right, fc[FR_TR], a, through);
  frame_cell(win, w.bottom, w.left, fc[FR_BL], a, through);
  frame_cell(win, w.bottom, w.right, fc[FR_BR], a, through);
  for (int c = w.left + 1; c < w.right; ++c) {
    frame_cell(win, w.top, c, fc[FR_H], a, through);
    bool mark = (w.flags & W_MARKS) && H != 0 && c == w.left + H;
    frame_cell(win, w.bottom, c, mark ? fc[FR_X] : fc[FR_H], a, through);
  }
  for (int r = w.top + 1; r < w.bottom; ++r) {
    bool mark = (w.flags & W_MARKS) && V != 0 && r == w.top + V;
    frame_cell(win, r, w.left, mark ? fc[FR_X] : fc[FR_V], a, through);
    frame_cell(win, r, w.right, fc[FR_V], a, through);
  }
  if (w.title) {
    int n = int(std::strlen(w.title));
    int room = w.right - w.left - 1;
    // A long title is cut to the space between the corners. Otherwise it is centred: left 10 and
    // right 30 give 19 cells, and a title of 6 starts at column 17.
    if (n > room) n = room;
    int start = w.left + 1 + (room - n) / 2;
    for (int i = 0; i < n; ++i)
      frame_cell(win, w.top, start + i, uint8_t(w.title[i]), w.title_attr & 0xFF, through, 0);
  }
}

// Draws into the composite only; the caller writes the rectangle to the screen. The frame is drawn
// after the content.
void draw_window(int win) {
  draw_content(win);
  if (window_table[win].flags & W_FRAMED) draw_frame(win, -1, false);
}

// Goes from the bottom of the stack upwards, so higher windows overwrite lower ones where they
// overlap.
void redraw_others(int except) {
  for (int i = 1; i <= stack_count; ++i) {
    int s = window_stack[i];
    if (s != except && (window_table[s].flags & W_SHOWN)) draw_window(s);
  }
}

// Returns 0 for a window that is not on the stack, which is unambiguous because entries start at
// 1.
int stack_index(int win) {
  for (int i = 1; i <= stack_count; ++i)
    if (window_stack[i] == win) return i;
  return 0;
}

void stack_remove(int win) {
  int i = stack_index(win);
  if (!i) return;
  for (; i < stack_count; ++i) window_stack[i] = window_stack[i + 1];
  --stack_count;
}

// Removing the window first keeps it on the stack only once, so pushing one that is already there
// raises it to the top.
void stack_push(int win) {
  stack_remove(win);
  window_stack[++stack_count] = int16_t(win);
}

// Bits 13 and 14 of the flags pick one of four effects. The mask also drops the sign bit that the
// shift of a 16-bit value brings down.
void run_show_effect(int win) { w_show_effects[(window_table[win].flags >> 13) & 3](win); }
void run_hide_effect(int win) { w_hide_effects[(window_table[win].flags >> 13) & 3](win); }

void write_window_rect(int win) {
  const w_rec& w = window_table[win];
  if (!screen_frozen) vio_write_rect(w.top, w.left, w.bottom, w.right);
}

// The view follows the cursor; true when it moved.
bool follow_cursor(w_rec& w) {
  int wd = interior_cols(w), h = interior_rows(w);
  int16_t vr = w.view_row, vc = w.view_col;
  // Sideways the view moves in jumps of 8 columns where the window is wide enough, instead of one
  // column per typed character.
  int step = wd >= 8 ? 8 : 1;
  if (w.cur_col >= w.view_col + wd) {
    // With 20 of 80 columns visible and the view at 0, a cursor at column 20 moves the view to 20
    // + 8 - 20 = 8. Within the last step of the buffer the view goes straight to its right end,
    // here 60.
    if (w.cur_col < w.cols - step) w.view_col = int16_t(std::max(0, w.cur_col + step - wd));
    else w.view_col = int16_t(std::max(0, w.cols - wd));
  }
  if (w.cur_col < w.view_col) w.view_col = int16_t(w.cur_col < step ? 0 : w.cur_col - step);
  // Rows move only as far as needed: 10 visible rows and the cursor on row 12 put the view at 3.
  if (w.cur_row >= w.view_row + h) w.view_row = int16_t(w.cur_row - h + 1);
  if (w.cur_row < w.view_row) w.view_row = w.cur_row;
  return vr != w.view_row || vc != w.view_col;
}
}  // namespace

w_effect_fn w_show_effects[4] = {default_show, default_show, default_show, default_show};
w_effect_fn w_hide_effects[4] = {default_hide, default_hide, default_hide, default_hide};

// The range is tested before the table is read, so callers may pass any number. Slot 0 counts as
// open once kz_init has run.
bool w_is_open(int win) {
  return win >= 0 && win <= MAX_WINDOWS && (window_table[win].flags & W_OPEN);
}

// ---- video primitives ------------------------------------------------------------
void vio_put_row(int row, int col, const Cell* cells, int count) {
  if (vio_mode != 1 && vio_mode != 2) {
    std::printf("Invalid Video I/O Mode (kz_VIO)\n");
    std::exit(1);
  }
  plat_put_row(row, col, cells, count);
}

void vio_get_row(int row, int col, Cell* cells, int count) { plat_get_row(row, col, cells, count); }

void vio_gotoxy(int row, int col) { plat_cursor_set(row, col); }

void vio_write_rect(int top, int left, int bottom, int right) {
  for (int r = top; r <= bottom; ++r) vio_put_row(r, left, &composite_image[r][left], right - left + 1);
}

void vio_clear_rect(int top, int left, int bottom, int right, int lines, int attr) {
  if (top > bottom || left > right) return;
  int height = bottom - top + 1, width = right - left + 1;
  Cell row[SCREEN_COLS];
  // Zero, a negative count or one as large as the rectangle clears all of it, since no row is left
  // to move.
  if (lines <= 0 || lines >= height) lines = height;
  // For rows 2 to 10 and 3 lines, rows 5 to 10 move to 2 to 7 and rows 8 to 10 are blanked. Going
  // downwards reads each row before it is overwritten. The console is changed directly and the
  // composite is not.
  for (int r = top; r + lines <= bottom; ++r) {  // scroll up by `lines`
    vio_get_row(r + lines, left, row, width);
    vio_put_row(r, left, row, width);
  }
  for (int c = 0; c < width; ++c) row[c] = Cell{' ', uint8_t(attr)};
  for (int r = bottom - lines + 1; r <= bottom; ++r) vio_put_row(r, left, row, width);
}

void vio_beep() {
  if (sound_switch) plat_beep();
}

// ---- start and end ---------------------------------------------------------------
void kz_colors(int colour) {
  for (int s = 0; s < 10; ++s)
    for (int e = 0; e < 6; ++e) {
      static constexpr int16_t mono[6] = {7, 15, 15, 15, 112, 7};
      // Open windows hold copies of their attributes, so a change here reaches only windows opened
      // later unless the copies are renewed.
      colour_schemes[s][e] = colour == 1 ? colour_table[s][e] : mono[e];
    }
  int16_t* vars[8] = {&col_black, &col_blue, &col_green, &col_cyan,
                      &col_red, &col_magenta, &col_brown, &col_lightgray};
  for (int i = 0; i < 8; ++i) *vars[i] = int16_t(colour == 1 ? i : (i < 2 ? 0 : 7));
}

// There is no BIOS equipment word here: the screen is always the colour
// console served row by row (the EGA/VGA case).
int vio_init(int force_mode, int save_screen) {
  vio_mode = 2;
  int colour = 1;
  if (force_mode) vio_mode = int16_t(force_mode);
  if (save_screen) {
    for (int r = 0; r < SCREEN_ROWS; ++r) vio_get_row(r, 0, background_image[r], SCREEN_COLS);
    for (auto& row : composite_image)
      for (auto& c : row) c = Cell{' ', uint8_t(screen_attr)};
  } else {
    if (open_count > 1) w_clear();
    else vio_clear_rect(0, 0, 24, 79, 0, screen_attr);
    vio_gotoxy(0, 0);
  }
  plat_cursor_shape(saved_cursor_start, saved_cursor_end);
  // Packs two values: colour 1 and mode 2 return 513.
  return colour + 256 * vio_mode;
}

void vio_restore() { plat_cursor_shape(7, 16); }

void kz_init(int save_screen) {
  if (!screen_window_opened) {
    for (auto& row : composite_image)
      for (auto& c : row) c = Cell{' ', uint8_t(screen_attr)};
    std::memcpy(background_image, composite_image, sizeof composite_image);
  }
  if (!(window_table[0].flags & W_OPEN)) {
    w_rec& s = window_table[0];
    s = w_rec{};
    // Without W_SHOWN the screen record is passed over by the drawing loops.
    s.flags = W_OPEN;
    s.bottom = 24;
    s.right = 79;
    s.fill_char = ' ';
    s.fill_attr = screen_attr;
    s.text_attr = direct_text_attr;
    s.select_attr = 112;
    s.item_attr = 7;
    s.rows = SCREEN_ROWS;
    s.cols = SCREEN_COLS;
    s.buffer = static_cast<Cell*>(kz_alloc(SCREEN_ROWS * SCREEN_COLS, sizeof(Cell)));
    if (!s.buffer) kz_fatal("No memory for the screen window");
    for (int i = 0; i < SCREEN_ROWS * SCREEN_COLS; ++i) s.buffer[i] = Cell{' ', uint8_t(screen_attr)};
    open_count = 1;
    current_window = 0;
    screen_window_opened = true;
  }
  w_output_reset();
  kz_colors(colour_switch);
  // Forces the value to 0 or 1 before it serves as an index into frame_chars.
  frame_set = int16_t(std::abs(frame_set) % 2);
  // Every call puts the default effects back, so a program with its own effects must install them
  // after kz_init.
  for (int i = 0; i < 4; ++i) w_show_effects[i] = default_show, w_hide_effects[i] = default_hide;
  w_putc_hook = w_putc_simple;
  vio_init(0, save_screen);
}

void kz_done(int close_all) {
  // Each w_close takes the top entry off the stack, which is what ends this loop.
  if (close_all)
    while (stack_count > 0) w_close(window_stack[stack_count]);
  if (kz_alocnt > open_count + 1) std::printf("kz_alocnt = %d\n", kz_alocnt);
  for (int r = 0; r < SCREEN_ROWS; ++r) vio_put_row(r, 0, background_image[r], SCREEN_COLS);
  vio_restore();
}

// ---- windows ------------------------------------------------------------------------
int w_open(int top, int left, int bottom, int right, const char* title) {
  // Zero rows and columns size the buffer to the window's inside, and scheme -1 chooses the
  // colours by slot number.
  return w_open_full(top, left, bottom, right, title, w_default_flags, 0, 0, -1, ' ');
}

int w_open_ex(int top, int left, int bottom, int right, const char* title, int flags, int rows,
              int cols) {
  return w_open_full(top, left, bottom, right, title, flags, rows, cols, -1, ' ');
}

int w_open_full(int top, int left, int bottom, int right, const char* title, int flags, int rows,
                int cols, int scheme, int fill_char) {
  // With no window open the console may have changed, so its content is captured afresh as the
  // background and the composite starts blank.
  if (open_count <= 1 && stack_count == 0) {
    for (int r = 0; r < SCREEN_ROWS; ++r) vio_get_row(r, 0, background_image[r], SCREEN_COLS);
    for (auto& row : composite_image)
      for (auto& c : row) c = Cell{' ', uint8_t(screen_attr)};
  }
  int f2 = (flags & W_FRAMED) ? 2 : 0;
  // A frame needs at least one cell inside it: a framed window at row 5 must reach row 7, while an
  // unframed one may be a single row.
  if (bottom < top + f2 || right < left + f2 || right > 79 || bottom > 24 || top < 0 || left < 0) {
    kz_errno = 5;
    return -1;
  }
  int s = 1;
  while (s <= MAX_WINDOWS && (window_table[s].flags & W_OPEN)) ++s;
  if (s > MAX_WINDOWS) {  // every slot taken
    kz_errno = 11;
    return -1;
  }
  if (scheme < 0 || scheme > 9) scheme = s % 10;
  w_rec w{};
  // The record is built aside and marked open only after both allocations succeed, so a failure
  // leaves the table as it was.
  w.flags = int16_t(flags & ~W_OPEN);
  w.top = int16_t(top), w.left = int16_t(left), w.bottom = int16_t(bottom), w.right = int16_t(right);
  w.fill_char = uint8_t(fill_char);
  const int16_t* sc = colour_schemes[scheme];
  w.border_attr = sc[0], w.fill_attr = sc[1], w.text_attr = sc[2];
  w.item_attr = sc[3], w.select_attr = sc[4], w.title_attr = sc[5];
  // The buffer is never smaller than the visible inside; a larger one is what makes the window
  // scroll.
  w.rows = int16_t(std::max(rows, interior_rows(w)));
  w.cols = int16_t(std::max(cols, interior_cols(w)));
  w.buffer = static_cast<Cell*>(kz_alloc(size_t(w.rows) * w.cols, sizeof(Cell)));
  if (!w.buffer) return -1;
  if (title && *title) {
    w.title = static_cast<char*>(kz_alloc(std::strlen(title) + 1, 1));
    if (!w.title) {
      kz_free(w.buffer);
      kz_errno = 1;
      return -1;
    }
    std::strcpy(w.title, title);
  }
  w.flags |= W_OPEN;
  for (int i = 0; i < w.rows * w.cols; ++i) w.buffer[i] = Cell{w.fill_char, uint8_t(w.fill_attr)};
  // From here the slot owns the buffer and the title, and w_close frees them.
  window_table[s] = w;
  current_window = int16_t(s);
  if (w.flags & W_SHOWN) {
    draw_window(s);
    stack_push(s);
    run_show_effect(s);
    w_sync(s);
  }
  ++open_count;
  return s;
}

int w_close(int win) {
  if (win < 1 || !w_is_open(win)) {
    kz_errno = 12;
    return -1;
  }
  w_rec& w = window_table[win];
  // Cleared before anything is redrawn, so that w_is_open already refuses this window during the
  // steps below.
  w.flags &= ~W_OPEN;
  if (w.flags & W_SHOWN) {
    blank_rect(w);
    if (stack_count == 1 && window_stack[1] == win) {
      stack_remove(win);
      run_hide_effect(win);
      current_window = 0;
    } else {
      // The windows beneath must be back in the composite before the hide effect runs, since the
      // effect copies from there.
      redraw_others(win);
      stack_remove(win);
      run_hide_effect(win);
      if (current_window == win) {
        if (stack_count > 0) w_select(window_stack[stack_count]);
        else current_window = 0;
      } else if (w_is_open(current_window)) {
        w_sync(current_window);
      }
    }
  } else {
    stack_remove(win);
    if (current_window == win) current_window = stack_count > 0 ? window_stack[stack_count] : 0;
  }
  --open_count;
  kz_free(w.buffer);
  kz_free(w.title);
  w.buffer = nullptr;
  w.title = nullptr;
  // Clearing the flags makes the slot available to the next w_open_full.
  w.flags = 0;
  return 0;
}

int w_show(int win) {
  if (!w_is_open(win)) {
    kz_errno = 12;
    return -1;
  }
  w_rec& w = window_table[win];
  if (w.flags & W_SHOWN) return 0;
  w.flags |= W_SHOWN;
  // A window hidden by w_hide kept its place on the stack and comes back at that depth; one that
  // was never shown goes on top.
  if (stack_index(win)) {
    w_recompose();
  } else {
    draw_window(win);
    stack_push(win);
  }
  run_show_effect(win);
  if (w_is_open(current_window)) w_sync(current_window);
  return 0;
}

int w_hide(int win) {
  if (!w_is_open(win)) {
    kz_errno = 12;
    return -1;
  }
  w_rec& w = window_table[win];
  if (!(w.flags & W_SHOWN)) return 0;
  // The window stays on the stack, its text stays in the buffer, and it remains the current window
  // if it was.
  w.flags &= ~W_SHOWN;
  blank_rect(w);
  if (stack_count > 1) redraw_others(win);
  // Row 25 lies below the last screen row, 24, which puts the cursor out of sight.
  if (current_window == win) vio_gotoxy(25, 0);
  w_recompose();
  run_hide_effect(win);
  return 0;
}

int w_select(int win) {
  if (!w_is_open(win)) {
    kz_errno = 12;
    return -1;
  }
  int previous = current_window;
  w_rec& w = window_table[win];
  // Only a shown window that is not yet current is repainted. In the other cases just the stack
  // order and the current number change.
  if ((w.flags & W_SHOWN) && win != current_window) {
    blank_rect(w);
    redraw_others(win);
    draw_window(win);
    stack_push(win);
    write_window_rect(win);
    // Set before w_sync, which places the cursor of the current window, not of the one it is
    // given.
    current_window = int16_t(win);
    w_sync(win);
  } else {
    current_window = int16_t(win);
    if (stack_index(win)) stack_push(win);
  }
  screen_cur_row = w.cur_row;
  screen_cur_col = w.cur_col;
  // The caller can pass this number back to w_select to return to the earlier window.
  return previous;
}

int w_scroll_view(int win, int direction, int count) {
  if (!w_is_open(win)) {
    kz_errno = 12;
    return -1;
  }
  if (direction < 1 || direction > 4) {
    kz_errno = 6;
    return -1;
  }
  w_rec& w = window_table[win];
  int v = interior_rows(w), h = interior_cols(w);
  int16_t vr = w.view_row, vc = w.view_col;
  switch (direction) {
    case 1:
      w.view_row = int16_t(std::max(0, w.view_row - count));
      // The cursor is pulled along into view, or the next w_sync would scroll back to it. With 10
      // visible rows, a view moving from 15 to 10 takes a cursor on row 24 to row 19.
      w.cur_row = int16_t(std::min<int>(w.cur_row, w.view_row + v - 1));
      break;
    case 2:
      // The view stops where the last buffer row meets the bottom of the window.
      w.view_row = int16_t(std::max(0, std::min(w.rows - v, w.view_row + count)));
      w.cur_row = std::max(w.cur_row, w.view_row);
      break;
    case 3:
      w.view_col = int16_t(std::max(0, w.view_col - count));
      w.cur_col = int16_t(std::min<int>(w.cur_col, w.view_col + h - 1));
      break;
    case 4:
      w.view_col = int16_t(std::max(0, std::min(w.cols - h, w.view_col + count)));
      w.cur_col = std::max(w.cur_col, w.view_col);
      break;
  }
  if ((vr != w.view_row || vc != w.view_col) && (w.flags & W_SHOWN)) {
    w_recompose();
    write_window_rect(win);
  }
  return 0;
}

int w_border(int win, int style) {
  if (!w_is_open(win)) {
    kz_errno = 12;
    return -1;
  }
  // The style is not stored: the next full drawing of the window takes it from the flags again.
  if ((window_table[win].flags & W_SHOWN) && win > 0) draw_frame(win, style, true);
  return 0;
}

void w_recompose() {
  for (int i = 1; i <= stack_count; ++i)
    if (window_table[window_stack[i]].flags & W_SHOWN) draw_window(window_stack[i]);
}

void w_refresh() {
  if (screen_frozen) return;
  vio_write_rect(0, 0, 24, 79);
  plat_console_redraw();
  if (w_is_open(current_window) && current_window > 0) w_sync(current_window);
}

// Leaves the composite untouched, so w_refresh can bring the windows back.
void w_show_background() {
  for (int r = 0; r < SCREEN_ROWS; ++r) vio_put_row(r, 0, background_image[r], SCREEN_COLS);
}

void w_redraw(int win) {
  if (!(window_table[win].flags & W_SHOWN)) return;
  // The whole stack is laid out again so that the rectangle written next keeps the parts of higher
  // windows that cover it.
  w_recompose();
  write_window_rect(win);
}

int w_visible(int win, int row, int col) {
  if (!overlap_test) return 1;
  int i = stack_index(win);
  // A window that is not on the stack counts as visible.
  if (!i) return 1;
  for (++i; i <= stack_count; ++i) {
    const w_rec& o = window_table[window_stack[i]];
    if ((o.flags & W_SHOWN) && o.top <= row && row <= o.bottom && o.left <= col && col <= o.right)
      return 0;
  }
  return 1;
}

// A cursor past the end of a row continues on the next rows, one past the
// last row wraps to the first, one before the start goes back a row.
void w_cursor_into_buffer(w_rec& w) {
  if (w.cur_row >= 0 && w.cur_row < w.rows && w.cur_col >= 0 && w.cur_col < w.cols) return;
  if (w.cur_col >= w.cols) {
    // In a buffer 20 columns wide, row 3 column 45 becomes row 5 column 5.
    w.cur_row = int16_t(w.cur_row + w.cur_col / w.cols);
    w.cur_col = int16_t(w.cur_col % w.cols);
  }
  if (w.cur_row >= w.rows) w.cur_row = int16_t(w.cur_row % w.rows);
  // Any negative column, however far, goes to the last column of the row before; from row 0 that
  // continues on the last row.
  if (w.cur_col < 0) {
    w.cur_col = int16_t(w.cols - 1);
    --w.cur_row;
  }
  if (w.cur_row < 0) w.cur_row = int16_t(w.rows - 1);
}

int w_sync(int win) {
  if (!w_is_open(win)) {
    kz_errno = 12;
    return -1;
  }
  w_rec& w = window_table[win];
  // Done before the early return, so the stored cursor is brought into the buffer even for hidden
  // windows or a frozen screen.
  w_cursor_into_buffer(w);
  if (screen_frozen || !(w.flags & W_SHOWN) || win == 0) return 0;
  if (follow_cursor(w)) {
    w_recompose();
    write_window_rect(win);
  }
  const w_rec& c = window_table[current_window];
  if (current_window > 0 && (c.flags & W_CURSOR) && (c.flags & W_SHOWN)) {
    int f = framed(c);
    // Turns buffer coordinates into screen ones: top 5 with a frame, cursor row 12 and view row 10
    // give screen row 5 + 1 + 12 - 10 = 8.
    vio_gotoxy(c.top + f + c.cur_row - c.view_row, c.left + f + c.cur_col - c.view_col);
  } else {
    vio_gotoxy(25, 0);
  }
  return 0;
}

int w_gotoxy_win(int win, int row, int col) {
  if (!w_is_open(win)) {
    kz_errno = 12;
    return -1;
  }
  // Stored as given, in buffer coordinates; w_sync then wraps values outside the buffer.
  window_table[win].cur_row = int16_t(row);
  window_table[win].cur_col = int16_t(col);
  return w_sync(win);
}

int w_gotoxy(int row, int col) {
  if (current_window <= 0) {  // no window open: the hardware cursor itself
    screen_cur_row = int16_t(row);
    screen_cur_col = int16_t(col);
    vio_gotoxy(row, col);
    return 0;
  }
  int rc = w_gotoxy_win(current_window, row, col);
  // Read back from the window because w_sync may have wrapped the position asked for.
  screen_cur_row = window_table[current_window].cur_row;
  screen_cur_col = window_table[current_window].cur_col;
  return rc;
}

void w_cursor(int on) {
  if (on <= 0) {
    vio_gotoxy(25, 0);
    return;
  }
  if (current_window <= 0) {
    vio_gotoxy(screen_cur_row, screen_cur_col);
    return;
  }
  const w_rec& c = window_table[current_window];
  int f = framed(c);
  // Unlike w_sync, this places the cursor without looking at W_CURSOR, so it can be turned on in a
  // window that does not normally show one.
  vio_gotoxy(c.top + f + c.cur_row - c.view_row, c.left + f + c.cur_col - c.view_col);
}
