// The 80 x 25 text screen drawn as the VGA shows it: 8 x 16 pixel cells,
// 640 x 400 pixels of 0xRRGGBB.
#pragma once
#include <cstdint>

#include "platform/platform.h"

constexpr int TEXT_PIXEL_W = SCREEN_COLS * 8;   // 640
constexpr int TEXT_PIXEL_H = SCREEN_ROWS * 16;  // 400

struct TextRenderOptions {
  bool blink_off = false;  // the dark phase: blinking cells show only their background
  int cursor_row = -1;     // a cell outside the screen draws no cursor
  int cursor_col = -1;
  int cursor_top = 14;     // pixel rows of the cell the cursor covers
  int cursor_bottom = 15;
};

// Attribute: background * 16 + foreground (8 and above bright), +128 blink.
// Without a console font the cells show only their background.
void text_render(const Cell* screen, uint32_t* out, const TextRenderOptions& opt = {});

// One cell at pixel (x, y) of an image `stride` pixels wide.
void text_render_cell(Cell cell, uint32_t* out, int stride, int x, int y, bool blink_off = false);

// The BIOS cursor shape (scan lines start_line..end_line) as the rows of the
// 16-line cell it covers: a shape within 0-7 is the CGA form, stretched; a
// start line with bit 5 hides the cursor (top past bottom).
void cursor_cell_rows(int start_line, int end_line, int& top, int& bottom);

// True when the screen needs the blink timer: a cursor shown or a blinking cell.
bool screen_blinks(const Cell* screen, int cursor_row);

// The text screen in the middle of a 640 x 480 black frame (as a desktop
// window and the web page show it); `pixels` is room for 640 x 400.
constexpr int TEXT_FRAME_TOP = (480 - TEXT_PIXEL_H) / 2;
void text_render_framed(const Cell* screen, uint32_t* frame, uint32_t* pixels,
                        const TextRenderOptions& opt);
