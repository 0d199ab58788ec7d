// The graphics framebuffer in a terminal: kitty, sixel or iTerm images where
// the terminal shows them; otherwise texts and Braille dots in the cells
// (term_cells.h), or libchafa's block symbols on request.
#pragma once
#include <cstdint>
#include <string>

enum class TermPicture { symbols, sixel, kitty, iterm, blocks };

// --term-graphics=NAME when given, else what the environment tells.
TermPicture term_picture_detect(const std::string& override_name);
// 24-bit colours are understood: COLORTERM says so, or the terminal is one
// that always takes them (kitty, foot, xterm, mlterm, VTE-based ones).
bool term_takes_truecolor();
// Inside tmux or screen: images would not pass through.
bool term_picture_multiplexed();
const char* term_picture_name(TermPicture p);

// The text cells the picture covers at the terminal's top-left.
struct TermPictureArea {
  int cols = 0, rows = 0;
};

// The 640 x 480 picture (0xRRGGBB) fitted into a terminal of cols x rows
// cells, whose text area measures px_w x px_h pixels (0 when unknown).
TermPictureArea term_picture_fit(int cols, int rows, int px_w, int px_h);
// Bytes that draw the picture, or only its cell rows first_row..last_row
// of the area (-1: from the top, to the bottom); empty when the library is
// not available.
std::string term_picture_frame(TermPicture mode, const uint32_t* rgb, const TermPictureArea& area,
                               int px_w, int px_h, int cols, int rows, int first_row = -1,
                               int last_row = -1);
// The cell rows of the area that show the framebuffer's pixel rows y1..y2.
void term_picture_rows(const TermPictureArea& area, int y1, int y2, int& first_row, int& last_row);
// Bytes that take the picture off the screen again.
std::string term_picture_clear(TermPicture mode);
