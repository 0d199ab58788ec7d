// What complete CSI and SS3 sequences mean: the xterm, rxvt and Linux
// console key forms, modifyOtherKeys, the kitty keyboard protocol, SGR mouse
// reports and the replies to the start-up probe.
#include <algorithm>
#include <cstdlib>

#include "platform/cp866.h"
#include "platform/keycodes.h"
#include "platform/term/term_keys.h"

namespace {
// Parameters "p1:s1:s2;p2:..." with an optional private prefix; -1 where empty.
struct Params {
  static constexpr int max_params = 8, max_sub = 4;
  char prefix = 0;
  std::string intermediates;
  int count = 0;
  int v[max_params][max_sub];
  int get(int i, int sub = 0, int dflt = -1) const {
    return i < count && v[i][sub] >= 0 ? v[i][sub] : dflt;
  }
};

Params parse(const std::string& s) {
  Params p;
  for (auto& row : p.v)
    for (int& x : row) x = -1;
  std::size_t i = 0;
  if (i < s.size() && s[i] >= 0x3C && s[i] <= 0x3F) p.prefix = s[i++];
  int param = 0, sub = 0;
  bool any = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      any = true;
      if (param < Params::max_params && sub < Params::max_sub) {
        int& x = p.v[param][sub];
        x = x < 0 ? 0 : x;
        if (x < 10000000) x = x * 10 + (c - '0');
      }
    } else if (c == ';') {
      any = true;
      ++param;
      sub = 0;
    } else if (c == ':') {
      any = true;
      ++sub;
    } else if (c >= 0x20 && c <= 0x2F) {
      p.intermediates += c;
    }
  }
  p.count = any ? std::min(param + 1, int(Params::max_params)) : 0;
  return p;
}

// Modifier bits from an xterm/kitty modifier parameter (1 + bits).
int mods_of(int param) { return param > 1 ? (param - 1) & 7 : 0; }

using enum NavKey;

// Keys of the VT220 "CSI n ~" form: n -> key (0 unknown).
int tilde_code(int n, int mods) {
  switch (n) {
    case 1: case 7: return nav_key_code(home, mods);
    case 4: case 8: return nav_key_code(end, mods);
    case 2: return nav_key_code(ins, mods);
    case 3: return nav_key_code(del, mods);
    case 5: return nav_key_code(pgup, mods);
    case 6: return nav_key_code(pgdn, mods);
    case 11: case 12: case 13: case 14: case 15: return fkey_code(n - 10, mods);
    case 17: case 18: case 19: case 20: case 21: return fkey_code(n - 11, mods);
    case 23: case 24: return fkey_code(n - 12, mods);
    // rxvt and the Linux console: Shift+F3..F10 as F13..F20
    case 25: case 26: return fkey_code(n - 22, mods | term_mods::shift);
    case 28: case 29: return fkey_code(n - 23, mods | term_mods::shift);
    case 31: case 32: case 33: case 34: return fkey_code(n - 24, mods | term_mods::shift);
    default: return 0;
  }
}

// The final bytes CSI and SS3 share: the cursor keys and F1-F4; 0 for others.
int cursor_final_code(unsigned char final, int mods) {
  switch (final) {
    case 'A': return nav_key_code(up, mods);
    case 'B': return nav_key_code(down, mods);
    case 'C': return nav_key_code(right, mods);
    case 'D': return nav_key_code(left, mods);
    case 'E': return nav_key_code(centre, mods);
    case 'H': return nav_key_code(home, mods);
    case 'F': return nav_key_code(end, mods);
    case 'P': case 'Q': case 'R': case 'S': return fkey_code(final - 'P' + 1, mods);
    default: return 0;
  }
}

// Key numbers of the kitty keyboard protocol: control characters keep their
// code, functional keys without one live in the Private Use Area.
namespace kitty {
constexpr int tab = 9, bksp = 8, enter = 13, esc = 27, del_char = 127;
constexpr int pua_first = 57344, pua_last = 63743;
constexpr int kp_0 = 57399, kp_enter = 57414, kp_last_char = 57416;
constexpr int kp_left = 57417, kp_right = 57418, kp_up = 57419, kp_down = 57420;
constexpr int kp_pgup = 57421, kp_pgdn = 57422, kp_home = 57423, kp_end = 57424;
constexpr int kp_ins = 57425, kp_del = 57426, kp_begin = 57427;
// The modifier keys themselves, reported as keys under flag 8.
constexpr int left_shift = 57441, right_shift = 57447, left_ctrl = 57442, right_ctrl = 57448,
              left_alt = 57443, right_alt = 57449;
}  // namespace kitty

