// Browser key presses (KeyboardEvent.code, .key, modifiers) to PC key
// codes, as a table. Expected codes are written from the BIOS tables
// (256 + scan code), not through the code under test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/web_keys.h"

namespace {
// Extended keys lie above the 0 to 255 range of characters, so the two cannot collide: Home is 256
// + 0x47 = 327, while the letter x stays 120.
constexpr int ext(int scan) { return 256 + scan; }
// Short names keep the table rows narrow. They are bits and combine with |, as in A | S.
constexpr int S = web_mods::shift, A = web_mods::alt, C = web_mods::ctrl;

// One key press and the code it must give. The field code names the physical key whatever the
// layout, key is what the layout makes of it, and pc is 0 where the press must give nothing. The
// name serves only the failure message.
struct KeyCase {
  const char* name;
  const char* code;
  const char* key;
  int mods;
  int pc;
};

// The rows pin down which input decides. With Alt or Ctrl the physical key counts: KeyX gives 301
// (256 + 0x2D) whether the layout says x or ч. Without them the typed character counts, as its
// CP866 byte, so ч alone gives 0xE7. Ctrl and Alt together can go either way, since browsers may
// report AltGr so: @ on KeyQ is typed, but x on KeyX is still Alt+X. A keypad key follows the key
// string, Home or 7.
const std::vector<KeyCase>& key_cases() {
  static const std::vector<KeyCase> cases = {
      {"F1", "F1", "F1", 0, 315},
      {"F10", "F10", "F10", 0, 324},
      {"F11", "F11", "F11", 0, ext(0x85)},
      {"F12", "F12", "F12", 0, ext(0x86)},
      {"Shift+F1", "F1", "F1", S, ext(0x54)},
      {"Ctrl+F1", "F1", "F1", C, ext(0x5E)},
      {"Ctrl+F4", "F4", "F4", C, ext(0x61)},
      {"Ctrl+F5", "F5", "F5", C, ext(0x62)},
      {"Alt+F1", "F1", "F1", A, ext(0x68)},
      {"Alt+F5", "F5", "F5", A, ext(0x6C)},
      {"Alt+F10", "F10", "F10", A, ext(0x71)},
      {"F13 has no code", "F13", "F13", 0, 0},
      {"F0 is no key", "F0", "F0", 0, 0},
      {"Home", "Home", "Home", 0, ext(0x47)},
      {"End", "End", "End", 0, ext(0x4F)},
      {"PgUp", "PageUp", "PageUp", 0, ext(0x49)},
      {"PgDn", "PageDown", "PageDown", 0, ext(0x51)},
      {"Ins", "Insert", "Insert", 0, ext(0x52)},
      {"Del", "Delete", "Delete", 0, ext(0x53)},
      {"Up", "ArrowUp", "ArrowUp", 0, ext(0x48)},
      {"Down", "ArrowDown", "ArrowDown", 0, ext(0x50)},
      {"Left", "ArrowLeft", "ArrowLeft", 0, ext(0x4B)},
      {"Right", "ArrowRight", "ArrowRight", 0, ext(0x4D)},
      {"Ctrl+Home", "Home", "Home", C, ext(0x77)},
      {"Ctrl+End", "End", "End", C, ext(0x75)},
      {"Ctrl+Left", "ArrowLeft", "ArrowLeft", C, ext(0x73)},
      {"Ctrl+PgDn", "PageDown", "PageDown", C, ext(0x76)},
      {"Keypad 7 without Num Lock", "Numpad7", "Home", 0, ext(0x47)},
      {"Keypad . without Num Lock", "NumpadDecimal", "Delete", 0, ext(0x53)},
      {"Keypad 7 with Num Lock types", "Numpad7", "7", 0, '7'},
      {"Esc", "Escape", "Escape", 0, 27},
      {"Enter", "Enter", "Enter", 0, 13},
      {"Keypad Enter", "NumpadEnter", "Enter", 0, 13},
      {"Ctrl+Enter", "Enter", "Enter", C, 10},
      {"Alt+Enter", "Enter", "Enter", A, ext(0x1C)},
      {"Backspace", "Backspace", "Backspace", 0, 8},
      {"Ctrl+Backspace", "Backspace", "Backspace", C, 127},
      {"Tab", "Tab", "Tab", 0, 9},
      {"Shift+Tab", "Tab", "Tab", S, 271},
      {"Alt+X", "KeyX", "x", A, 301},
      {"Alt+X in a Russian layout", "KeyX", "ч", A, 301},
      {"Alt+Shift+X", "KeyX", "X", A | S, 301},
      {"Alt+P", "KeyP", "p", A, ext(0x19)},
      {"Alt+E in a Russian layout", "KeyE", "у", A, ext(0x12)},
      {"Alt+1", "Digit1", "1", A, ext(0x78)},
      {"Alt+=", "Equal", "=", A, ext(0x83)},
      {"Ctrl+A", "KeyA", "a", C, 1},
      {"Ctrl+C in a Russian layout", "KeyC", "с", C, 3},
      {"Ctrl+[", "BracketLeft", "[", C, 27},
      {"Ctrl+Space", "Space", " ", C, 32},
      {"Alt+Space", "Space", " ", A, 32},
      {"AltGr+Q types @ (German layout)", "KeyQ", "@", A | C, '@'},
      {"Ctrl+Alt+X is Alt+X", "KeyX", "x", A | C, 301},
      {"a letter", "KeyX", "x", 0, 'x'},
      {"a capital", "KeyX", "X", S, 'X'},
      {"a digit", "Digit5", "5", 0, '5'},
      {"a space", "Space", " ", 0, ' '},
      {"punctuation of another layout", "Digit7", "/", S, '/'},
      {"a Cyrillic letter", "KeyX", "ч", 0, 0xE7},
      {"a Cyrillic capital", "KeyQ", "Й", S, 0x89},
      {"Ё", "Backquote", "Ё", S, 0xF0},
      {"a character CP866 lacks", "KeyE", "€", A | C, 0},
      {"a dead key", "BracketLeft", "Dead", 0, 0},
      {"a modifier alone", "AltLeft", "Alt", A, 0},
      {"Shift alone", "ShiftRight", "Shift", S, 0},
      {"Caps Lock", "CapsLock", "CapsLock", 0, 0},
      {"a key name the program has no code for", "PrintScreen", "PrintScreen", 0, 0},
      {"empty strings", "", "", 0, 0},
      {"two characters (an IME)", "KeyA", "ab", 0, 0},
  };
  return cases;
}
}  // namespace

// An empty key (the page may pass what a browser leaves empty) is read as
// no character, not past its end.
TEST(WebKeys, EmptyViewsHaveNoCode) {
  // A default string_view has a null pointer as well as no length, so even a look at its first
  // byte would be invalid.
  EXPECT_EQ(web_key_code(std::string_view(), std::string_view(), 0), 0);
  EXPECT_EQ(web_key_code("KeyA", std::string_view(), 0), 0);
  // Alt needs only the physical key, so an empty key string still gives 256 + 0x1E = 286; without
  // Alt the same press has no character and gives 0.
  EXPECT_EQ(web_key_code("KeyA", std::string_view(), web_mods::alt), ext(0x1E));
}

// The row of empty strings differs from the empty views above: a literal "" converts to a view of
// length 0 with a valid pointer. A failing row does not stop the loop, so one run reports each
// wrong row.
TEST(WebKeys, CodeKeyAndModifiersGiveThePcCode) {
  for (const KeyCase& c : key_cases())
    EXPECT_EQ(web_key_code(c.code, c.key, c.mods), c.pc)
        << c.name << ": code " << c.code << ", key " << c.key << ", mods " << c.mods;
}
