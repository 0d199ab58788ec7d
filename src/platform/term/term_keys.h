// The terminal key decoder: bytes in, PC key codes and other input events
// out. Pure: no I/O and no clock; the caller passes the time in milliseconds
// with every call, so tests and the fuzz test drive it directly.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/pc_keys.h"

struct TermEvent {
  enum Kind {
    key,          // code: PC key code; mods: the key's own modifiers (TermMods)
    focus_out,    // the terminal lost focus: held modifiers are forgotten
    focus_in,
    mouse,        // see the mouse fields
    kitty_flags,  // reply to CSI ?u: the kitty keyboard protocol is there
    device_attrs, // DA1 reply: the end of the start-up probe; value 1: sixel graphics
    graphics_reply, // reply to the kitty graphics query; value 1: OK
    mode_report,  // DECRPM reply: code is the mode, value its state
  };
  Kind kind = key;
  int code = 0;
  int mods = 0;
  int value = 0;
  // Mouse: button 0 left, 1 middle, 2 right, 3 none (motion); wheel 64/65.
  int button = 0;
  int x = 0, y = 0;      // 1-based, cells or pixels as the terminal reports
  bool press = false;    // false: release
  bool motion = false;
  bool pixels = false;
};

// Modifier bits of a key as the xterm/kitty parameter m - 1 carries them.
namespace term_mods = key_mods;

struct TermKeyDecoder {
  // A lone ESC (or an unfinished sequence) older than this is complete.
  int esc_timeout_ms = 40;

  void feed(const char* data, std::size_t n, int64_t now_ms);
  void feed(const std::string& s, int64_t now_ms) { feed(s.data(), s.size(), now_ms); }
  // Completes whatever waited for more bytes when its time ran out.
  void advance(int64_t now_ms);
  // Milliseconds until advance() has something to complete; -1: nothing waits.
  int ms_until_timeout(int64_t now_ms) const;
  bool idle() const { return state == ground; }

  bool has_event() const { return !events.empty(); }
  TermEvent next_event();

  // Shift-state bits (namespace shift) from kitty modifier key events.
  int held_modifiers() const;
  bool saw_modifier_keys() const { return modifier_keys_seen; }

  // ---- internal state, public for the parser's helpers -------------------
  enum State { ground, esc, csi, ss3, utf8, string_seq, string_esc, x10_mouse };
  State state = ground;
  bool alt_prefix = false;      // ESC seen before a UTF-8 character
  std::string seq;              // bytes of the sequence after its introducer
  bool seq_overflow = false;    // too long: swallowed up to its final byte
  unsigned char utf8_buf[4] = {};
  int utf8_have = 0, utf8_need = 0;
  int64_t last_byte_ms = 0;
  std::deque<TermEvent> events;
  // Held modifier keys: bit 0 LShift, 1 RShift, 2 LCtrl, 3 RCtrl, 4 LAlt, 5 RAlt.
  int held = 0;
  bool modifier_keys_seen = false;

  void byte(unsigned char c);  // one byte, handed to its state's parser
  void ground_byte(unsigned char c);
  void esc_byte(unsigned char c);
  void utf8_byte(unsigned char c);
  void sequence_byte(unsigned char c);  // CSI and SS3
  void string_byte(unsigned char c);    // OSC and APC
  void mouse_byte(unsigned char c);     // X10 mouse report
  void push_key(int code, int mods = 0);
  void push(const TermEvent& e) { events.push_back(e); }
  void on_timeout();
  void csi_done(unsigned char final);
  void ss3_done(unsigned char final);
  void text_key(char32_t cp, int mods);
  void kitty_key(const std::string& params, bool kitty_csi_u);
};

// Button, motion and modifiers of a mouse report from its button value b
// (X10 and SGR reports encode them alike).
void term_mouse_button(int b, TermEvent& e);

// Mouse position in the PC's 8 x 8 pixels per cell (0..639, 0..199) from a
// report in cells, or in pixels of a text area px_w x px_h showing
// cols x rows cells (the grid sits at the top left).
void term_mouse_position(const TermEvent& e, bool pixels, int px_w, int px_h, int cols, int rows,
                         int& x, int& y);

// Key code of an unmodified character typed as Unicode; -1 when CP866 lacks it.
int term_char_code(char32_t cp);
// The US-layout key of a Russian-layout letter (ч -> 'x'); others unchanged.
char32_t term_latin_key(char32_t cp);
// Alt+key code of a character (Latin or Russian-layout Cyrillic letter, digit,
// punctuation); 0 when the BIOS has no Alt code for it.
int term_alt_code(char32_t cp);
