// A graphics picture drawn into terminal cells, for terminals without an
// image protocol: the texts of the display list as real characters at their
// places, filled areas as cell backgrounds, everything else (lines, curves,
// balls, marks) as Braille dots, 2 x 4 per cell, in one colour per cell.
// The picture is stretched over the whole grid given. Pure: pixels and
// display list in, cells out; the diff writer turns cells into bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display_list.h"

struct PictureCell {
  char32_t glyph = U' ';
  uint32_t fg = 0, bg = 0;  // 0xRRGGBB
  bool operator==(const PictureCell&) const = default;
};

struct CellPicture {
  int cols = 0, rows = 0;
  std::vector<PictureCell> cells;  // row by row
  std::vector<PictureCell> ink;    // the same without the texts
  const PictureCell& at(int row, int col) const { return cells[std::size_t(row) * cols + col]; }
};

// pixels: 640 x 480 palette indexes; rgb: the 16 palette entries as 0xRRGGBB.
// With `before` of the same size and palette, only the cells over the pixels
// in `changed` (x1, y1, x2, y2 inclusive) are looked at again.
CellPicture picture_cells(const uint8_t* pixels, const uint32_t* rgb, const std::vector<GrOp>& ops,
                          int cols, int rows, const CellPicture* before = nullptr,
                          const GrRect* changed = nullptr);

// The bytes that turn `before` (nullptr or another size: unknown) into `now`
// on a terminal whose top-left cell is (1, 1): only the changed cells.
// Colours are 24-bit when truecolor, else the nearest of the 16 standard ones.
std::string cell_picture_update(const CellPicture* before, const CellPicture& now, bool truecolor);

// The text of one row, for tests and for reading a picture back.
std::string cell_picture_row_text(const CellPicture& p, int row);
