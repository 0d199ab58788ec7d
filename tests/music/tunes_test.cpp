/*
 * Plays tunes on the headless backend and compares the logged (Hz, ms) pairs with expected ones.
 * tones() closes the platform before reading the log, so a test that plays twice calls SetUp again
 * in between. The random seed and music_tempo are globals that outlive a test, so they are set
 * before each use and the tempo is put back to 0.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "music/music.h"
#include "tests/music/tone_log.h"

namespace {
using Tunes = ToneLog;

TEST_F(Tunes, BoyPlaysTwoNotesAndSkipsY) {
  music_tune("boy", 50);
  EXPECT_EQ(tones(), (Tones{{277, 50}, {588, 50}}));
}

TEST_F(Tunes, TwoOctavesOfSemitones) {
  const int octave[12] = {262, 277, 294, 312, 330, 349, 370, 392, 415, 440, 466, 494};
  music_tune("abcdefghijklmnopqrstuvwx", 15);
  Tones t = tones();
  ASSERT_EQ(t.size(), 24u);
  // The upper octave doubles the rounded table values: "m" is 2 * 262 = 524.
  for (int i = 0; i < 24; ++i) EXPECT_EQ(t[i], std::make_pair(octave[i % 12] * (i < 12 ? 1 : 2), 15));
}

TEST_F(Tunes, RestsDurationsAndSkippedCharacters) {
  // "<" drops the remainder: 15 -> 7 -> 3; ">" doubles back to 6.
  music_tune("a *<a<yz{A9a>a", 15);
  // The space and "*" each give a rest of 0 Hz at the current duration, while y, z, {, A and 9 log
  // nothing.
  EXPECT_EQ(tones(), (Tones{{262, 15}, {0, 15}, {0, 15}, {262, 7}, {262, 3}, {262, 6}}));
}

TEST_F(Tunes, TableHoldsTheNamedTunesAndOnlyPlayableSymbols) {
  const char* named[18] = {"this", "that", "world", "hello", "music", "play", "girl", "boy", "toy",
                           "tie", "stsqos", "qslsqsr", "q <<pq>po >m<ml>>j<m", "q pqpommlj m",
                           "ibm pc at", "magician", "birthday", "melody"};
  for (int i = 0; i < 18; ++i) EXPECT_STREQ(music_tunes[i], named[i]);
  // The named tunes before this may hold "<", ">" or y; the rest may use only notes and spaces.
  for (int i = 18; i < MUSIC_TUNES; ++i) {
    SCOPED_TRACE(music_tunes[i]);
    ASSERT_GT(std::strlen(music_tunes[i]), 0u);
    for (const char* p = music_tunes[i]; *p; ++p) EXPECT_TRUE((*p >= 'a' && *p <= 'x') || *p == ' ');
  }
  EXPECT_EQ(music_tempi[0], 15);
  EXPECT_EQ(music_tempi[1], 50);
  EXPECT_EQ(music_tempi[2], 100);
}

TEST_F(Tunes, SignalPlaysTheRandomTuneAtTheTempo) {
  for (int tempo = 0; tempo < 3; ++tempo) {
    SCOPED_TRACE(tempo);
    SetUp();
    music_seed(7 + tempo);
    // Repeats the draw music_signal is expected to make. Seeding again below gives both the same
    // index, provided the signal takes its tune from the first number.
    int index = music_random() % MUSIC_TUNES;
    music_tune(music_tunes[index], music_tempi[tempo]);
    Tones expected = tones();
    ASSERT_FALSE(expected.empty());
    SetUp();
    music_seed(7 + tempo);
    music_tempo = int16_t(tempo);
    music_signal();
    EXPECT_EQ(tones(), expected);
  }
  music_tempo = 0;
}

// The C standard's sample generator from seed 1: 16838, 5758, 10113, 17515.
TEST(TuneChoice, FollowsTheStandardSampleGenerator) {
  music_seed(1);
  for (int expected : {16838, 5758, 10113, 17515}) EXPECT_EQ(music_random(), expected);
  music_seed(1);
}

TEST_F(Tunes, TempoOutsideTheTableIsClampedToIt) {
  struct Case { int16_t tempo; int table_index; };
  for (const Case c : {Case{9, 2}, Case{-3, 0}}) {
    SCOPED_TRACE(c.tempo);
    SetUp();
    music_seed(3);
    // The expected tones use the clamped entry directly: tempo 9 must sound like index 2 (100 ms),
    // and -3 like index 0 (15 ms).
    music_tune(music_tunes[music_random() % MUSIC_TUNES], music_tempi[c.table_index]);
    Tones expected = tones();
    SetUp();
    music_seed(3);
    music_tempo = c.tempo;
    music_signal();
    EXPECT_EQ(tones(), expected);
  }
  music_tempo = 0;
}
}  // namespace
