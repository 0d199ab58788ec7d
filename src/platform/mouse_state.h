// The mouse as a backend keeps it between the program's polls: where it is,
// which buttons are held, and the presses not yet asked for. Buttons are
// 0 left, 1 right, 2 middle; positions are in the PC's mouse space.
#pragma once

struct MouseState {
  int x = 0, y = 0;
  int held = 0;  // bit per button
  int presses[3] = {}, press_x[3] = {}, press_y[3] = {};

  // A press of `button` at the current position.
  void press(int button);
  void release(int button) { held &= ~(1 << button); }
  // The presses of `button` since the last call, and where the last one was.
  int take_presses(int button, int& px, int& py);
  // The held buttons and the current position.
  int buttons(int& px, int& py) const;
};
