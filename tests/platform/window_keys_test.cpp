// SDL key presses to PC key codes, as a table. Expected codes are written
// from the BIOS tables (256 + scan code), not through the code under test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/window_keys.h"

namespace {
// A key without a character gets 256 plus its scan code, so it cannot collide with character
// codes, which stay below 256. F1, for instance, has scan code 0x3B (59) and the code 315.
constexpr int ext(int scan) { return 256 + scan; }

// The mods field holds SDL KMOD bits. A code of 0 means that the press itself yields nothing,
// either because the key has no code or because its character comes later as text.
struct KeyCase {
  const char* name;
  SDL_Scancode sc;
  unsigned mods;
  int code;
};

// The table is a function-local static: it is built on the first call, and the returned reference
// stays valid until the program ends.
const std::vector<KeyCase>& key_cases() {
  // Left and right modifiers are separate SDL bits, so the rows mix both sides to show that they
  // count alike: Ctrl+F1 uses the left key and Ctrl+F5 the right one.
  constexpr unsigned S = KMOD_LSHIFT, RS = KMOD_RSHIFT, C = KMOD_LCTRL, RC = KMOD_RCTRL,
                     A = KMOD_LALT, RA = KMOD_RALT, NUM = KMOD_NUM;
  // Alt wins over Ctrl and Shift: Ctrl+Alt+F2 gives 0x69, next to 0x68 for Alt+F1, and Alt+Shift+X
  // gives the same 301 (256 + 0x2D) as Alt+X. Ctrl with a letter gives its place in the alphabet,
  // so Ctrl+Z is 26. Keypad 7 is Home while NumLock is off; with NumLock on its digit arrives as
  // text and the code is 0.
  static const std::vector<KeyCase> cases = {
      {"F1", SDL_SCANCODE_F1, 0, 315},
      {"F10", SDL_SCANCODE_F10, 0, 324},
      {"Shift+F1", SDL_SCANCODE_F1, S, ext(0x54)},
      {"RShift+F10", SDL_SCANCODE_F10, RS, ext(0x5D)},
      {"Ctrl+F1", SDL_SCANCODE_F1, C, ext(0x5E)},
      {"Ctrl+F5", SDL_SCANCODE_F5, RC, ext(0x62)},
      {"Alt+F1", SDL_SCANCODE_F1, A, ext(0x68)},
      {"Alt+F5", SDL_SCANCODE_F5, RA, ext(0x6C)},
      {"Alt+F10", SDL_SCANCODE_F10, A, ext(0x71)},
      {"Ctrl+Alt+F2 is Alt", SDL_SCANCODE_F2, C | A, ext(0x69)},
      {"F11", SDL_SCANCODE_F11, 0, ext(0x85)},
      {"F12", SDL_SCANCODE_F12, 0, ext(0x86)},
      {"Home", SDL_SCANCODE_HOME, 0, ext(0x47)},
      {"End", SDL_SCANCODE_END, 0, ext(0x4F)},
      {"PgUp", SDL_SCANCODE_PAGEUP, 0, ext(0x49)},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, 0, ext(0x51)},
      {"Ins", SDL_SCANCODE_INSERT, 0, ext(0x52)},
      {"Del", SDL_SCANCODE_DELETE, 0, ext(0x53)},
      {"Up", SDL_SCANCODE_UP, 0, ext(0x48)},
      {"Down", SDL_SCANCODE_DOWN, 0, ext(0x50)},
      {"Left", SDL_SCANCODE_LEFT, 0, ext(0x4B)},
      {"Right", SDL_SCANCODE_RIGHT, 0, ext(0x4D)},
      {"Shift+Up is Up", SDL_SCANCODE_UP, S, ext(0x48)},
      {"Ctrl+Home", SDL_SCANCODE_HOME, C, ext(0x77)},
      {"Ctrl+End", SDL_SCANCODE_END, RC, ext(0x75)},
      {"Ctrl+Left", SDL_SCANCODE_LEFT, C, ext(0x73)},
      {"Ctrl+Right", SDL_SCANCODE_RIGHT, C, ext(0x74)},
      {"Ctrl+PgUp", SDL_SCANCODE_PAGEUP, C, ext(0x84)},
      {"Ctrl+PgDn", SDL_SCANCODE_PAGEDOWN, C, ext(0x76)},
      {"Keypad 7 without NumLock", SDL_SCANCODE_KP_7, 0, ext(0x47)},
      {"Keypad 3 without NumLock", SDL_SCANCODE_KP_3, 0, ext(0x51)},
      {"Keypad . without NumLock", SDL_SCANCODE_KP_PERIOD, 0, ext(0x53)},
      {"Keypad 7 with NumLock types", SDL_SCANCODE_KP_7, NUM, 0},
      {"Ctrl+Keypad 1", SDL_SCANCODE_KP_1, C, ext(0x75)},
      {"Esc", SDL_SCANCODE_ESCAPE, 0, 27},
      {"Enter", SDL_SCANCODE_RETURN, 0, 13},
      {"Keypad Enter", SDL_SCANCODE_KP_ENTER, NUM, 13},
      {"Ctrl+Enter", SDL_SCANCODE_RETURN, C, 10},
      {"RCtrl+Keypad Enter", SDL_SCANCODE_KP_ENTER, RC, 10},
      {"Alt+Enter", SDL_SCANCODE_RETURN, A, ext(0x1C)},
      {"Backspace", SDL_SCANCODE_BACKSPACE, 0, 8},
      {"Ctrl+Backspace", SDL_SCANCODE_BACKSPACE, C, 127},
      {"Tab", SDL_SCANCODE_TAB, 0, 9},
      {"Shift+Tab", SDL_SCANCODE_TAB, S, 271},
      {"RShift+Tab", SDL_SCANCODE_TAB, RS, 271},
      {"Alt+X", SDL_SCANCODE_X, A, 301},
      {"RAlt+X", SDL_SCANCODE_X, RA, 301},
      {"Alt+Shift+X", SDL_SCANCODE_X, A | S, 301},
      {"Alt+A", SDL_SCANCODE_A, A, ext(0x1E)},
      {"Alt+P", SDL_SCANCODE_P, A, ext(0x19)},
      {"Alt+V", SDL_SCANCODE_V, A, ext(0x2F)},
      {"Alt+M", SDL_SCANCODE_M, A, ext(0x32)},
      {"Alt+Q", SDL_SCANCODE_Q, A, ext(0x10)},
      {"Alt+Z", SDL_SCANCODE_Z, A, ext(0x2C)},
      {"Alt+1", SDL_SCANCODE_1, A, ext(0x78)},
      {"Alt+9", SDL_SCANCODE_9, A, ext(0x80)},
      {"Alt+0", SDL_SCANCODE_0, A, ext(0x81)},
      {"Alt+-", SDL_SCANCODE_MINUS, A, ext(0x82)},
      {"Alt+=", SDL_SCANCODE_EQUALS, A, ext(0x83)},
      {"Ctrl+A", SDL_SCANCODE_A, C, 1},
      {"Ctrl+C", SDL_SCANCODE_C, RC, 3},
      {"Ctrl+Z", SDL_SCANCODE_Z, C, 26},
      {"Ctrl+Shift+Y", SDL_SCANCODE_Y, C | S, 25},
      {"Ctrl+[", SDL_SCANCODE_LEFTBRACKET, C, 27},
      {"Ctrl+2 is the NUL key", SDL_SCANCODE_2, C, ext(0x03)},
      {"Ctrl+1 has no code", SDL_SCANCODE_1, C, 0},
      {"plain letter comes as text", SDL_SCANCODE_X, 0, 0},
      {"shifted letter comes as text", SDL_SCANCODE_X, S, 0},
      {"plain digit comes as text", SDL_SCANCODE_5, 0, 0},
      {"plain space comes as text", SDL_SCANCODE_SPACE, 0, 0},
      {"Ctrl+Space", SDL_SCANCODE_SPACE, C, 32},
      {"a modifier alone", SDL_SCANCODE_LALT, A, 0},
      {"Caps Lock", SDL_SCANCODE_CAPSLOCK, 0, 0},
  };
  return cases;
}

