#include "platform/window/window_keys.h"

#include "platform/cp866.h"
#include "platform/keycodes.h"

namespace {
bool has_alt(unsigned mods) { return mods & KMOD_ALT; }
bool has_ctrl(unsigned mods) { return mods & KMOD_CTRL; }
bool has_shift(unsigned mods) { return mods & KMOD_SHIFT; }

enum Nav { up, down, left, right, home, end, pgup, pgdn, ins, del, centre, no_nav };

// Plain, Ctrl and Alt scan codes of the BIOS enhanced keyboard.
int nav_code(Nav n, unsigned mods) {
  static constexpr unsigned char scans[][3] = {
      {0x48, 0x8D, 0x98}, {0x50, 0x91, 0xA0}, {0x4B, 0x73, 0x9B}, {0x4D, 0x74, 0x9D},
      {0x47, 0x77, 0x97}, {0x4F, 0x75, 0x9F}, {0x49, 0x84, 0x99}, {0x51, 0x76, 0xA1},
      {0x52, 0x92, 0xA2}, {0x53, 0x93, 0xA3}, {0x4C, 0x8F, 0x4C}};
  int col = has_alt(mods) ? 2 : has_ctrl(mods) ? 1 : 0;
  return key::ext(scans[n][col]);
}

Nav nav_of(SDL_Scancode sc, unsigned mods) {
  switch (sc) {
    case SDL_SCANCODE_UP: return up;
    case SDL_SCANCODE_DOWN: return down;
    case SDL_SCANCODE_LEFT: return left;
    case SDL_SCANCODE_RIGHT: return right;
    case SDL_SCANCODE_HOME: return home;
    case SDL_SCANCODE_END: return end;
    case SDL_SCANCODE_PAGEUP: return pgup;
    case SDL_SCANCODE_PAGEDOWN: return pgdn;
    case SDL_SCANCODE_INSERT: return ins;
    case SDL_SCANCODE_DELETE: return del;
    default: break;
  }
  if (mods & KMOD_NUM) return no_nav;  // the keypad types digits
  switch (sc) {
    case SDL_SCANCODE_KP_8: return up;
    case SDL_SCANCODE_KP_2: return down;
    case SDL_SCANCODE_KP_4: return left;
    case SDL_SCANCODE_KP_6: return right;
    case SDL_SCANCODE_KP_7: return home;
    case SDL_SCANCODE_KP_1: return end;
    case SDL_SCANCODE_KP_9: return pgup;
    case SDL_SCANCODE_KP_3: return pgdn;
    case SDL_SCANCODE_KP_0: return ins;
    case SDL_SCANCODE_KP_PERIOD: return del;
    case SDL_SCANCODE_KP_5: return centre;
    default: return no_nav;
  }
}

int fkey_code(int n, unsigned mods) {
  if (n <= 10) {
    if (has_alt(mods)) return key::alt_f(n);
    if (has_ctrl(mods)) return key::ctrl_f(n);
    if (has_shift(mods)) return key::shift_f(n);
    return key::f(n);
  }
  int i = n - 11;  // F11, F12
  if (has_alt(mods)) return key::ext(0x8B + i);
  if (has_ctrl(mods)) return key::ext(0x89 + i);
  if (has_shift(mods)) return key::ext(0x87 + i);
  return key::ext(0x85 + i);
}

// The US-layout character of a key with a letter, digit or punctuation on it.
char latin_of(SDL_Scancode sc) {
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

int alt_char_code(char k) {
  if (k >= 'a' && k <= 'z') return key::alt_letter(k);
  if (k >= '0' && k <= '9') return key::alt_digit(k);
  switch (k) {
    case '-': return key::ext(0x82);
    case '=': return key::ext(0x83);
    case '[': return key::ext(0x1A);
    case ']': return key::ext(0x1B);
    case ';': return key::ext(0x27);
    case '\'': return key::ext(0x28);
    case '`': return key::ext(0x29);
    case '\\': return key::ext(0x2B);
    case ',': return key::ext(0x33);
    case '.': return key::ext(0x34);
    case '/': return key::ext(0x35);
    default: return 0;
  }
}

int ctrl_char_code(char k) {
  if (k >= 'a' && k <= 'z') return k - 'a' + 1;
  switch (k) {
    case '[': return 27;
    case '\\': return 28;
    case ']': return 29;
    case '6': return 30;
    case '-': return 31;
    case '2': return key::ext(0x03);
    default: return 0;
  }
}

int character_key_code(SDL_Scancode sc, unsigned mods) {
  if (sc == SDL_SCANCODE_SPACE) return has_alt(mods) || has_ctrl(mods) ? key::space : 0;
  char k = latin_of(sc);
  if (!k) return 0;
  if (has_alt(mods)) return alt_char_code(k);
  if (has_ctrl(mods)) return ctrl_char_code(k);
  return 0;
}
}  // namespace

int window_key_code(SDL_Scancode sc, unsigned mods) {
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return fkey_code(sc - SDL_SCANCODE_F1 + 1, mods);
  if (Nav n = nav_of(sc, mods); n != no_nav) return nav_code(n, mods);
  switch (sc) {
    case SDL_SCANCODE_ESCAPE: return key::esc;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      if (has_alt(mods)) return key::ext(0x1C);
      return has_ctrl(mods) ? key::ctrl_enter : key::enter;
    case SDL_SCANCODE_TAB:
      if (has_alt(mods)) return key::ext(0xA5);
      if (has_ctrl(mods)) return key::ext(0x94);
      return has_shift(mods) ? key::shift_tab : key::tab;
    case SDL_SCANCODE_BACKSPACE:
      if (has_alt(mods)) return key::ext(0x0E);
      return has_ctrl(mods) ? 0x7F : key::bksp;
    default: return character_key_code(sc, mods);
  }
}

bool window_key_eats_text(SDL_Scancode sc, unsigned mods) {
  if (!has_alt(mods) && !has_ctrl(mods)) return false;
  return sc == SDL_SCANCODE_SPACE || latin_of(sc) != 0 ||
         (sc >= SDL_SCANCODE_KP_DIVIDE && sc <= SDL_SCANCODE_KP_PERIOD);
}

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
  for (std::size_t i = 0; i < utf8.size();) {
    int c = cp866::from_unicode(cp866::utf8_next(utf8.data(), utf8.size(), i));
    if (c >= 0x20 && c != 0x7F) out += char(c);
  }
  return out;
}
