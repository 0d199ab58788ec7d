// Square-wave tones through SDL audio. The main thread queues (frequency,
// samples) events and sleeps; SDL's audio callback turns them into samples,
// so note lengths are exact whatever the sleeping precision.
#include "platform/speaker_sdl.h"

#include <algorithm>
#include <chrono>
#include <thread>

#ifdef VIBE_SPEAKER_SDL
#include "platform/sdl_api.h"
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#endif

void speaker_queue_push(SpeakerQueue& q, int hz, int ms) {
  if (ms <= 0) return;
  int64_t before = q.queued_ms * SPEAKER_RATE / 1000;
  q.queued_ms += ms;
  int64_t samples = q.queued_ms * SPEAKER_RATE / 1000 - before;
  q.events.push_back({hz, samples});
  q.pending += samples;
}

void speaker_queue_fill(SpeakerQueue& q, int16_t* out, int count) {
  int i = 0;
  while (i < count && !q.events.empty()) {
    SpeakerEvent& ev = q.events.front();
    bool audible = ev.hz > 0 && ev.hz < SPEAKER_RATE / 2;
    int64_t n = std::min<int64_t>(ev.samples, count - i);
    for (int64_t k = 0; k < n; ++k, ++i) {
      if (!audible) {
        out[i] = 0;
        continue;
      }
      out[i] = q.phase < SPEAKER_RATE / 2 ? SPEAKER_LEVEL : int16_t(-SPEAKER_LEVEL);
      q.phase = (q.phase + ev.hz) % SPEAKER_RATE;
    }
    ev.samples -= n;
    q.pending -= n;
    if (ev.samples == 0) q.events.pop_front();
  }
  std::fill(out + i, out + count, int16_t(0));
}

namespace {
void sleep_for_ms(int64_t ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
}  // namespace

#ifdef VIBE_SPEAKER_SDL

namespace {
SpeakerQueue queue;
SDL_AudioDeviceID device = 0;

// Sound kept queued ahead of the device while notes follow each other, so that
// the device never runs dry between two of them.
constexpr int64_t LEAD_MS = 2 * SPEAKER_BUFFER * 1000 / SPEAKER_RATE;

void audio_callback(void*, Uint8* stream, int len) {
  speaker_queue_fill(queue, reinterpret_cast<int16_t*>(stream), len / int(sizeof(int16_t)));
}

int64_t pending_ms() {
  SDL_LockAudioDevice(device);
  int64_t samples = queue.pending;
  SDL_UnlockAudioDevice(device);
  return samples * 1000 / SPEAKER_RATE;
}

// The sound libraries under SDL (ALSA above all) print their failures on the
// error stream, which is the user's screen in the terminal backend.
struct StderrMuted {
  int saved = -1;
  StderrMuted() {
    std::fflush(stderr);
    int null = open("/dev/null", O_WRONLY);
    if (null < 0) return;
    saved = dup(2);
    dup2(null, 2);
    close(null);
  }
  ~StderrMuted() {
    if (saved < 0) return;
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
  }
};

SDL_AudioDeviceID open_device() {
  std::string no_sdl;
  if (!sdl_load(no_sdl)) return 0;  // the speaker stays silent
  StderrMuted quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{}, have{};
  want.freq = SPEAKER_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = SPEAKER_BUFFER;
  want.callback = audio_callback;
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!id) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return id;
}
}  // namespace

bool speaker_open() {
  if (device) return true;
  device = open_device();
  if (!device) return false;
  queue = SpeakerQueue{};
  SDL_PauseAudioDevice(device, 0);
  return true;
}

bool speaker_is_open() { return device != 0; }

void speaker_tone(int hz, int ms) {
  if (!device) {
    sleep_for_ms(ms);
    return;
  }
  if (ms <= 0) return;
  SDL_LockAudioDevice(device);
  speaker_queue_push(queue, hz, ms);
  SDL_UnlockAudioDevice(device);
  // Returns when only the lead is left: the next tone then joins seamlessly.
  sleep_for_ms(std::min<int64_t>(ms, pending_ms() - LEAD_MS));
}

void speaker_close() {
  if (!device) return;
  sleep_for_ms(pending_ms() + 20);
  SDL_CloseAudioDevice(device);
  device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

#else  // built without SDL: always silent

bool speaker_open() { return false; }
bool speaker_is_open() { return false; }
void speaker_tone(int, int ms) { sleep_for_ms(ms); }
void speaker_close() {}

#endif
