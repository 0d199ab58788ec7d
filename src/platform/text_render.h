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
