// The mouse in text mode: clicks become the keys a user would have typed
// for the same effect, chosen by the interactive routine on the call-context
// stack that owns the clicked cell.
#pragma once
#include <cstdint>

struct ctx_rec;

extern int16_t mouse_present;  // 1 when the driver answered the reset

int mouse_reset();  // -1 when a mouse is present, else 0
void mouse_show();
void mouse_hide();
// Left, then right, then middle: the first button pressed since the last
// call, with the cell of its last press. Returns 0 (button 0) for none,
// else 1; `button` is 0 left, 1 right, 2 middle.
int mouse_press(int& button, int& row, int& col);
// The same with the pixel position of the press.
int mouse_press_px(int& button, int& x, int& y);

void mouse_std_handler();                 // the KEYLOOP call "mouse_std_handler"
int mouse_hit(int win, int row, int col);  // 1: the cell of shown window win, not covered

// What a context answers about a click: a key and how often to stuff it.
struct MouseAnswer {
  int key;    // 0 not mine, -1 in my window but on nothing, else the key
  int count;  // how many times (forms, help, file list)
};
// The answer of a context type's routine. Forms (4), the help screen (5) and
// the file selector (6) install theirs here, because their records belong to
// them; types without a routine answer as a plain window (-1 in it, else 0).
using mouse_ctx_fn = MouseAnswer (*)(const ctx_rec* ctx, int row, int col);
extern mouse_ctx_fn mouse_ctx_hooks[8];

// The move from the current entry of a list to the entry `hit`: Enter on
// the current one, else `forward` or `backward` as often as the distance.
MouseAnswer mouse_list_move(int current, int hit, int forward, int backward);

// The answers of the menu driver and the choice list (used by the walk).
MouseAnswer mouse_menu_answer(const ctx_rec* ctx, int row, int col);
MouseAnswer mouse_simple_answer(const ctx_rec* ctx, int row, int col);
