/*
 * Feeds byte strings to a TermKeyDecoder and compares the events it queues with the expected ones.
 * Time is passed in as milliseconds, never read from a clock, so a test sets exactly when a
 * pending ESC expires, either by advance or by a later feed. Events wait in the decoder until
 * next_event takes them, while the held modifiers can be read straight after a feed. The table
 * from key_cases is run twice, whole and one byte at a time, and the other tests cover timing,
 * modifiers, mouse reports and probe replies.
 */
#include <gtest/gtest.h>

#include "platform/keycodes.h"
#include "platform/term/term_keys.h"
#include "term_cases.h"

namespace {
// Empties the queue; events of other kinds, such as mouse reports, are dropped.
std::vector<int> keys_of(TermKeyDecoder& d) {
  std::vector<int> out;
  while (d.has_event()) {
    TermEvent e = d.next_event();
    if (e.kind == TermEvent::key) out.push_back(e.code);
  }
  return out;
}

std::vector<int> decode(const std::string& bytes) {
  TermKeyDecoder d;
  d.feed(bytes, 0);
  // Far past the 40 ms an ESC may wait, so an unfinished sequence is settled into keys before the
  // queue is read.
  d.advance(1000);
  return keys_of(d);
}

std::string printable(const std::string& s) {
  std::string o;
  for (unsigned char c : s) {
    if (c == 0x1b) o += "ESC ";
    else if (c < 0x20 || c >= 0x7f) o += "\\x" + std::to_string(c) + " ";
    else o += char(c);
  }
  return o;
}
}  // namespace

TEST(TermKeys, EveryKnownSequence) {
  for (const KeyCase& c : key_cases())
    EXPECT_EQ(decode(c.bytes), c.codes) << c.name << ": " << printable(c.bytes);
}

TEST(TermKeys, EverySequenceSplitByteByByte) {
  for (const KeyCase& c : key_cases()) {
    TermKeyDecoder d;
    // Byte i arrives at i ms: the gaps stay below the timeout, so a split sequence must not fall
    // apart into ESC and letters.
    for (std::size_t i = 0; i < c.bytes.size(); ++i) d.feed(c.bytes.data() + i, 1, int64_t(i));
    d.advance(1000);
    EXPECT_EQ(keys_of(d), c.codes) << c.name;
  }
}

TEST(TermKeys, AltLettersInEveryLayoutMatchTheKeycodeTable) {
  // The two lists run in parallel by key position, and the loop ends at the end of the Latin one,
  // so both need the same 33 entries.
  const char* latin = "qwertyuiop[]asdfghjkl;'zxcvbnm,.`";
  const char* russian[] = {"й", "ц", "у", "к", "е", "н", "г", "ш", "щ", "з", "х", "ъ",
                           "ф", "ы", "в", "а", "п", "р", "о", "л", "д", "ж", "э", "я",
                           "ч", "с", "м", "и", "т", "ь", "б", "ю", "ё"};
  for (int i = 0; latin[i]; ++i) {
    std::vector<int> want = decode(std::string("\x1b") + latin[i]);
    ASSERT_EQ(want.size(), 1u) << latin[i];
    EXPECT_EQ(decode(std::string("\x1b") + russian[i]), want) << russian[i];
    // For the punctuation keys the test only asks that both layouts agree; the letters are also
    // held against the keycode table.
    if (latin[i] >= 'a' && latin[i] <= 'z') {
      EXPECT_EQ(want[0], key::alt_letter(latin[i]));
    }
  }
}

TEST(TermKeys, LoneEscWaitsForItsTimeout) {
  TermKeyDecoder d;
  d.feed("\x1b", 0);
  // The wait is counted from the feed at 0 ms: 39 is too early, 40 is enough, and with nothing
  // pending the answer is -1.
  EXPECT_EQ(d.ms_until_timeout(0), 40);
  d.advance(39);
  EXPECT_FALSE(d.has_event());
  d.advance(40);
  EXPECT_EQ(keys_of(d), std::vector<int>{27});
  EXPECT_EQ(d.ms_until_timeout(41), -1);
}

TEST(TermKeys, SequenceArrivingInPiecesWithinTheTimeout) {
  TermKeyDecoder d;
  d.feed("\x1b", 0);
  d.feed("[1;5", 10);
  d.feed("P", 30);
  EXPECT_EQ(keys_of(d), std::vector<int>{key::ctrl_f(1)});
}

