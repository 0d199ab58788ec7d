// Starting the graphics system once at program start, and the pause screen
// of the Graphics menu ("Abandon"): bouncing balls under the program's title.
#pragma once
#include <cstdint>

struct PlotContext;
struct menu_rec;

// Brings up the graphics device: detects the driver (driver 0 asks for
// detection) and its mode, and answers a graphics result code. The built-in
// device starts at once; the start-up tries a driver directory typed by the
// user when it fails.
using graphics_init_fn = int (*)(int16_t* driver, int16_t* mode, const char* driver_dir);
extern graphics_init_fn graphics_init_hook;
int graphics_init_builtin(int16_t* driver, int16_t* mode, const char* driver_dir);

void graphics_start(PlotContext* ctx, const char* driver_dir);

int screen_saver(int panel, int balls, const char* title);  // 0, or 1 when out of memory
int screen_saver_item(menu_rec* menu);                        // -> 16
