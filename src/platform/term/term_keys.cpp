// The byte-level state machine of the key decoder: plain bytes, UTF-8, the
// ESC prefix, and the framing of CSI, SS3 and string sequences. What a
// complete sequence means is decided in term_csi.cpp.
#include "platform/term/term_keys.h"

#include <algorithm>

#include "platform/cp866.h"
#include "platform/keycodes.h"

namespace {
constexpr std::size_t max_seq = 64;  // longer sequences are swallowed whole

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Latin key of each Russian-layout letter а..я (ЙЦУКЕН on a US keyboard).
constexpr char russian_keys[32] = {'f', ',', 'd', 'u', 'l', 't', ';', 'p', 'b', 'q', 'r',
                                   'k', 'v', 'y', 'j', 'g', 'h', 'c', 'n', 'e', 'a', '[',
                                   'w', 'x', 'i', 'o', ']', 's', 'm', '\'', '.', 'z'};

}  // namespace

char32_t term_latin_key(char32_t cp) {
  if (cp >= 0x410 && cp <= 0x42F) return char32_t(russian_keys[cp - 0x410]);
  if (cp >= 0x430 && cp <= 0x44F) return char32_t(russian_keys[cp - 0x430]);
  if (cp == 0x401 || cp == 0x451) return '`';
  return cp;
}

namespace {
// The unshifted key of a shifted US-layout punctuation character.
char32_t unshifted(char32_t cp) {
  constexpr const char* shifted = "!@#$%^&*()_+{}:\"~|<>?";
  constexpr const char* plain = "1234567890-=[];'`\\,./";
  for (int i = 0; shifted[i]; ++i)
    if (cp == char32_t(shifted[i])) return char32_t(plain[i]);
  return cp;
}
}  // namespace

int term_char_code(char32_t cp) {
  if (cp < 0x80) return int(cp);
  int c = cp866::from_unicode(cp);
  return c >= 0x80 ? c : -1;  // the PC glyphs of 0x01-0x1F are not typed keys
}

int term_alt_code(char32_t cp) { return alt_char_code(unshifted(term_latin_key(cp))); }

void term_mouse_button(int b, TermEvent& e) {
  e.motion = (b & 32) != 0;
  e.button = (b & 64) ? 64 + (b & 3) : (b & 3);
  e.mods = ((b & 4) ? term_mods::shift : 0) | ((b & 8) ? term_mods::alt : 0) |
           ((b & 16) ? term_mods::ctrl : 0);
}

void term_mouse_position(const TermEvent& e, bool pixels, int px_w, int px_h, int cols, int rows,
                         int& x, int& y) {
  if (pixels && px_w > 0 && px_h > 0 && cols > 0 && rows > 0) {
    x = int(int64_t(e.x - 1) * 8 * cols / px_w);
    y = int(int64_t(e.y - 1) * 8 * rows / px_h);
  } else {
    x = (e.x - 1) * 8;
    y = (e.y - 1) * 8;
  }
  x = std::clamp(x, 0, 80 * 8 - 1);
  y = std::clamp(y, 0, 25 * 8 - 1);
}

TermEvent TermKeyDecoder::next_event() {
  TermEvent e = events.front();
  events.pop_front();
  return e;
}

void TermKeyDecoder::push_key(int code, int mods) {
  TermEvent e;
  e.kind = TermEvent::key;
  e.code = code;
  e.mods = mods;
  events.push_back(e);
}

int TermKeyDecoder::held_modifiers() const {
  int s = 0;
  if (held & 1) s |= 0x02;  // left shift
  if (held & 2) s |= 0x01;  // right shift
  if (held & 12) s |= 0x04;
  if (held & 48) s |= 0x08;
  return s;
}

void TermKeyDecoder::feed(const char* data, std::size_t n, int64_t now_ms) {
  advance(now_ms);
  for (std::size_t i = 0; i < n; ++i) byte(static_cast<unsigned char>(data[i]));
  if (n) last_byte_ms = now_ms;
}

