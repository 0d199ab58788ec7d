// PC key codes: a plain key is its CP866 character code, an extended key
// is 256 + its BIOS scan code. Every backend produces exactly these codes.
#pragma once

namespace key {
constexpr int ext(int scan) { return 256 + scan; }

constexpr int ctrl_enter = 10;
constexpr int enter = 13;
constexpr int esc = 27;
constexpr int space = 32;
constexpr int tab = 9;
constexpr int bksp = 8;
constexpr int shift_tab = ext(0x0F);  // 271

constexpr int f1 = ext(0x3B);  // 315 ... F10 = 324
constexpr int f(int n) { return f1 + n - 1; }
constexpr int shift_f(int n) { return ext(0x54 + n - 1); }  // 340..349
constexpr int ctrl_f(int n) { return ext(0x5E + n - 1); }   // 350..359
constexpr int alt_f(int n) { return ext(0x68 + n - 1); }    // 360..369

constexpr int home = ext(0x47), up = ext(0x48), pgup = ext(0x49);
constexpr int left = ext(0x4B), right = ext(0x4D);
constexpr int end = ext(0x4F), down = ext(0x50), pgdn = ext(0x51);
constexpr int ins = ext(0x52), del = ext(0x53);
constexpr int ctrl_left = ext(0x73), ctrl_right = ext(0x74);
constexpr int ctrl_end = ext(0x75), ctrl_pgdn = ext(0x76), ctrl_home = ext(0x77);
constexpr int ctrl_pgup = ext(0x84);

// Alt+letter: the scan code of the letter's key on a US keyboard.
constexpr int alt_letter(char c) {
  constexpr unsigned char scans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                       0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                       0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  int i = (c >= 'a' && c <= 'z') ? c - 'a' : (c >= 'A' && c <= 'Z') ? c - 'A' : -1;
  return i < 0 ? 0 : ext(scans[i]);
}
// Alt+digit: 1..9,0 are scans 0x78..0x81 in the BIOS extended set.
constexpr int alt_digit(char c) { return c == '0' ? ext(0x81) : ext(0x78 + (c - '1')); }

constexpr int alt_x = alt_letter('x');  // 301
constexpr int alt_p = alt_letter('p');  // 281
constexpr int alt_v = alt_letter('v');  // 303
constexpr int alt_a = alt_letter('a');  // 286
}  // namespace key

// Shift state bits as the BIOS keeps them at 0040:0017.
namespace shift {
constexpr int right_shift = 0x01, left_shift = 0x02, ctrl = 0x04, alt = 0x08;
}
