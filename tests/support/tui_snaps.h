// Screens recorded by the SNAP key: register snap_handler for it and stuff
// SNAP where a modal loop should be seen.
#pragma once
#include <string>
#include <vector>

#include "support/tui_session.h"

struct Snap {
  std::vector<std::string> rows;  // screen_rows() at that moment
  std::vector<Cell> cells;
  int current;                    // current window at that moment
  w_rec win;                      // its record
  std::string row(int r) const { return rows[r]; }
  Cell at(int r, int c) const { return cells[std::size_t(r * SCREEN_COLS + c)]; }
};

inline std::vector<Snap> snaps;

inline Snap take_snap() {
  Snap s;
  const Cell* v = plat_screen();
  s.cells.assign(v, v + SCREEN_ROWS * SCREEN_COLS);
  s.rows = screen_rows();
  s.current = current_window;
  s.win = window_table[current_window];
  return s;
}

inline int snap_handler(int) {
  snaps.push_back(take_snap());
  return 0;
}