void TermKeyDecoder::advance(int64_t now_ms) {
  if (state != ground && now_ms - last_byte_ms >= esc_timeout_ms) on_timeout();
}

int TermKeyDecoder::ms_until_timeout(int64_t now_ms) const {
  if (state == ground) return -1;
  int64_t left = last_byte_ms + esc_timeout_ms - now_ms;
  return left < 0 ? 0 : int(left);
}

// Nothing more came: what was waiting for its continuation is complete.
void TermKeyDecoder::on_timeout() {
  switch (state) {
    case esc: push_key(key::esc); break;
    case csi:  // ESC [ alone was Alt+[
      if (seq.empty()) push_key(key::ext(0x1A), term_mods::alt);
      break;
    case ss3:  // ESC O alone was Alt+O
      if (seq.empty()) push_key(key::alt_letter('o'), term_mods::alt);
      break;
    case string_seq:  // ESC ] or ESC _ with nothing after it was Alt+] or Alt+_
      if (seq.size() == 1)
        push_key(seq[0] == ']' ? key::ext(0x1B) : key::ext(0x82), term_mods::alt);
      break;
    default: break;  // unfinished sequences are dropped
  }
  state = ground;
  seq.clear();
  alt_prefix = false;
}

void TermKeyDecoder::byte(unsigned char c) {
  switch (state) {
    case ground: return ground_byte(c);
    case esc: return esc_byte(c);
    case utf8: return utf8_byte(c);
    case csi:
    case ss3: return sequence_byte(c);
    case string_seq:
    case string_esc: return string_byte(c);
    case x10_mouse: return mouse_byte(c);
  }
}

// Pre: nothing pending. Plain bytes, control keys, the start of ESC or UTF-8.
void TermKeyDecoder::ground_byte(unsigned char c) {
  if (c == 0x1B) {
    state = esc;
  } else if (c == 0x0D) {
    push_key(key::enter);
  } else if (c == 0x0A) {
    push_key(key::ctrl_enter);
  } else if (c == 0x7F || c == 0x08) {
    push_key(key::bksp);
  } else if (c == 0x00) {
    push_key(key::ext(0x03), term_mods::ctrl);  // Ctrl+@ / Ctrl+Space
  } else if (c < 0x20) {
    push_key(c, c == 0x09 ? 0 : term_mods::ctrl);
  } else if (c < 0x80) {
    push_key(c);
  } else if (c >= 0xC2 && c <= 0xF4) {
    utf8_buf[0] = c;
    utf8_have = 1;
    utf8_need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    state = utf8;
  }  // stray continuation or invalid lead bytes are dropped
}

// Pre: ESC has just been read. A sequence introducer, or Alt with a key.
void TermKeyDecoder::esc_byte(unsigned char c) {
  if (c == '[' || c == 'O') {
    state = c == '[' ? csi : ss3;
    seq.clear();
    seq_overflow = false;
  } else if (c == ']' || c == '_') {  // OSC or APC: replies to queries
    state = string_seq;
    seq.assign(1, char(c));
  } else if (c == 0x1B) {
    push_key(key::esc);  // Esc pressed twice; the second one waits again
  } else if (c == 0x0D || c == 0x7F || c == 0x08 || c == 0x09) {
    // Alt+Enter, Alt+Backspace, Alt+Tab
    push_key(key::ext(c == 0x0D ? 0x1C : c == 0x09 ? 0xA5 : 0x0E), term_mods::alt);
    state = ground;
  } else if (c < 0x20) {
    push_key(key::esc);
    state = ground;
    byte(c);
  } else if (c < 0x80) {
    if (int code = term_alt_code(c)) {
      push_key(code, term_mods::alt);
    } else {
      push_key(key::esc);
      push_key(c);
    }
    state = ground;
  } else if (c >= 0xC2 && c <= 0xF4) {  // Alt with a UTF-8 character
    state = ground;
    byte(c);
    alt_prefix = state == utf8;
  } else {
    state = ground;
  }
}

