// Text output of the hand-check programs of the backends.
#pragma once
#include <cstdint>
#include <string>

#include "platform/platform.h"

// CP866 text at (row, col) in one attribute, cut at the right edge.
inline void put(int row, int col, const std::string& cp866_text, uint8_t attr) {
  Cell cells[SCREEN_COLS];
  int n = 0;
  for (unsigned char c : cp866_text)
    if (col + n < SCREEN_COLS) cells[n++] = {c, attr};
  plat_put_row(row, col, cells, n);
}
