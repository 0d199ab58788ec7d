/*
 * Queues tones as square waves of 16-bit samples, drains them and checks exact sample counts,
 * levels and periods. Where SDL is built in, its disk driver writes what the device would play to
 * a raw file, which is read back and held to the same wave. Those tests must set the SDL variables
 * before the speaker opens and close it before reading the file. Without SDL, or without a usable
 * driver, opening must fail while tones stay harmless.
 */
#include <gtest/gtest.h>
#include "support/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/speaker_sdl.h"

namespace {
// Fills the buffer in pieces; the last may be shorter. With count 3000 and chunk 97, thirty full
// pieces give 2910 samples and the last call asks for 90.
std::vector<int16_t> drain(SpeakerQueue& q, int count, int chunk) {
  std::vector<int16_t> out(count);
  for (int i = 0; i < count; i += chunk) speaker_queue_fill(q, out.data() + i, std::min(chunk, count - i));
  return out;
}

std::vector<int16_t> read_samples(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Whole samples only: an odd trailing byte is dropped by the division.
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

// 441 Hz is exactly 100 samples a cycle at 44100 Hz: 50 high, 50 low.
void expect_square_441(const std::vector<int16_t>& s, size_t from, size_t count) {
  ASSERT_GE(s.size(), from + count);
  for (size_t i = 0; i < count; ++i) {
    // Phase counts from the start of the tone, so from must be the tone's first sample, where the
    // high half begins.
    int16_t want = (i % 100) < 50 ? SPEAKER_LEVEL : int16_t(-SPEAKER_LEVEL);
    ASSERT_EQ(s[from + i], want) << "sample " << i;
  }
}

TEST(SpeakerQueue, ToneOfNMillisecondsIsNTimes44Point1Samples) {
  SpeakerQueue q;
  speaker_queue_push(q, 441, 200);
  EXPECT_EQ(q.pending, 8820);
  // Asks for 180 samples more than are queued; the surplus must come out as zeros and leave
  // pending at 0, not below it.
  std::vector<int16_t> s = drain(q, 9000, SPEAKER_BUFFER);
  expect_square_441(s, 0, 8820);
  for (size_t i = 8820; i < s.size(); ++i) ASSERT_EQ(s[i], 0) << i;
  EXPECT_EQ(q.pending, 0);
  EXPECT_TRUE(q.events.empty());
}

TEST(SpeakerQueue, FractionsCarryOverSoTotalsStayExact) {
  SpeakerQueue q;
  for (int i = 0; i < 10; ++i) speaker_queue_push(q, 262, 1);  // 44.1 samples each
  // Rounding each 44.1 down separately would give 440; the carried tenths add up to the missing
  // sample.
  EXPECT_EQ(q.pending, 441);
  for (const auto& ev : q.events) EXPECT_TRUE(ev.samples == 44 || ev.samples == 45);
  speaker_queue_push(q, 262, 15);
  EXPECT_EQ(q.pending, 441 + 661);  // 25 ms in all: 1102.5 samples, rounded down
}

TEST(SpeakerQueue, RestsAndInaudibleFrequenciesAreSilent) {
  SpeakerQueue q;
  speaker_queue_push(q, 0, 10);
  // 30000 Hz lies above half the sample rate (22050 Hz), so it must take its 441 samples as
  // silence, like the rest before it.
  speaker_queue_push(q, 30000, 10);
  speaker_queue_push(q, 441, 10);
  std::vector<int16_t> s = drain(q, 1323, 1323);
  for (int i = 0; i < 882; ++i) ASSERT_EQ(s[i], 0) << i;
  expect_square_441(s, 882, 441);
}

TEST(SpeakerQueue, PeriodFollowsFrequency) {
  for (int hz : {262, 588, 1000}) {
    SCOPED_TRACE(hz);
    SpeakerQueue q;
    speaker_queue_push(q, hz, 1000);
    std::vector<int16_t> s = drain(q, SPEAKER_RATE, 700);
    int rising = 0;
    // The tone starts high, so its first cycle has no rising edge to count: 588 Hz has 75 samples
    // a cycle and gives 587 edges, hence the tolerance of 1.
    for (size_t i = 1; i < s.size(); ++i) rising += s[i - 1] < 0 && s[i] > 0;
    EXPECT_NEAR(rising, hz, 1);  // one rising edge per cycle over one second
  }
}

TEST(SpeakerQueue, ChunkingDoesNotChangeTheWave) {
  SpeakerQueue a, b;
  for (auto* q : {&a, &b}) {
    speaker_queue_push(*q, 277, 30);
    speaker_queue_push(*q, 0, 7);
    speaker_queue_push(*q, 588, 30);
  }
  // The 67 ms make 2954 samples, so 3000 also covers the silent end. Pieces of 97 break off inside
  // cycles, which shows that phase survives between fills.
  EXPECT_EQ(drain(a, 3000, 3000), drain(b, 3000, 97));
}

#ifdef VIBE_SPEAKER_SDL
TEST(SpeakerDevice, DiskDriverRecordsTheTone) {
  std::string file = vibe_test_tmp() + "speaker_disk.raw";
  // A recording left by an earlier run must not satisfy the checks.
  std::remove(file.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ASSERT_TRUE(speaker_open());
  speaker_tone(441, 200);
  speaker_tone(0, 50);
  speaker_close();
  EXPECT_FALSE(speaker_is_open());
  std::vector<int16_t> s = read_samples(file);
  // The recording may begin with silence, so the tone is taken to start at the first non-zero
  // sample.
  size_t first = 0;
  while (first < s.size() && s[first] == 0) ++first;
  ASSERT_LT(first, s.size()) << "no sound recorded";
  expect_square_441(s, first, 8820);
  for (size_t i = first + 8820; i < s.size(); ++i) ASSERT_EQ(s[i], 0) << i;
}

// The device backends keep the default tone hook: it must reach the speaker.
TEST(SpeakerDevice, DefaultBackendToneOpensAndPlaysTheSpeaker) {
  struct Device : Backend {
    const char* name() const override { return "device"; }
  } backend;
  std::string file = vibe_test_tmp() + "speaker_backend.raw";
  std::remove(file.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  // No speaker_open beforehand: the tone call itself has to open the device.
  backend.tone(441, 100);
  EXPECT_TRUE(speaker_is_open());
  speaker_close();
  std::vector<int16_t> s = read_samples(file);
  size_t first = 0;
  while (first < s.size() && s[first] == 0) ++first;
  expect_square_441(s, first, 4410);
  for (size_t i = first + 4410; i < s.size(); ++i) ASSERT_EQ(s[i], 0) << i;
}

TEST(SpeakerDevice, NoDeviceMeansSilentAndNotFatal) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(speaker_open());
  EXPECT_FALSE(speaker_is_open());
  // A tone and a close after the failed open must simply return.
  speaker_tone(440, 5);
  speaker_close();
}
#else
TEST(SpeakerDevice, WithoutSdlTheSpeakerIsSilent) {
  EXPECT_FALSE(speaker_open());
  speaker_tone(440, 5);
  speaker_close();
}
#endif
}  // namespace
