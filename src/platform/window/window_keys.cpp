/*
 * Turns SDL scancodes, modifier masks and typed UTF-8 into the program's key codes. A press is
 * tried as a function key, then as a navigation key, then as Esc, Enter, Tab or Backspace, and
 * last as a character held with Alt or Ctrl. A plain character yields 0 there and comes in through
 * the text path instead, so the code lookup and the test that swallows text have to agree, or one
 * press would count twice. No state is kept between calls.
 */
#include "platform/window/window_keys.h"

#include <optional>

#include "platform/cp866.h"
#include "platform/keycodes.h"
#include "platform/pc_keys.h"

namespace {
// SDL modifier bits to the key tables' ones.
int mods_of(unsigned sdl) {
  // Each of these KMOD masks covers the left and the right key, so either one sets the bit.
  return ((sdl & KMOD_SHIFT) ? key_mods::shift : 0) | ((sdl & KMOD_ALT) ? key_mods::alt : 0) |
         ((sdl & KMOD_CTRL) ? key_mods::ctrl : 0);
}

// The dedicated keys are matched before Num Lock is looked at and so navigate in either state; the
// keypad ones depend on it.
std::optional<NavKey> nav_of(SDL_Scancode sc, unsigned sdl_mods) {
  switch (sc) {
    case SDL_SCANCODE_UP: return NavKey::up;
    case SDL_SCANCODE_DOWN: return NavKey::down;
    case SDL_SCANCODE_LEFT: return NavKey::left;
    case SDL_SCANCODE_RIGHT: return NavKey::right;
    case SDL_SCANCODE_HOME: return NavKey::home;
    case SDL_SCANCODE_END: return NavKey::end;
    case SDL_SCANCODE_PAGEUP: return NavKey::pgup;
    case SDL_SCANCODE_PAGEDOWN: return NavKey::pgdn;
    case SDL_SCANCODE_INSERT: return NavKey::ins;
    case SDL_SCANCODE_DELETE: return NavKey::del;
    default: break;
  }
  if (sdl_mods & KMOD_NUM) return std::nullopt;  // the keypad types digits
  switch (sc) {
    case SDL_SCANCODE_KP_8: return NavKey::up;
    case SDL_SCANCODE_KP_2: return NavKey::down;
    case SDL_SCANCODE_KP_4: return NavKey::left;
    case SDL_SCANCODE_KP_6: return NavKey::right;
    case SDL_SCANCODE_KP_7: return NavKey::home;
    case SDL_SCANCODE_KP_1: return NavKey::end;
    case SDL_SCANCODE_KP_9: return NavKey::pgup;
    case SDL_SCANCODE_KP_3: return NavKey::pgdn;
    case SDL_SCANCODE_KP_0: return NavKey::ins;
    case SDL_SCANCODE_KP_PERIOD: return NavKey::del;
    case SDL_SCANCODE_KP_5: return NavKey::centre;
    default: return std::nullopt;
  }
}

// The US-layout character of a key with a letter, digit or punctuation on it.
char latin_of(SDL_Scancode sc) {
  // SDL numbers A to Z and 1 to 9 in unbroken runs, so an offset is enough. 0 follows 9 there and
  // needs its own case.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return char('a' + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return char('1' + (sc - SDL_SCANCODE_1));
  switch (sc) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_MINUS: return '-';
    case SDL_SCANCODE_EQUALS: return '=';
    case SDL_SCANCODE_LEFTBRACKET: return '[';
    case SDL_SCANCODE_RIGHTBRACKET: return ']';
    case SDL_SCANCODE_BACKSLASH: return '\\';
    case SDL_SCANCODE_SEMICOLON: return ';';
    case SDL_SCANCODE_APOSTROPHE: return '\'';
    case SDL_SCANCODE_GRAVE: return '`';
    case SDL_SCANCODE_COMMA: return ',';
    case SDL_SCANCODE_PERIOD: return '.';
    case SDL_SCANCODE_SLASH: return '/';
    default: return 0;
  }
}

int character_key_code(SDL_Scancode sc, int mods) {
  if (sc == SDL_SCANCODE_SPACE) return (mods & (key_mods::alt | key_mods::ctrl)) ? key::space : 0;
  char k = latin_of(sc);
  if (!k) return 0;
  // Alt is tested first, so a press with both Alt and Ctrl gets the Alt code.
  if (mods & key_mods::alt) return alt_char_code(k);
  if (mods & key_mods::ctrl) return ctrl_char_code(k);
  return 0;
}
}  // namespace

int window_key_code(SDL_Scancode sc, unsigned sdl_mods) {
  int mods = mods_of(sdl_mods);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return fkey_code(sc - SDL_SCANCODE_F1 + 1, mods);
  // With Num Lock on, a keypad digit passes this line and ends as 0 in character_key_code, because
  // latin_of does not know it.
  if (auto n = nav_of(sc, sdl_mods)) return nav_key_code(*n, mods);
  switch (sc) {
    case SDL_SCANCODE_ESCAPE: return key::esc;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return enter_key_code(mods);
    case SDL_SCANCODE_TAB: return tab_key_code(mods);
    case SDL_SCANCODE_BACKSPACE: return bksp_key_code(mods);
    default: return character_key_code(sc, mods);
  }
}

bool window_key_eats_text(SDL_Scancode sc, unsigned mods) {
  // Shift alone does not count, since shifted characters have to get through as text.
  if (!(mods & (KMOD_ALT | KMOD_CTRL))) return false;
  return sc == SDL_SCANCODE_SPACE || latin_of(sc) != 0 ||
         (sc >= SDL_SCANCODE_KP_DIVIDE && sc <= SDL_SCANCODE_KP_PERIOD);
}

// Left and right Shift stay apart here, unlike in mods_of, while both Ctrl keys and both Alt keys
// share one bit.
int window_shift_state(unsigned mods) {
  int s = 0;
  if (mods & KMOD_RSHIFT) s |= shift::right_shift;
  if (mods & KMOD_LSHIFT) s |= shift::left_shift;
  if (mods & KMOD_CTRL) s |= shift::ctrl;
  if (mods & KMOD_ALT) s |= shift::alt;
  return s;
}

std::string window_text_codes(std::string_view utf8) {
  std::string out;
  // The loop has no step of its own: utf8_next moves i forward.
  for (std::size_t i = 0; i < utf8.size();) {
    int c = cp866::from_unicode(cp866::utf8_next(utf8.data(), utf8.size(), i));
    // Drops control characters, DEL and negative results. Codes from 0x80 up pass, which is where
    // CP866 keeps its Cyrillic letters.
    if (c >= 0x20 && c != 0x7F) out += char(c);
  }
  return out;
}