char32_t to_upper(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 0x430 && c <= 0x44F)) return c - 0x20;
  if (c == 0x451) return 0x401;
  return c;
}
}  // namespace

// A key with a character on it, as kitty's CSI u or modifyOtherKeys report it.
// `base` is the key's US-layout character (kitty flag 4) and `text` what it
// typed (flag 16); either may be 0.
static int character_key(char32_t cp, char32_t shifted, char32_t base, char32_t text, int mods) {
  char32_t latin = base ? base : cp;
  if (mods & term_mods::alt) {
    if (int code = term_alt_code(latin)) return code;
  } else if (mods & term_mods::ctrl) {
    if (int code = ctrl_char_code(term_latin_key(latin))) return code;
  }
  char32_t typed = cp;
  if (text) typed = text;
  else if (mods & term_mods::shift) typed = shifted ? shifted : to_upper(cp);
  return term_char_code(typed);
}

void TermKeyDecoder::kitty_key(const std::string& raw, bool kitty_csi_u) {
  Params p = parse(raw);
  int code = p.get(0, 0, kitty_csi_u ? -1 : 0);
  int mods = mods_of(p.get(1, 0, 1));
  int event = p.get(1, 1, 1);  // 1 press, 2 repeat, 3 release
  if (!kitty_csi_u) {          // CSI 27;mods;code~ (xterm modifyOtherKeys)
    code = p.get(2);
    event = 1;
  }
  if (code < 0) return;

  // Modifier keys: kitty reports them with flag 8; track them by code.
  static constexpr int mod_codes[] = {kitty::left_shift, kitty::right_shift, kitty::left_ctrl,
                                      kitty::right_ctrl, kitty::left_alt,   kitty::right_alt};
  // Every event also carries the modifiers held with it: one that is not
  // among them is up, whatever release went missing. foot reports Alt
  // released as Meta (57446) while Shift is down, so the Alt release itself
  // never comes. The key pressed now may not count itself yet.
  int pressing = 0;
  for (int i = 0; i < 6; ++i)
    if (code == mod_codes[i] && event != 3) pressing = 3 << (i & ~1);
  static constexpr int class_bits[] = {term_mods::shift, term_mods::ctrl, term_mods::alt};
  if (kitty_csi_u)
    for (int c = 0; c < 3; ++c)
      if (!(mods & class_bits[c]) && !(pressing & (3 << (2 * c)))) held &= ~(3 << (2 * c));
  for (int i = 0; i < 6; ++i)
    if (code == mod_codes[i]) {
      modifier_keys_seen = true;
      if (event == 3) held &= ~(1 << i);
      else held |= 1 << i;
      return;
    }
  if (event == 3) return;
  if (code >= kitty::pua_first && code <= kitty::pua_last &&
      (code < kitty::kp_0 || code > kitty::kp_begin))
    return;  // other PUA keys

  switch (code) {
    case kitty::enter: case kitty::kp_enter: push_key(enter_key_code(mods), mods); return;
    case kitty::tab: push_key(tab_key_code(mods), mods); return;
    case kitty::bksp: case kitty::del_char: push_key(bksp_key_code(mods), mods); return;
    case kitty::esc: push_key((mods & term_mods::alt) ? key::ext(0x01) : key::esc, mods); return;
    case kitty::kp_left: push_key(nav_key_code(left, mods), mods); return;
    case kitty::kp_right: push_key(nav_key_code(right, mods), mods); return;
    case kitty::kp_up: push_key(nav_key_code(up, mods), mods); return;
    case kitty::kp_down: push_key(nav_key_code(down, mods), mods); return;
    case kitty::kp_pgup: push_key(nav_key_code(pgup, mods), mods); return;
    case kitty::kp_pgdn: push_key(nav_key_code(pgdn, mods), mods); return;
    case kitty::kp_home: push_key(nav_key_code(home, mods), mods); return;
    case kitty::kp_end: push_key(nav_key_code(end, mods), mods); return;
    case kitty::kp_ins: push_key(nav_key_code(ins, mods), mods); return;
    case kitty::kp_del: push_key(nav_key_code(del, mods), mods); return;
    case kitty::kp_begin: push_key(nav_key_code(centre, mods), mods); return;
    default: break;
  }
  if (code >= kitty::kp_0 && code <= kitty::kp_last_char) {  // keypad characters: KP_0..KP_9 . / * - + (Enter) = ,
    static constexpr char kp[] = "0123456789./*-+\r=,";
    code = kp[code - kitty::kp_0];
  }
  char32_t text = char32_t(p.get(2, 0, 0));
  int c = character_key(char32_t(code), char32_t(p.get(0, 1, 0)), char32_t(p.get(0, 2, 0)),
                        text, mods);
  if (c >= 0) push_key(c, mods);
}