TEST(TermKeys, EscThenLetterAfterTheTimeoutIsTwoKeys) {
  TermKeyDecoder d;
  d.feed("\x1b", 0);
  // No advance comes between, so feed itself has to expire the old ESC before it takes the letter;
  // otherwise the pair would read as Alt+x.
  d.feed("x", 100);
  EXPECT_EQ(keys_of(d), (std::vector<int>{27, 'x'}));
}

TEST(TermKeys, EscBracketAloneIsAltBracket) {
  // Both strings are also the start of longer sequences, so only the timeout in decode tells that
  // an Alt key was meant.
  EXPECT_EQ(decode("\x1b["), std::vector<int>{key::ext(0x1A)});
  EXPECT_EQ(decode("\x1bO"), std::vector<int>{key::alt_letter('o')});
}

TEST(TermKeys, KittyModifierKeysTrackTheShiftState) {
  TermKeyDecoder d;
  // The number after the semicolon is 1 plus the modifier bits, shift 1, alt 2 and ctrl 4, so 6
  // means shift and ctrl. After a colon, 2 marks a repeat and 3 a release.
  d.feed("\x1b[57441;2u", 0);  // left shift down
  EXPECT_EQ(d.held_modifiers(), shift::left_shift);
  d.feed("\x1b[57448;6u", 1);  // right ctrl down
  EXPECT_EQ(d.held_modifiers(), shift::left_shift | shift::ctrl);
  d.feed("\x1b[57441;6:2u", 2);  // shift repeat keeps it held
  EXPECT_EQ(d.held_modifiers(), shift::left_shift | shift::ctrl);
  d.feed("\x1b[57441;5:3u", 3);  // left shift up
  EXPECT_EQ(d.held_modifiers(), shift::ctrl);
  d.feed("\x1b[57447;6u\x1b[57449;8u", 4);  // right shift, right alt (with shift and ctrl)
  EXPECT_EQ(d.held_modifiers(), shift::right_shift | shift::ctrl | shift::alt);
  d.feed("\x1b[O", 5);  // focus lost: releases will not arrive
  EXPECT_EQ(d.held_modifiers(), 0);
  // Modifier keys change the held set but give no key codes.
  EXPECT_TRUE(keys_of(d).empty());
}

// The held set follows the modifier bits of every event, so that a release
// reported under another code cannot leave a key held.
TEST(TermKeys, HeldModifiersFollowEachEventsBits) {
  struct Case {
    const char* bytes;
    int held;
  } cases[] = {
      // foot: Shift down, Alt down, Alt released as Meta while Shift is held.
      {"\x1b[57441;2u\x1b[57443;4u\x1b[57446;2:3u", shift::left_shift},
      // ... and the Alt bit missing from the next key's report clears it too.
      {"\x1b[57443;3u\x1b[97;1u", 0},
      // A terminal that leaves the pressed key out of its own press report.
      {"\x1b[57442;1u", shift::ctrl},
      {"\x1b[57442;5u\x1b[57443;7u\x1b[57441;8u", shift::left_shift | shift::ctrl | shift::alt},
      // A key typed with Ctrl only: Shift and Alt are up.
      {"\x1b[57442;5u\x1b[57443;7u\x1b[57441;8u\x1b[97;5u", shift::ctrl},
  };
  for (const Case& c : cases) {
    TermKeyDecoder d;
    d.feed(c.bytes, 0);
    EXPECT_EQ(d.held_modifiers(), c.held) << c.bytes;
  }
}

TEST(TermKeys, KeysCarryTheirModifiers) {
  TermKeyDecoder d;
  d.feed("\x1b[1;6D", 0);
  ASSERT_TRUE(d.has_event());
  TermEvent e = d.next_event();
  // The parameter 6 is 1 + shift + ctrl. The code is the one for Ctrl+Left, so the shift can be
  // seen only in mods.
  EXPECT_EQ(e.code, key::ctrl_left);
  EXPECT_EQ(e.mods, term_mods::shift | term_mods::ctrl);
}

