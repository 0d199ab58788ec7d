// The window backend's SDL objects, for its tests (read pixels back, address
// injected mouse events to the window). Null while no window is open.
#pragma once
#include <SDL.h>

SDL_Window* window_backend_window();
SDL_Renderer* window_backend_renderer();
