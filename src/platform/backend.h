// What a backend provides to the platform layer. Every hook has a harmless
// default so that a backend implements only what its device has.
//
// Frame sequence. The program composes two kinds of frame and never talks to
// a device while it composes them:
//  - Text frames: the window library writes cells (plat_put_row and the
//    cursor calls) into the platform's 80 x 25 video array, which marks
//    itself dirty. Nothing is shown yet.
//  - Picture frames: the graphics code draws into the 640 x 480 framebuffer
//    (raster.h, each change bumps raster_generation()) and records the same
//    primitives in the display list (display_list.h, its own generation).
//    plat_graphics_mode(true) starts a picture, plat_graphics_mode(false)
//    ends it and marks the whole text frame for repaint.
// A text frame ends at plat_console_flush, which every wait calls first
// (plat_key_ready, plat_key_read, plat_wait_event, plat_sleep_ms, plat_tone,
// plat_suspend, plat_user_screen, plat_run_command): when the cells are dirty
// and no picture is on, it calls present_text once with the whole array
// (full = a repaint was asked for). A picture frame ends at
// plat_graphics_present, which the picture code calls when a picture (or a
// step of an animation, a pause mark) is drawn; backends also present on
// their own while they wait, so a live framebuffer is never stale.
// What each backend does at each step:
//  - window (SDL2): present_text copies the cells and marks the frame dirty;
//    graphics_mode switches and marks it dirty; a new raster_generation()
//    marks it dirty too (the framebuffer is live, as video memory is).
//    present_graphics and every other entry point (poll, wait, shift state)
//    run its service step: events drained, blink phase flipped, and when the
//    frame is dirty and a display interval has passed, only the rectangle
//    that differs from the frame shown is scaled and sent to the display.
//  - term: present_text diffs the cells against those last sent and writes
//    only the changed ones (everything after full or a resize);
//    graphics_mode clears the terminal's picture and invalidates the cells;
//    present_graphics, also called at every wait_input in graphics mode,
//    sends the picture when raster_generation() or the display list changed:
//    kitty or sixel images (whole once, then the changed rectangle) or the
//    display list drawn into cells (only the changed cells).
//  - headless: present_text and present_graphics are the defaults (nothing);
//    a <snap> reads the video array and the framebuffer as they are at that
//    moment of virtual time, which is what a device would show after the
//    flush the wait made.
#pragma once
#include <memory>
#include <string>

#include "platform/platform.h"

struct Backend {
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  virtual bool open(std::string& error) { (void)error; return true; }
  virtual void close() {}

  // Console: show `screen` (25 x 80). `full` asks for a complete repaint.
  virtual void present_text(const Cell* screen, int cursor_row, int cursor_col, bool full) {
    (void)screen; (void)cursor_row; (void)cursor_col; (void)full;
  }
  virtual void cursor_shape(int start_line, int end_line) { (void)start_line; (void)end_line; }

  // Keyboard: a decoded key if one is pending (never blocks).
  virtual bool poll_key(int& code) { (void)code; return false; }
  virtual int shift_state() { return 0; }
  // True when shift_state reports the shift keys as they are held.
  virtual bool shift_known() { return false; }
  // Sleep until input is pending or timeout_ms passed; true when pending.
  virtual bool wait_input(int timeout_ms);
  // wait_input that also wakes when one of the n descriptors is readable;
  // false for a descriptor or the timeout.
  virtual bool wait_input_fds(const int* fds, int n, int timeout_ms);

  // Mouse.
  virtual bool mouse_present() { return false; }
  virtual void mouse_show(bool on) { (void)on; }
  virtual int mouse_presses(int button, int& x, int& y) { (void)button; x = y = 0; return 0; }
  virtual int mouse_buttons(int& x, int& y) { x = y = 0; return 0; }

  // Graphics: the framebuffer of raster.h changed or the mode switched.
  virtual void graphics_mode(bool on) { (void)on; }
  virtual void present_graphics() {}

  // Speaker and time.
  virtual void tone(int freq_hz, int duration_ms);
  virtual PlatDateTime now();
  virtual void sleep_ms(int ms);
  virtual int64_t ticks_ms();
  // The machine's free memory in kilobytes (-1 when unknown).
  virtual long free_memory_kb();

  // The terminal is handed over to a child command (OS shell) and back.
  virtual void suspend() {}
  virtual void resume() {}
  // Show the device's own screen from before the program (true when the
  // backend can), keys still read; false brings the program's screen back.
  virtual bool user_screen(bool show) { (void)show; return false; }
  // False where no process can be started (a browser page): the OS shell,
  // printing to a command and compile-and-load then say so.
  virtual bool runs_commands() { return true; }
};

std::unique_ptr<Backend> make_headless_backend();
std::unique_ptr<Backend> make_term_backend();
std::unique_ptr<Backend> make_window_backend();  // null when not built
std::unique_ptr<Backend> make_web_backend();     // null outside a browser build
bool term_backend_usable();    // stdin and stdout are terminals
bool window_backend_usable();  // a display is available
