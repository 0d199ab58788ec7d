/*
 * Maps a key and its modifier bits to one PC key code, by table for the moving keys and by offsets
 * or cases for the rest. With several modifiers held, Alt wins over Ctrl and Ctrl over Shift.
 * Nothing is kept between calls.
 */
#include "platform/pc_keys.h"

#include "platform/keycodes.h"

// The enumerator is the row index, so the rows must stay in NavKey order. Ctrl+Left is row 2,
// column 1: 0x73, code 371. Shift changes nothing here.
int nav_key_code(NavKey n, int mods) {
  // plain, Ctrl, Alt scan codes
  static constexpr unsigned char scans[][3] = {
      {0x48, 0x8D, 0x98}, {0x50, 0x91, 0xA0}, {0x4B, 0x73, 0x9B}, {0x4D, 0x74, 0x9D},
      {0x47, 0x77, 0x97}, {0x4F, 0x75, 0x9F}, {0x49, 0x84, 0x99}, {0x51, 0x76, 0xA1},
      {0x52, 0x92, 0xA2}, {0x53, 0x93, 0xA3}, {0x4C, 0x8F, 0x4C}};
  int col = (mods & key_mods::alt) ? 2 : (mods & key_mods::ctrl) ? 1 : 0;
  return key::ext(scans[int(n)][col]);
}

int fkey_code(int n, int mods) {
  if (n <= 10) {
    if (mods & key_mods::alt) return key::alt_f(n);
    if (mods & key_mods::ctrl) return key::ctrl_f(n);
    if (mods & key_mods::shift) return key::shift_f(n);
    return key::f(n);
  }
  int i = n - 11;  // F11, F12
  if (mods & key_mods::alt) return key::ext(0x8B + i);
  if (mods & key_mods::ctrl) return key::ext(0x89 + i);
  if (mods & key_mods::shift) return key::ext(0x87 + i);
  return key::ext(0x85 + i);
}

int enter_key_code(int mods) {
  if (mods & key_mods::alt) return key::ext(0x1C);
  return (mods & key_mods::ctrl) ? key::ctrl_enter : key::enter;
}

int tab_key_code(int mods) {
  if (mods & key_mods::alt) return key::ext(0xA5);
  if (mods & key_mods::ctrl) return key::ext(0x94);
  return (mods & key_mods::shift) ? key::shift_tab : key::tab;
}

int bksp_key_code(int mods) {
  if (mods & key_mods::alt) return key::ext(0x0E);
  return (mods & key_mods::ctrl) ? 0x7F : key::bksp;
}

int alt_char_code(char32_t k) {
  // The range tests make the narrowing to char lossless and keep alt_digit, which checks nothing
  // itself, within '0' to '9'.
  if ((k >= 'a' && k <= 'z') || (k >= 'A' && k <= 'Z')) return key::alt_letter(char(k));
  if (k >= '0' && k <= '9') return key::alt_digit(char(k));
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

int ctrl_char_code(char32_t k) {
  if (k >= 'a' && k <= 'z') return int(k - 'a' + 1);
  if (k >= 'A' && k <= 'Z') return int(k - 'A' + 1);
  switch (k) {
    case '[': return 27;
    case '\\': return 28;
    case ']': return 29;
    case '6': case '^': return 30;
    case '-': case '_': return 31;
    // An extended code, 259, since a plain 0 would mean that there is no code.
    case '2': case '@': return key::ext(0x03);
    default: return 0;
  }
}