std::string mods_text(unsigned mods) { return "mods 0x" + std::to_string(mods); }
}  // namespace

// EXPECT_EQ lets the loop go on after a mismatch, so one run reports each wrong row by its name.
TEST(WindowKeys, ScancodeAndModifiersGiveThePcCode) {
  for (const KeyCase& c : key_cases())
    EXPECT_EQ(window_key_code(c.sc, c.mods), c.code) << c.name << ", " << mods_text(c.mods);
}

// A Ctrl or Alt press already said what the key means: the character SDL
// sends after it (Alt+x types "x", Ctrl+1 types "1") must not arrive too.
TEST(WindowKeys, CtrlAndAltPressesEatTheirText) {
  // The modifier alone does not decide: Alt+F1 and Ctrl+Enter eat nothing, although Alt+X and
  // Ctrl+Space do.
  struct Case {
    SDL_Scancode sc;
    unsigned mods;
    bool eats;
  } cases[] = {
      {SDL_SCANCODE_X, KMOD_LALT, true},     {SDL_SCANCODE_X, KMOD_RALT, true},
      {SDL_SCANCODE_1, KMOD_LCTRL, true},    {SDL_SCANCODE_SPACE, KMOD_LCTRL, true},
      {SDL_SCANCODE_KP_5, KMOD_LALT, true},  {SDL_SCANCODE_X, 0, false},
      {SDL_SCANCODE_X, KMOD_LSHIFT, false},  {SDL_SCANCODE_F1, KMOD_LALT, false},
      {SDL_SCANCODE_RETURN, KMOD_LCTRL, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(window_key_eats_text(c.sc, c.mods), c.eats)
        << SDL_GetScancodeName(c.sc) << ", " << mods_text(c.mods);
}

TEST(WindowKeys, ShiftStateBits) {
  // BIOS 0040:0017: 01 right shift, 02 left shift, 04 ctrl, 08 alt.
  EXPECT_EQ(window_shift_state(0), 0);
  EXPECT_EQ(window_shift_state(KMOD_RSHIFT), 0x01);
  EXPECT_EQ(window_shift_state(KMOD_LSHIFT), 0x02);
  EXPECT_EQ(window_shift_state(KMOD_LCTRL), 0x04);
  // Both Ctrl keys share one bit, unlike the two Shift keys.
  EXPECT_EQ(window_shift_state(KMOD_RCTRL), 0x04);
  // Two Alt keys held together still give 0x08; adding one value per key would give 0x10.
  EXPECT_EQ(window_shift_state(KMOD_LALT | KMOD_RALT), 0x08);
  EXPECT_EQ(window_shift_state(KMOD_LSHIFT | KMOD_RSHIFT | KMOD_LCTRL | KMOD_RALT), 0x0F);
  // The lock states are also part of SDL's modifier mask and must not leak into the result.
  EXPECT_EQ(window_shift_state(KMOD_NUM | KMOD_CAPS), 0);
}

// Text goes in as UTF-8 and comes out as one byte per character, with ASCII unchanged.
TEST(WindowKeys, TypedTextBecomesCp866) {
  EXPECT_EQ(window_text_codes("a"), "a");
  EXPECT_EQ(window_text_codes("Az9 ~"), "Az9 ~");
  // А 0x80, я 0xEF, Ё 0xF0, ё 0xF1, № 0xFC
  EXPECT_EQ(window_text_codes("\u0410\u044F\u0401\u0451\u2116"), "\x80\xEF\xF0\xF1\xFC");
  // Characters outside CP866, and PC glyphs that would read as control keys, type nothing.
  EXPECT_EQ(window_text_codes("\u20AC\U0001F600"), "");
  // The PC draws this face for code 1, which is also the code of Ctrl+A in the table above.
  EXPECT_EQ(window_text_codes("\u263A"), "");
  // The byte 0xFF cannot occur in valid UTF-8. It is dropped, and the text before it is kept.
  EXPECT_EQ(window_text_codes("x\xFF"), "x");
}
