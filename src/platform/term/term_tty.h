// The terminal device of the term backend: raw mode, the sequences that set
// the terminal up and put it back, and the signal handlers that put it back
// on every way out. Restoring uses only write() and tcsetattr() on strings
// built in advance, so it is safe inside signal handlers.
#pragma once
#include <string>

// Saves the terminal settings, enters raw mode, installs the handlers and the
// self-pipe. False when standard input is not a terminal.
bool tty_open(std::string& error);
// Restores the terminal and removes the handlers.
void tty_close();

// The sequences that set the terminal up (sent at start, after SIGCONT and on
// resume); sent at once when the terminal is active.
void tty_set_init(const std::string& init);
// The cursor shape was changed: restoring also resets it.
void tty_cursor_shape_changed();

// Hand the terminal over (cooked mode, main screen) and take it back.
void tty_suspend();
void tty_resume();

// Read end of the self-pipe: 'W' after SIGWINCH, 'C' after SIGCONT.
int tty_signal_fd();

// Writes all of s to standard output (retries short writes).
void tty_write(const std::string& s);
// Rows and columns of the terminal, and its text area in pixels (0 unknown).
bool tty_size(int& rows, int& cols, int& xpixels, int& ypixels);
// Shift state of the Linux console (namespace shift bits); -1 elsewhere.
int tty_linux_shift_state();
