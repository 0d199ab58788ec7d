// PC key codes of the keys an SDL window reports. Pure: no SDL call, so the
// table is testable without a display. Keys are taken by their physical
// position (SDL scancode), so Alt+X and Ctrl+C mean the same key in a Latin
// and a Cyrillic layout; plain characters come from SDL_TEXTINPUT instead.
#pragma once
#include <SDL_keyboard.h>

#include <string>
#include <string_view>

// The key code of a key press with modifiers `mods` (SDL_Keymod bits), or 0
// when the key has no code of its own (plain and shifted characters, which
// arrive as text, and modifier keys).
int window_key_code(SDL_Scancode sc, unsigned mods);

// True when the text event that follows this key press must be dropped: the
// press already was a Ctrl or Alt code (or, like Ctrl+1, a PC key with none).
bool window_key_eats_text(SDL_Scancode sc, unsigned mods);

// Shift-state bits (namespace shift) of SDL modifier bits.
int window_shift_state(unsigned mods);

// CP866 key codes of typed UTF-8 text; characters CP866 lacks are dropped.
std::string window_text_codes(std::string_view utf8);