TEST(TermKeys, SgrMouseReports) {
  struct Case {
    std::string bytes;
    int button, x, y;
    bool press, motion;
  };
  // Adding 32 to the button marks motion, so 35 is motion with button 3; a final M is a press and
  // m a release. The last case is the older form, where button, column and row are single bytes
  // offset by 32.
  const Case cases[] = {
      {"\x1b[<0;10;5M", 0, 10, 5, true, false},
      {"\x1b[<2;3;4m", 2, 3, 4, false, false},
      {"\x1b[<1;80;25M", 1, 80, 25, true, false},
      {"\x1b[<32;11;5M", 0, 11, 5, true, true},
      {"\x1b[<35;12;6M", 3, 12, 6, true, true},
      {"\x1b[<64;1;1M", 64, 1, 1, true, false},
      {"\x1b[<0;1200;700M", 0, 1200, 700, true, false},
      {std::string("\x1b[M") + char(32) + char(32 + 10) + char(32 + 5), 0, 10, 5, true, false},
  };
  for (const Case& c : cases) {
    TermKeyDecoder d;
    d.feed(c.bytes, 0);
    ASSERT_TRUE(d.has_event()) << printable(c.bytes);
    TermEvent e = d.next_event();
    EXPECT_EQ(e.kind, TermEvent::mouse);
    EXPECT_EQ(e.button, c.button) << printable(c.bytes);
    EXPECT_EQ(e.x, c.x);
    EXPECT_EQ(e.y, c.y);
    EXPECT_EQ(e.press, c.press) << printable(c.bytes);
    EXPECT_EQ(e.motion, c.motion) << printable(c.bytes);
    // The report was consumed whole, with no bytes left over as keys.
    EXPECT_FALSE(d.has_event());
  }
}

TEST(TermKeys, ProbeRepliesAreEventsAndKeysTypedMeanwhileSurvive) {
  TermKeyDecoder d;
  d.feed("a\x1b[?31u\x1b[?1016;2$yb\x1b[?62;22c", 0);
  std::vector<TermEvent::Kind> kinds;
  std::vector<TermEvent> ev;
  while (d.has_event()) ev.push_back(d.next_event());
  // The checks below index up to ev[4], so a wrong count has to stop the test here.
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(ev[0].code, 'a');
  EXPECT_EQ(ev[1].kind, TermEvent::kitty_flags);
  EXPECT_EQ(ev[1].value, 31);
  EXPECT_EQ(ev[2].kind, TermEvent::mode_report);
  EXPECT_EQ(ev[2].code, 1016);
  EXPECT_EQ(ev[2].value, 2);
  EXPECT_EQ(ev[3].code, 'b');
  EXPECT_EQ(ev[4].kind, TermEvent::device_attrs);
}

TEST(TermKeys, MousePositionsInPcPixels) {
  struct Case {
    int x, y;
    bool pixels;
    int px_w, px_h, cols, rows;
    int want_x, want_y;
  };
  // Results lie on a 640 x 200 grid with 8 x 8 cells, while reports count from 1: column 15, row 8
  // gives 14 * 8 = 112 and 7 * 8 = 56. In pixel mode the cell size is the window divided by the
  // grid, so x = 106 with cells 10 wide gives 105 * 8 / 10 = 84.
  const Case cases[] = {
      {1, 1, false, 0, 0, 80, 25, 0, 0},
      {15, 8, false, 0, 0, 80, 25, 112, 56},
      {80, 25, false, 0, 0, 80, 25, 632, 192},
      {120, 40, false, 0, 0, 120, 40, 639, 199},     // beyond the grid: clamped
      {1, 1, true, 800, 500, 80, 25, 0, 0},          // 10 x 20 pixel cells
      {101, 41, true, 800, 500, 80, 25, 80, 16},     // cell (10, 2), its top left
      {106, 51, true, 800, 500, 80, 25, 84, 20},     // half a cell further
      {1001, 1, true, 1000, 600, 100, 30, 639, 0},   // right of the grid
      {15, 8, true, 0, 0, 80, 25, 112, 56},          // no pixel size: cells after all
  };
  for (const Case& c : cases) {
    TermEvent e;
    e.kind = TermEvent::mouse;
    e.x = c.x;
    e.y = c.y;
    int x, y;
    term_mouse_position(e, c.pixels, c.px_w, c.px_h, c.cols, c.rows, x, y);
    EXPECT_EQ(x, c.want_x) << c.x << "," << c.y;
    EXPECT_EQ(y, c.want_y) << c.x << "," << c.y;
  }
}