// Pre: a UTF-8 lead byte (after ESC when alt_prefix) and utf8_have bytes.
void TermKeyDecoder::utf8_byte(unsigned char c) {
  if (!is_continuation(c)) {
    state = ground;
    alt_prefix = false;
    byte(c);
    return;
  }
  utf8_buf[utf8_have++] = c;
  if (utf8_have < utf8_need) return;
  std::size_t i = 0;
  char32_t cp = cp866::utf8_next(reinterpret_cast<const char*>(utf8_buf), utf8_have, i);
  state = ground;
  if (alt_prefix) {
    alt_prefix = false;
    if (int code = term_alt_code(cp)) {
      push_key(code, term_mods::alt);
      return;
    }
  }
  if (int code = term_char_code(cp); code >= 0) push_key(code);
}

// Pre: "ESC [" (CSI) or "ESC O" (SS3) and the parameter bytes in seq.
void TermKeyDecoder::sequence_byte(unsigned char c) {
  if (c == 0x1B) {
    state = esc;
  } else if (c < 0x20 || c >= 0x80) {
    state = ground;  // no terminal puts these inside a sequence: it was cut off
    byte(c);
  } else if (state == csi && seq == "[") {
    // Linux console F1-F5: CSI [ A..E
    state = ground;
    if (c >= 'A' && c <= 'E') push_key(key::f(c - 'A' + 1));
  } else if (state == csi && seq.empty() && c == '[') {
    seq.push_back('[');
  } else if (c == '$' && state == csi && !seq.empty() &&
             seq.find_first_not_of("0123456789") == std::string::npos) {
    state = ground;  // rxvt: CSI n $ is Shift with key n
    csi_done(c);
    seq.clear();
  } else if (c < 0x40) {
    if (seq.size() < max_seq) seq += char(c);
    else seq_overflow = true;
  } else if (c == 0x7F) {
    // DEL inside a sequence is ignored
  } else {
    State was = state;
    state = ground;
    if (!seq_overflow) {
      if (was == csi) csi_done(c);
      else ss3_done(c);
    }
    if (state == ground) seq.clear();
  }
}

// Pre: "ESC ]" (OSC) or "ESC _" (APC), seq holding ']' or '_' and the text;
// string_esc: an ESC inside it, which ends it when '\' follows (ST).
void TermKeyDecoder::string_byte(unsigned char c) {
  if (state == string_seq) {
    if (c == 0x07) state = ground;
    else if (c == 0x1B) state = string_esc;
    else if (seq.size() < 64) seq += char(c);  // enough for a graphics reply
    return;
  }
  if (c != '\\') {
    state = esc;
    byte(c);
    return;
  }
  state = ground;
  // ESC _ G i=31;OK ESC \ : kitty answers the graphics query
  if (seq.rfind("_Gi=31;", 0) == 0) {
    TermEvent e;
    e.kind = TermEvent::graphics_reply;
    e.value = seq.compare(7, 2, "OK") == 0;
    push(e);
  }
}

// Pre: "ESC [ M" (X10 mouse): three bytes follow, button, column, row + 32.
void TermKeyDecoder::mouse_byte(unsigned char c) {
  if (c < 0x20) {
    state = ground;
    byte(c);
    return;
  }
  seq += char(c);
  if (seq.size() < 3) return;
  state = ground;
  TermEvent e;
  e.kind = TermEvent::mouse;
  int b = static_cast<unsigned char>(seq[0]) - 32;
  e.x = static_cast<unsigned char>(seq[1]) - 32;
  e.y = static_cast<unsigned char>(seq[2]) - 32;
  term_mouse_button(b, e);
  e.press = (b & 3) != 3 || (b & 64);
  push(e);
  seq.clear();
}
