/*
 * Translates one browser key event into the program's key code, with 0 for a key that gives none.
 * The event carries the physical key in `code`, what it produced in `key`, and the modifier bits.
 * Named keys are tried first, then Alt and Ctrl combinations, then plain characters. Combinations
 * go by the physical key and so work in any keyboard layout, while typed text goes by the
 * character produced.
 */
#include "platform/web/web_keys.h"

#include <optional>

#include "platform/cp866.h"
#include "platform/keycodes.h"
#include "platform/pc_keys.h"

// The modifier bits are passed on unchanged to the shared key functions, so both sets must agree.
static_assert(web_mods::shift == key_mods::shift && web_mods::alt == key_mods::alt &&
              web_mods::ctrl == key_mods::ctrl);

namespace {
std::optional<NavKey> nav_of(std::string_view name) {
  if (name == "ArrowUp") return NavKey::up;
  if (name == "ArrowDown") return NavKey::down;
  if (name == "ArrowLeft") return NavKey::left;
  if (name == "ArrowRight") return NavKey::right;
  if (name == "Home") return NavKey::home;
  if (name == "End") return NavKey::end;
  if (name == "PageUp") return NavKey::pgup;
  if (name == "PageDown") return NavKey::pgdn;
  if (name == "Insert") return NavKey::ins;
  if (name == "Delete") return NavKey::del;
  if (name == "Clear") return NavKey::centre;  // keypad 5 without Num Lock
  return std::nullopt;
}

// The US-layout character of a key with a letter, digit or punctuation on it.
char latin_of(std::string_view code) {
  // The letter is lower case whatever Shift does: "KeyA" gives 'a'.
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return char(code[3] - 'A' + 'a');
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return code[5];
  static constexpr struct {
    std::string_view code;
    char latin;
  } punctuation[] = {{"Minus", '-'},     {"Equal", '='},     {"BracketLeft", '['},
                     {"BracketRight", ']'}, {"Backslash", '\\'}, {"Semicolon", ';'},
                     {"Quote", '\''},    {"Backquote", '`'}, {"Comma", ','},
                     {"Period", '.'},    {"Slash", '/'}};
  for (const auto& p : punctuation)
    if (p.code == code) return p.latin;
  return 0;
}

bool is_modifier(std::string_view code) {
  for (std::string_view m : {"ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft",
                             "AltRight", "MetaLeft", "MetaRight", "CapsLock", "NumLock",
                             "ScrollLock", "ContextMenu", "OSLeft", "OSRight"})
    if (code == m) return true;
  return false;
}

// The one character `key` holds, or 0 for a key name ("Enter", "Dead").
char32_t single_character(std::string_view key) {
  if (key.empty()) return 0;  // utf8_next reads one byte at least
  std::size_t at = 0;
  char32_t u = cp866::utf8_next(key.data(), key.size(), at);
  // The whole string must be used up by one character: "Enter" stops after its first byte of five
  // and gives 0.
  return at == key.size() && u >= 0x20 ? u : 0;
}

// That character as CP866, or 0 where CP866 lacks it.
int character_of(std::string_view key) {
  int c = cp866::from_unicode(single_character(key));
  return c >= 0x20 && c != 0x7F ? c : 0;
}
}  // namespace

int web_key_code(std::string_view code, std::string_view key, int mods) {
  if (is_modifier(code)) return 0;
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
    int n = code[1] - '0';
    // A third character is accepted only after a 1: F12 gives 10 + 2, while F13 and F21 give 0 and
    // are dropped.
    if (code.size() == 3) n = code[2] >= '0' && code[2] <= '2' && n == 1 ? 10 + code[2] - '0' : 0;
    if (n >= 1 && n <= 12) return fkey_code(n, mods);
    return 0;
  }
  // The keypad moves when Num Lock is off: its key then names the move.
  if (auto n = nav_of(code)) return nav_key_code(*n, mods);
  // With Num Lock on, `key` is a digit, which nav_of does not know, so the key goes on to be typed
  // as a character.
  if (code.substr(0, 6) == "Numpad")
    if (auto n = nav_of(key)) return nav_key_code(*n, mods);
  if (code == "Escape") return key::esc;
  if (code == "Enter" || code == "NumpadEnter") return enter_key_code(mods);
  if (code == "Tab") return tab_key_code(mods);
  if (code == "Backspace") return bksp_key_code(mods);
  if (mods & (web_mods::alt | web_mods::ctrl)) {
    // AltGr arrives as Ctrl+Alt with the character it types.
    const bool altgr = (mods & web_mods::alt) && (mods & web_mods::ctrl);
    if (altgr) {
      // The character counts as typed only if it differs from the key's own letter in both cases.
      // On KeyQ, '@' is text, while 'q' or 'Q' remains a Ctrl+Alt combination.
      const char32_t k = char32_t(latin_of(code)), u = single_character(key);
      if (u && u != k && u != (k >= 'a' && k <= 'z' ? k - 'a' + 'A' : k)) return character_of(key);
    }
    if (code == "Space") return key::space;
    // Alt wins when both are held.
    if (char k = latin_of(code)) return (mods & web_mods::alt) ? alt_char_code(k) : ctrl_char_code(k);
    return 0;
  }
  // Shift is already applied in `key`, so the modifiers are not needed here.
  return character_of(key);
}
