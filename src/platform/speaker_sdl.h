// The PC speaker through SDL audio: a square wave of the requested
// frequency for an exact number of samples, or silence when no audio device
// opens. The terminal and window backends play their tones here.
#pragma once
#include <cstdint>
#include <deque>

constexpr int SPEAKER_RATE = 44100;      // samples per second, mono S16
constexpr int SPEAKER_BUFFER = 512;      // samples per device callback
constexpr int16_t SPEAKER_LEVEL = 3000;  // square wave amplitude

// Opens the audio device (SDL_INIT_AUDIO only). False when SDL or a device
// is unavailable; the speaker then stays silent and nothing else changes.
bool speaker_open();
bool speaker_is_open();
// Queues `ms` milliseconds of `hz` (0: a rest) and sleeps for them.
void speaker_tone(int hz, int ms);
// Lets the queued sound finish, closes the device and the audio subsystem.
void speaker_close();

// ---- the sample generator (no device; what the audio callback runs) --------
struct SpeakerEvent {
  int hz;           // 0 or above the Nyquist frequency: silence
  int64_t samples;  // left to play
};

struct SpeakerQueue {
  std::deque<SpeakerEvent> events;
  int64_t phase = 0;       // position in the cycle, in 1/SPEAKER_RATE cycles
  int64_t queued_ms = 0;   // all milliseconds ever queued
  int64_t pending = 0;     // samples queued and not yet played
};

// Appends a tone; its sample count is exact over a sequence of tones
// (N ms is N * 44.1 samples, the fractions carried to the next tone).
void speaker_queue_push(SpeakerQueue& q, int hz, int ms);
// Writes `count` samples from the queue, silence once it runs dry.
void speaker_queue_fill(SpeakerQueue& q, int16_t* out, int count);
