// What a backend provides to the platform layer. Every hook has a harmless
// default so that a backend implements only what its device has.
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

  // The terminal is handed over to a child command (OS shell) and back.
  virtual void suspend() {}
  virtual void resume() {}
  // Show the device's own screen from before the program (true when the
  // backend can), keys still read; false brings the program's screen back.
  virtual bool user_screen(bool show) { (void)show; return false; }
};

std::unique_ptr<Backend> make_headless_backend();
std::unique_ptr<Backend> make_term_backend();
std::unique_ptr<Backend> make_window_backend();  // null when not built
bool term_backend_usable();    // stdin and stdout are terminals
bool window_backend_usable();  // a display is available
