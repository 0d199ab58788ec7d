// The screen and its stack of overlapping windows, and the text output
// into them. Every drawing goes to composite_image first and is written
// through to the platform's video memory.
#pragma once
#include <cstdint>

#include "platform/platform.h"

// Window flags.
constexpr int W_OPEN = 0x0001;
constexpr int W_FRAMED = 0x0002;
constexpr int W_SHOWN = 0x0004;
constexpr int W_CURSOR = 0x0008;
constexpr int W_SCROLL = 0x0010;
constexpr int W_STYLE_MASK = 0x0060;
constexpr int W_CONTROL = 0x0080;
constexpr int W_INSERT = 0x0100;
constexpr int W_WRAP = 0x0200;
constexpr int W_MARKS = 0x0400;
constexpr int W_PASSED = 0x1000;
constexpr int W_EFFECT_MASK = 0x6000;

constexpr int MAX_WINDOWS = 30;

struct w_rec {
  int16_t flags;
  int16_t top, left, bottom, right;
  uint8_t fill_char;
  int16_t border_attr, fill_attr, text_attr, select_attr, item_attr, title_attr;
  char* title;
  int16_t cols, rows;
  int16_t cur_col, cur_row;
  int16_t view_row, view_col;
  Cell* buffer;
};

extern w_rec window_table[MAX_WINDOWS + 1];
extern int16_t window_stack[MAX_WINDOWS + 1];  // positions 1..stack_count, bottom first
extern int16_t stack_count;
extern int16_t open_count;                     // open windows, the screen window included
extern int16_t current_window;
extern int16_t w_default_flags;

extern Cell composite_image[SCREEN_ROWS][SCREEN_COLS];
extern Cell background_image[SCREEN_ROWS][SCREEN_COLS];

extern int16_t vio_mode;
extern int16_t screen_frozen;
// 1 while frames and lines are written through the text writers: their cells
// are marked as frame cells (see Cell::frame).
extern int16_t frame_ink;
extern int16_t cursor_sync;
extern int16_t overlap_test;
extern int16_t sound_switch;

// Colours.
extern int16_t colour_schemes[10][6];
extern int16_t colour_switch;
extern int16_t col_black, col_blue, col_green, col_cyan, col_red, col_magenta, col_brown,
    col_lightgray;
constexpr int16_t col_bright = 8, col_blink = 128, col_bg = 16;
extern int16_t screen_attr, direct_text_attr;

// Frames.
extern const uint8_t frame_chars[2][4][11];
extern int16_t frame_set;
enum FramePiece { FR_V, FR_H, FR_TL, FR_TR, FR_BL, FR_BR, FR_LT, FR_RT, FR_BT, FR_TT, FR_X };

// ---- start and end --------------------------------------------------------
void kz_init(int save_screen);
void kz_done(int close_all);
int vio_init(int force_mode, int save_screen);
void vio_restore();
void kz_colors(int colour);

// ---- windows ----------------------------------------------------------------
int w_open(int top, int left, int bottom, int right, const char* title);
int w_open_ex(int top, int left, int bottom, int right, const char* title, int flags, int rows,
              int cols);
int w_open_full(int top, int left, int bottom, int right, const char* title, int flags, int rows,
                int cols, int scheme, int fill_char);
int w_close(int win);
int w_show(int win);
int w_hide(int win);
int w_select(int win);
int w_scroll_view(int win, int direction, int count);
int w_border(int win, int style);
void w_recompose();
void w_refresh();
void w_show_background();
int w_gotoxy(int row, int col);
int w_gotoxy_win(int win, int row, int col);
void w_cursor(int on);
int w_sync(int win);
// Brings a window's cursor into its buffer by the rules w_sync follows.
void w_cursor_into_buffer(w_rec& w);
int w_visible(int win, int row, int col);
bool w_is_open(int win);

// Effects: four show and four hide hooks chosen by flags bits 13-14.
using w_effect_fn = void (*)(int win);
extern w_effect_fn w_show_effects[4];
extern w_effect_fn w_hide_effects[4];

// ---- video primitives -----------------------------------------------------
void vio_put_row(int row, int col, const Cell* cells, int count);
void vio_get_row(int row, int col, Cell* cells, int count);
void vio_gotoxy(int row, int col);
void vio_clear_rect(int top, int left, int bottom, int right, int lines, int attr);
void vio_beep();
// Writes rows top..bottom, columns left..right of composite_image to the screen.
void vio_write_rect(int top, int left, int bottom, int right);

// ---- text output --------------------------------------------------------------
using w_putc_fn = int (*)(int win, int ch, int attr);
extern w_putc_fn w_putc_hook;
int w_putc_simple(int win, int ch, int attr);
int w_putc_standard(int win, int ch, int attr);
void w_output_reset();  // tab stops and the like, as at start

extern int16_t screen_cur_row, screen_cur_col;  // output cursor with no window open
extern int16_t tab_stops[20];
extern int16_t tab_count;

int w_putc_win(int win, int ch, int attr);
int w_putc(int ch, int attr);
int w_puts(const char* str, int attr);
int w_puts_win(int win, const char* str, int attr);
int w_text(const char* str);
int w_text_at(int row, int col, const char* str);
int w_text_at_attr(int row, int col, const char* str, int attr);
int w_text_win(int win, int row, int col, const char* str);
int w_text_win_attr(int win, int row, int col, const char* str, int attr);
int w_write_part(int win, int row, int col, const char* str, int start, int len, int attr);
int w_printf(int row, int col, const char* format, ...) __attribute__((format(printf, 3, 4)));
int w_printf_attr(int row, int col, int attr, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int w_blanks(int count, int attr);
int w_attr(int win, int attr, int count);
int w_box(int top, int left, int bottom, int right, int style, int attr);
int w_clear();
int w_clear_win(int win, int attr);
int w_clear_eol();
int w_clear_eol_win(int win, int attr);
int w_print(int win);

// Redraws one window (content and frame) into composite_image and writes its
// rectangle to the screen; used after changes of more than one cell.
void w_redraw(int win);