static void push_mouse(TermKeyDecoder& d, const Params& p, bool press) {
  int b = p.get(0, 0, 0);
  TermEvent e;
  e.kind = TermEvent::mouse;
  e.x = p.get(1, 0, 1);
  e.y = p.get(2, 0, 1);
  term_mouse_button(b, e);
  e.press = press;
  d.push(e);
}

// Pre: "ESC [" and the bytes in `seq` were read; `final` ends the sequence.
void TermKeyDecoder::csi_done(unsigned char final) {
  Params p = parse(seq);
  if (p.prefix) {
    TermEvent e;
    if (p.prefix == '<' && (final == 'M' || final == 'm')) {
      push_mouse(*this, p, final == 'M');
    } else if (p.prefix == '?' && final == 'u') {
      e.kind = TermEvent::kitty_flags;
      e.value = p.get(0, 0, 0);
      push(e);
    } else if (p.prefix == '?' && final == 'c') {
      e.kind = TermEvent::device_attrs;
      // Attribute 4 anywhere in the list: sixel graphics (xterm -ti vt340, foot, mlterm).
      e.value = (";" + seq.substr(1) + ";").find(";4;") != std::string::npos;
      push(e);
    } else if (p.prefix == '?' && final == 'y' && p.intermediates == "$") {
      e.kind = TermEvent::mode_report;
      e.code = p.get(0, 0, 0);
      e.value = p.get(1, 0, 0);
      push(e);
    }
    return;  // anything else with a prefix is a reply we did not ask for
  }
  if (!p.intermediates.empty() && final != '$') return;

  if (final == 'u') {
    kitty_key(seq, true);
    return;
  }
  int mods = mods_of(p.get(1, 0, 1));
  if (p.get(1, 1, 1) == 3) return;  // kitty release event
  int code = cursor_final_code(final, mods);
  if (code) {
    push_key(code, mods);
    return;
  }
  switch (final) {
    case 'Z': code = key::shift_tab; mods |= term_mods::shift; break;
    case '~':
      if (p.get(0) == 27) {
        kitty_key(seq, false);
        return;
      }
      code = tilde_code(p.get(0, 0, 0), mods);
      break;
    // rxvt: CSI n ^ is Ctrl, CSI n @ Ctrl+Shift, CSI n $ Shift; CSI a..d Shift+arrows
    case '^': code = tilde_code(p.get(0, 0, 0), term_mods::ctrl); break;
    case '@': code = tilde_code(p.get(0, 0, 0), term_mods::ctrl | term_mods::shift); break;
    case '$': code = tilde_code(p.get(0, 0, 0), term_mods::shift); mods = term_mods::shift; break;
    case 'a': code = nav_key_code(up, 0); mods = term_mods::shift; break;
    case 'b': code = nav_key_code(down, 0); mods = term_mods::shift; break;
    case 'c': code = nav_key_code(right, 0); mods = term_mods::shift; break;
    case 'd': code = nav_key_code(left, 0); mods = term_mods::shift; break;
    case 'I': push({TermEvent::focus_in}); return;
    case 'O':
      held = 0;  // releases while unfocused never arrive
      push({TermEvent::focus_out});
      return;
    case 'M':
      if (seq.empty()) {  // X10 mouse report: three raw bytes follow
        state = x10_mouse;
        seq.clear();
      }
      return;
    default: return;
  }
  if (code) push_key(code, mods);
}

// Pre: "ESC O" and the bytes in `seq` (an old-style modifier digit) were read.
void TermKeyDecoder::ss3_done(unsigned char final) {
  int mods = mods_of(seq.empty() ? 1 : std::atoi(seq.c_str()));
  int code = cursor_final_code(final, mods);
  if (code) {
    push_key(code, mods);
    return;
  }
  switch (final) {
    case 'M': code = enter_key_code(mods); break;
    // rxvt: SS3 a..d are Ctrl+arrows
    case 'a': code = nav_key_code(up, term_mods::ctrl); mods = term_mods::ctrl; break;
    case 'b': code = nav_key_code(down, term_mods::ctrl); mods = term_mods::ctrl; break;
    case 'c': code = nav_key_code(right, term_mods::ctrl); mods = term_mods::ctrl; break;
    case 'd': code = nav_key_code(left, term_mods::ctrl); mods = term_mods::ctrl; break;
    default:
      // keypad in application mode: SS3 j..y are * + , - . / 0..9, X is =
      if (final >= 'j' && final <= 'y') code = "*+,-./0123456789"[final - 'j'];
      else if (final == 'X') code = '=';
      break;
  }
  if (code) push_key(code, mods);
}
