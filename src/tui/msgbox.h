// Message boxes, the status line, the clock, the free-memory display, the
// error watch and the timed wait.
#pragma once
#include <cstdint>

int msg_box(const char* title, const char* text);      // 0, or -1 when no window
int msg_list(const char* title, const char* const* lines);  // lines end with null
// Nobody is there to press OK (a batch run): the boxes above, and the
// program's other message windows that ask this flag, write "vibe: TITLE:
// TEXT" on standard error and return at once without reading a key.
extern int16_t msg_unattended;
void msg_to_stderr(const char* title, const char* const* lines);  // lines end with null
// Where no process can be started (a web browser): shows `what` (a message
// pair saying what is missing) in a box titled `title` (a pair), true.
// False where processes run, with nothing shown.
bool say_no_processes(const char* title, const char* what);

// ---- status line ------------------------------------------------------------------
int st_set_window(int win);       // -> previous window
int st_set_pos(int row, int col); // -> previous row * 256 + column
int st_get_window();
int st_say(const char* text, int attr);  // 0, or -1 (kz_errno 12) without an open status window
const char* st_get_hint();        // the hint shown last (may be null)
extern int16_t st_row, st_col;    // write position in the status window

// ---- clock and error watch ----------------------------------------------------------
void clock_set(int win, int row, int col, int attr);
void clock_get(int& win, int& row, int& col, int& attr);
void clock_tick();       // registered as "Time_clock_24"
void sys_check_errno();  // registered as "sys_check_errno"
long kz_coreleft();      // the free memory shown (kilobytes, at most 999999)
extern int dos_errno;    // the operating system's error code of the last failure

// Waits n hundredths of a second (n below 6000), running the key-loop calls.
void time_wait(int hundredths);
// The same wait, ended early by a key that waits (true then), so that the
// key is answered at once.
bool time_wait_key(int hundredths);
