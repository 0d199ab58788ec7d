// The built-in signal tunes.

#include "music/music.h"
#include "platform/platform.h"

// Plays a randomly picked tune, spelled as a string whose letters become tones through plat_tone.
// music_signal draws the string with music_random, whose sequence music_seed restarts, and hands
// it to music_tune with a duration chosen by music_tempo.
const char* const music_tunes[MUSIC_TUNES] = {
    "this", "that", "world", "hello", "music", "play", "girl", "boy", "toy", "tie",
    "stsqos", "qslsqsr", "q <<pq>po >m<ml>>j<m", "q pqpommlj m", "ibm pc at", "magician",
    "birthday", "melody",
    // band and song names
    "abba", "queen", "kiss", "genesis", "doors", "imagine", "help", "police", "let it be"};

const int16_t music_tempi[3] = {15, 50, 100};
int16_t music_tempo = 0;

namespace {
// One octave of semitones from middle C, "a" to "l".
constexpr int semitone_hz[12] = {262, 277, 294, 312, 330, 349, 370, 392, 415, 440, 466, 494};
}  // namespace

// Characters without a meaning are skipped without a pause, so "play" sounds three tones. Halving
// truncates: 15 becomes 7 after '<', then 14 after '>'.
void music_tune(const char* tune, int duration) {
  if (!tune) return;
  for (const char* p = tune; *p; ++p) {
    char c = *p;
    if (c >= 'a' && c <= 'l') plat_tone(semitone_hz[c - 'a'], duration);
    else if (c >= 'm' && c <= 'x') plat_tone(2 * semitone_hz[c - 'm'], duration);
    else if (c == ' ' || c == '*') plat_tone(0, duration);
    else if (c == '<') duration /= 2;
    else if (c == '>') duration *= 2;
  }
}

namespace {
uint32_t music_state = 1;
}

void music_seed(uint32_t seed) { music_state = seed; }

int music_random() {
  music_state = music_state * 1103515245u + 12345u;
  // Drops the low 16 bits and keeps 0 to 32767, never negative, so the remainder in music_signal
  // is a valid index.
  return int(music_state / 65536u % 32768u);
}

void music_signal() {
  // Out-of-range tempos are clamped to 0..2, the bounds of music_tempi.
  int tempo = music_tempo < 0 ? 0 : music_tempo > 2 ? 2 : music_tempo;
  music_tune(music_tunes[music_random() % MUSIC_TUNES], music_tempi[tempo]);
}
