// The stand-in for the PC: console (text video memory), keyboard, mouse,
// graphics, speaker, time and files. Everything above this layer sees only
// these calls; the backend chosen at start presents and feeds them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp866.h"

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;

// One text cell as video memory holds it: character, then attribute.
struct Cell {
  uint8_t ch;
  uint8_t attr;
  // 1 when the window library drew the cell as part of a frame: the codes of
  // the alternative frame set (0x80-0xAA, letters in CP866) then show as the
  // frame shapes they stand for.
  uint8_t frame = 0;
  bool operator==(const Cell&) const = default;
};

// The CP866 code whose glyph a cell shows.
inline uint8_t cell_glyph(const Cell& c) { return c.frame ? cp866::frame_shape(c.ch) : c.ch; }

struct PlatDateTime {
  int year, month, day;
  int hour, minute, second, hundredths;
};

// ---- options the backends read (filled from the command line) -------------
struct PlatOptions {
  std::string backend;        // "window", "term", "headless" or "" (choose)
  std::string keys_script;    // headless: key script file, "-" for stdin
  std::string snap_prefix;    // headless: snapshot file prefix
  std::string sound_log;      // headless: tone log file
  bool clock_real = false;    // headless: real clock instead of the fixed one
  std::string data_dir;       // --data
  std::string term_graphics;  // term: kitty|sixel|symbols|"" (detect)
};
extern PlatOptions plat_options;

// Picks and starts the backend; returns false with a message in `error`.
bool plat_open(std::string& error);
void plat_close();
const char* plat_backend_name();

// ---- console ---------------------------------------------------------------
// The video memory: written by put_row, read by get_row, presented on flush.
void plat_put_row(int row, int col, const Cell* cells, int count);
void plat_get_row(int row, int col, Cell* cells, int count);
void plat_cursor_set(int row, int col);  // row >= 25 hides the cursor
void plat_cursor_shape(int start_line, int end_line);
void plat_cursor_get(int& row, int& col);
void plat_console_flush();    // make the screen current (called before waits)
void plat_console_redraw();   // full repaint on the next flush
const Cell* plat_screen();    // 25 x 80 cells, row-major

// ---- keyboard --------------------------------------------------------------
bool plat_key_ready();
int plat_key_read();          // blocks (sleeping) until a key arrives
int plat_key_peek();          // the key plat_key_read would give now, or -1
int plat_shift_state();       // bits of namespace shift
bool plat_shift_known();      // false: the terminal cannot tell (demos use their own keys)
// Sleeps until a key or mouse event is pending or timeout_ms passed.
// Returns true when input is pending.
bool plat_wait_event(int timeout_ms);
// The same, waking also when one of the n descriptors is readable (a child's
// pipe): true when input is pending, false for a descriptor or the timeout.
bool plat_wait_event_fds(const int* fds, int n, int timeout_ms);

// ---- mouse (pixel positions, 8 x 8 pixels per text cell) -------------------
bool plat_mouse_reset();      // true when a mouse is present
void plat_mouse_show(bool on);
// Presses of a button (0 left, 1 right, 2 middle) since the last call and
// the position of the last one.
int plat_mouse_presses(int button, int& x, int& y);
int plat_mouse_buttons(int& x, int& y);  // held buttons as bits, position

// ---- graphics (the framebuffer itself lives in raster.h) ------------------
void plat_graphics_mode(bool on);        // the text screen returns intact
bool plat_in_graphics();
void plat_graphics_present();            // show the framebuffer now
// The desktop window was closed while a picture showed: every pause of the
// picture ends at once and the Quit question follows when it is left.
extern bool plat_close_requested;
// The session's language flag (nonzero: Russian) for the few texts the
// platform shows itself; null: English.
extern const int16_t* plat_language_russian;

// ---- speaker ---------------------------------------------------------------
void plat_tone(int freq_hz, int duration_ms);  // 0 Hz is a rest; sleeps
void plat_beep();

// ---- time ------------------------------------------------------------------
PlatDateTime plat_now();
void plat_sleep_ms(int ms);   // sleeps, or advances the virtual clock
int64_t plat_ticks_ms();      // monotonic milliseconds
long plat_free_memory_kb();   // free memory; a fixed figure headless (snapshots repeat)

// ---- files and shell -------------------------------------------------------
// Locates a shipped data file: --data, $VIBE_DATA, beside the executable.
std::string plat_data_file(const std::string& name);
int plat_run_command(const std::string& command);  // /bin/sh -c, terminal given over
bool plat_runs_commands();    // false where no process can start (a web page)
// The terminal is handed to the user (cooked mode, main screen) and back.
void plat_suspend();
void plat_resume();
// The screen from before the program, shown by the device while keys are
// still read (true), or the program's screen back; false when the device
// keeps no such screen (the caller shows its saved background instead).
bool plat_user_screen(bool show);
bool plat_printer_write(const std::string& text);  // printer command or file
extern std::string plat_printer;  // "|lpr" pipes to a command; else a file name (appended)
