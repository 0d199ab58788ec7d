/*
 * Counts presses per button until they are asked for, apart from the held bits, so a click between
 * polls is kept.
 */
#include "platform/mouse_state.h"

void MouseState::press(int button) {
  held |= 1 << button;
  ++presses[button];
  press_x[button] = x;
  press_y[button] = y;
}

int MouseState::take_presses(int button, int& px, int& py) {
  if (button < 0 || button > 2) {
    px = py = 0;
    return 0;
  }
  int n = presses[button];
  presses[button] = 0;
  px = press_x[button];
  py = press_y[button];
  return n;
}

int MouseState::buttons(int& px, int& py) const {
  px = x;
  py = y;
  return held;
}
