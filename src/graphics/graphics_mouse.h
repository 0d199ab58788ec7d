// Mouse clicks on the graphics screen become keys: Enter-like 10 for a pick
// in the current panel, Space on the prompt box, Escape on the pause box.
#pragma once
#include <cstdint>

// The last pick inside the current panel, relative to its upper-left corner.
struct MousePick {
  int16_t flag;
  int16_t x, y;
};
extern MousePick mouse_pick;

void mouse_std_graphics();   // the graphics KEYLOOP call "mouse_std_graphics"
void mouse_graphics_reset();  // forgets the cell of the last accepted press
