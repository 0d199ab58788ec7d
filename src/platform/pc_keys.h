// PC key codes of keys pressed with modifiers, as the BIOS enhanced keyboard
// gives them. The terminal and the window backend both map their keys here,
// so that a key means the same code whatever shows the program.
#pragma once

// Modifier bits the tables take (the layout of the xterm parameter m - 1).
namespace key_mods {
constexpr int shift = 1, alt = 2, ctrl = 4;
}

// The cursor keys and the keypad keys that move.
enum class NavKey { up, down, left, right, home, end, pgup, pgdn, ins, del, centre };

int nav_key_code(NavKey n, int mods);
// F1..F12.
int fkey_code(int n, int mods);
int enter_key_code(int mods);
int tab_key_code(int mods);
int bksp_key_code(int mods);

// Alt+key code of a key's US-layout character (a letter of either case, a
// digit, punctuation); 0 when the BIOS has no Alt code for it.
int alt_char_code(char32_t k);
// Ctrl+key code of a key's US-layout character, shifted or not; 0 when the
// BIOS has no Ctrl code for it.
int ctrl_char_code(char32_t k);
