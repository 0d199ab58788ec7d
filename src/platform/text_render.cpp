/*
 * Draws text cells as 0xRRGGBB pixels, one 8 x 16 block per cell, with the cursor bar painted last
 * so that it covers the glyph under it. The framed variant draws into the caller's pixels first,
 * then copies that picture into a black frame. All drawing shares one font, chosen when the first
 * cell is drawn.
 */
#include "platform/text_render.h"

#include <algorithm>

#include "platform/palette.h"
#include "platform/psf.h"

namespace {
// The 8 x 8 font doubled in height when no 8 x 16 font is installed.
const CpFont* cell_font() {
  // The choice is kept even when it is null, so a font that turns up after the first call is not
  // noticed.
  static const CpFont* font = [] {
    if (const CpFont* f = font_vga16()) return f;
    const CpFont* small = font_vga8();
    if (!small) return static_cast<const CpFont*>(nullptr);
    static CpFont doubled;
    doubled.height = 16;
    for (int c = 0; c < 256; ++c)
      for (int y = 0; y < 16; ++y) doubled.rows[c][y] = small->rows[c][y / 2];
    return static_cast<const CpFont*>(&doubled);
  }();
  return font;
}
}  // namespace

void text_render_cell(Cell cell, uint32_t* out, int stride, int x, int y, bool blink_off) {
  uint32_t fg = palette::text_rgb(cell.attr & 15);
  // Bit 7 is the blink flag, which leaves three bits of background: 0x9E is foreground 14 on
  // background 1, blinking.
  uint32_t bg = palette::text_rgb((cell.attr >> 4) & 7);
  if ((cell.attr & 0x80) && blink_off) fg = bg;
  const CpFont* font = cell_font();
  for (int r = 0; r < 16; ++r) {
    uint32_t* p = out + std::size_t(y + r) * stride + x;
    // Lines below a shorter font's last row get no bits and show the background.
    unsigned bits = font && r < font->height ? font->rows[cell_glyph(cell)][r] : 0;
    for (int c = 0; c < 8; ++c) p[c] = (bits >> (7 - c)) & 1 ? fg : bg;
  }
}

void text_render(const Cell* screen, uint32_t* out, const TextRenderOptions& opt) {
  for (int row = 0; row < SCREEN_ROWS; ++row)
    for (int col = 0; col < SCREEN_COLS; ++col)
      text_render_cell(screen[row * SCREEN_COLS + col], out, TEXT_PIXEL_W, col * 8, row * 16,
                       opt.blink_off);
  if (opt.cursor_row < 0 || opt.cursor_row >= SCREEN_ROWS || opt.cursor_col < 0 ||
      opt.cursor_col >= SCREEN_COLS)
    return;
  // The cursor takes the colour of the character under it.
  Cell under = screen[opt.cursor_row * SCREEN_COLS + opt.cursor_col];
  // Read from the attribute, so the bar stays visible in the dark phase, when the character itself
  // is drawn in its background colour.
  uint32_t colour = palette::text_rgb(under.attr & 15);
  int top = opt.cursor_top < 0 ? 0 : opt.cursor_top;
  int bottom = opt.cursor_bottom > 15 ? 15 : opt.cursor_bottom;
  for (int r = top; r <= bottom; ++r) {
    uint32_t* p = out + std::size_t(opt.cursor_row * 16 + r) * TEXT_PIXEL_W + opt.cursor_col * 8;
    for (int c = 0; c < 8; ++c) p[c] = colour;
  }
}

void cursor_cell_rows(int start_line, int end_line, int& top, int& bottom) {
  if (start_line & 0x20) {
    // An empty range: the drawing loop, running from top to bottom, then paints nothing.
    top = 16, bottom = -1;
  } else if (start_line <= 7 && end_line <= 7) {
    // Each CGA line covers two rows: 6-7 becomes 12-15.
    top = start_line * 2, bottom = end_line * 2 + 1;
  } else {
    top = std::clamp(start_line, 0, 15), bottom = std::clamp(end_line, 0, 15);
  }
}

bool screen_blinks(const Cell* screen, int cursor_row) {
  return cursor_row < SCREEN_ROWS ||
         std::any_of(screen, screen + SCREEN_ROWS * SCREEN_COLS, [](Cell c) { return c.attr & 0x80; });
}

void text_render_framed(const Cell* screen, uint32_t* frame, uint32_t* pixels,
                        const TextRenderOptions& opt) {
  constexpr int frame_size = 640 * 480, text_size = TEXT_PIXEL_W * TEXT_PIXEL_H;
  if (screen) text_render(screen, pixels, opt);
  else std::fill_n(pixels, text_size, 0u);
  std::fill_n(frame, frame_size, 0u);
  // Frame and picture are equally wide, so one contiguous copy places all rows, from frame row 40
  // to 439.
  std::copy_n(pixels, text_size, frame + TEXT_FRAME_TOP * TEXT_PIXEL_W);
}
