// The program's start-up and shut-down order.
#pragma once
#include <cstdint>

extern int16_t quit_flag;
extern const char* program_path;     // the first command-line word               // set by the exit window
extern void (*app_reset_hook)();        // called by the demo player at a demo's start

int vibe_main(int argc, char** argv);   // argv: the program's own arguments
void buffers_alloc();
void buffers_free();
void title_screen();
void problem_reset();
void app_mouse_check();  // finds the mouse again if needed and shows it
