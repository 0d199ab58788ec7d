/*
 * Checks the melody player by what it loads and which tones it gives out. A test writes a melody
 * text to a file, loads it into the shared music_record and calls music_play a set number of
 * times; the tones come back as pairs of frequency in Hz and duration in ms. A fresh load starts
 * at 262 Hz and 150 ms, the figures the expected tones are built on. TearDown frees the melody
 * before the base fixture is taken down.
 */
#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "music/music.h"
#include "tests/support/bounded_child.h"
#include "tests/music/tone_log.h"
#include "tui/core.h"

namespace {
class Melody : public ToneLog {
 protected:
  void TearDown() override {
    music_free();
    ToneLog::TearDown();
  }
  void load(const std::string& text) { ASSERT_EQ(music_load(melody_file(text).c_str()), 1); }
  // One call handles one symbol. Marks such as "_" or "^" use up a call without adding a tone, so
  // there can be fewer tones than calls.
  Tones play(int calls) {
    for (int i = 0; i < calls; ++i) music_play();
    return tones();
  }
};

TEST_F(Melody, CommentsAndBlanksOnlyIsNotLoaded) {
  int blocks = kz_alocnt;
  EXPECT_EQ(music_load(melody_file("# a tune\n   \r\n#* @ A\n\n").c_str()), 0);
  EXPECT_EQ(music_record.loaded, 0);
  EXPECT_EQ(music_record.stream, nullptr);
  EXPECT_EQ(kz_alocnt, blocks);
  music_play();
  EXPECT_TRUE(tones().empty());
}

// /dev/zero never ends and would be counted for ever; a pipe's open waits
// for a writer. Neither is a melody, and the user is told.
TEST_F(Melody, DevicesAndPipesAreNotLoaded) {
  const std::string fifo = log_path + ".fifo";
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (const std::string& name : {std::string("/dev/zero"), fifo}) {
    SCOPED_TRACE(name);
    // The load runs in a child process, whose music_record and output the parent cannot see. The
    // child therefore checks them itself and reports through its exit code, 0 or 3.
    EXPECT_EXIT(
        {
          bound_child();
          lang_flag = 0;
          testing::internal::CaptureStdout();
          const int loaded = music_load(name.c_str());
          const std::string said = testing::internal::GetCapturedStdout();
          const bool ok = loaded == 0 && music_record.stream == nullptr &&
                          said == "?W-Melody File <" + name + "> is not a regular File.\n";
          std::_Exit(ok ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
  }
  std::filesystem::remove(fifo);
}

TEST_F(Melody, MissingFileIsNotLoaded) {
  EXPECT_EQ(music_load((log_path + ".none").c_str()), 0);
  EXPECT_EQ(music_record.loaded, 0);
}

TEST_F(Melody, SymbolsSkipCommentLinesBlanksLineEndsAndNul) {
  // The length is given because the text contains a NUL: 3 + 5 + 4 + 5 = 17 characters. Blank, CR,
  // LF and NUL are dropped but the tab stays, which leaves six symbols.
  load(std::string("#x\n@ A\r\n# B\n\tC#\0*", 17));
  EXPECT_EQ(music_record.count, 6);
  EXPECT_STREQ(music_record.notes, "@A\tC#*");  // "#" inside a line is a note
  EXPECT_EQ(music_record.duration, 150);
  EXPECT_EQ(music_record.position, -1);
}

TEST_F(Melody, StreamStaysOpenAndFreeReleasesEverything) {
  int blocks = kz_alocnt;
  load("@A");
  EXPECT_NE(music_record.stream, nullptr);
  EXPECT_EQ(kz_alocnt, blocks + 1);
  music_free();
  EXPECT_EQ(music_record.loaded, 0);
  EXPECT_EQ(music_record.stream, nullptr);
  EXPECT_EQ(kz_alocnt, blocks);
}

TEST_F(Melody, RepeatSectionPlaysTwiceThenLoops) {
  load("_@A]");
  Tones expected;
  for (int pass = 0; pass < 4; ++pass) expected.insert(expected.end(), {{262, 150}, {277, 150}, {0, 150}});
  EXPECT_EQ(play(14), expected);  // two loops of 7 symbols each ("_" makes no sound)
}

TEST_F(Melody, RepeatGoesBackToNearestMarkOrStart) {
  struct Case { const char* melody; int calls; Tones expected; };
  // The jump lands on the symbol after the mark, and a section is repeated once: "@_A]" runs @ _ A
  // ] A ] and then starts over with @, seven calls. Without a mark the jump goes to the first
  // symbol.
  const Case cases[] = {
      {"@A]", 6, {{262, 150}, {277, 150}, {0, 150}, {262, 150}, {277, 150}, {0, 150}}},
      {"@_A]", 7, {{262, 150}, {277, 150}, {0, 150}, {277, 150}, {0, 150}, {262, 150}}},
      {"_@_A]B", 8, {{262, 150}, {277, 150}, {0, 150}, {277, 150}, {0, 150}, {294, 150}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.melody);
    SetUp();
    load(c.melody);
    EXPECT_EQ(play(c.calls), c.expected);
  }
}

TEST_F(Melody, HalvingIsIntegerAndDurationSurvivesTheLoop) {
  load("<@");
  Tones t = play(12);
  // Each loop halves the duration once more as an integer, 75 to 37 and not 37.5; starting over
  // does not bring back 150.
  const int expected_ms[] = {75, 37, 18, 9, 4, 2};
  ASSERT_EQ(t.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t[i], std::make_pair(262, expected_ms[i]));
}

TEST_F(Melody, DoublingAndReloadResetsDuration) {
  load(">@");
  EXPECT_EQ(play(4), (Tones{{262, 300}, {262, 600}}));
  SetUp();
  load("@");
  EXPECT_EQ(play(1), (Tones{{262, 150}}));
}

TEST_F(Melody, OctaveMarksMoveTheReferencePitch) {
  load("^@\\@\\@^*");
  EXPECT_EQ(play(8), (Tones{{524, 150}, {262, 150}, {131, 150}, {0, 150}}));
}

// Expected: floor(262 * 2^((h - 4) + (l mod 12) / 12)), worked out by hand
// and with python for the character codes below.
TEST_F(Melody, NoteFrequencyFromCharacterCode) {
  struct Case { char symbol; int hz; };
  // In the formula h is the upper four bits of the code and l the lower four. '/' is 0x2F, so h =
  // 2 and l = 15, and 262 * 2^(-2 + 3/12) = 77.9 gives 77. 0xE0 gives h = 14 only if the character
  // is read as unsigned.
  const Case cases[] = {{'@', 262}, {'A', 277},  {'0', 131},  {'a', 1110},
                        {'L', 262}, {'/', 77},   {'~', 2352}, {'x', 3327},
                        {char(0xE0), 268288}};
  std::string text;
  for (const auto& c : cases) text += c.symbol;
  load(text);
  Tones t = play(int(text.size()));
  ASSERT_EQ(t.size(), std::size(cases));
  for (size_t i = 0; i < t.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t[i], std::make_pair(cases[i].hz, 150));
  }
}

TEST_F(Melody, ShippedMelodyLoadsAndIsBalanced) {
  ASSERT_EQ(music_load(VIBE_SOURCE_DIR "/data/Melody01.mus"), 1);
  EXPECT_GE(music_record.count, 30);
  EXPECT_LE(music_record.count, 80);
  for (int i = 0; i < music_record.count; ++i) music_play();
  Tones t = tones();
  EXPECT_EQ(music_record.duration, 150);  // the next loop keeps the tempo
  // Doubling and halving are exact in binary floating point, so balanced octave marks bring back
  // 262 to the last bit.
  EXPECT_EQ(music_record.pitch, 262.0);
  EXPECT_GT(t.size(), 30u);
}
}  // namespace
