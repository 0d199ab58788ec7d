// Demo recording and playback: key sessions read from a demo file and fed
// to the key reader one by one, with explanation windows between the keys;
// the recorder writes the keys the user types into a new demo file.
//
// A demo file is text: a hexadecimal command word per line ("#" starts a
// comment), and after a window command (bit 10 text, bit 11 graphics) the
// window's lines up to a line holding "EOC". Bits 12-15 of a command are
// extra delay units; bit 8 marks an extended key (256 + scan code).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct menu_rec;

constexpr int DEMO_LINE_MAX = 159;         // characters of one file line
constexpr int DEMO_WINDOW_LINES = 21;      // lines a window keeps (the screen holds no more)
constexpr int DEMO_COMMANDS_MAX = 32767;   // the count is a 16-bit signed number
constexpr uint16_t DEMO_TEXT_WINDOW = 0x0400;
constexpr uint16_t DEMO_GRAPH_WINDOW = 0x0800;
constexpr uint8_t DEMO_HIGHLIGHT = 0xDC;   // switches normal and highlighted text

struct demo_window {
  demo_window* next;
  char** lines;  // nlines texts (counted allocator)
  int16_t row, col;
  int16_t nlines;
  int16_t wait;
  int16_t scheme;
  int16_t number;  // text windows 1, 2, ...; graphics windows 257, 258, ...
  int16_t graphics;  // 1 for a graphics window (the number alone repeats after 256)
};

struct demo_record {
  FILE* stream;        // open while loading
  char name[260];      // full file name
  int16_t index;       // the next command
  int16_t count;
  uint16_t* commands;
  demo_record* outer;  // the demo that ran when this one started
  demo_window* first_window;
  demo_window* cur_window;
  int16_t text_windows, graph_windows;
  int16_t empty_windows;  // window commands without any text
  int16_t language;       // from a "#!language en|ru" line: 0, 1, or -1 none
  int16_t waited;         // index whose extra delay was waited (demo_poll)
};

// ---- player state ------------------------------------------------------------
extern int16_t demo_mode;         // 0 none, 1 automatic, 2 manual, 3 endless
extern int16_t demo_delay;        // seconds per delay unit
extern int16_t demo_switches[3];  // running, recording, delay set (the item marks)
extern int16_t demo_graph_windows_on;  // graphics windows shown (off after a nested demo ends)

// ---- the reader (no screen: used by the loader and the fuzz target) -----------
// Reads a whole demo file's text in two passes into d (zeroed first). Returns
// the number of commands; d owns its windows and commands (demo_free).
int demo_parse(demo_record* d, const char* text, std::size_t size);
void demo_free(demo_record* d);  // frees windows, commands and the record

// ---- the recorder's file ------------------------------------------------------
void demo_write_header(FILE* f, const char* file_name);
void demo_write_end(FILE* f, const char* file_name);

// ---- operations ----------------------------------------------------------------
int demo_service(menu_rec* menu);
int demo_load(menu_rec* menu);
int demo_write(menu_rec* menu);
int demo_set_delay(menu_rec* menu);
int demo_poll();
int demo_next_key();
void demo_record_key(int key);
void demo_command_line(int argc, char** argv);
// A name that ends in ".dem" in any letter case: a demo, never a configuration.
bool demo_file_name(const char* arg);
void demo_end();
// Hooks the player into the key reader; called once at start-up.
void demo_install();
// At the program's end: a recording gets its end line, running demos are freed
// (a demo's own keys may quit the program).
void demo_done();
extern void (*demo_reset_hook)();  // puts the problem back at a demo's start

// Starts a loaded demo in a run mode (1..3): what demo_load does after the
// choice. Exposed for tests.
void demo_start(demo_record* d, int mode);
// Stops every running demo (as the stop keys do).
void demo_stop_all();
// Starts recording into an open file whose header is written (demo_write
// after its dialogs); the file is closed when recording ends.
void demo_record_to(FILE* f, const char* base_name);

// Keys a playing demo reads from the keyboard where the terminal cannot
// report the shift keys: slower, faster, stop. They never reach the program.
constexpr int DEMO_KEY_SLOWER = '+';
constexpr int DEMO_KEY_FASTER = '-';
constexpr int DEMO_KEY_STOP = 27;         // Esc
// Ends recording where the shift keys are not known (Alt+F10).
constexpr int DEMO_KEY_END_RECORDING = 256 + 0x71;
