// The window backend's SDL objects, for its tests (read pixels back, address
// injected mouse events to the window). Null while no window is open.
#pragma once
#include <SDL.h>

#include <cstdint>

SDL_Window* window_backend_window();
// Where the 640 x 480 frame sits in the window and its size there.
bool window_backend_frame_place(int& x, int& y, int& w, int& h);
int64_t window_backend_presents();  // frames presented since the window opened
int window_backend_frame_interval_ms();
